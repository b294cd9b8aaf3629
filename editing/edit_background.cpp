// The background-picture commands of a view.

#include "editing/edit.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "viewport/viewport.h"

void TVeskEdit::BackgroundClear(TVeskViewport& Viewport) {
  if (ShowMessageDialog(Userstring(68), mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  const TVeskViewType ViewType = Viewport.GetViewType();
  for (int i = Model.GetBackgroundImageCount() - 1; i >= 0; --i) {
    TVeskBackgroundImageData* Record = Model.GetBackgroundImage(i);
    if (Record->ViewType != ViewType) continue;
    Model.BackgroundImages.Delete(i);
    delete Record;
    Model.SetFileChanged(true);
    break;
  }
  TVeskBackgroundImageLink* Link = Model.GetBackgroundImageLink();
  for (TVeskViewport* Other : Model.GetViewports()) {
    if (Other->GetViewType() != ViewType) continue;
    if (Link) {
      TVeskBackgroundSettings Settings;
      Link->GetSettings(*Other, Settings);
      Link->AssignData(*Other, nullptr, Settings, true);
    }
    Other->Invalidate();
  }
}
