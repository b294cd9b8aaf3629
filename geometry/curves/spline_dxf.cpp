#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/curves/spline.h"

namespace {

void Pair(std::vector<std::string>& Strings, int Code, const std::string& Value) {
  Strings.push_back(std::to_string(Code) + "\r\n" + Value);
}

}  // namespace

TFloatArray TVeskSpline::ExportParameters() {
  EnsureBuilt();
  TFloatArray parameters;
  for (int32_t i = 1; i + 1 < NumberOfPoints; ++i) {
    if (Knuckles[i]) parameters.push_back(Parameters[i]);
  }
  TFloatArray even;
  FragmentParameters(even);
  parameters.insert(parameters.end(), even.begin(), even.end());
  int32_t count = static_cast<int32_t>(parameters.size());
  SortFloatArray(parameters, count);
  parameters.resize(static_cast<size_t>(count));
  return parameters;
}

void TVeskSpline::ExportDXF(std::vector<std::string>& Strings, const std::string& LayerName, bool Mirror) {
  TVeskCoordinateArray vertices;
  for (const float T : ExportParameters()) vertices.push_back(Value(T));
  const std::string colour = std::to_string(NearestDxfColorIndex(Color));
  for (int side = 0; side < (Mirror ? 2 : 1); ++side) {
    Pair(Strings, 0, "POLYLINE");
    Pair(Strings, 8, LayerName);
    Pair(Strings, 62, colour);
    Pair(Strings, 70, "10");
    Pair(Strings, 66, "1");
    for (const T3DCoordinate& P : vertices) {
      Pair(Strings, 0, "VERTEX");
      Pair(Strings, 8, LayerName);
      Pair(Strings, 10, FormatFloatTrimmed(4, P.X));
      Pair(Strings, 20, FormatFloatTrimmed(4, side == 0 ? P.Y : -P.Y));
      Pair(Strings, 30, FormatFloatTrimmed(4, P.Z));
      Pair(Strings, 70, "32");
    }
    Pair(Strings, 0, "SEQEND");
  }
}
