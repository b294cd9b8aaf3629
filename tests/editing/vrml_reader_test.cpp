// The VRML 1.0 reader on a file written by hand (accepted by tovrmlx3d), on small
// documents and on damaged ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/formats/reader_input.h"
#include "editing/formats/vrml_reader.h"
#include "foundation/user_strings.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

const std::string Header = "#VRML V1.0 ascii\n";

struct TLoaded {
  TVRMLList Document;
  std::vector<std::string> Messages;
};

void Load(TLoaded& Loaded, const std::string& Bytes) {
  TScriptedMessages Messages;
  Loaded.Document.LoadFromBytes(Bytes);
  for (const TMessageRequest& Request : Messages.Shown) Loaded.Messages.push_back(Request.Text);
}

std::vector<TIntArray> Faces(const TVRMLIndexedFaceSet& FaceSet) {
  std::vector<TIntArray> List;
  for (int32_t i = 0; i < FaceSet.FGetFaceCount(); ++i) List.push_back(FaceSet.FGetFace(i));
  return List;
}

std::string NotVRML() { return Userstring(208) + "!"; }

// The first Coordinate3 in the document, at any depth.
const TVRMLCoordinate3* FirstCoordinates(TVRMLobject* Node) {
  if (auto* Coordinates = dynamic_cast<TVRMLCoordinate3*>(Node)) return Coordinates;
  if (auto* Separator = dynamic_cast<TVRMLSeparator*>(Node))
    for (int32_t i = 0; i < Separator->Count(); ++i)
      if (const TVRMLCoordinate3* Found = FirstCoordinates(Separator->GetObject(i))) return Found;
  return nullptr;
}

const TVRMLCoordinate3* FirstCoordinates(const TVRMLList& Document) {
  for (int32_t i = 0; i < Document.Count(); ++i)
    if (const TVRMLCoordinate3* Found = FirstCoordinates(Document.GetObject(i))) return Found;
  return nullptr;
}

}  // namespace

TEST(VrmlReader, HandWrittenHull) {
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(TestDataDir() / "editing" / "hull.wrl", Bytes));
  TLoaded Loaded;
  Load(Loaded, Bytes);
  EXPECT_TRUE(Loaded.Messages.empty());
  EXPECT_EQ(Loaded.Document.Version, 0);
  ASSERT_EQ(Loaded.Document.Count(), 1);
  const std::vector<TVRMLIndexedFaceSet*> Sets = Loaded.Document.CreateFaceSetList();
  ASSERT_EQ(Sets.size(), 3u);
  TVRMLCoordinate3* Box = Sets[0]->FGetCoordinates();
  ASSERT_EQ(Box->FGetPointCount(), 6);
  EXPECT_EQ(Box->FGetPoint(5), (T3DCoordinate{1, 0, 1}));
  // The last face has no closing -1.
  EXPECT_EQ(Faces(*Sets[0]), (std::vector<TIntArray>{{0, 1, 5, 4}, {1, 2, 5}, {3, 0, 4}}));
  EXPECT_EQ(Sets[1]->FGetCoordinates()->FGetPointCount(), 3);
  EXPECT_EQ(Faces(*Sets[1]), (std::vector<TIntArray>{{0, 1, 2}}));
  // After the inner separator the hull's coordinates hold again.
  EXPECT_EQ(Sets[2]->FGetCoordinates(), Box);
  EXPECT_EQ(Box->FaceSets(), (std::vector<TVRMLIndexedFaceSet*>{Sets[0], Sets[2]}));
}

TEST(VrmlReader, OnlyVrml1FilesWithContentAreRead) {
  const std::pair<std::string, bool> Cases[] = {
      {"#VRML V1.0 ascii\nCoordinate3 { point [ 0 0 0 ] }\n", true},
      {"#vrml v1.0 ASCII\nCoordinate3 { point [ 0 0 0 ] }\n", true},
      {"#VRML V2.0 utf8\nShape { }\n", false},
      {"solid hull\nfacet normal 0 0 1\n", false},
      {"", false},
      {"#VRML V1.0 ascii\n# only a comment\n\t , \n", false},
  };
  for (const auto& [Bytes, Read] : Cases) {
    SCOPED_TRACE(Bytes);
    TLoaded Loaded;
    Load(Loaded, Bytes);
    EXPECT_EQ(Loaded.Document.Count(), Read ? 1 : 0);
    EXPECT_EQ(Loaded.Messages, Read ? std::vector<std::string>() : std::vector<std::string>{NotVRML()});
  }
  TLoaded Version2;
  Load(Version2, "#VRML V2.0 utf8\n");
  EXPECT_EQ(Version2.Document.Version, 1);
}

