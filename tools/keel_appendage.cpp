/*
 * Turns a planform shape, its dimensions and a wing section into a foil grid, its figures and
 * control faces. Rebuild sets the order: it limits the inputs, draws the closed outline, cuts that
 * outline row by row to size the grid's sections, then integrates the grid for volume and the
 * outline for planform area before it estimates lift and drag from the aspect ratio. The steps
 * hand results on through member fields, so a later step reads what an earlier one left there.
 * BuildSurface works from the stored grid and shape and adds nothing until a Rebuild has filled
 * them.
 */
#include "tools/keel_appendage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"

namespace {

constexpr int OutlineFragments = 500;
constexpr int CoefficientPoints = 46;

T3DCoordinate Mirrored(const T3DCoordinate& P) { return {P.X, -P.Y, P.Z}; }

double Dot(const T3DCoordinate& A, const T3DCoordinate& B) {
  return double(A.X) * B.X + double(A.Y) * B.Y + double(A.Z) * B.Z;
}

T3DCoordinate Cross(const T3DCoordinate& A, const T3DCoordinate& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

T3DCoordinate Minus(const T3DCoordinate& A, const T3DCoordinate& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }

// Sums over the closed surface's triangles, each with the origin as a tetrahedron.
struct TVolumeSums {
  double Volume = 0, MomentX = 0, MomentY = 0, MomentZ = 0, Area = 0;

  // The sign of V follows the winding: counterclockwise seen from outside counts as positive. A
  // triangle wound the other way is subtracted from the volume, while its area is still added.
  void Add(const T3DCoordinate& P, const T3DCoordinate& Q, const T3DCoordinate& R) {
    const double V = Dot(P, Cross(Q, R)) / 6.0;
    if (V != 0) {
      Volume += V;
      // The tetrahedron's centroid is (P + Q + R) / 4 = 0.75 of the triangle's.
      MomentX += V * 0.25 * (double(P.X) + Q.X + R.X);
      MomentY += V * 0.25 * (double(P.Y) + Q.Y + R.Y);
      MomentZ += V * 0.25 * (double(P.Z) + Q.Z + R.Z);
    }
    const T3DCoordinate N = Cross(Minus(Q, P), Minus(R, P));
    Area += 0.5 * std::sqrt(Dot(N, N));
  }
};

void AddPoint(TVeskSpline& Spline, const T3DCoordinate& P, bool Knuckle) {
  Spline.Add(P);
  if (Knuckle) Spline.FSetKnuckle(Spline.FGetNumberOfPoints() - 1, true);
}

// Half the root chord for a semi ellipse, none for a quarter ellipse, three
// quarters when the quarter-chord line is straight.
float EllipseNoseOffset(TVeskPlanformShape Shape, float RootChord) {
  // The result is the X of the ellipse's lowest point. With 0.75, the chord at any depth reaches
  // three parts to the low-X side of it and one part to the high-X side, so for a root chord of 2
  // the quarter-chord points all stay at X = 1.5.
  switch (Shape) {
    case psSemiEllipse: return 0.5f * RootChord;
    case psStraightQuarterChord: return 0.75f * RootChord;
    default: return 0.0f;
  }
}

// DeltaTip passes unchanged, as the tip may be shifted either way. The lower limit of 2 rows keeps
// the step total that BuildGrid divides by above zero.
TVeskKeelInputs Sanitized(TVeskKeelInputs In) {
  In.RootChord = std::max(In.RootChord, 0.0f);
  In.TipChord = std::max(In.TipChord, 0.0f);
  In.Span = std::max(In.Span, 0.0f);
  In.VerticalPoints = KeelVerticalPoints(In.VerticalPoints);
  In.HorizontalPoints = KeelHorizontalPoints(In.HorizontalPoints);
  In.Compression = std::clamp(In.Compression, 0, TVeskKeelInputs::CompressionMaximum);
  return In;
}

}  // namespace

void TVeskKeelAppendage::Rebuild(const TVeskKeelInputs& RawInputs, const TNacaRecord& Section) {
  const TVeskKeelInputs Inputs = Sanitized(RawInputs);
  FShape = Inputs.Shape;
  FOutline.Clear();
  FOutline.Color = clBlack;
  FOutline.FSetFragments(OutlineFragments);
  FCoefficients.clear();
  BuildOutline(Inputs);
  // BuildGrid raises MaxHalfThickness as a running maximum, so the reset has to come before it.
  FProperties = {};
  FProperties.Span = Inputs.Span;
  FGrid.clear();
  if (FOutline.FGetNumberOfPoints() < 2) return;
  BuildGrid(Inputs, Section);
  IntegrateVolume();
  IntegratePlanform();
  EstimateCoefficients();
}

// Both kinds of outline start at the root's low-X end, go down to the tip and return up the high-X
// side; IntegratePlanform needs this direction for a positive area. Knuckles keep the corners
// sharp.
void TVeskKeelAppendage::BuildOutline(const TVeskKeelInputs& In) {
  const float S = In.Span;
  if (In.Shape == psTrapezoidal) {
    AddPoint(FOutline, {0, 0, 0}, false);
    AddPoint(FOutline, {In.DeltaTip, 0, -S}, true);
    AddPoint(FOutline, {In.DeltaTip + In.TipChord, 0, -S}, true);
    AddPoint(FOutline, {In.RootChord, 0, 0}, true);
    AddPoint(FOutline, {0, 0, 0}, false);
    return;
  }
  const float A = EllipseNoseOffset(In.Shape, In.RootChord);
  const float B = In.RootChord - A;
  const double Step = std::numbers::pi / 20.0;  // 9 degrees
  // A first arc runs from the root down to the tip at X = A, in 11 points 9 degrees apart. With A
  // = 0 that side is a straight vertical edge instead, and its tip is a corner.
  if (A > 0) {
    for (int I = 0; I <= 10; ++I)
      AddPoint(FOutline, {float(A - A * std::cos(I * Step)), 0, float(-S * std::sin(I * Step))}, false);
  } else {
    AddPoint(FOutline, {0, 0, 0}, false);
    AddPoint(FOutline, {0, 0, -S}, true);
  }
  // Starts at 1 because angle 0 would repeat the tip point already added.
  for (int I = 1; I <= 10; ++I)
    AddPoint(FOutline, {float(A + B * std::sin(I * Step)), 0, float(-S * std::cos(I * Step))}, I == 10);
  AddPoint(FOutline, FOutline.FGetPoint(0), false);
}

void TVeskKeelAppendage::RowChord(int Row, float Depth, const TVeskKeelInputs& In, float& Chord, float& Start) {
  Chord = 0;
  Start = 0;
  // The end rows come from the inputs, chosen by row number: a plane at the root runs along the
  // outline's edge, and one at an elliptical tip merely touches it, so neither gives two distinct
  // cuts.
  if (Row == In.VerticalPoints - 1) {
    Chord = In.RootChord;
  } else if (Row == 0) {
    if (In.Shape == psTrapezoidal) {
      Chord = In.TipChord;
      Start = In.DeltaTip;
    } else {
      Start = EllipseNoseOffset(In.Shape, In.RootChord);
    }
  } else {
    TVeskIntersectionData Cut;
    // The plane is z = -Depth. Without exactly two cuts, Chord and Start stay 0.
    if (FOutline.IntersectPlane({0, 0, 1, Depth}, Cut) && Cut.NumberOfIntersections == 2) {
      Chord = Cut.Points[1].X - Cut.Points[0].X;
      Start = Cut.Points[0].X;
    }
  }
}

void TVeskKeelAppendage::BuildGrid(const TVeskKeelInputs& In, const TNacaRecord& Section) {
  const int Rows = In.VerticalPoints;
  // Q runs from 1 (even rows) to 2 (full compression), and each step is Q times the one before it.
  // With 4 rows and Q = 2 the sums are 0, 1, 3, 7, so a span of 7 puts the rows at depths 7, 6, 4
  // and 0, crowded towards the tip.
  const double Q = 1.0 + double(In.Compression) / TVeskKeelInputs::CompressionMaximum;
  // Row r lies at the partial sum 1 + q + ... + q^(r-1) of the steps from the tip.
  std::vector<double> Sums(Rows, 0.0);
  for (int R = 1; R < Rows; ++R) Sums[R] = Sums[R - 1] + std::pow(Q, R - 1);
  const double Total = Sums[Rows - 1];
  const std::vector<T2DCoordinate> Samples = SampleNacaSection(Section, In.HorizontalPoints);
  FGrid.assign(Rows, TVeskCoordinateArray(Samples.size()));
  for (int R = 0; R < Rows; ++R) {
    const float Depth = float(In.Span - Sums[R] * (In.Span / Total));
    float Chord, Start;
    RowChord(R, Depth, In, Chord, Start);
    for (size_t J = 0; J < Samples.size(); ++J) {
      // A sample X of 0 lands at Start + Chord, so the nose is the high-X end. Thickness scales
      // with the chord too, which makes an elliptical tip row, with chord 0, collapse into one
      // point.
      FGrid[R][J] = {Start + Chord - Samples[J].X * Chord, Samples[J].Y * Chord, -Depth};
      FProperties.MaxHalfThickness = std::max(FProperties.MaxHalfThickness, FGrid[R][J].Y);
    }
  }
}

void TVeskKeelAppendage::IntegrateVolume() {
  TVolumeSums Sums;
  for (size_t R = 1; R < FGrid.size(); ++R) {
    for (size_t J = 1; J < FGrid[R].size(); ++J) {
      const T3DCoordinate A = FGrid[R][J], B = FGrid[R][J - 1], C = FGrid[R - 1][J - 1], D = FGrid[R - 1][J];
      Sums.Add(A, B, C);
      Sums.Add(A, C, D);
      // Mirroring turns the winding round, so the corners are given in reverse order; otherwise
      // the volumes of the two halves would cancel.
      Sums.Add(Mirrored(A), Mirrored(D), Mirrored(C));
      Sums.Add(Mirrored(A), Mirrored(C), Mirrored(B));
    }
  }
  // The closed tip: without it a straight tapered foil would lack span times a
  // third of the tip section's area. The root lies against the hull and, being in
  // z = 0, adds no volume either way.
  const TVeskCoordinateArray& Tip = FGrid.front();
  // Each half is a fan from the nose point. The points of an elliptical tip coincide, so its fan
  // adds nothing.
  for (size_t J = 1; J + 1 < Tip.size(); ++J) {
    Sums.Add(Tip[0], Tip[J + 1], Tip[J]);
    Sums.Add(Mirrored(Tip[0]), Mirrored(Tip[J]), Mirrored(Tip[J + 1]));
  }
  FProperties.Volume = float(Sums.Volume);
  FProperties.MomentX = float(Sums.MomentX);
  FProperties.MomentY = float(Sums.MomentY);
  FProperties.MomentZ = float(Sums.MomentZ);
  FProperties.WettedArea = float(Sums.Area);
}

void TVeskKeelAppendage::IntegratePlanform() {
  // A span of 0 leaves the aspect ratios at 0, so EstimateCoefficients produces no points.
  if (FProperties.Span == 0) return;
  const int F = FOutline.FGetFragments();
  T3DCoordinate Previous = FOutline.Value(0);
  double Area = 0, Mx = 0, Mz = 0;
  for (int I = 0; I <= F; ++I) {
    const T3DCoordinate P = FOutline.Value(static_cast<long double>(I) / F);
    // DA is the signed strip between X = 0 and the outline. For root 2, tip 1, delta 0.1 and span
    // 1, the way down gives about -0.05 and the way up 1.55, together 1.5. The strip's centroid
    // lies at half its mean X, hence the division by 4 in Mx.
    const double DA = (double(P.X) + Previous.X) / 2.0 * (double(P.Z) - Previous.Z);
    Area += DA;
    Mx += (double(P.X) + Previous.X) * DA / 4.0;
    Mz += (double(P.Z) + Previous.Z) * DA / 2.0;
    Previous = P;
  }
  FProperties.PlanformArea = float(Area);
  if (Area != 0) {
    FProperties.CentroidX = float(Mx / Area);
    FProperties.CentroidZ = float(Mz / Area);
  }
  // An area of 1.5 over a span of 1 gives a mean chord of 1.5, a geometric ratio of 0.67 and an
  // effective one of 1.33.
  FProperties.MeanChord = float(Area / FProperties.Span);
  if (FProperties.MeanChord != 0) FProperties.GeometricAspectRatio = FProperties.Span / FProperties.MeanChord;
  FProperties.EffectiveAspectRatio = 2 * FProperties.GeometricAspectRatio;
}

void TVeskKeelAppendage::EstimateCoefficients() {
  const double AR = FProperties.EffectiveAspectRatio;
  // Written this way round, the test turns away NaN as well as 0 and negative ratios.
  if (!(AR > 0)) return;
  for (int I = 0; I < CoefficientPoints; ++I) {
    const double Angle = I / 3.0;
    // With AR = 2 the slope of 0.1 per degree is halved: 10 degrees gives a lift of 0.5 and a drag
    // of 0.25 / (2 pi), about 0.04.
    const double Lift = 0.1 * Angle / (2.0 / AR + 1.0);
    FCoefficients.push_back({float(Angle), float(Lift), float(Lift * Lift / (std::numbers::pi * AR))});
  }
}

namespace {

// Every call makes a separate point, even at a position already in use; a corner is shared by
// reusing its pointer.
TVeskSubdivisionControlPoint* NewPoint(TVeskSubdivisionSurface& Surface, const T3DCoordinate& P) {
  auto* Point = new TVeskSubdivisionControlPoint(&Surface);
  Surface.AddControlPointObject(Point);
  Point->FSetCoordinate(P);
  return Point;
}

using TPointGrid = std::vector<std::vector<TVeskSubdivisionControlPoint*>>;

// The closing row beside Edge: the points on the centre plane are shared, the
// others get a partner there.
std::vector<TVeskSubdivisionControlPoint*> ClosingRow(TVeskSubdivisionSurface& Surface,
                                                      const std::vector<TVeskSubdivisionControlPoint*>& Edge,
                                                      bool Share) {
  std::vector<TVeskSubdivisionControlPoint*> Row;
  Row.reserve(Edge.size());
  for (TVeskSubdivisionControlPoint* P : Edge) {
    const T3DCoordinate C = P->FGetCoordinate();
    // A point within 1e-4 of the centre plane is its own partner, so the closing face beside it
    // has one corner fewer.
    Row.push_back(Share || std::fabs(C.Y) < 1e-4f ? P : NewPoint(Surface, {C.X, 0, C.Z}));
  }
  return Row;
}

// Has to run after the faces are made, since it looks up existing edges; a pair without an edge is
// passed over.
void MakeCreases(const std::vector<TVeskSubdivisionControlPoint*>& Row) {
  for (size_t J = 1; J < Row.size(); ++J)
    if (TVeskSubdivisionEdge* Edge = TVeskSubdivisionSurface::EdgeExists(Row[J - 1], Row[J])) Edge->FSetCrease(true);
}

}  // namespace

void TVeskKeelAppendage::BuildSurface(TVeskSubdivisionSurface& Surface, const std::string& LayerName,
                                      TColor Color) const {
  if (FGrid.empty()) return;
  TVeskSubdivisionLayer* Layer = Surface.AddNewLayer();
  Layer->FSetName(LayerName);
  Layer->FSetColor(Color);
  const bool Elliptic = FShape != psTrapezoidal;
  const size_t Rows = FGrid.size(), Columns = FGrid.front().size();
  // Index 0 closes the tip, 1 to Rows hold the grid rows and Rows + 1 closes the root, hence the
  // shift by one below.
  TPointGrid P(Rows + 2);
  for (size_t R = 0; R < Rows; ++R) {
    TVeskSubdivisionControlPoint* SharedTip = Elliptic && R == 0 ? NewPoint(Surface, FGrid[0][0]) : nullptr;
    for (size_t J = 0; J < Columns; ++J) P[R + 1].push_back(SharedTip ? SharedTip : NewPoint(Surface, FGrid[R][J]));
  }
  P[0] = ClosingRow(Surface, P[1], Elliptic);
  P[Rows + 1] = ClosingRow(Surface, P[Rows], false);
  for (size_t K = 1; K < P.size(); ++K) {
    for (size_t J = 1; J < Columns; ++J) {
      TFasterList<TVeskSubdivisionControlPoint> Corners;
      // The corner order matches the one in IntegrateVolume. Repeated points are dropped: beside
      // the shared elliptical tip four corners become a triangle, and between P[0] and P[1] a
      // single point remains, so no face is made there.
      for (TVeskSubdivisionControlPoint* Corner : {P[K][J], P[K][J - 1], P[K - 1][J - 1], P[K - 1][J]})
        if (Corners.IndexOf(Corner) < 0) Corners.Add(Corner);
      if (Corners.Count() >= 3) Surface.AddControlFaceFromPointsOnLayer(Corners, true, Layer);
    }
  }
  MakeCreases(P[Rows]);
  // An elliptical tip is one point and has no edge to crease.
  if (!Elliptic) MakeCreases(P[1]);
}
