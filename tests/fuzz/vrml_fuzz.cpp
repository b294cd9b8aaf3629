// The VRML reader on arbitrary bytes: every face set it links has coordinates the
// model file would take, and walking its faces reads nothing outside its lists.

#include "editing/formats/vrml_reader.h"
#include "fuzz_import_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  InstallSilentMessages();
  TVRMLList Document;
  Document.LoadFromBytes(InputText(Data, Size));
  for (TVRMLIndexedFaceSet* FaceSet : Document.CreateFaceSetList()) {
    const TVRMLCoordinate3& Coordinates = *FaceSet->FGetCoordinates();
    for (int32_t i = 0; i < Coordinates.FGetPointCount(); ++i) CheckImportedPoint(Coordinates.FGetPoint(i));
    for (int32_t i = 0; i < FaceSet->FGetFaceCount(); ++i)
      if (FaceSet->FGetFace(i).size() < 3) std::abort();
  }
  return 0;
}
