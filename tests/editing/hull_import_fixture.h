#pragma once
// What the tests of the hull imports share: the fixtures of tests/data/editing/hull,
// scripted number questions, and the checks that an accepted import is one undo
// entry that restores the model and a refused one is one message that changes
// nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "editing/formats/reader_input.h"
#include "geometry/curves/spline.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "support/scripted_input_query.h"
#include "support/test_paths.h"

inline std::string HullFixturePath(const std::string& Name) { return (TestDataDir() / "editing" / "hull" / Name).string(); }

inline std::string HullFixture(const std::string& Name) {
  std::string Bytes;
  EXPECT_TRUE(ReadFileBytes(HullFixturePath(Name), Bytes)) << Name;
  return Bytes;
}

inline TVeskFileBuffer BufferOf(const std::string& Bytes) {
  TVeskFileBuffer Buffer;
  Buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  Buffer.ResetPosition();
  return Buffer;
}

inline std::string BytesOf(const TVeskFileBuffer& Buffer) {
  return std::string(reinterpret_cast<const char*>(Buffer.Data()), static_cast<size_t>(Buffer.Count()));
}

class HullImportTest : public EditTest {
protected:
  using TImport = std::function<bool(TVeskEdit&, const std::string& Bytes)>;

  void Fresh() {
    TearDown();
    SetUp();
    Messages.Shown.clear();
    Queries.Asked.clear();
  }

  // A closed box of creased quads from Min to Max.
  void MakeBox(const T3DCoordinate& Min, const T3DCoordinate& Max) {
    TVeskSubdivisionControlPoint* Corners[8];
    for (int i = 0; i < 8; ++i)
      Corners[i] = Surface().AddControlPoint({i & 1 ? Max.X : Min.X, i & 2 ? Max.Y : Min.Y, i & 4 ? Max.Z : Min.Z});
    const int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    for (const auto& Face : Faces) AddFace({Corners[Face[0]], Corners[Face[1]], Corners[Face[2]], Corners[Face[3]]});
    for (TVeskSubdivisionControlEdge* Edge : Surface().ControlEdges()) Edge->FSetCrease(true);
    Model->SetFileChanged(false);
  }

  // Accepted, as one undo entry named Text that puts the model back byte for byte.
  void ExpectOneUndoEntry(const std::vector<uint8_t>& Before, const std::string& Text) {
    ASSERT_EQ(Model->GetUndoCount(), 1);
    EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Text);
    ASSERT_TRUE(Undo(*Model));
    EXPECT_EQ(Record(), Before);
  }

  // Each input refused with exactly one message and the model as it was: its
  // record, undo list, changed flag and name.
  void ExpectRefused(const TImport& Import, const std::vector<std::string>& Inputs,
                     const std::vector<std::string>& Texts) {
    for (size_t i = 0; i < Inputs.size(); ++i) {
      SCOPED_TRACE(i);
      Fresh();
      MakeGrid();
      Model->SetFilename("/tmp/before.vsk");
      const std::vector<uint8_t> Before = Record();
      EXPECT_FALSE(Import(*Edit, Inputs[i]));
      ASSERT_EQ(Messages.Shown.size(), 1u);
      if (i < Texts.size() && !Texts[i].empty()) EXPECT_EQ(Messages.Shown[0].Text, Texts[i]);
      EXPECT_EQ(Record(), Before);
      EXPECT_EQ(Model->GetUndoCount(), 0);
      EXPECT_FALSE(Model->GetFileChanged());
      EXPECT_EQ(Model->GetFilename(), "/tmp/before.vsk");
    }
  }

  int ControlCurvePoints(int Index) const { return Surface().FGetControlCurve(Index)->FGetNumberOfControlPoints(); }

  void MarkerBox(T3DCoordinate& Min, T3DCoordinate& Max) const {
    for (int i = 0; i < Model->GetMarkerCount(); ++i) {
      TVeskSpline& Curve = Model->GetMarker(i)->GetCurve();
      const T3DCoordinate A = Curve.FGetMin(), B = Curve.FGetMax();
      if (i == 0) {
        Min = A;
        Max = B;
      }
      Min = SetCoordinate(std::min(Min.X, A.X), std::min(Min.Y, A.Y), std::min(Min.Z, A.Z));
      Max = SetCoordinate(std::max(Max.X, B.X), std::max(Max.Y, B.Y), std::max(Max.Z, B.Z));
    }
  }

  static void ExpectNear(const T3DCoordinate& P, const T3DCoordinate& Q, float Tolerance = 1e-5f) {
    EXPECT_NEAR(P.X, Q.X, Tolerance);
    EXPECT_NEAR(P.Y, Q.Y, Tolerance);
    EXPECT_NEAR(P.Z, Q.Z, Tolerance);
  }

  static std::vector<float> Distances(const TFasterList<TVeskIntersection>& List) {
    std::vector<float> Values;
    for (const TVeskIntersection* Intersection : List) Values.push_back(Intersection->GetDistance());
    return Values;
  }

  TVeskProjectSettings& Settings() const { return Model->GetProjectSettings(); }

  TScriptedInputQuery Queries;
};
