#pragma once
// TVeskSpline: the smooth curve of the program, an interpolating cubic spline
// through its points, one spline per coordinate over a common parameter. The
// parameter of each point grows with the square root of the distance to the
// previous point (centripetal parameters). A knuckle keeps the curve's position
// at its point but lets the direction change there; each end of each coordinate
// is natural (zero second derivative) or has a prescribed first derivative.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/curves/curve.h"

// Kind 1: the first derivative of the coordinate with respect to the parameter at
// that end is Value; any other Kind: a natural end.
struct TVeskEndCondition {
  uint8_t Kind = 0;
  float Value = 0;
  bool operator==(const TVeskEndCondition&) const = default;
};

// Indexes of TVeskSpline::EndConditions.
enum TVeskSplineEnd { seStartX = 0, seStartY, seStartZ, seEndX, seEndY, seEndZ };

class TVeskSpline : public TVeskCurve {
public:
  TVeskSpline() = default;

  // --- entity and curve -----------------------------------------------------
  void FSetBuild(bool Value) override;
  int32_t FGetMemory() const override;
  void Assign(const TVeskEntity& Source) override;
  void Clear() override;
  void Rebuild() override;
  void FSetCapacity(int32_t Value) override;
  // Reverses points and knuckles together; the end conditions stay where they are.
  void Invert() override;
  T3DCoordinate Value(long double T) override;
  void Add(const T3DCoordinate& P) override;
  // Index 0 .. NumberOfPoints - 1 (append with Add); throws EListError otherwise.
  void InsertPoint(int32_t Index, const T3DCoordinate& P) override;
  void DeletePoint(int32_t Index) override;

  // --- file record ----------------------------------------------------------
  // The spline record: ShowCurvature, CurvatureScale, the points with their
  // knuckles and, from fv311 on, the six end conditions.
  void SaveBinary(TVeskFileBuffer& Buffer) override;
  // Reads the record into this (new or cleared) spline. A damaged record (a count
  // that does not fit the bytes left, a value that is not a finite number of a
  // sane size, an unknown kind) leaves the spline as it was and ends the reading
  // of the buffer: the rest is skipped as a short read, which sets ReadError.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  // The same, answering whether the record was sound.
  bool ReadRecord(TVeskFileBuffer& Buffer);

  // --- knuckles and parameters (all throw EListError for a bad index) -------
  bool FGetKnuckle(int32_t Index) const;
  void FSetKnuckle(int32_t Index, bool Value);
  // The parameter of point Index (rebuilds first when needed).
  float FGetParameter(int32_t Index);
  // The sum of the square roots of the segment lengths at the last rebuild.
  float FGetChordSum() const { return ChordSum; }

  // --- editing --------------------------------------------------------------
  // Joins Other at this spline's start (Index 0) or end (Index NumberOfPoints);
  // this spline's joint point stays, Other's meeting end is left out. Invert
  // takes Other's points in reverse order. Other must have at least one point.
  void InsertSpline(int32_t Index, bool Invert, const TVeskSpline& Other);
  // Removes interior points, most redundant first, while the smallest removal
  // weight is below Tolerance. False when the spline has no length or a weight
  // could not be computed.
  bool Simplify(float Tolerance);
  // The parameters at which the spline is drawn: every point's parameter and the
  // Fragments evenly spaced ones, sorted and thinned. Empty below 2 points.
  TFloatArray BuildParameterList();

  // The parameters at which the drawing exports sample the spline: its interior
  // knuckles and its Fragments even parameters, sorted and thinned (rebuilds
  // first when needed).
  TFloatArray ExportParameters();
  // Appends the spline to DXF text as a 3D polyline (one entry per group code and
  // value, joined by CR LF), sampled at ExportParameters; Mirror adds the same
  // polyline with Y negated.
  void ExportDXF(std::vector<std::string>& Strings, const std::string& LayerName, bool Mirror);

  std::array<TVeskEndCondition, 6> EndConditions{};

protected:
  std::unique_ptr<TVeskEntity> CreateInstance() const override;
  void SampleParameters(TFloatArray& List) override;
  void PlaneSampleParameters(const TVeskPlane& Plane, TFloatArray& List) override;

private:
  // Rebuilds unless built with derived data for every point (a caller may have
  // set Build true on an unbuilt spline).
  void EnsureBuilt();
  void SolveCoordinates();
  int FindInterval(long double T);
  void CheckIndex(int32_t Index, const char* Accessor) const;
  const char* ClassName() const override { return "TVeskSpline"; }

  float ChordSum = 0;
  std::vector<uint8_t> Knuckles;   // one flag per storage slot
  TFloatArray Parameters;          // NumberOfPoints long while built
  TVeskCoordinateArray Derivatives;  // second derivatives, NumberOfPoints long while built
  // The parameters never fall (rounding cannot make them, a point that is no
  // number can), and the piece FindInterval found last.
  bool Rising = false;
  int LastInterval = 0;
};
