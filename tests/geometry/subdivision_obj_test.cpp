// The surface as Wavefront OBJ lines: the vertices with their axes turned, the
// mirror side, which faces are written, and the number format.

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "subdivision_fixture.h"
#include "support/obj_checks.h"

namespace {

struct TObjCase {
  const char* Name;
  std::function<void(TVeskSubdivisionSurface&)> Build;
  bool DrawMirror;
  std::vector<std::string> Lines;
};

const std::string Comment = "# VESK!hull model";

const TObjCase ObjCases[] = {
    {"NoFacesWritesTheVerticesOnly",
     [](TVeskSubdivisionSurface& S) {
       S.AddControlPoint(C(10, 1.25f, 0));
       S.AddControlPoint(C(0, -1, 2));
     },
     false,
     {Comment, "v 1.2500 0.0000 10.0000", "v -1.0000 2.0000 0.0000"}},
    {"CentrePlaneFaceRepeatsItsVerticesBackwards", [](TVeskSubdivisionSurface& S) { AddUnitSquare(S, 0); }, true,
     {Comment, "v 0.0000 0.0000 0.0000", "v 0.0000 0.0000 1.0000", "v 0.0000 1.0000 1.0000", "v 0.0000 1.0000 0.0000",
      "f 1 2 3 4", "f 4 3 2 1"}},
    {"PositiveSideGetsMirrorVertices", [](TVeskSubdivisionSurface& S) { AddUnitSquare(S, 2); }, true,
     {Comment, "v 2.0000 0.0000 0.0000", "v 2.0000 0.0000 1.0000", "v 2.0000 1.0000 1.0000", "v 2.0000 1.0000 0.0000",
      "v -2.0000 0.0000 0.0000", "v -2.0000 0.0000 1.0000", "v -2.0000 1.0000 1.0000", "v -2.0000 1.0000 0.0000",
      "f 1 2 3 4", "f 8 7 6 5"}},
    {"NegativeSideHasNoMirrorVertex", [](TVeskSubdivisionSurface& S) { AddUnitSquare(S, -1); }, true,
     {Comment, "v -1.0000 0.0000 0.0000", "v -1.0000 0.0000 1.0000", "v -1.0000 1.0000 1.0000",
      "v -1.0000 1.0000 0.0000", "f 1 2 3 4", "f 4 3 2 1"}},
    {"OneSideDrawnWritesNoMirror", [](TVeskSubdivisionSurface& S) { AddUnitSquare(S, 2); }, false,
     {Comment, "v 2.0000 0.0000 0.0000", "v 2.0000 0.0000 1.0000", "v 2.0000 1.0000 1.0000", "v 2.0000 1.0000 0.0000",
      "f 1 2 3 4"}},
    {"AsymmetricLayerHasNoMirrorFace",
     [](TVeskSubdivisionSurface& S) {
       S.FGetLayer(0)->FSetSymmetric(false);
       AddUnitSquare(S, 2);
     },
     true,
     {Comment, "v 2.0000 0.0000 0.0000", "v 2.0000 0.0000 1.0000", "v 2.0000 1.0000 1.0000", "v 2.0000 1.0000 0.0000",
      "v -2.0000 0.0000 0.0000", "v -2.0000 0.0000 1.0000", "v -2.0000 1.0000 1.0000", "v -2.0000 1.0000 0.0000",
      "f 1 2 3 4"}},
    {"HiddenLayerWritesItsPointsButNoFace",
     [](TVeskSubdivisionSurface& S) {
       S.FGetLayer(0)->FSetVisible(false);
       AddUnitSquare(S, -1);
     },
     true,
     {Comment, "v -1.0000 0.0000 0.0000", "v -1.0000 0.0000 1.0000", "v -1.0000 1.0000 1.0000",
      "v -1.0000 1.0000 0.0000"}},
};

class SubdivisionObjExport : public testing::TestWithParam<TObjCase> {};

TEST_P(SubdivisionObjExport, ControlNetLines) {
  TVeskSubdivisionSurface s;
  GetParam().Build(s);
  s.DrawMirror = GetParam().DrawMirror;
  std::vector<std::string> lines;
  s.ExportObj(true, lines);
  EXPECT_EQ(lines, GetParam().Lines);
  ExpectObjMeansSurface(s, true, lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubdivisionObjExport, testing::ValuesIn(ObjCases),
                         [](const testing::TestParamInfo<TObjCase>& Info) { return std::string(Info.param.Name); });

TEST(SubdivisionObjLines, RefinedMeshWritesTheRefinedPointsAndChildFaces) {
  for (bool mirror : {false, true}) {
    TVeskSubdivisionSurface s;
    AddGrid(s, 3, 4);
    for (TVeskSubdivisionControlPoint* p : s.ControlPoints()) p->FSetCoordinate(AddVector(p->FGetCoordinate(), C(0, -0.5f, 0.1f)));
    s.DrawMirror = mirror;
    s.FSetDesiredSubdivisionLevel(2);
    std::vector<std::string> lines;
    s.ExportObj(false, lines);
    ASSERT_TRUE(s.FGetBuild());
    ExpectObjMeansSurface(s, false, lines);
    EXPECT_EQ(ReadObj(lines).Faces.size(), static_cast<size_t>(s.FGetNumberOfFaces() * (mirror ? 2 : 1)));
  }
}

TEST(SubdivisionObjLines, NumbersIgnoreTheLocaleAndKeepSevenDigits) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  TVeskSubdivisionSurface s;
  s.AddControlPoint(C(10, 1.25f, 0));
  s.AddControlPoint(C(123.45678f, 1234567, -0.00004f));
  s.AddControlPoint(C(0, 12345678, 0));
  std::vector<std::string> lines;
  s.ExportObj(true, lines);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(german) << "the de_DE.UTF-8 locale is missing";
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "v 1.2500 0.0000 10.0000");
  EXPECT_EQ(lines[2], "v 1234567.0000 0.0000 123.4568");
  // More than seven integer digits need the scientific notation.
  EXPECT_EQ(lines[3].rfind("v ", 0), 0u);
  EXPECT_NE(lines[3].find('E'), std::string::npos) << lines[3];
  EXPECT_EQ(lines[3].find("12345678"), std::string::npos) << lines[3];
}

}  // namespace
