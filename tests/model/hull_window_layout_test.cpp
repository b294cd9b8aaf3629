// The hull-window layout after the model: 72-byte records, read as hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/file_buffer.h"
#include "model/hull_window_layout.h"
#include "viewport/viewport.h"

namespace {

THullWindowRecord MakeRecord(const THullWindowPlacement& Placement, uint8_t Marker = 0) {
  TVeskFileBuffer Buffer;
  WriteHullWindowPlacement(Buffer, Placement);
  TVeskViewport View;
  View.SaveSettings(Buffer);
  THullWindowRecord Record{};
  EXPECT_TRUE(BufferToRecord(Buffer, Record));
  Record[HullWindowRecordSize - 1] = Marker;
  return Record;
}

TVeskFileBuffer Section(int32_t Count, int Records) {
  TVeskFileBuffer Buffer;
  Buffer.SetShowErrors(false);
  Buffer.WriteInt32(Count);
  for (int i = 0; i < Records; ++i) {
    const THullWindowRecord Record = MakeRecord(THullWindowPlacement{0, 0, 0, 0.5f, 0.5f}, uint8_t(i));
    Buffer.WriteBytes(Record.data(), HullWindowRecordSize);
  }
  Buffer.ResetPosition();
  return Buffer;
}

TEST(HullWindowLayout, RecordIsStatePlaceAndTheViewportsFiftyTwoBytes) {
  TVeskFileBuffer Buffer;
  WriteHullWindowPlacement(Buffer, THullWindowPlacement{});
  EXPECT_EQ(Buffer.Count(), 20);
  TVeskViewport View;
  View.SaveSettings(Buffer);
  EXPECT_EQ(Buffer.Count(), HullWindowRecordSize);
  EXPECT_EQ(ViewportSettingsSize, 52);
}

TEST(HullWindowLayout, FractionsOfTheClientAreaPlaceTheWindowInAnotherOne) {
  // A window at 250, 100 of 500 x 250 in a client area of 1000 x 500 ...
  const THullWindowPlacement P = RectToPlacement(THullWindowRect{250, 100, 500, 250}, hwsNormal, 1000, 500);
  EXPECT_FLOAT_EQ(P.Top, 0.2f);
  EXPECT_FLOAT_EQ(P.Left, 0.25f);
  EXPECT_FLOAT_EQ(P.Height, 0.5f);
  EXPECT_FLOAT_EQ(P.Width, 0.5f);
  // ... goes to 200, 80 of 400 x 200 in one of 800 x 400, through the stored record.
  TVeskFileBuffer Buffer;
  RecordToBuffer(MakeRecord(P), Buffer);
  THullWindowPlacement Read;
  ASSERT_TRUE(ReadHullWindowPlacement(Buffer, Read));
  const THullWindowRect R = PlacementToRect(Read, 800, 400);
  EXPECT_EQ(R.Left, 200);
  EXPECT_EQ(R.Top, 80);
  EXPECT_EQ(R.Width, 400);
  EXPECT_EQ(R.Height, 200);
  EXPECT_EQ(Buffer.BytesLeft(), ViewportSettingsSize);
}

TEST(HullWindowLayout, PlacementsThatMakeNoWindowAreRecognised) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const float Inf = std::numeric_limits<float>::infinity();
  const struct {
    THullWindowPlacement P;
    bool Sound;
  } Cases[] = {
      {{hwsNormal, 0, 0, 0.5f, 0.5f}, true},
      {{hwsMaximized, -0.1f, 0.9f, 1, 1}, true},
      {{7, 0, 0, 0.5f, 0.5f}, false},
      {{-1, 0, 0, 0.5f, 0.5f}, false},
      {{hwsNormal, NaN, 0, 0.5f, 0.5f}, false},
      {{hwsNormal, 0, Inf, 0.5f, 0.5f}, false},
      {{hwsNormal, 0, 0, 0, 0.5f}, false},
      {{hwsNormal, 0, 0, 0.5f, -0.5f}, false},
      {{hwsNormal, 0, 0, 0.5f, NaN}, false},
      {{hwsNormal, 0, 0, 1e30f, 0.5f}, false},
      {{hwsNormal, -1e9f, 0, 0.5f, 0.5f}, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.P.State << " " << Case.P.Top << " " << Case.P.Left << " "
                                    << Case.P.Height << " " << Case.P.Width);
    TVeskFileBuffer Buffer;
    RecordToBuffer(MakeRecord(Case.P), Buffer);
    THullWindowPlacement Read;
    EXPECT_EQ(ReadHullWindowPlacement(Buffer, Read), Case.Sound);
  }
  // A record cut short makes no window either.
  TVeskFileBuffer Short;
  Short.SetShowErrors(false);
  Short.WriteInt32(0);
  Short.ResetPosition();
  THullWindowPlacement Read;
  EXPECT_FALSE(ReadHullWindowPlacement(Short, Read));
}

TEST(HullWindowLayout, APlacementTooSmallToSeeIsNoWindow) {
  THullWindowRect R;
  EXPECT_TRUE(PlaceHullWindow(THullWindowPlacement{0, 0, 0, 0.5f, 0.5f}, 800, 400, R));
  EXPECT_FALSE(PlaceHullWindow(THullWindowPlacement{0, 0, 0, 1e-6f, 0.5f}, 800, 400, R));
  EXPECT_FALSE(PlaceHullWindow(THullWindowPlacement{0, 0, 0, 0.5f, 0.5f}, 0, 0, R));
  EXPECT_EQ(R.Width, 0);
}

TEST(HullWindowLayout, SectionTakesOnlyCompleteRecordsAndAtMostSixteen) {
  const struct {
    int32_t Count;
    int Present;
    size_t Taken;
  } Cases[] = {
      {2, 2, 2}, {0, 0, 0}, {0, 3, 0}, {-5, 3, 0}, {1000000, 3, 3}, {3, 2, 2}, {40, 40, 16}, {2, 5, 2},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Count << " of " << Case.Present);
    TVeskFileBuffer Buffer = Section(Case.Count, Case.Present);
    const std::vector<THullWindowRecord> Records = ReadHullWindowSection(Buffer);
    ASSERT_EQ(Records.size(), Case.Taken);
    for (size_t i = 0; i < Records.size(); ++i) EXPECT_EQ(Records[i][HullWindowRecordSize - 1], i);
    EXPECT_FALSE(Buffer.ReadError());
  }
  // A section cut inside its count holds nothing.
  TVeskFileBuffer Cut;
  Cut.SetShowErrors(false);
  Cut.WriteBytes("\x02\x00", 2);
  Cut.ResetPosition();
  EXPECT_TRUE(ReadHullWindowSection(Cut).empty());
}

TEST(HullWindowLayout, SectionWrittenIsReadBackRecordForRecord) {
  const std::vector<THullWindowRecord> Records = {MakeRecord({hwsNormal, 0, 0, 0.5f, 0.5f}, 1),
                                                  MakeRecord({hwsMinimized, 0.5f, 0.5f, 0.5f, 0.5f}, 2),
                                                  MakeRecord({hwsMaximized, 0, 0.5f, 1, 0.5f}, 3)};
  TVeskFileBuffer Buffer;
  WriteHullWindowSection(Buffer, Records);
  EXPECT_EQ(Buffer.Count(), 4 + 3 * HullWindowRecordSize);
  EXPECT_EQ(Buffer.Count(), 220);
  Buffer.ResetPosition();
  EXPECT_EQ(ReadHullWindowSection(Buffer), Records);
}

}  // namespace
