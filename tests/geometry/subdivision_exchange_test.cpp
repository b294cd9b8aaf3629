// The surface's part of the exchange file: what it carries, what it leaves out, and
// how it meets damaged input.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

std::string Text(const T3DCoordinate& P) {
  std::ostringstream out;
  out << "(" << P.X << " " << P.Y << " " << P.Z << ")";
  return out.str();
}

// The net as lines of text, element by element in list order.
std::vector<std::string> Describe(const TVeskSubdivisionSurface& S) {
  std::vector<std::string> lines;
  for (const TVeskSubdivisionLayer* l : S.Layers()) {
    std::ostringstream out;
    out << "layer " << l->FGetName() << " id " << l->LayerID << " colour " << l->FGetColor() << " flags "
        << l->FGetVisible() << l->FGetDevelopable() << l->FGetSymmetric() << l->FGetUseInIntersections()
        << l->FGetUseForHydrostatics() << l->FGetShowInLinesplan() << " " << l->SpecificWeight << " " << l->Thickness;
    lines.push_back(out.str());
  }
  for (const TVeskSubdivisionControlPoint* p : S.ControlPoints())
    lines.push_back("point " + Text(p->FGetCoordinate()) + " " + std::to_string(p->VertexType) +
                    (p->FGetSelected() ? " selected" : ""));
  for (const TVeskSubdivisionControlEdge* e : S.ControlEdges())
    lines.push_back("edge " + Text(e->StartPoint->FGetCoordinate()) + Text(e->EndPoint->FGetCoordinate()) +
                    (e->Crease ? " crease" : "") + (e->FGetSelected() ? " selected" : ""));
  for (const TVeskSubdivisionControlFace* f : S.ControlFaces()) {
    std::string line = "face";
    for (const TVesksubdivisionPoint* p : f->Points) line += " " + Text(p->FGetCoordinate());
    lines.push_back(line + " on " + f->FGetLayer()->FGetName() + (f->FGetSelected() ? " selected" : ""));
  }
  return lines;
}

TVeskByteArray ExchangeBytes(TVeskSubdivisionSurface& S) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  S.ExportVXE(buffer);
  return TVeskByteArray(buffer.Data(), buffer.Data() + buffer.Count());
}

void ImportBytes(TVeskSubdivisionSurface& S, const TVeskByteArray& Bytes) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  buffer.ResetPosition();
  S.ImportVXE(buffer);
}

// Two layers (one named, one not), creases, a corner, a selection of each kind.
void BuildSample(TVeskSubdivisionSurface& S) {
  TVeskSubdivisionLayer* hull = S.FGetLayer(0);
  hull->FSetName("Hull");
  hull->SpecificWeight = 7.85f;
  hull->Thickness = 0.006f;
  hull->FSetDevelopable(true);
  AddGrid(S, 3, 4);
  TVeskSubdivisionLayer* deck = S.AddNewLayer();
  deck->FSetColor(0x80AA55);
  deck->FSetSymmetric(false);
  deck->FSetShowInLinesplan(false);
  deck->AlphaBlend = 100;
  deck->FSetShowInLoadCases(false);
  AddFace(S, {C(0, 2, 0), C(1, 2, 0), C(0.5f, 3, 0.5f)});
  EdgeBetween(S, C(1, 0, 0), C(1, 1, 0))->FSetCrease(true);
  PointAt(S, C(2, 1, 0))->VertexType = vtDart;
  PointAt(S, C(1, 1, 0))->FSetSelected(true);
  EdgeBetween(S, C(2, 1, 0), C(3, 1, 0))->FSetSelected(true);
  S.FGetControlFace(2)->FSetSelected(true);
}

// What a read gives back: selected edges and faces unselected, the unnamed layer
// named, what the record does not carry at its default.
std::vector<std::string> Expected(TVeskSubdivisionSurface& S) {
  std::vector<std::string> lines = Describe(S);
  for (std::string& line : lines) {
    const bool element = line.rfind("edge", 0) == 0 || line.rfind("face", 0) == 0;
    const size_t at = line.find(" selected");
    if (element && at != std::string::npos) line.erase(at);
  }
  return lines;
}

