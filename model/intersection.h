#pragma once
// TVeskIntersection: one station, buttock, waterline or diagonal of the hull, a
// plane and the curves in which the hull meets it. The model keeps four lists of
// them; the calculations make temporary ones and ask them for the area, centroid
// and second moments of the section below a waterplane.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/serial_object.h"
#include "foundation/vector_math.h"
#include "platform/canvas.h"

class TVeskCraft;
class TVeskFileBuffer;
class TVeskPolyLine;
class TVeskSpline;
class TVeskViewport;
class TVeskCurve;

// The kinds; the planes the commands make are station (1, 0, 0, -x), buttock
// (0, 1, 0, -y), waterline (0, 0, 1, -z) and diagonal (0, c, c, -c·h) with
// c = sqrt(1/2) and h the height at the centre plane.
enum TVeskIntersectionType : uint8_t { fiStation = 1, fiButtock = 2, fiWaterline = 3, fiDiagonal = 4 };

// The image of a ship-fixed point in the floating frame of a hydrostatic
// calculation (heel and trim applied).
class TVeskShipToEarth {
public:
  virtual ~TVeskShipToEarth() = default;
  virtual void ShipToEarth(const T3DCoordinate& P, T3DCoordinate& Q) const = 0;
  // Count points at once, as ShipToEarth takes each: the integrations that take
  // every refined point pay one call for all of them.
  virtual void ShipToEarthMany(const T3DCoordinate* P, T3DCoordinate* Q, size_t Count) const;
};

// The sections of one tank in an intersection's plane: those of compartments that
// hold liquid (taken out of the hull section) and of negative ones (put back).
class TVeskTankSections {
public:
  virtual ~TVeskTankSections() = default;
  virtual void IntersectWithPlane(const TVeskPlane& Plane, std::vector<std::unique_ptr<TVeskPolyLine>>& Positive,
                                  std::vector<std::unique_ptr<TVeskPolyLine>>& Negative) = 0;
};

class TVeskIntersection : public TSerialObject {
public:
  explicit TVeskIntersection(TVeskCraft* Owner);
  ~TVeskIntersection() override;
  TVeskIntersection(const TVeskIntersection&) = delete;
  TVeskIntersection& operator=(const TVeskIntersection&) = delete;

  TVeskCraft* GetOwner() const { return FOwner; }
  // Destroys the curves; keeps the type and the plane.
  void Clear();
  int32_t GetCount() const { return Items.Count(); }
  TVeskSpline* GetItem(int32_t Index) const { return Items.GetItem(Index); }
  const TVeskPlane& GetPlane() const { return Plane; }
  bool GetBuild() const { return Build; }
  // False throws the curves away.
  void SetBuild(bool Value);
  TColor GetColor() const;
  // "Station 12.500": the kind's name and the distance (for a diagonal the height
  // at the centre plane).
  std::string GetDescription() const;
  // -d, for a diagonal -d / c.
  float GetDistance() const;

  // The curves of Plane from the surface's layers for intersections (those for
  // hydrostatics with UseHydrostaticLayers), simplified when the project asks.
  void Rebuild();
  // Takes Curves, cut from the surface in this plane, as Rebuild takes them.
  void RebuildFrom(std::vector<std::unique_ptr<TVeskSpline>>& Curves);
  // The curves of Source (of the same kind and plane), as if rebuilt here.
  void CopyCurves(const TVeskIntersection& Source);
  void Extents(T3DCoordinate& Min, T3DCoordinate& Max);
  void Draw(TVeskViewport& Viewport);
  void DrawInAllViewports();
  // Takes the intersection out of its model list and hands it to the model to be
  // destroyed (TVeskCraft::RetireItem); one not in the
  // list of its kind is left alone. False when nothing was done.
  bool Delete(bool Redraw);
  // A marker for every curve of two points or more.
  void ConvertToMarkers();
  void SaveToDXF(std::vector<std::string>& Lines);

  // The section in the plane below WaterPlane: its area, centroid and, for a
  // waterline, the second moments about the axes through the centroid parallel to
  // x (Moments[0]) and to y (Moments[1]). Changes Items (see PrepareAreaCurves).
  virtual void CalculateArea(const TVeskPlane& WaterPlane, float& Area, float Moments[2], T3DCoordinate& Centroid);
  // The same in the floating frame of Calc (when given), with the sections of the
  // given tanks taken out. Half sections are closed with their mirror images
  // before they are heeled.
  void CalculateNetArea(const TVeskPlane& WaterPlane, float& Area, const TVeskShipToEarth* Calc,
                        const std::vector<TVeskTankSections*>* Tanks, float Moments[2], T3DCoordinate& Centroid);
  // Closes half sections with their mirror images (unless BothSides), removes
  // curves without area and orients the rest positively. Throws std::runtime_error
  // "Unknown intersection type!" for a diagonal or an unknown type.
  void PrepareAreaCurves();

  // Throws ECraftReadError for a damaged record; the intersection is then as it was.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TFasterList<TVeskSpline> Items;  // owned
  uint8_t IntersectionType = 0;
  TVeskPlane Plane;
  bool Build = false;
  bool ShowCurvature = false;
  bool UseHydrostaticLayers = false;
  bool BothSides = false;

private:
  void DestroyCurves();
  // Joins every half section with its mirror image (not for buttocks, nor when the
  // curves hold both sides already); true when it did.
  bool CloseHalfSections();
  void DrawShaded(TVeskViewport& Viewport);
  void DrawWireframe(TVeskViewport& Viewport);
  bool SeenEdgeOn(const TVeskViewport& Viewport) const;
  TFasterList<TVeskIntersection>* ModelList() const;

  TVeskCraft* const FOwner;
};

// The integrals of one closed curve of a section below WaterPlane (all pieces for
// a waterline): signed area, centroid and moments in model axes.
struct TVeskSectionIntegral {
  float Area = 0;
  T3DCoordinate Centroid;
  T3DCoordinate Moments;
};
// The curve is closed first when its ends are apart (a hull curve gets a knuckle
// at the former end, a tank section a plain closing point).
TVeskSectionIntegral IntegrateSectionCurve(TVeskCurve& Curve, uint8_t IntersectionType, const TVeskPlane& Plane,
                                           const TVeskPlane& WaterPlane);
