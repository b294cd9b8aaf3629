#include "editing/hull_import_support.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/hull_from_curves.h"
#include "model/part_file.h"
#include "model/project_settings.h"
#include "platform/input_query.h"

namespace hull_import_detail {

void TellError(const std::string& Text) { ShowMessageDialog(Text, mtError, {mbOK}); }

TLoftCurves::TLoftCurves(const TPointCurves& Curves) {
  for (const TVeskCoordinateArray& Points : Curves) {
    auto* Curve = new TVeskSpline;
    Curve->FSetCapacity(static_cast<int32_t>(Points.size()));
    for (const T3DCoordinate& P : Points) Curve->Add(P);
    FCurves.Add(Curve);
  }
}

TLoftCurves::~TLoftCurves() {
  for (TVeskSpline* Curve : FCurves) delete Curve;
}

bool TLoftCurves::CanLoft(int32_t N) const {
  const std::string Problem = LoftProblem(N, FCurves);
  if (Problem.empty()) return true;
  TellError(Problem);
  return false;
}

int32_t TLoftCurves::FewestPoints() const {
  int32_t Fewest = 0;
  for (const TVeskSpline* Curve : FCurves)
    if (Fewest == 0 || Curve->FGetNumberOfPoints() < Fewest) Fewest = Curve->FGetNumberOfPoints();
  return Fewest;
}

void TLoftCurves::Loft(TVeskCraft& Model, int32_t N) { Model.LoftStations(N, FCurves); }

bool AskPointCount(const std::string& Prompt, int32_t& Count) {
  std::string Text = std::to_string(Count);
  if (PromptInputQuery("", Prompt + ":", Text) && !TryTextToInteger(Text, Count)) {
    TellError(Userstring(222));
    return false;
  }
  Count = std::clamp(Count, MinimumLoftPoints, MaximumGridPoints);
  return true;
}

namespace {

float LengthFactor(const TVeskCraft& Model, const TVeskPartFile& Part) {
  return ConvertLength(Part.Units, Model.GetProjectSettings().GetUnits(), 1.0f);
}

}  // namespace

bool PartFits(const TVeskCraft& Model, const TVeskPartFile& Part) {
  const float f = LengthFactor(Model, Part);
  for (const TVeskSubdivisionControlPoint* Point : Part.Surface->ControlPoints()) {
    const T3DCoordinate P = Point->FGetCoordinate();
    for (float Value : {P.X, P.Y, P.Z})
      if (!(std::fabs(static_cast<double>(Value) * f) <= MaxImportedCoordinate)) {
        TellError(Userstring(114));
        return false;
      }
  }
  return true;
}

void MergePart(TVeskCraft& Model, const TVeskPartFile& Part) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const TVeskSubdivisionSurface& Source = *Part.Surface;
  const TVeskUnitSystem Units = Model.GetProjectSettings().GetUnits();
  const float f = LengthFactor(Model, Part);

  std::unordered_map<const TVeskSubdivisionLayer*, TVeskSubdivisionLayer*> Layers;
  for (int i = 0; i < Part.Layers; ++i) {
    const TVeskSubdivisionLayer* From = Source.FGetLayer(i);
    TVeskSubdivisionLayer* Layer = Surface.AddNewLayer();
    Layer->AssignProperties(*From);
    Layer->FSetName(From->StoredName());
    Layer->FSetVisible(From->FGetVisible());
    Layer->SpecificWeight = ConvertDensity(Part.Units, Units, From->SpecificWeight);
    Layers[From] = Layer;
  }
  std::unordered_map<const TVesksubdivisionPoint*, TVeskSubdivisionControlPoint*> Points;
  for (const TVeskSubdivisionControlPoint* From : Source.ControlPoints()) {
    auto* Point = new TVeskSubdivisionControlPoint(&Surface);
    Surface.AddControlPointObject(Point);
    Point->FSetCoordinate(ScaleVector(From->FGetCoordinate(), f));
    Point->VertexType = From->VertexType;
    Point->FSetLocked(From->FGetLocked());
    Points[From] = Point;
  }
  std::vector<TVeskSubdivisionControlEdge*> Edges;
  for (const TVeskSubdivisionControlEdge* From : Source.ControlEdges())
    if (TVeskSubdivisionControlEdge* Edge = Surface.AddControlEdge(Points[From->StartPoint], Points[From->EndPoint])) {
      Edge->FSetCrease(From->Crease);
      Edges.push_back(Edge);
    }
  for (const TVeskSubdivisionControlFace* From : Source.ControlFaces()) {
    TFasterList<TVeskSubdivisionControlPoint> Corners;
    for (int k = 0; k < From->FGetNumberOfPoints(); ++k) Corners.Add(Points[From->FGetPoint(k)]);
    Surface.AddControlFaceFromPointsOnLayer(Corners, false, Layers[From->FGetLayer()]);
  }
  for (TVeskSubdivisionControlEdge* Edge : Edges)
    if (Edge->FGetNumberOfFaces() != 2 && !Edge->Crease) Edge->FSetCrease(true);
  for (const TVeskSubdivisionControlCurve* From : Source.ControlCurves()) {
    if (From->FGetNumberOfControlPoints() < 2) continue;
    auto* Curve = new TVeskSubdivisionControlCurve(&Surface);
    Surface.AddControlCurve(Curve);
    for (int k = 0; k < From->FGetNumberOfControlPoints(); ++k) Curve->AddPoint(Points[From->FGetControlPoint(k)]);
    Curve->AttachToEdges();
  }
}

}  // namespace hull_import_detail