TEST(SubdivisionExchange, RoundTripKeepsTheNetAndWritesTheSameBytesAgain) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface source;
  BuildSample(source);
  source.Rebuild();
  const TVeskByteArray bytes = ExchangeBytes(source);

  TVeskSubdivisionSurface target;
  AddCube(target);  // replaced whole
  ImportBytes(target, bytes);
  EXPECT_CONSISTENT(target);
  EXPECT_EQ(Describe(target), Expected(source));
  EXPECT_EQ(target.FGetLayer(1)->StoredName(), "Layer 1");
  EXPECT_EQ(target.FGetLayer(1)->AlphaBlend, 255);
  EXPECT_TRUE(target.FGetLayer(1)->FGetShowInLoadCases());
  EXPECT_TRUE(target.Initialized);
  EXPECT_FALSE(target.FGetBuild());
  EXPECT_EQ(target.FGetActiveLayer(), target.FGetLayer(0));
  EXPECT_GE(target.LastUsedLayerID, 1);
  const TVeskByteArray again = ExchangeBytes(target);
  EXPECT_EQ(ExchangeBytes(target), again);
  TVeskSubdivisionSurface third;
  ImportBytes(third, again);
  EXPECT_EQ(ExchangeBytes(third), again);
  EXPECT_TRUE(messages.Shown.empty());
}

TEST(SubdivisionExchange, PointsMadeInAnotherOrderWriteTheSameFaces) {
  const TVeskCoordinateArray corners = {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0), C(2, 0, 0), C(2, 1, 0)};
  TVeskSubdivisionSurface forward, backward;
  for (const T3DCoordinate& c : corners) forward.AddControlPoint(c);
  for (auto c = corners.rbegin(); c != corners.rend(); ++c) backward.AddControlPoint(*c);
  for (TVeskSubdivisionSurface* s : {&forward, &backward}) {
    AddFace(*s, {corners[0], corners[1], corners[2], corners[3]});
    AddFace(*s, {corners[1], corners[4], corners[5], corners[2]});
  }
  TVeskSubdivisionSurface a, b;
  ImportBytes(a, ExchangeBytes(forward));
  ImportBytes(b, ExchangeBytes(backward));
  auto faces = [](const TVeskSubdivisionSurface& S) {
    std::vector<std::string> lines = Describe(S);
    std::erase_if(lines, [](const std::string& L) { return L.rfind("face", 0) != 0; });
    return lines;
  };
  EXPECT_EQ(faces(a), faces(backward));
  EXPECT_EQ(faces(a), faces(b));
  EXPECT_NE(ExchangeBytes(forward), ExchangeBytes(backward));
}

TEST(SubdivisionExchange, EventsOfARead) {
  TVeskSubdivisionSurface source;
  BuildSample(source);
  TVeskSubdivisionSurface target;
  std::vector<std::string> events;
  target.OnChangeLayerData = [&](void* Sender) { events.push_back(Sender == &target ? "layers:surface" : "layers:other"); };
  target.OnChangeActiveLayer = [&](void*, TVeskSubdivisionLayer* Layer) {
    events.push_back(Layer == target.FGetLayer(0) ? "active:first" : "active:other");
  };
  target.OnSelectItem = [&](TVeskSubdivisionBase* Item) {
    events.push_back(Item == target.FGetSelectedControlPoint(0) ? "select:point" : "select:other");
  };
  ImportBytes(target, ExchangeBytes(source));
  EXPECT_EQ(events, (std::vector<std::string>{"layers:surface", "select:point", "layers:surface", "active:first"}));
}

// ---------------------------------------------------------------------------
// Hand-written parts

// A part written field by field.
class TPart {
public:
  TPart& Int(int32_t V) { return Put([V](TVeskFileBuffer& B) { B.WriteInt32(V); }); }
  TPart& Flag(bool V) { return Put([V](TVeskFileBuffer& B) { B.WriteBoolean(V); }); }
  TPart& Point(float X, float Y, float Z, int32_t Type = 0) {
    return Put([=](TVeskFileBuffer& B) {
      B.WriteCoordinate(C(X, Y, Z));
      B.WriteInt32(Type);
      B.WriteBoolean(false);
    });
  }
  TPart& Layer(const std::string& Name, float Thickness = 0) {
    return Put([=](TVeskFileBuffer& B) {
      B.WriteString(Name);
      B.WriteInt32(7);
      B.WriteInt32(0x123456);
      for (int i = 0; i < 6; ++i) B.WriteBoolean(true);
      B.WriteSingle(1.5f);
      B.WriteSingle(Thickness);
    });
  }
  TPart& Edge(int32_t A, int32_t B, bool Crease = false) { return Int(A).Int(B).Flag(Crease).Flag(false); }
  TPart& Face(std::vector<int32_t> Points, int32_t Layer) {
    Int(static_cast<int32_t>(Points.size()));
    for (int32_t p : Points) Int(p);
    return Int(Layer).Flag(false);
  }
  TVeskByteArray Bytes() const {
    TVeskFileBuffer buffer;
    for (const auto& write : FWrites) write(buffer);
    return TVeskByteArray(buffer.Data(), buffer.Data() + buffer.Count());
  }

private:
  TPart& Put(std::function<void(TVeskFileBuffer&)> Write) {
    FWrites.push_back(std::move(Write));
    return *this;
  }
  std::vector<std::function<void(TVeskFileBuffer&)>> FWrites;
};

