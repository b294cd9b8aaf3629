#include <gtest/gtest.h>

#include <limits>

#include "foundation/file_buffer.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/read_error.h"
#include "model_fixture.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

class CriticalPointTest : public ModelTest {
protected:
  TVeskCriticalPoint* AddPoint(const std::string& Name, const T3DCoordinate& P) {
    TVeskCriticalPoint* Point = TVeskCraftBase::Make<TVeskCriticalPoint>(Model.get());
    Model->CriticalPoints.Add(Point);
    Point->SetName(Name);
    Point->SetPosition(P);
    Model->SetFileChanged(false);
    return Point;
  }

  // The texts drawn for the model's critical points.
  std::vector<std::string> DrawnLabels(TVeskViewportmode Mode = vmWireFrame) {
    TVeskViewport Viewport;
    Viewport.SetViewportMode(Mode);
    Viewport.SetFrameSize(200, 200);
    Viewport.SetViewType(fvBodyplan);
    Viewport.InitializeViewport(SetCoordinate(-5, -5, -5), SetCoordinate(5, 5, 5));
    RecordingCanvas Canvas(200, 200);
    Viewport.SetDrawingCanvas(&Canvas);
    for (TVeskCraftBase* Item : Model->CriticalPoints) Item->Draw(Viewport);
    Viewport.SetDrawingCanvas(nullptr);
    std::vector<std::string> Labels;
    for (const std::string& Call : Canvas.Calls)
      if (Call.rfind("TextOut(", 0) == 0) Labels.push_back(Call.substr(Call.find('"')));
    return Labels;
  }
};

TEST_F(CriticalPointTest, NewPointIsAnUnnamedMarkerAtTheOrigin) {
  TVeskCriticalPoint* Point = TVeskCraftBase::Make<TVeskCriticalPoint>(Model.get());
  Model->CriticalPoints.Add(Point);
  EXPECT_EQ(Point->GetName(), "<>");
  EXPECT_EQ(Point->GetPosition(), ZERO);
  EXPECT_EQ(Point->GetPointType(), cpMarker);
  EXPECT_EQ(Point->GetColor(), 0x00FF00u);
  EXPECT_EQ(CriticalPointTypeName(cpDeckLine), "Deck line");
}

TEST_F(CriticalPointTest, ColourByType) {
  TVeskCriticalPoint* Point = AddPoint("p", ZERO);
  const std::pair<uint8_t, TColor> Cases[] = {{0, 0x00FF00}, {1, 0xFF00FF}, {2, 0x4080FF}, {3, 0x808000}, {7, clRed}};
  for (const auto& [Type, Colour] : Cases) {
    Point->SetPointType(Type);
    EXPECT_EQ(Point->GetColor(), Colour) << int(Type);
  }
}

TEST_F(CriticalPointTest, SettersIgnoreNoChangeAndMarkTheModelOtherwise) {
  TVeskCriticalPoint* Point = AddPoint("vent", SetCoordinate(1, 2, 3));
  Point->SetPosition(SetCoordinate(1, 2, 3.000001f));
  Point->SetName("vent");
  Point->SetSymmetric(false);
  Point->SetPosition(SetCoordinate(std::numeric_limits<float>::quiet_NaN(), 0, 0));
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Point->GetPosition(), SetCoordinate(1, 2, 3));
  Point->SetName("Vent");
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(CriticalPointTest, LabelsOfSymmetricPoints) {
  AddPoint("centre", ZERO)->SetSymmetric(true);
  AddPoint("port", SetCoordinate(0, 2, 1))->SetSymmetric(true);
  AddPoint("starboard", SetCoordinate(0, -2, 1))->SetSymmetric(true);
  AddPoint("plain", SetCoordinate(0, 2, 0));
  EXPECT_EQ(DrawnLabels(), (std::vector<std::string>{"\"centre\")", "\"port (P)\")", "\"starboard (S)\")",
                                                     "\"plain\")"}));
  Model->GetDisplay().SetModelView(mvBoth);
  EXPECT_EQ(DrawnLabels(), (std::vector<std::string>{"\"centre\")", "\"port (P)\")", "\"port (S)\")",
                                                     "\"starboard (S)\")", "\"plain\")"}));
}

TEST_F(CriticalPointTest, ShadedViewsShowOnlyPointsTheDepthBufferSees) {
  AddPoint("hidden", SetCoordinate(0, 1, 1));
  // No shaded frame has been drawn, so nothing counts as visible yet.
  EXPECT_TRUE(DrawnLabels(vmShade).empty());
  EXPECT_EQ(DrawnLabels(vmWireFrame).size(), 1u);
}

