// The readers of the model items (intersections, markers, flow lines, wind
// silhouettes) on arbitrary bytes: the first byte picks the reader, the second the
// file version. A reader either takes the record or throws ECraftReadError; it
// never reads out of bounds, and an item it reads can be used and deleted.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "foundation/file_buffer.h"
#include "model/craft.h"
#include "model/flowline.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/read_error.h"
#include "model/wind_silhouette.h"
#include "tests/fuzz/fuzz_record_input.h"

namespace {
TVeskCraft& FuzzModel() {
  // No preferences file of the machine is read.
  static std::unique_ptr<TVeskCraft> Model = [] {
    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
    return std::make_unique<TVeskCraft>();
  }();
  return *Model;
}

template <class T>
void ReadItem(TVeskCraft& Model, TFasterList<TVeskCraftBase>& List, TVeskFileBuffer& Buffer) {
  T* Item = TVeskCraftBase::Make<T>(&Model);
  List.Add(Item);
  try {
    Item->LoadBinary(Buffer);
    T3DCoordinate Min{1e6f, 1e6f, 1e6f}, Max{-1e6f, -1e6f, -1e6f};
    Item->Extents(Min, Max);
  } catch (const ECraftReadError&) {
  }
  Item->Delete();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  TVeskCraft& Model = FuzzModel();
  TVeskFileBuffer Buffer;
  FillRecordBuffer(Buffer, Data, Size);
  switch (Data[0] % 4) {
    case 0: {
      TVeskIntersection Intersection(&Model);
      try {
        Intersection.LoadBinary(Buffer);
        T3DCoordinate Min{1e6f, 1e6f, 1e6f}, Max{-1e6f, -1e6f, -1e6f};
        Intersection.Extents(Min, Max);
      } catch (const ECraftReadError&) {
      }
      break;
    }
    case 1: ReadItem<TVeskMarker>(Model, Model.Markers, Buffer); break;
    case 2: ReadItem<TVeskFlowline>(Model, Model.Flowlines, Buffer); break;
    default: ReadItem<TVeskWindSilhouette>(Model, Model.WindSilhouettes, Buffer); break;
  }
  return 0;
}
