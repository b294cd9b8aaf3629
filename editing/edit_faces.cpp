// The commands on control faces and on the control net as a whole.

#include <string>
#include <unordered_map>
#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

constexpr float CentrePlaneTolerance = 1e-5f;
constexpr float LoosePointTolerance = 1e-4f;

// A face wholly on the centre plane or the starboard side, or no face at all.
bool OnStarboardSide(const TVeskSubdivisionControlFace& Face) {
  if (Face.FGetNumberOfPoints() < 3) return true;
  for (const TVesksubdivisionPoint* P : Face.Points)
    if (P->FGetCoordinate().Y > CentrePlaneTolerance) return false;
  return true;
}

void DeselectFaces(TVeskSubdivisionSurface& Surface) {
  for (int i = Surface.FGetNumberOfSelectedControlFaces() - 1; i >= 0; --i)
    Surface.FGetSelectedControlFace(i)->FSetSelected(false);
}

std::vector<TVeskSubdivisionControlFace*> SelectedFaces(const TVeskSubdivisionSurface& Surface) {
  std::vector<TVeskSubdivisionControlFace*> Faces;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlFaces(); ++i)
    Faces.push_back(Surface.FGetSelectedControlFace(i));
  return Faces;
}

TVeskSubdivisionControlPoint* AsControlPoint(TVesksubdivisionPoint* P) {
  return static_cast<TVeskSubdivisionControlPoint*>(P);
}

// The mirror images of the faces' points: with Connect, an existing open point at
// the image takes its place (a point on the plane's boundary is its own image).
class TMirrorImages {
public:
  TMirrorImages(TVeskSubdivisionSurface& Surface, const std::vector<TVeskSubdivisionControlFace*>& Faces,
                const TVeskPlane& Plane, bool Connect) {
    for (const TVeskSubdivisionControlFace* Face : Faces)
      for (TVesksubdivisionPoint* P : Face->Points)
        if (FImages.emplace(AsControlPoint(P), nullptr).second) Sources.push_back(AsControlPoint(P));
    for (TVeskSubdivisionControlPoint* P : Sources) {
      const T3DCoordinate Mirrored = MirrorInPlane(P->FGetCoordinate(), Plane);
      FImages[P] = Connect ? Surface.AddControlPoint(Mirrored) : NewPoint(Surface, Mirrored);
    }
  }

  // nullptr for a point that is no source.
  TVeskSubdivisionControlPoint* Of(const TVesksubdivisionPoint* P) const {
    const auto Image = FImages.find(static_cast<const TVeskSubdivisionControlPoint*>(P));
    return Image == FImages.end() ? nullptr : Image->second;
  }

  // In the order first met on the faces.
  std::vector<TVeskSubdivisionControlPoint*> Sources;

private:
  static TVeskSubdivisionControlPoint* NewPoint(TVeskSubdivisionSurface& Surface, const T3DCoordinate& P) {
    auto* Point = new TVeskSubdivisionControlPoint(&Surface);
    Surface.AddControlPointObject(Point);
    Point->FSetCoordinate(P);
    return Point;
  }

  std::unordered_map<const TVeskSubdivisionControlPoint*, TVeskSubdivisionControlPoint*> FImages;
};

// The image of Face: its points' images in reverse order, so that the normal keeps
// pointing out of the hull, each once; on Face's layer.
void AddMirroredFace(TVeskSubdivisionSurface& Surface, const TVeskSubdivisionControlFace& Face,
                     const TMirrorImages& Images) {
  TFasterList<TVeskSubdivisionControlPoint> Ring;
  for (int i = Face.FGetNumberOfPoints() - 1; i >= 0; --i) {
    TVeskSubdivisionControlPoint* Image = Images.Of(Face.FGetPoint(i));
    if (Ring.IndexOf(Image) < 0) Ring.Add(Image);
  }
  if (Ring.Count() > 2) Surface.AddControlFaceFromPointsOnLayer(Ring, false, Face.FGetLayer());
}

// The images' edges take the creases of their sources, their points the corners
// and locks.
void MirrorPointAndEdgeFlags(const TVeskSubdivisionSurface& Surface, const TMirrorImages& Images) {
  for (TVeskSubdivisionControlPoint* P : Images.Sources)
    for (int i = 0; i < P->FGetNumberOfEdges(); ++i) {
      const TVeskSubdivisionEdge* Edge = P->FGetEdge(i);
      TVeskSubdivisionControlPoint* OtherImage = Images.Of(Edge->OtherPoint(P));
      if (!OtherImage) continue;
      TVeskSubdivisionControlEdge* Image = Surface.ControlEdgeExists(Images.Of(P), OtherImage);
      if (Image && Image != Edge) Image->FSetCrease(Edge->Crease);
    }
  for (TVeskSubdivisionControlPoint* P : Images.Sources) {
    TVeskSubdivisionControlPoint* Image = Images.Of(P);
    if (Image == P) continue;
    if (P->VertexType == vtCorner) Image->VertexType = vtCorner;
    Image->FSetLocked(P->Locked);
  }
}

}  // namespace