TEST_F(CriticalPointTest, NeverSelectedAndSelectionReportsNothing) {
  TVeskCriticalPoint* Point = AddPoint("p", ZERO);
  int Reports = 0;
  Model->SetOnSelectItem([&Reports](void*) { ++Reports; });
  Point->SetSelected(true);
  EXPECT_FALSE(Point->GetSelected());
  EXPECT_EQ(Reports, 0);
  Model->SetOnSelectItem(nullptr);
}

TEST_F(CriticalPointTest, SetIndexMovesWithinTheOwnerList) {
  TVeskCriticalPoint* A = AddPoint("a", ZERO);
  TVeskCriticalPoint* B = AddPoint("b", ZERO);
  TVeskCriticalPoint* C = AddPoint("c", ZERO);
  C->SetIndex(0);
  EXPECT_EQ(Model->GetCriticalPoint(0), C);
  EXPECT_TRUE(Model->GetFileChanged());
  C->SetIndex(99);
  EXPECT_EQ(Model->GetCriticalPoint(2), C);
  Model->SetFileChanged(false);
  B->SetIndex(1);
  EXPECT_EQ(Model->GetCriticalPoint(1), B);
  EXPECT_TRUE(Model->GetFileChanged());
  A->Delete();
  EXPECT_EQ(Model->GetCriticalPointCount(), 2);
  EXPECT_EQ(Model->GetCriticalPoint(0), B);
}

TEST_F(CriticalPointTest, TransformationsFollowTheModel) {
  TVeskCriticalPoint* Point = AddPoint("p", SetCoordinate(1, 2, 3));
  Point->Move(SetCoordinate(1, 1, 1));
  Point->Scale(SetCoordinate(2, -1, 0.5f));
  EXPECT_EQ(Point->GetPosition(), SetCoordinate(4, -3, 2));
  Point->Rotate(0, 1, 0, 1, 1, 0);  // a quarter turn about z
  EXPECT_NEAR(PointDistance(Point->GetPosition(), RotatePoint(SetCoordinate(4, -3, 2), 0, 1, 0, 1, 1, 0)), 0, 1e-6f);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(CriticalPointTest, RecordRoundTripAndHostileRecords) {
  TVeskCriticalPoint* Point = AddPoint("Air pipe \xC3\xA9", SetCoordinate(1.5f, -2, 3));
  Point->SetSymmetric(true);
  Point->SetPointType(cpDownflooding);
  TVeskFileBuffer Buffer;
  Point->SaveBinary(Buffer);
  Buffer.ResetPosition();
  TVeskCriticalPoint* Copy = AddPoint("x", ZERO);
  Copy->LoadBinary(Buffer);
  EXPECT_EQ(Copy->GetName(), Point->GetName());
  EXPECT_EQ(Copy->GetPosition(), Point->GetPosition());
  EXPECT_TRUE(Copy->GetSymmetric());
  EXPECT_EQ(Copy->GetPointType(), cpDownflooding);

  // A stored type of 263 keeps its low byte, 7: an unknown type drawn red.
  TVeskFileBuffer Odd;
  Odd.WriteString("odd");
  Odd.WriteInt32(263);
  Odd.WriteBoolean(false);
  Odd.WriteCoordinate(SetCoordinate(0, 0, 0));
  Odd.ResetPosition();
  Copy->LoadBinary(Odd);
  EXPECT_EQ(Copy->GetPointType(), 7);
  EXPECT_EQ(Copy->GetColor(), clRed);

  TVeskFileBuffer NaN;
  NaN.WriteString("nan");
  NaN.WriteInt32(0);
  NaN.WriteBoolean(false);
  NaN.WriteCoordinate(SetCoordinate(0, std::numeric_limits<float>::infinity(), 0));
  NaN.ResetPosition();
  EXPECT_THROW(Copy->LoadBinary(NaN), ECraftReadError);
  EXPECT_EQ(Copy->GetName(), "odd");

  TVeskFileBuffer Short;
  Short.SetShowErrors(false);
  Short.WriteString("short");
  Short.ResetPosition();
  EXPECT_THROW(Copy->LoadBinary(Short), ECraftReadError);
  EXPECT_EQ(Copy->GetName(), "odd");
}

TEST_F(CriticalPointTest, OlderNamesAreReadAsWindows1252) {
  TVeskFileBuffer Latin;
  Latin.WriteString("\xE9t\xE9");
  Latin.WriteInt32(0);
  Latin.WriteBoolean(false);
  Latin.WriteCoordinate(ZERO);
  Latin.ResetPosition();
  TVeskCriticalPoint* Point = AddPoint("x", ZERO);
  Point->LoadBinary(Latin);
  EXPECT_EQ(Point->GetName(), "\xC3\xA9t\xC3\xA9");
}

}  // namespace