// Layers, then a unit square's points and edges; the faces follow.
TPart SquareWith(int Layers, const std::string& Thickness = "") {
  TPart part;
  part.Int(Layers);
  for (int i = 0; i < Layers; ++i) part.Layer("L" + std::to_string(i), Thickness.empty() ? 0 : std::stof(Thickness));
  part.Int(4).Point(0, 0, 0).Point(1, 0, 0).Point(1, 1, 0).Point(0, 1, 0);
  return part.Int(4).Edge(0, 1).Edge(1, 2).Edge(2, 3).Edge(3, 0);
}

TEST(SubdivisionExchange, FaceOnLayerPositionThreeOfTwoRecordsAddsTwoLayers) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  ImportBytes(s, SquareWith(2).Int(1).Face({0, 1, 2, 3}, 3).Bytes());
  EXPECT_CONSISTENT(s);
  ASSERT_EQ(s.FGetNumberOfLayers(), 4);
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), s.FGetLayer(3));
  for (int i : {2, 3}) {
    EXPECT_TRUE(s.FGetLayer(i)->StoredName().empty());
    EXPECT_EQ(s.FGetLayer(i)->FGetColor(), s.LayerColor);
  }
  EXPECT_EQ(s.FGetLayer(2)->FGetNumberOfFaces(), 0);
  EXPECT_TRUE(messages.Shown.empty());
}

TEST(SubdivisionExchange, ToleratedOddities) {
  struct TOddity {
    const char* Name;
    TVeskByteArray Bytes;
    std::function<void(const TVeskSubdivisionSurface&)> Check;
    size_t Messages;
  };
  const TOddity oddities[] = {
      {"edge end -1 is the first point",
       [] {
         TPart p;
         p.Int(0).Int(3).Point(0, 0, 0).Point(1, 0, 0).Point(0, 1, 0).Int(3).Edge(-1, 1).Edge(1, 2).Edge(2, 0);
         return p.Int(1).Face({0, 1, 2}, 0).Bytes();
       }(),
       [](const TVeskSubdivisionSurface& S) { EXPECT_EQ(S.FGetControlEdge(0)->StartPoint, S.FGetControlPoint(0)); }, 0},
      {"layer -1 is the first layer", SquareWith(2).Int(1).Face({0, 1, 2, 3}, -1).Bytes(),
       [](const TVeskSubdivisionSurface& S) { EXPECT_EQ(S.FGetControlFace(0)->FGetLayer(), S.FGetLayer(0)); }, 0},
      {"layer position 999 is made",
       SquareWith(1).Int(1).Face({0, 1, 2, 3}, 999).Bytes(),
       [](const TVeskSubdivisionSurface& S) { EXPECT_EQ(S.FGetNumberOfLayers(), 1000); }, 0},
      {"no layer records keep the one layer", SquareWith(0).Int(1).Face({0, 1, 2, 3}, 0).Bytes(),
       [](const TVeskSubdivisionSurface& S) { EXPECT_EQ(S.FGetNumberOfLayers(), 1); }, 0},
      {"unknown vertex type reads as regular",
       [] {
         TPart p;
         p.Int(0).Int(2).Point(0, 0, 0, 7).Point(1, 0, 0, 0x103).Int(0).Int(0);
         return p.Bytes();
       }(),
       [](const TVeskSubdivisionSurface& S) {
         EXPECT_EQ(S.FGetControlPoint(0)->VertexType, vtRegular);
         EXPECT_EQ(S.FGetControlPoint(1)->VertexType, vtCorner);
       },
       0},
      {"face sides without edges become creases, told once",
       [] {
         TPart p;
         p.Int(0).Int(4).Point(0, 0, 0).Point(1, 0, 0).Point(1, 1, 0).Point(0, 1, 0).Int(0);
         return p.Int(1).Face({0, 1, 2, 3}, 0).Bytes();
       }(),
       [](const TVeskSubdivisionSurface& S) {
         ASSERT_EQ(S.FGetNumberOfControlEdges(), 4);
         for (int i = 0; i < 4; ++i) EXPECT_TRUE(S.FGetControlEdge(i)->Crease);
       },
       1},
  };
  for (const TOddity& oddity : oddities) {
    SCOPED_TRACE(oddity.Name);
    TScriptedMessages messages;
    TVeskSubdivisionSurface s;
    ASSERT_NO_THROW(ImportBytes(s, oddity.Bytes));
    EXPECT_CONSISTENT(s);
    oddity.Check(s);
    ASSERT_EQ(messages.Shown.size(), oddity.Messages);
    if (oddity.Messages) EXPECT_EQ(messages.Shown[0].Text, "Could not find edge!");
  }
}

