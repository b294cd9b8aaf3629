// The background-picture commands of a view.

#include <cmath>
#include <filesystem>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"
#include "platform/picture_file.h"
#include "viewport/viewport.h"

namespace {

constexpr char PictureFilter[] =
    "All files (*.jpg;*.bmp)|*.jpg; *.bmp|Jpeg images (*.jpg)|*.jpg|Bitmap files (*.bmp)|*.bmp|";
constexpr int BitmapQuality = 100;

// Model units per picture pixel such that the picture's width spans the view from
// the model origin to the viewport's right edge.
float FittingScale(const TVeskViewport& Viewport, int PictureWidth) {
  const TPoint Origin = Viewport.ProjectToScreen(T3DCoordinate{0, 0, 0});
  float U = 0, V = 0;
  Viewport.ScreenToModel(TPoint{Viewport.ClientWidth(), Origin.Y}, U, V);
  return static_cast<float>(static_cast<long double>(U) / PictureWidth);
}

}  // namespace

int TVeskEdit::BackgroundRecordIndex(TVeskViewType ViewType) const {
  for (int i = Model.GetBackgroundImageCount() - 1; i >= 0; --i)
    if (Model.GetBackgroundImage(i)->ViewType == ViewType) return i;
  return -1;
}

void TVeskEdit::ImportBackground(TVeskViewport& Viewport) {
  const TVeskViewType ViewType = Viewport.GetViewType();
  const int Existing = BackgroundRecordIndex(ViewType);
  if (Existing >= 0 && ShowMessageDialog(Userstring(69) + edit_detail::CRLF + Userstring(70), mtConfirmation,
                                         {mbYes, mbNo}) != mrYes)
    return;
  TFileDialogRequest Request;
  Request.InitialDir = Model.GetPreferences().GetImportDirectory();
  Request.Filter = PictureFilter;
  std::string FileName;
  if (!PromptOpenFileName(Request, FileName)) return;
  Model.GetPreferences().SetImportDirectory(std::filesystem::path(FileName).parent_path().string());

  // The picture is read before the model is touched, so a bad file changes nothing.
  TJpegImage Picture;
  try {
    TBusyCursor Busy;
    Picture = LoadPictureAsJpeg(FileName, BitmapQuality);
  } catch (const EPictureFileError& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
    return;
  }

  TVeskBackgroundImageData* Record = Existing >= 0 ? Model.GetBackgroundImage(Existing) : nullptr;
  if (!Record) {
    Record = new TVeskBackgroundImageData(&Model);
    Model.BackgroundImages.Add(Record);
  }
  Record->Clear();
  Record->Image = std::move(Picture);
  Record->Quality = BitmapQuality;
  Record->ViewType = ViewType;
  Record->Origin = TPoint{0, Record->Image.Height()};
  // A second picture takes the scale of the one before, so that both show the
  // same drawing scale; the previous record is the latest one other than this.
  const TVeskBackgroundImageData* Previous = nullptr;
  for (int i = Model.GetBackgroundImageCount() - 1; i >= 0 && !Previous; --i)
    if (Model.GetBackgroundImage(i) != Record) Previous = Model.GetBackgroundImage(i);
  const float Scale = Previous ? Previous->Scale : FittingScale(Viewport, Record->Image.Width());
  // A view whose right edge lies left of the origin gives no usable scale, and a
  // record with one could not be read back from the file.
  if (std::isfinite(Scale) && Scale > 0) Record->Scale = Scale;
  Record->AssignToViewports();
  Model.SetFileChanged(true);
}

void TVeskEdit::BackgroundClear(TVeskViewport& Viewport) {
  if (ShowMessageDialog(Userstring(68), mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  const TVeskViewType ViewType = Viewport.GetViewType();
  const int Index = BackgroundRecordIndex(ViewType);
  if (Index >= 0) {
    TVeskBackgroundImageData* Record = Model.GetBackgroundImage(Index);
    Model.BackgroundImages.Delete(Index);
    delete Record;
    Model.SetFileChanged(true);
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
