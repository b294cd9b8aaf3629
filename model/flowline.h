#pragma once
// A flow line: how water would run along the underwater hull from a point the
// user picked in a parallel view. Only the start (the picked point and the view)
// is the user's; the line is traced anew over the refined hull whenever the hull
// or the design draft changes. Owned by the model's Flowlines list, selectable.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/curves/spline.h"
#include "model/craft_base.h"

class TVeskFlowline : public TVeskCraftBase {
public:
  explicit TVeskFlowline(TVeskCraft* Owner);
  ~TVeskFlowline() override;

  TColor GetColor() const override;
  TFasterList<TVeskCraftBase>* GetSelectionList() const override;
  TFasterList<TVeskCraftBase>* GetOwnerList() const override;
  void Clear() override;
  void Draw(TVeskViewport& Viewport) override;
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const override;
  // Throws ECraftReadError for a damaged record; the flow line is then as it was.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) const override;

  bool GetVisible() const;
  bool GetBuild() const { return FBuild; }
  // False also empties the traced line.
  void SetBuild(bool Value);
  // Traces the line over the submerged hull.
  void Rebuild();
  TVeskSpline& GetCurve() const { return *FCurve; }

  // The picked point in the coordinates of the view: body plan (y, z), profile
  // (x, z), plan (x, y).
  T2DCoordinate StartPoint;
  uint8_t ViewType = 1;

private:
  std::unique_ptr<TVeskSpline> FCurve;
  bool FBuild = false;
};

// Barycentric weights of Hit in the triangle P1 P2 P3. False for a triangle
// without area (no weights exist); for every other triangle the weights are
// finite and sum to one up to rounding.
bool FlowlineWeights(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                     const T3DCoordinate& Hit, float& W1, float& W2, float& W3);

// The triangulated submerged hull the tracer walks over.
struct TFlowlinePoint {
  T3DCoordinate Coordinate;
  T3DCoordinate Direction;
  std::vector<int> Triangles;
};
struct TFlowlineTriangle {
  int Points[3] = {0, 0, 0};
  TVeskPlane Plane;
  int Index = 0;
  bool Visited = false;
};
struct TFlowlineMesh {
  std::vector<TFlowlinePoint> Points;
  std::vector<TFlowlineTriangle> Triangles;
  // Appends a triangle of three point indices and links it to its points.
  void AddTriangle(int A, int B, int C);
};
// Traces from the ray A -> B over Mesh; Line receives the points (empty when the
// ray misses). Ends at Draft: the last points above it are cut back to it.
void TraceFlowline(TFlowlineMesh& Mesh, const T3DCoordinate& A, const T3DCoordinate& B, float Draft,
                   TVeskSpline& Line);
// The most steps a line takes.
inline constexpr int FlowlineStepLimit = 5000;
