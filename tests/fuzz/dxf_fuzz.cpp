// The DXF reader on arbitrary bytes: it either refuses the drawing with its error
// or hands on curves whose every point the model file would take.

#include <memory>

#include "editing/formats/dxf_reader.h"
#include "fuzz_import_input.h"
#include "geometry/curves/spline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  InstallSilentMessages();
  TVeskDXFObject Drawing("");
  try {
    Drawing.LoadFromBytes(InputText(Data, Size));
  } catch (const EImportError&) {
    return 0;
  }
  TVeskSplineList Curves;
  Drawing.ExtractCurves(Curves);
  for (const std::unique_ptr<TVeskSpline>& Curve : Curves)
    for (int32_t i = 0; i < Curve->FGetNumberOfPoints(); ++i) CheckImportedPoint(Curve->FGetPoint(i));
  return 0;
}
