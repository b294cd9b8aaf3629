#pragma once
// A marker: a reference curve of the model (a section of an existing hull, an
// imported line, a converted intersection or control curve) that the designer
// shapes the surface to. Owned by the model's Markers list, selectable.

#include <cstdint>
#include <memory>

#include "geometry/curves/spline.h"
#include "model/craft_base.h"

class TVeskMarker : public TVeskCraftBase {
public:
  explicit TVeskMarker(TVeskCraft* Owner);
  ~TVeskMarker() override;

  TColor GetColor() const override;
  TFasterList<TVeskCraftBase>* GetSelectionList() const override;
  TFasterList<TVeskCraftBase>* GetOwnerList() const override;
  // Only Visible: the curve is the caller's to empty.
  void Clear() override;
  void Draw(TVeskViewport& Viewport) override;
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const override;
  void Extents(T3DCoordinate& Min, T3DCoordinate& Max) const override;
  // Every loaded marker is visible, whatever its record says. Throws ECraftReadError
  // for a damaged record; the marker (and the selection) are then left as they were.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) const override;
  void Rotate(float SinX, float CosX, float SinY, float CosY, float SinZ, float CosZ) override;
  void Scale(const T3DCoordinate& Factors) override;
  void Move(const T3DCoordinate& Offset) override;

  TVeskSpline& GetCurve() const { return *FCurve; }
  bool Visible = true;

private:
  std::unique_ptr<TVeskSpline> FCurve;
};

// --- drawing and picking of a curve in a body plan that shows one side ------------
// Geometry aft of the split-section location is shown mirrored (y negated). These
// routines serve every curve-like model item that is drawn that way.

// Negates y of every point of a curve for its lifetime, so that the curve's own
// drawing and picking act on its mirror image; restored also on an exception.
class TMirroredCurve {
public:
  explicit TMirroredCurve(TVeskSpline& Curve);
  ~TMirroredCurve();
  TMirroredCurve(const TMirroredCurve&) = delete;
  TMirroredCurve& operator=(const TMirroredCurve&) = delete;

private:
  void Flip();
  TVeskSpline& FCurve;
};

// Draws Curve piece by piece between its crossings with the split location, each
// piece with at least 10 samples, aft pieces mirrored; with Curvature the piece's
// curvature plot (factor 2 · CurvatureScale) is drawn first.
void DrawSplitCurve(TVeskSpline& Curve, TVeskViewport& Viewport, float Split, TColor Color, bool Curvature,
                    float CurvatureScale);
// Crosses of half-size R around the control points, mirrored aft of Split.
void DrawPointCrosses(const TVeskSpline& Curve, TVeskViewport& Viewport, int R, float Split, bool UseSplit);
// The picking distance of a curve drawn as a marker: in a one-sided body plan only
// the segments wholly on one side of the split count (and only inside the client
// area); with both sides shown the mirror image can be picked too.
int32_t MarkerCurveDistance(TVeskSpline& Curve, int32_t X, int32_t Y, TVeskViewport& Viewport, float Split,
                            bool BothSides);
