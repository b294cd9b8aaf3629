// Developing the developable layers into flat plates and showing them.

#include <memory>
#include <vector>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/project_settings.h"
#include "model/progress.h"
#include "platform/busy_cursor.h"

void TVeskEdit::DevelopLayers() {
  // The plates point into the refined mesh: they are released when this command
  // returns, before anything can change the model.
  std::vector<std::unique_ptr<TVeskDevelopedPatch>> Plates;
  {
    TBusyCursor Busy;
    // Plates are laid out from consistently turned faces.
    if (!Model.GetProjectSettings().GetDisableSurfaceCheck()) CheckModel(false);
    for (TVeskSubdivisionLayer* Layer : Model.GetSurface().Layers()) {
      if (!Layer->FGetDevelopable()) continue;
      const TVeskProgress Progress(Model, 0, Userstring(385) + " " + Layer->FGetName());
      Layer->Unroll(Plates);
    }
    for (const auto& Plate : Plates)
      for (const uint8_t Kind : {fiStation, fiWaterline, fiButtock, fiDiagonal})
        for (const TVeskIntersection* Line : *Model.IntersectionList(Kind))
          Plate->AddIntersection(Line->GetPlane(), Line->GetColor());
  }
  if (Plates.empty() || !Dialogs) return;
  TFasterList<TVeskDevelopedPatch> Shown;
  for (const auto& Plate : Plates) Shown.Add(Plate.get());
  Dialogs->ExecuteDevelopedPlates(Model, Shown);
}