void TVeskEdit::RemoveNegative() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskProvisionalUndo Undo(Model, Userstring(79));
  int Faces = 0, Points = 0;
  {
    TBusyCursor Busy;
    // Deleted faces take their lone sides and points with them, deleted points their
    // wire edges and the loose points at the other ends: the lists are walked as
    // taken and each element is asked whether it is still in the net.
    TVeskSurfaceOperation Operation(Surface);
    edit_detail::TActivePointAside Active(Model);
    const std::vector<TVeskSubdivisionControlFace*> AllFaces(Surface.ControlFaces().begin(),
                                                             Surface.ControlFaces().end());
    for (auto Face = AllFaces.rbegin(); Face != AllFaces.rend(); ++Face) {
      if (!OnStarboardSide(**Face)) continue;
      (*Face)->Delete();
      ++Faces;
    }
    const int Before = Surface.FGetNumberOfControlPoints();
    const std::vector<TVeskSubdivisionControlPoint*> AllPoints(Surface.ControlPoints().begin(),
                                                               Surface.ControlPoints().end());
    for (auto Point = AllPoints.rbegin(); Point != AllPoints.rend(); ++Point)
      if (Surface.ControlPointExists(*Point) && (*Point)->FGetNumberOfFaces() == 0 &&
          (*Point)->FGetCoordinate().Y < -LoosePointTolerance)
        (*Point)->Delete();
    Points = Before - Surface.FGetNumberOfControlPoints();
  }
  if (Faces + Points == 0) {
    Undo.Settle(false);
    ShowMessageDialog(Userstring(82), mtInformation, {mbOK});
    return;
  }
  std::string Text;
  if (Faces > 0) Text = std::to_string(Faces) + " " + Userstring(80);
  if (Points > 0) Text += (Text.empty() ? "" : edit_detail::CRLF) + std::to_string(Points) + " " + Userstring(81);
  ShowMessageDialog(Text, mtInformation, {mbOK});
  Undo.Settle(true);
  GeometryChanged(true);
}

void TVeskEdit::InvertFace() {
  const std::vector<TVeskSubdivisionControlFace*> Faces = SelectedFaces(Model.GetSurface());
  if (Faces.empty()) return;
  CreateUndoObject(Model, Userstring(83), true);
  for (TVeskSubdivisionControlFace* Face : Faces) Face->FlipNormal();
  GeometryChanged(false);
}

void TVeskEdit::MirrorFace() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  std::vector<TVeskSubdivisionControlFace*> Faces = SelectedFaces(Surface);
  if (Faces.empty()) {
    TVeskLayerSelection Chosen;
    if (!Dialogs || !Dialogs->ExecuteSelectLayers(Model, slmFaces, Chosen)) {
      // The dialog selected faces as the layers were ticked.
      DeselectFaces(Surface);
      Model.Redraw();
      return;
    }
    Faces.assign(Chosen.Faces.begin(), Chosen.Faces.end());
  }
  TVeskPlane Plane;
  bool Connect = true;
  if (Faces.empty() || !Dialogs || !Dialogs->ExecuteMirrorPlane(Plane, Connect)) return;
  CreateUndoObject(Model, Userstring(84), true);
  TBusyCursor Busy;
  const edit_detail::TFinally Finally([this] {
    Model.SetBuild(false);
    Model.ZoomExtents();
    FireGeometryInfo();
  });
  const TMirrorImages Images(Surface, Faces, Plane, Connect);
  for (const TVeskSubdivisionControlFace* Face : Faces) AddMirroredFace(Surface, *Face, Images);
  MirrorPointAndEdgeFlags(Surface, Images);
  DeselectFaces(Surface);
  Model.SetFileChanged(true);
}

void TVeskEdit::NewFace() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const int Selected = Surface.FGetNumberOfSelectedControlPoints();
  if (Selected < 3) {
    ShowMessageDialog(Userstring(95), mtInformation, {mbOK});
    return;
  }
  TVeskSubdivisionLayer* Layer = Surface.FGetActiveLayer();
  if (Layer && !Layer->FGetVisible() &&
      ShowMessageDialog(Userstring(409) + edit_detail::CRLF + Userstring(87), mtWarning, {mbYes, mbNo}) != mrYes)
    return;
  TVeskProvisionalUndo Undo(Model, Userstring(94));
  TFasterList<TVeskSubdivisionControlPoint> Points;
  for (int i = 0; i < Selected; ++i) Points.Add(Surface.FGetSelectedControlPoint(i));
  for (int i = Selected - 1; i >= 0; --i) Surface.FGetSelectedControlPoint(i)->FSetSelected(false);
  const bool Made = Surface.AddControlFaceFromPointsOnLayer(Points, true, Layer) != nullptr;
  Undo.Settle(Made);
  if (Made) GeometryChanged(true);
}

void TVeskEdit::SubdivideControlNet() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Surface.FGetNumberOfControlFaces() == 0) return;
  // The new net is the refined mesh itself, not its projection onto the limit surface.
  Surface.UseLimitPoints = false;
  TBusyCursor Busy;
  // Four times the faces: one level less keeps the refined surface about as dense.
  const TVeskPrecisionType Precision =
      Model.GetPrecision() > fpLow ? static_cast<TVeskPrecisionType>(Model.GetPrecision() - 1) : fpLow;
  const edit_detail::TFinally Finally([this, &Surface, Precision] {
    Model.SetFileChanged(true);
    FireGeometryInfo();
    Surface.UseLimitPoints = true;
    Model.SetPrecision(Precision);
    Model.SetBuild(false);
    Model.Redraw();
  });
  CreateUndoObject(Model, Userstring(448), true);
  if (!Model.GetProjectSettings().GetDisableSurfaceCheck()) CheckModel(false);
  // Every point of the net is replaced.
  Model.SetActiveControlPoint(nullptr);
  Surface.SubdivideControlNet();
}
