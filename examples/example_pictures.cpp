#include "examples/example_pictures.h"

#include <QImage>
#include <QString>
#include <stdexcept>

#include "model/craft.h"
#include "platform/qt/bitmap_image.h"
#include "viewport/viewport.h"

namespace {

constexpr int Width = 1200, Height = 800;

struct TViewName {
  TVeskViewType View;
  const char* Name;
  float Angle = 20, Elevation = 20;  // of the perspective views
};
struct TModeName {
  TVeskViewportmode Mode;
  const char* Name;
};

void SavePicture(TVeskCraft& Model, const TViewName& View, TVeskViewportmode Mode, const std::filesystem::path& File) {
  TVeskViewport Viewport;
  Viewport.SetFrameSize(Width, Height);
  Viewport.OnRequestExtents = [&Model](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
    Model.Extents(Min, Max);
    if (Sender->GetViewType() == fvBodyplan) Min.Y = -Max.Y;
  };
  Viewport.OnRedraw = [&Model](TVeskViewport* Sender) { Model.Draw(*Sender); };
  Viewport.SetViewType(View.View);
  if (View.View == fvPerspective) {
    Viewport.SetAngle(View.Angle);
    Viewport.SetElevation(View.Elevation);
  }
  Viewport.SetViewportMode(Mode);
  Model.RegisterViewport(&Viewport);
  Viewport.ZoomExtents();
  Bitmap Picture = Viewport.RenderToBitmap(Width, Height);
  Model.UnregisterViewport(&Viewport);
  if (!ImageView(Picture).save(QString::fromStdString(File.string())))
    throw std::runtime_error("Cannot write " + File.string());
}

}  // namespace

void SaveExamplePictures(TVeskCraft& Model, const std::filesystem::path& Folder, const std::string& Stem) {
  static constexpr TViewName Views[] = {
      {fvBodyplan, "bodyplan"},
      {fvProfile, "profile"},
      {fvPlan, "plan"},
      {fvPerspective, "perspective"},
      // From below, forward of the beam: the outside of the bottom and the stem.
      {fvPerspective, "underside", 150, -25}};
  static constexpr TModeName Modes[] = {{vmWireFrame, "wireframe"}, {vmShade, "shaded"}};
  std::filesystem::create_directories(Folder);
  for (const TViewName& View : Views)
    for (const TModeName& Mode : Modes)
      SavePicture(Model, View, Mode.Mode, Folder / (Stem + "_" + View.Name + "_" + Mode.Name + ".png"));
}
