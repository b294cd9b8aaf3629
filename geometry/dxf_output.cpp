#include "geometry/dxf_output.h"

#include "foundation/geometry_utils.h"

void DxfPair(TVeskDxfLines& Strings, int Code, const std::string& Value) {
  Strings.push_back(std::to_string(Code) + "\r\n" + Value);
}

std::string DxfLayerName(const std::string& Name) {
  std::string Result = Name;
  for (char& C : Result)
    if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F) C = '_';
  return Result;
}

std::string DxfNumber(double Value) { return FormatFloatTrimmed(4, Value); }

namespace {

// Flags: 32 a vertex of a 3D polyline, 64 of a polygon mesh.
void Vertex(TVeskDxfLines& Strings, const std::string& Layer, const T3DCoordinate& P, bool Mirrored,
            const char* Flags) {
  DxfPair(Strings, 0, "VERTEX");
  DxfPair(Strings, 8, Layer);
  DxfPair(Strings, 10, DxfNumber(P.X));
  DxfPair(Strings, 20, DxfNumber(Mirrored ? -P.Y : P.Y));
  DxfPair(Strings, 30, DxfNumber(P.Z));
  DxfPair(Strings, 70, Flags);
}

void PolylineHeader(TVeskDxfLines& Strings, const std::string& Layer, int Colour) {
  DxfPair(Strings, 0, "POLYLINE");
  DxfPair(Strings, 8, Layer);
  DxfPair(Strings, 62, std::to_string(Colour));
}

}  // namespace

void Dxf3DPolyline(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Points,
                   bool Mirrored) {
  PolylineHeader(Strings, Layer, Colour);
  DxfPair(Strings, 70, "10");
  DxfPair(Strings, 66, "1");
  for (const T3DCoordinate& P : Points) Vertex(Strings, Layer, P, Mirrored, "32");
  DxfPair(Strings, 0, "SEQEND");
}

void DxfFlatPolyline(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Points) {
  PolylineHeader(Strings, Layer, Colour);
  DxfPair(Strings, 66, "1");
  for (const T3DCoordinate& P : Points) {
    DxfPair(Strings, 0, "VERTEX");
    DxfPair(Strings, 8, Layer);
    DxfPair(Strings, 10, FormatFloatTrimmed(5, P.X));
    DxfPair(Strings, 20, FormatFloatTrimmed(5, P.Y));
  }
  DxfPair(Strings, 0, "SEQEND");
}

void DxfPolygonMesh(TVeskDxfLines& Strings, const std::string& Layer, int Colour,
                    const std::vector<TVeskCoordinateArray>& Grid, bool Mirrored) {
  if (Grid.empty() || Grid[0].empty()) return;
  PolylineHeader(Strings, Layer, Colour);
  DxfPair(Strings, 66, "1");
  DxfPair(Strings, 70, "16");
  DxfPair(Strings, 71, std::to_string(Grid.size()));
  DxfPair(Strings, 72, std::to_string(Grid[0].size()));
  for (const TVeskCoordinateArray& Row : Grid) {
    if (Mirrored)
      for (auto P = Row.rbegin(); P != Row.rend(); ++P) Vertex(Strings, Layer, *P, true, "64");
    else
      for (const T3DCoordinate& P : Row) Vertex(Strings, Layer, P, false, "64");
  }
  DxfPair(Strings, 0, "SEQEND");
}

void Dxf3DFace(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Corners,
               bool Mirrored) {
  if (Corners.size() < 3 || Corners.size() > 4) return;
  TVeskCoordinateArray Written(Corners.rbegin(), Corners.rend());
  if (Mirrored) {
    Written = Corners;
    for (T3DCoordinate& P : Written) P.Y = -P.Y;
  }
  // A triangle's fourth corner repeats the corner written third.
  if (Written.size() == 3) Written.push_back(Written[2]);
  DxfPair(Strings, 0, "3DFACE");
  DxfPair(Strings, 8, Layer);
  DxfPair(Strings, 62, std::to_string(Colour));
  for (int K = 0; K < 4; ++K) {
    DxfPair(Strings, 10 + K, DxfNumber(Written[K].X));
    DxfPair(Strings, 20 + K, DxfNumber(Written[K].Y));
    DxfPair(Strings, 30 + K, DxfNumber(Written[K].Z));
  }
}

TVeskDxfLines DxfFile(const TVeskDxfLines& Entities) {
  TVeskDxfLines File;
  File.reserve(Entities.size() + 4);
  DxfPair(File, 0, "SECTION");
  DxfPair(File, 2, "ENTITIES");
  File.insert(File.end(), Entities.begin(), Entities.end());
  DxfPair(File, 0, "ENDSEC");
  DxfPair(File, 0, "EOF");
  return File;
}
