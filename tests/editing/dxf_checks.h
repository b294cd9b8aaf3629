#pragma once
// DXF files as an independent reader (ezdxf) sees them, next to what we wrote:
// per layer the 3D, mesh and flat polylines (with each mesh's size) and 3D faces,
// and the box of every vertex.

#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/vector_math.h"
#include "support/external_tool.h"

struct TDxfTally {
  // Per layer: "AcDb3dPolyline", "AcDbPolygonMesh MxN", "AcDb2dPolyline", "3DFACE", "LINE" and how many.
  std::map<std::string, std::map<std::string, int>> Layers;
  T3DCoordinate Min{1e30f, 1e30f, 1e30f}, Max{-1e30f, -1e30f, -1e30f};
  int AuditErrors = 0;
  bool operator==(const TDxfTally& Other) const { return Layers == Other.Layers; }
};

inline float AxisOf(const T3DCoordinate& P, int A) { return A == 0 ? P.X : A == 1 ? P.Y : P.Z; }

inline double DxfValue(const std::string& Text) {
  double Value = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Value;
}

inline void Widen(TDxfTally& Tally, const T3DCoordinate& P) {
  Tally.Min = {std::min(Tally.Min.X, P.X), std::min(Tally.Min.Y, P.Y), std::min(Tally.Min.Z, P.Z)};
  Tally.Max = {std::max(Tally.Max.X, P.X), std::max(Tally.Max.Y, P.Y), std::max(Tally.Max.Z, P.Z)};
}

// What our file holds, read pair by pair.
inline TDxfTally TallyOfOurFile(const std::vector<std::string>& Lines) {
  TDxfTally Tally;
  std::vector<std::pair<int, std::string>> Pairs;
  for (size_t I = 0; I + 1 < Lines.size(); I += 2) Pairs.push_back({std::stoi(Lines[I]), Lines[I + 1]});
  for (size_t I = 0; I < Pairs.size(); ++I) {
    if (Pairs[I].first != 0) continue;
    auto Next = [&](int Code) -> std::string {
      for (size_t J = I + 1; J < Pairs.size() && Pairs[J].first != 0; ++J)
        if (Pairs[J].first == Code) return Pairs[J].second;
      return {};
    };
    const std::string& Kind = Pairs[I].second;
    if (Kind == "POLYLINE") {
      const std::string Flags = Next(70);
      std::string Mode = Flags == "16" ? "AcDbPolygonMesh " + Next(71) + "x" + Next(72)
                         : Flags == "10" ? "AcDb3dPolyline"
                                         : "AcDb2dPolyline";
      ++Tally.Layers[Next(8)][Mode];
    } else if (Kind == "3DFACE") {
      ++Tally.Layers[Next(8)]["3DFACE"];
      for (int K = 0; K < 4; ++K)
        Widen(Tally, {float(DxfValue(Next(10 + K))), float(DxfValue(Next(20 + K))), float(DxfValue(Next(30 + K)))});
    } else if (Kind == "VERTEX") {
      Widen(Tally, {float(DxfValue(Next(10))), float(DxfValue(Next(20))), float(DxfValue(Next(30)))});
    } else if (Kind == "LINE") {
      ++Tally.Layers[Next(8)]["LINE"];
    }
  }
  return Tally;
}

// What ezdxf reads from the file, after its audit.
inline TDxfTally TallyOfEzdxf(const std::string& FileName) {
  const TToolRun Run = RunPython(
      "import sys, ezdxf, ezdxf.bbox\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "print('errors', len(auditor.errors))\n"
      "for e in doc.modelspace():\n"
      "    t = e.dxftype()\n"
      "    if t == 'POLYLINE':\n"
      "        m = e.get_mode()\n"
      "        if m == 'AcDbPolygonMesh': m += ' %dx%d' % (e.dxf.m_count, e.dxf.n_count)\n"
      "        t = m\n"
      "    print('entity', repr(e.dxf.layer), t)\n"
      "b = ezdxf.bbox.extents(doc.modelspace())\n"
      "if b.has_data: print('box', *b.extmin, *b.extmax)\n",
      {FileName});
  TDxfTally Tally;
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
  std::istringstream Out(Run.Output);
  for (std::string Line; std::getline(Out, Line);) {
    std::istringstream Words(Line);
    std::string Word;
    Words >> Word;
    if (Word == "errors") {
      Words >> Tally.AuditErrors;
    } else if (Word == "entity") {
      // The layer as Python's repr: '...' with no quote inside for our names.
      const size_t Open = Line.find('\''), Close = Line.find('\'', Open + 1);
      ++Tally.Layers[Line.substr(Open + 1, Close - Open - 1)][Line.substr(Close + 2)];
    } else if (Word == "box") {
      std::string V[6];
      for (std::string& Value : V) Words >> Value;
      Tally.Min = {float(DxfValue(V[0])), float(DxfValue(V[1])), float(DxfValue(V[2]))};
      Tally.Max = {float(DxfValue(V[3])), float(DxfValue(V[4])), float(DxfValue(V[5]))};
    }
  }
  return Tally;
}
