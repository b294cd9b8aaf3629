#include "editing/formats/dxf_entities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editing/formats/reader_input.h"
#include "foundation/text_encoding.h"
#include "geometry/curves/spline.h"

namespace {

constexpr long double DegreesToRadians = std::numbers::pi_v<long double> / 180.0L;
constexpr int32_t CircleSteps = 36;

std::unique_ptr<TVeskSpline> NewCurve(size_t Points) {
  auto Curve = std::make_unique<TVeskSpline>();
  Curve->FSetCapacity(static_cast<int32_t>(Points));
  return Curve;
}

bool IsNameCharacter(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_';
}

bool StartsCharacter(char C) { return (static_cast<unsigned char>(C) & 0xC0) != 0x80; }

}  // namespace

bool SameDXFPoint(const T3DCoordinate& A, const T3DCoordinate& B) {
  const float dx = A.X - B.X, dy = A.Y - B.Y, dz = A.Z - B.Z;
  return dx * dx + dy * dy + dz * dz < 1e-5f;
}

void TVeskDXFEntity::ExtractCurves(TVeskSplineList&) const {}

void TVeskDXFLine::ExtractCurves(TVeskSplineList& List) const {
  std::unique_ptr<TVeskSpline> Curve = NewCurve(2);
  Curve->Add(StartPoint);
  Curve->Add(EndPoint);
  List.push_back(std::move(Curve));
}

void TVeskDXFCircle::AddArcPoints(TVeskSpline& Curve, long double Start, long double Sweep, int32_t Steps) const {
  for (int32_t i = 0; i <= Steps; ++i) {
    const long double Angle = (Start + i * Sweep / Steps) * DegreesToRadians;
    Curve.Add(T3DCoordinate{static_cast<float>(Center.X + Radius * std::cos(Angle)),
                            static_cast<float>(Center.Y + Radius * std::sin(Angle)), Center.Z});
  }
}

bool TVeskDXFCircle::WithinBounds() const {
  const float Reach = std::fabs(Radius);
  return std::fabs(Center.X) + Reach <= MaxImportedCoordinate && std::fabs(Center.Y) + Reach <= MaxImportedCoordinate;
}

void TVeskDXFCircle::ExtractCurves(TVeskSplineList& List) const {
  if (!WithinBounds()) return;
  std::unique_ptr<TVeskSpline> Curve = NewCurve(CircleSteps + 1);
  AddArcPoints(*Curve, 0, 360, CircleSteps);
  List.push_back(std::move(Curve));
}

void TVeskDXFArc::ExtractCurves(TVeskSplineList& List) const {
  if (!WithinBounds()) return;
  long double Start = StartAngle;
  const long double End = EndAngle;
  if (Start > End) Start -= 360;
  // Angles of many turns would otherwise ask for millions of points.
  const long double Sweep = std::min(End - Start, 360.0L);
  const int32_t Steps = std::max(2, static_cast<int32_t>(std::nearbyint(Sweep / 10)));
  std::unique_ptr<TVeskSpline> Curve = NewCurve(static_cast<size_t>(Steps) + 1);
  AddArcPoints(*Curve, Start, Sweep, Steps);
  List.push_back(std::move(Curve));
}

void TVeskDXFPolyline::SetVertices(TPointlist Points, bool CloseRequested) {
  Vertices = std::move(Points);
  Closed = CloseRequested;
  if (!Closed && Vertices.size() > 1 && SameDXFPoint(Vertices.front(), Vertices.back())) {
    Closed = true;
    Vertices.pop_back();
  }
}

void TVeskDXFPolyline::ExtractCurves(TVeskSplineList& List) const {
  std::unique_ptr<TVeskSpline> Curve = NewCurve(Vertices.size());
  for (const T3DCoordinate& P : Vertices) {
    Curve->Add(P);
    Curve->FSetKnuckle(Curve->FGetNumberOfPoints() - 1, true);
  }
  List.push_back(std::move(Curve));
}

void TVeskDXF3DFace::SetCorners(const std::array<T3DCoordinate, 4>& Corners) {
  const size_t Count = SameDXFPoint(Corners[2], Corners[3]) ? 3 : 4;
  SetVertices(TPointlist(Corners.begin(), Corners.begin() + Count), true);
}

std::string CleanDXFLayerName(const std::string& Name) {
  const std::string Text = FileTextToUtf8(Name);
  // The last character (a whole UTF-8 sequence) stays as it is.
  size_t Last = Text.size();
  while (Last > 0 && !StartsCharacter(Text[Last - 1])) --Last;
  if (Last > 0) --Last;
  std::string Clean;
  for (size_t i = 0; i < Last; ++i) {
    if (IsNameCharacter(Text[i]))
      Clean += Text[i];
    else if (StartsCharacter(Text[i]))
      Clean += '_';
  }
  return Clean + Text.substr(Last);
}

TVeskDXFLayer::TVeskDXFLayer(const std::string& Name) { SetName(Name); }

void TVeskDXFLayer::SetName(const std::string& Name) { FName = CleanDXFLayerName(Name); }

void TVeskDXFLayer::Add(std::unique_ptr<TVeskDXFEntity> Entity) {
  Entity->Layer = this;
  FEntities.push_back(std::move(Entity));
}