struct THostilePart {
  const char* Name;
  TVeskByteArray Bytes;
};

std::vector<THostilePart> HostileParts() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<int32_t> long256(256);
  TPart many;
  many.Int(0).Int(256);
  for (int i = 0; i < 256; ++i) {
    long256[i] = i;
    many.Point(std::cos(i * 0.0245f), std::sin(i * 0.0245f), 0);
  }
  return {
      {"layer count beyond the bytes", TPart().Int(1000000).Bytes()},
      {"negative point count", TPart().Int(0).Int(-1).Bytes()},
      {"point count beyond the bytes", TPart().Int(0).Int(1 << 28).Point(0, 0, 0).Bytes()},
      {"point not a number", TPart().Int(0).Int(1).Point(nan, 0, 0).Int(0).Int(0).Bytes()},
      {"thickness not a number", SquareWith(1, "nan").Int(0).Bytes()},
      {"edge end past the points", TPart().Int(0).Int(2).Point(0, 0, 0).Point(1, 0, 0).Int(1).Edge(0, 2).Int(0).Bytes()},
      {"edge end -2", TPart().Int(0).Int(2).Point(0, 0, 0).Point(1, 0, 0).Int(1).Edge(-2, 1).Int(0).Bytes()},
      {"edge from a point to itself", TPart().Int(0).Int(2).Point(0, 0, 0).Point(1, 0, 0).Int(1).Edge(1, 1).Int(0).Bytes()},
      {"second edge between two points",
       TPart().Int(0).Int(2).Point(0, 0, 0).Point(1, 0, 0).Int(2).Edge(0, 1).Edge(1, 0).Int(0).Bytes()},
      {"face point past the points", SquareWith(1).Int(1).Face({0, 1, 4}, 0).Bytes()},
      {"face point -1", SquareWith(1).Int(1).Face({0, 1, -1}, 0).Bytes()},
      {"face through a point twice", SquareWith(1).Int(1).Face({0, 1, 2, 1}, 0).Bytes()},
      {"face of two points", SquareWith(1).Int(1).Face({0, 1}, 0).Bytes()},
      {"face point count beyond the bytes", SquareWith(1).Int(1).Int(1 << 20).Int(0).Bytes()},
      {"layer position -2", SquareWith(1).Int(1).Face({0, 1, 2, 3}, -2).Bytes()},
      {"layer position 1000", SquareWith(1).Int(1).Face({0, 1, 2, 3}, 1000).Bytes()},
      {"layer position 2^31 - 1", SquareWith(1).Int(1).Face({0, 1, 2, 3}, INT32_MAX).Bytes()},
      {"face of 256 points", many.Int(0).Int(1).Face(long256, 0).Bytes()},
  };
}

TEST(SubdivisionExchange, DamageIsToldOnceAndLeavesTheSurfaceAsItWas) {
  for (const THostilePart& hostile : HostileParts()) {
    SCOPED_TRACE(hostile.Name);
    TScriptedMessages messages;
    TVeskSubdivisionSurface s;
    BuildSample(s);
    const TVeskByteArray before = SavedBytes(s);
    EXPECT_THROW(ImportBytes(s, hostile.Bytes), ESubdivisionReadError);
    EXPECT_EQ(SavedBytes(s), before);
    EXPECT_CONSISTENT(s);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "Error reading from file!");
  }
}

TEST(SubdivisionExchange, EveryTruncationIsOneMessageAndChangesNothing) {
  TVeskSubdivisionSurface source;
  BuildSample(source);
  ExpectEveryPrefixRefused(ExchangeBytes(source), &TVeskSubdivisionSurface::ImportVXE);
}

TEST(SubdivisionExchange, NetTheFileCannotHoldIsRefusedBeforeWriting) {
  TVeskSubdivisionSurface s;
  TVeskCoordinateArray circle;
  for (int i = 0; i < 256; ++i) circle.push_back(C(10 * std::cos(i * 0.0245f), 10 * std::sin(i * 0.0245f), 0));
  ASSERT_NE(AddFace(s, circle), nullptr);
  TVeskFileBuffer buffer;
  EXPECT_THROW(s.ExportVXE(buffer), ESubdivisionWriteError);
  EXPECT_EQ(buffer.Count(), 0);
}

}  // namespace
