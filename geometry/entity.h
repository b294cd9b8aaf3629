#pragma once
// TVeskEntity: the root of every geometric object that has a bounding box, draws
// itself and reads and writes itself through the file buffer (curves, the
// subdivision surface, the polygon mesh).
//
// Derived data (the box, a spline's parameters, a surface's refined mesh) is made
// lazily: every change of the defining data sets Build false, and every reader of
// derived data calls Rebuild first when Build is false. Descendants set Build true
// at the start of their Rebuild so that queries made during it do not recurse.

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/serial_object.h"
#include "foundation/vector_math.h"
#include "platform/canvas.h"

class TVeskFileBuffer;
class TVeskViewport;

// Lets another object draw an entity in a transformed (for example heeled) place.
using TVeskTransformPointEvent = std::function<void(const T3DCoordinate& P, T3DCoordinate& Result)>;

class TVeskEntity : public TSerialObject {
public:
  TVeskEntity() = default;
  ~TVeskEntity() override = default;
  TVeskEntity(const TVeskEntity&) = delete;
  TVeskEntity& operator=(const TVeskEntity&) = delete;

  // The box corners; both rebuild first when needed.
  virtual T3DCoordinate FGetMin();
  virtual T3DCoordinate FGetMax();
  bool FGetBuild() const { return Build; }
  // Setting false also discards the box at once.
  virtual void FSetBuild(bool Value);
  // The statistics figure of the object, not its real heap use.
  virtual int32_t FGetMemory() const;
  // Copies the entity part (build state, box, pen); descendants add their data.
  virtual void Assign(const TVeskEntity& Source);
  // A new object of the same class filled by Assign.
  std::unique_ptr<TVeskEntity> Duplicate() const;
  virtual void Clear();
  // Pixel distance from the screen point (X, Y) to the object as drawn in the
  // viewport, for picking; 1000000 (never picked) in the base.
  virtual int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport);
  // Widens the caller's box (Min, Max) by this object's box.
  virtual void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax);
  // Rebuilds when needed; in a wireframe view sets the viewport's pen from
  // Color, PenStyle and PenWidth. Draws nothing itself.
  virtual void Draw(TVeskViewport& Viewport);
  virtual void LoadBinary(TVeskFileBuffer& Buffer);
  virtual void Rebuild();
  virtual void SaveBinary(TVeskFileBuffer& Buffer);

  uint8_t PenWidth = 1;
  TColor Color = clBlack;
  TPenStyle PenStyle = psSolid;
  TVeskTransformPointEvent OnTransformPoint;

protected:
  // Every descendant that can be duplicated answers with a new object of its class.
  virtual std::unique_ptr<TVeskEntity> CreateInstance() const;

  bool Build = false;
  T3DCoordinate Min;
  T3DCoordinate Max;
};
