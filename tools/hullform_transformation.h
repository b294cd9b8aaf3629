#pragma once
// TVeskHullformTransformation: what the hull-form transformation dialog computes,
// without a window. It samples the hull below the design waterplane on 41
// stations in each half body, measures the half bodies, and moves the control
// points of chosen layers until the hull has a desired displacement and centre of
// buoyancy (Lackenby's method: sections keep their shape and move fore or aft)
// or a desired midship coefficient (sections become fuller or finer toward the
// bilge).
//
// A transformation runs on the calling thread; after every step that moved points
// it calls OnIteration, where the dialog shows the new values and lets the window
// system repaint. It changes the model in place under an undo snapshot of its
// own: kept when the target was reached, put back when it was not.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "tools/hullform_math.h"

class TVeskCraft;
class TVeskIntersection;
class TVeskSpline;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionLayer;

// Stations on each half body.
inline constexpr int HalfBodyStationCount = 41;

enum TVeskHullformTransformationType { htLackenby = 0, htMidshipCoefficient = 1 };

// The hull as the dialog's "Current" column shows it, in the model's units.
struct TVeskHullformValues {
  float Volume = 0;
  float Displacement = 0;
  float BlockCoefficient = 0;
  float PrismaticCoefficient = 0;
  float MidshipCoefficient = 0;
  float LCB = 0;
  // The two half bodies' lengths together, the larger of their beams and the
  // project draft: the dimensions of the block coefficient.
  float Length = 0;
  float Beam = 0;
  float Draft = 0;
  float MidshipArea = 0;
  float AftPrismatic = 0;
  float ForePrismatic = 0;
  // The displacement of a body of that length with the midship section throughout.
  float MaximumDisplacement = 0;
};

// Reported after every step that moved points.
struct TVeskHullformStep {
  int Iteration = 0;
  // The over-relaxation of the centre shift used in the step (Lackenby only).
  double Relaxation = 0;
};

struct TVeskHullformRequest {
  TVeskHullformTransformationType Type = htLackenby;
  int MaxIterations = 15;
  // In the model's weight unit; must be above 0 for either type.
  float DesiredDisplacement = 0;
  float DesiredMidshipCoefficient = 0;
  bool Redraw = true;
  // The control points of these layers' faces move.
  std::vector<TVeskSubdivisionLayer*> Layers;
};

using TVeskStations = std::vector<std::unique_ptr<TVeskIntersection>>;

class TVeskHullformTransformation {
public:
  explicit TVeskHullformTransformation(TVeskCraft& AModel);
  ~TVeskHullformTransformation();
  TVeskHullformTransformation(const TVeskHullformTransformation&) = delete;
  TVeskHullformTransformation& operator=(const TVeskHullformTransformation&) = delete;

  // The waterplane at the project draft, the box of the hull below it, the
  // midship area and the stations of both half bodies, for the hull as it is now.
  void Setup();

  float SplitLocation() const;
  float Draft() const;
  bool ActualDimensions() const;

  // The midship coefficient of the hull as it is; Area receives the net area of
  // the midship section below the waterplane (flooded tanks taken out).
  float CalculateMidshipCoefficient(float& Area);
  // One half body measured on its stations. Curve, when given, receives a point
  // (x, A / MidshipArea, 0) per station (A itself without a midship area).
  void CalculateBodyProperties(TVeskStations& Stations, float AMidshipArea, TVeskHalfBody& Body,
                               TVeskSpline* Curve = nullptr);
  // Measures the whole hull and keeps its midship area; Curve as above, emptied first.
  TVeskHullformValues CurrentValues(TVeskSpline* Curve = nullptr);

  // The whole Transform: checks and questions, the snapshot, the run, and the
  // snapshot kept or put back. True when the target was reached.
  bool Transform(const TVeskHullformRequest& Request);
  // The runs themselves, on unlocked points; true when the target was reached.
  // Each tells the user how it ended (the midship type only when it failed).
  bool TransformLackenby(const TFasterList<TVeskSubdivisionControlPoint>& Points, int MaxIterations,
                         float DesiredVolume, bool Redraw);
  bool TransformMidshipCoefficient(const TFasterList<TVeskSubdivisionControlPoint>& Points, int MaxIterations,
                                   float DesiredCm, bool Redraw);

  // The desired centre of buoyancy, read at every step of a Lackenby run.
  std::function<float()> DesiredLCB;
  std::function<void(const TVeskHullformStep&)> OnIteration;

  TVeskCraft& Model;
  TVeskStations AftStations, ForeStations;
  TVeskPlane Waterplane{0, 0, 1, 0};
  float MidshipArea = 0;
  T3DCoordinate Min{}, Max{};

private:
  void Stepped(const TVeskHullformStep& Step);
  void ShowFailure(const std::string& Reached);
  std::string DisplacementText(float Volume) const;
  float Displacement(float Volume) const;
};

// The control points of the layers' faces, each once in address order; Locked
// receives those among them that are locked.
void CollectLayerPoints(const std::vector<TVeskSubdivisionLayer*>& Layers,
                        TFasterList<TVeskSubdivisionControlPoint>& Points,
                        TFasterList<TVeskSubdivisionControlPoint>& Locked);