TEST(VrmlReader, FieldProbes) {
  struct TCase {
    const char* What;
    std::string Body;
    int Points;
    std::vector<TIntArray> Faces;
  };
  const TCase Cases[] = {
      {"points with commas", "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }", 3, {}},
      {"points without", "Coordinate3 { point [0 0 0 1 0 0 1 1 0] }", 3, {}},
      {"a triple with a word that is no number", "Coordinate3 { point [ 0 0 0, 1 x 0, 1 1 0 ] }", 2, {}},
      {"a word count that is no multiple of 3", "Coordinate3 { point [ 0 0 0, 1 0 ] }", 0, {}},
      {"a coordinate beyond 1e9", "Coordinate3 { point [ 0 0 0, 1 2e9 0 ] }", 1, {}},
      {"faces with and without -1",
       "Coordinate3 { point [ 0 0 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 3 ] }", 1, {{0, 1, 2}, {0, 2, 3}}},
      {"a face of two indices", "Coordinate3 { point [ 0 0 0 ] } IndexedFaceSet { coordIndex [ 0, 1, -1 ] }", 1, {}},
      {"a last word that is no index drops the open face",
       "Coordinate3 { point [ 0 0 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 -1 4 5 6 x ] }", 1, {{0, 1, 2}}},
      {"comments, DEF and other nodes",
       "DEF Hull Separator { # a hull\n Material { diffuseColor [ 1 0 0 ] }\n ShapeHints { }\n"
       " Transform { translation 0 0 5 }\n Coordinate3 { point [ 0 0 0 # origin\n 1 0 0 ] }\n"
       " IndexedFaceSet { coordIndex [ 0 1 0 -1 ] } }",
       2,
       {{0, 1, 0}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TLoaded Loaded;
    Load(Loaded, Header + Case.Body + "\n");
    EXPECT_TRUE(Loaded.Messages.empty());
    const TVRMLCoordinate3* Coordinates = FirstCoordinates(Loaded.Document);
    ASSERT_NE(Coordinates, nullptr);
    EXPECT_EQ(Coordinates->FGetPointCount(), Case.Points);
    const std::vector<TVRMLIndexedFaceSet*> Sets = Loaded.Document.CreateFaceSetList();
    EXPECT_EQ(Sets.empty() ? std::vector<TIntArray>() : Faces(*Sets[0]), Case.Faces);
  }
}

TEST(VrmlReader, SeparatorsGiveTheirCoordinatesBack) {
  const std::string Body =
      "Separator { Coordinate3 { point [ 1 1 1 ] }\n"
      "  Separator { Coordinate3 { point [ 2 2 2, 3 3 3 ] } IndexedFaceSet { coordIndex [ 0 1 1 ] } }\n"
      "  IndexedFaceSet { coordIndex [ 0 0 0 ] }\n"
      "  TransformSeparator { Coordinate3 { point [ 4 4 4, 5 5 5, 6 6 6 ] } }\n"
      "  IndexedFaceSet { coordIndex [ 0 0 0 ] } }\n"
      "IndexedFaceSet { coordIndex [ 0 0 0 ] }\n";
  TLoaded Loaded;
  Load(Loaded, Header + Body);
  const std::vector<TVRMLIndexedFaceSet*> Sets = Loaded.Document.CreateFaceSetList();
  ASSERT_EQ(Sets.size(), 3u);
  std::vector<int> Counts;
  for (const TVRMLIndexedFaceSet* Set : Sets) Counts.push_back(Set->FGetCoordinates()->FGetPointCount());
  // Inner separator: B; after it A; after the TransformSeparator its own; outside
  // every separator none was read before, so the face set has no coordinates.
  EXPECT_EQ(Counts, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(Loaded.Document.FaceSets().size(), 4u);
}

TEST(VrmlReader, DamagedDocuments) {
  // Nesting of 10,000 separators: refused as a whole.
  std::string Deep = Header;
  for (int i = 0; i < 10000; ++i) Deep += "Separator {\n";
  TLoaded TooDeep;
  Load(TooDeep, Deep);
  EXPECT_EQ(TooDeep.Document.Count(), 0);
  EXPECT_EQ(TooDeep.Messages, std::vector<std::string>{NotVRML()});

  // 256 levels are read; the missing closing braces are told once.
  std::string Nested = Header;
  for (int i = 0; i < 254; ++i) Nested += "Separator {\n";
  Nested += "Coordinate3 { point [ 0 0 0 ] }\n";
  TLoaded Unfinished;
  Load(Unfinished, Nested);
  EXPECT_EQ(Unfinished.Document.Count(), 1);
  EXPECT_NE(FirstCoordinates(Unfinished.Document), nullptr);
  EXPECT_EQ(Unfinished.Messages, std::vector<std::string>{Userstring(115)});

  // Closing brackets outside every node close nothing.
  TLoaded Stray;
  Load(Stray, Header + "} ] }\nCoordinate3 { point [ 1 2 3 ] }\n]\n");
  EXPECT_EQ(Stray.Document.Count(), 1);
  EXPECT_TRUE(Stray.Messages.empty());

  // A line of a megabyte without brackets is a name that names nothing.
  TLoaded Long;
  Load(Long, Header + std::string(1 << 20, 'x') + "\nCoordinate3 { point [ 1 2 3 ] }\n");
  EXPECT_EQ(Long.Document.Count(), 1);
  EXPECT_TRUE(Long.Messages.empty());

  // A last name without a block is no unfinished node.
  TLoaded Trailing;
  Load(Trailing, Header + "Coordinate3 { point [ 1 2 3 ] }\nSeparator\n");
  EXPECT_TRUE(Trailing.Messages.empty());
}

TEST(VrmlReader, IndicesOutsideTheListsAreTold) {
  TLoaded Loaded;
  Load(Loaded, Header + "Coordinate3 { point [ 1 2 3 ] } IndexedFaceSet { coordIndex [ 0 0 0 ] }\n");
  TScriptedMessages Messages;
  EXPECT_EQ(Loaded.Document.CurrentCoordinates->FGetPoint(1), (T3DCoordinate{0, 0, 0}));
  EXPECT_TRUE(Loaded.Document.FaceSets()[0]->FGetFace(-1).empty());
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Messages.Shown[0].Text, "Point index out of bounds in TVRMLCoordinate3.FGetPoint");
  EXPECT_EQ(Messages.Shown[1].Text, "Face index out of bounds in TVRMLIndexedFaceSet.FGetFace");
}
