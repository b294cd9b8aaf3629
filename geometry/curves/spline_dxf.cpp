#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/dxf_output.h"
#include "geometry/curves/spline.h"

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

void TVeskSpline::ExportDXF(std::vector<std::string>& Strings, const std::string& Name, bool Mirror) {
  const std::string LayerName = DxfLayerName(Name);
  TVeskCoordinateArray vertices;
  for (const float T : ExportParameters()) vertices.push_back(Value(T));
  const int colour = NearestDxfColorIndex(Color);
  for (int side = 0; side < (Mirror ? 2 : 1); ++side) Dxf3DPolyline(Strings, LayerName, colour, vertices, side == 1);
}
