#pragma once
// What the hull imports share: the error message, the curves handed to the loft,
// the point-count questions and the merge of a part file into the model.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/formats/curve_files.h"
#include "foundation/faster_list.h"

class TVeskCraft;
class TVeskSpline;
struct TVeskPartFile;

namespace hull_import_detail {

// The fewest points a lofted curve or a solved grid takes, and the most: the
// solve inverts a matrix of that size.
inline constexpr int32_t MinimumLoftPoints = 3;
inline constexpr int32_t MaximumGridPoints = 500;

void TellError(const std::string& Text);

// Splines through point curves, owned until the loft takes them.
class TLoftCurves {
public:
  explicit TLoftCurves(const TPointCurves& Curves);
  ~TLoftCurves();
  TLoftCurves(const TLoftCurves&) = delete;
  TLoftCurves& operator=(const TLoftCurves&) = delete;

  // True when N points per curve can be lofted; otherwise the reason has been told.
  bool CanLoft(int32_t N) const;
  // The number of points of the shortest curve (0 without curves).
  int32_t FewestPoints() const;
  // Into the cleared model, which takes (and destroys) the curves.
  void Loft(TVeskCraft& Model, int32_t N);

private:
  TFasterList<TVeskSpline> FCurves;
};

// Asks for a number of points with Count proposed: Cancel keeps it, an entry that is
// no integer is told (false); the answer is kept within 3 .. 500.
bool AskPointCount(const std::string& Prompt, int32_t& Count);

// False (told) when the part's points, in the model's units, lie beyond what a
// model file holds.
bool PartFits(const TVeskCraft& Model, const TVeskPartFile& Part);
// Adds the part's layers, points (in the model's units), edges, faces and control
// curves to the model's net; edges left with other than two faces become creases.
void MergePart(TVeskCraft& Model, const TVeskPartFile& Part);

}  // namespace hull_import_detail
