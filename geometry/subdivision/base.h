#pragma once
// The common root of every element of the subdivision surface's nets (control and
// refined), the vertex types and the event types the surface reports through.
//
// Elements derive from TSerialObject so that every list kept "in reference order"
// is in creation order: the order of points in a file is the same on every run.

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "foundation/serial_object.h"

class TVeskSubdivisionSurface;
class TVeskSubdivisionLayer;

// The most points a control face may have: the model file stores the count in one byte.
inline constexpr int MaxControlFacePoints = 255;

// Stored as one byte in files.
enum TVeskVertexType : uint8_t { vtRegular = 0, vtCrease = 1, vtDart = 2, vtCorner = 3 };

class TVeskSubdivisionBase : public TSerialObject {
public:
  explicit TVeskSubdivisionBase(TVeskSubdivisionSurface* AOwner) : Owner(AOwner) {}
  ~TVeskSubdivisionBase() override = default;
  TVeskSubdivisionBase(const TVeskSubdivisionBase&) = delete;
  TVeskSubdivisionBase& operator=(const TVeskSubdivisionBase&) = delete;

  // The surface the element belongs to.
  TVeskSubdivisionSurface* Owner;
};

// Sender is a layer or the surface itself (compare with the pointers you hold).
using TSubdivisionNotifyEvent = std::function<void(void* Sender)>;
using TSubdivisionLayerEvent = std::function<void(void* Sender, TVeskSubdivisionLayer* Layer)>;
// Sender is the element whose selection changed, nullptr when the whole selection was cleared.
using TSubdivisionSelectEvent = std::function<void(TVeskSubdivisionBase* Sender)>;

// Raised when a surface section (or one of its element records) is damaged. The
// surface reader has told the user once by the time it leaves LoadBinary; the
// surface that was being read into is then unchanged.
class ESubdivisionReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised by the writer before it writes anything when the net cannot be stored at
// the buffer's version.
class ESubdivisionWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
