// The foreign-format readers on large files, each beside splitting the same bytes
// into lines, the least any reader does: a reader that stays within a small factor
// of it reads in one pass; a quadratic step shows as a factor of a hundred or more.
//   DXF: 5,000 POLYLINEs of 40 vertices; IGES: 2,000 curves of 100 control points;
//   VRML: 200,000 points and 200,000 faces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "editing/formats/dxf_reader.h"
#include "editing/formats/iges_reader.h"
#include "editing/formats/reader_input.h"
#include "editing/formats/vrml_reader.h"
#include "geometry/curves/spline.h"

namespace {

std::string Number(double Value) {
  char Buffer[32];
  std::snprintf(Buffer, sizeof Buffer, "%.4f", Value);
  return Buffer;
}

const std::string& DxfFile() {
  static const std::string Text = [] {
    std::string T = "0\nSECTION\n2\nENTITIES\n";
    for (int p = 0; p < 5000; ++p) {
      const std::string Layer = "STATION " + std::to_string(p % 50);
      T += "0\nPOLYLINE\n8\n" + Layer + "\n66\n1\n70\n8\n";
      for (int v = 0; v < 40; ++v)
        T += "0\nVERTEX\n8\n" + Layer + "\n10\n" + Number(p * 0.01) + "\n20\n" + Number(v * 0.1) + "\n30\n" +
             Number(v * v * 0.001) + "\n70\n32\n";
      T += "0\nSEQEND\n8\n" + Layer + "\n";
    }
    return T + "0\nENDSEC\n0\nEOF\n";
  }();
  return Text;
}

// 80-column records: 72 columns of data, the section letter and the number.
void AddRecord(std::string& Text, const std::string& Data, char Section, int Number) {
  char Tail[16];
  std::snprintf(Tail, sizeof Tail, "%c%7d\n", Section, Number);
  Text += Data + std::string(72 - Data.size(), ' ') + Tail;
}

const std::string& IgesFile() {
  static const std::string Text = [] {
    constexpr int Curves = 2000, Points = 100, Degree = 3;
    std::string Directory, Parameters;
    int DirectoryCount = 0, ParameterCount = 0;
    for (int c = 0; c < Curves; ++c) {
      std::string P = "126," + std::to_string(Points - 1) + "," + std::to_string(Degree) + ",0,0,1,0";
      for (int k = 0; k < Points + Degree + 1; ++k)
        P += "," + std::to_string(std::min(std::max(k - Degree, 0), Points - Degree));
      for (int w = 0; w < Points; ++w) P += ",1.";
      for (int i = 0; i < Points; ++i) P += "," + Number(c * 0.01) + "," + Number(i * 0.1) + "," + Number(i * i * 0.001);
      P += ",0.,1.,0.,0.,1.;";
      const int First = ParameterCount + 1;
      char Pointer[16];
      std::snprintf(Pointer, sizeof Pointer, "%7d", 2 * c + 1);
      for (size_t i = 0; i < P.size(); i += 64) {
        const std::string Chunk = P.substr(i, 64);
        AddRecord(Parameters, Chunk + std::string(65 - Chunk.size(), ' ') + Pointer, 'P', ++ParameterCount);
      }
      char Entry[80];
      std::snprintf(Entry, sizeof Entry, "%8d%8d%48s%8s", 126, First, "", "00000000");
      AddRecord(Directory, Entry, 'D', ++DirectoryCount);
      std::snprintf(Entry, sizeof Entry, "%8d%8d%8d%8d%8d", 126, 0, 0, ParameterCount + 1 - First, 0);
      AddRecord(Directory, Entry, 'D', ++DirectoryCount);
    }
    std::string T;
    AddRecord(T, "Benchmark", 'S', 1);
    AddRecord(T, ",,4Hbench,9Hbench.igs,4Hbench,4Hbench,32,308,15,308,15,,1.,6,1HM,1,0.01,", 'G', 1);
    AddRecord(T, "15H20250101.000000;", 'G', 2);
    return T + Directory + Parameters;
  }();
  return Text;
}

const std::string& VrmlFile() {
  static const std::string Text = [] {
    constexpr int Side = 447;  // about 200,000 points and faces
    std::string T = "#VRML V1.0 ascii\nSeparator {\n Coordinate3 { point [\n";
    for (int i = 0; i < Side; ++i)
      for (int j = 0; j < Side; ++j) T += "  " + Number(i * 0.1) + " " + Number(j * 0.1) + " " + Number(i * j * 1e-4) + ",\n";
    T += " ] }\n IndexedFaceSet { coordIndex [\n";
    for (int i = 0; i + 1 < Side; ++i)
      for (int j = 0; j + 1 < Side; ++j) {
        const int a = i * Side + j;
        T += "  " + std::to_string(a) + ", " + std::to_string(a + 1) + ", " + std::to_string(a + Side + 1) + ", " +
             std::to_string(a + Side) + ", -1,\n";
      }
    return T + " ] }\n}\n";
  }();
  return Text;
}

void SplitIntoLines(benchmark::State& State, const std::string& Bytes) {
  for (auto _ : State) benchmark::DoNotOptimize(SplitLines(Bytes).size());
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Bytes.size()));
}

void BM_DxfLines(benchmark::State& State) { SplitIntoLines(State, DxfFile()); }
BENCHMARK(BM_DxfLines)->Unit(benchmark::kMillisecond);

void BM_DxfRead(benchmark::State& State) {
  for (auto _ : State) {
    TVeskDXFObject Drawing("");
    Drawing.LoadFromBytes(DxfFile());
    TVeskSplineList Curves;
    Drawing.ExtractCurves(Curves);
    if (Curves.size() != 5000) State.SkipWithError("curves lost");
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * DxfFile().size()));
}
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond);

void BM_IgesLines(benchmark::State& State) { SplitIntoLines(State, IgesFile()); }
BENCHMARK(BM_IgesLines)->Unit(benchmark::kMillisecond);

void BM_IgesRead(benchmark::State& State) {
  for (auto _ : State) {
    TVeskIGESList List;
    List.LoadFromBytes(IgesFile());
    if (List.Count() != 2000) State.SkipWithError("curves lost");
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * IgesFile().size()));
}
BENCHMARK(BM_IgesRead)->Unit(benchmark::kMillisecond);

void BM_VrmlLines(benchmark::State& State) { SplitIntoLines(State, VrmlFile()); }
BENCHMARK(BM_VrmlLines)->Unit(benchmark::kMillisecond);

void BM_VrmlRead(benchmark::State& State) {
  for (auto _ : State) {
    TVRMLList Document;
    Document.LoadFromBytes(VrmlFile());
    const auto Sets = Document.CreateFaceSetList();
    if (Sets.size() != 1 || Sets[0]->FGetFaceCount() < 190000) State.SkipWithError("faces lost");
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * VrmlFile().size()));
}
BENCHMARK(BM_VrmlRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
