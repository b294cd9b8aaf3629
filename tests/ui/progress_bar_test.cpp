// The progress bar: its texts, its time accounting with a test clock, the status
// text, and that it paints at once but only when what it shows changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ui/controls/progress_bar.h"

namespace {

TEST(FormatElapsedTime, SecondsMinutesHoursAndDays) {
  EXPECT_EQ(FormatElapsedTime(7), "7");
  EXPECT_EQ(FormatElapsedTime(60), "1:00");
  EXPECT_EQ(FormatElapsedTime(65), "1:05");
  EXPECT_EQ(FormatElapsedTime(3605), "1:00:05");
  EXPECT_EQ(FormatElapsedTime(90061), "1:01:01:01");
  EXPECT_EQ(FormatElapsedTime(0), "0");
  EXPECT_EQ(FormatElapsedTime(-5), "0");
}

// A bar that counts its paints, with a clock the test sets.
class TCountingBar : public TVeskProgressBar {
public:
  TCountingBar() {
    SetClock([this] { return Now; });
    resize(200, 20);
  }
  int64_t Now = 0;
  int Paints = 0;

protected:
  void paintEvent(QPaintEvent* Event) override {
    TVeskProgressBar::paintEvent(Event);
    ++Paints;
  }
};

TEST(TVeskProgressBar, ShowsThePercentageWithOneDecimal) {
  TVeskProgressBar Bar;
  EXPECT_EQ(Bar.GetMax(), 100);
  EXPECT_EQ(Bar.GetPosition(), 50);
  Bar.SetMax(200);
  EXPECT_EQ(Bar.GetTexts().Percent, "25.0%");
  EXPECT_EQ(Bar.GetTexts().Times, "") << "no time measured yet";
  Bar.SetMax(20);
  EXPECT_EQ(Bar.GetPosition(), 20) << "lowered to the new maximum";
  EXPECT_EQ(Bar.GetTexts().Percent, "100.0%");
}

TEST(TVeskProgressBar, TenSecondsAtAQuarterLeaveThirtySeconds) {
  TCountingBar Bar;
  Bar.SetPosition(0);
  Bar.Now = 1000;
  Bar.SetPosition(1);
  EXPECT_EQ(Bar.GetElapsed(), 0) << "position 1 starts no time accounting";
  Bar.Now = 11000;
  Bar.SetPosition(25);
  EXPECT_EQ(Bar.GetElapsed(), 10000);
  EXPECT_EQ(Bar.GetTexts(), (TProgressTexts{"25.0%", "10   / 30"}));
  Bar.Now = 71000;
  Bar.SetPosition(50);
  EXPECT_EQ(Bar.GetTexts().Times, "1:10   / 1:10");
  Bar.SetPosition(0);
  EXPECT_EQ(Bar.GetElapsed(), 0) << "position 0 starts the accounting afresh";
  Bar.Now = 90000;
  Bar.SetPosition(1);
  Bar.Now = 92000;
  Bar.SetPosition(2);
  EXPECT_EQ(Bar.GetElapsed(), 2000);
}

TEST(TVeskProgressBar, StatusTextOnlyWhileNoProgressIsShown) {
  TVeskProgressBar Bar;
  Bar.ShowText("Rebuilding flowline 0");
  EXPECT_EQ(Bar.GetStatusText(), "") << "position 50 shows progress";
  Bar.SetPosition(0);
  Bar.ShowText("Rebuilding flowline 0");
  EXPECT_EQ(Bar.GetStatusText(), "Rebuilding flowline 0");
  Bar.ShowText("");
  EXPECT_EQ(Bar.GetStatusText(), "");
}

TEST(TVeskProgressBar, PaintsAtOnceButOnlyWhenItsFillOrTextChanges) {
  TCountingBar Bar;
  Bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
  QApplication::processEvents();
  Bar.SetPosition(0);
  Bar.SetMax(100000);
  const int Start = Bar.Paints;
  Bar.SetPosition(1000);
  EXPECT_EQ(Bar.Paints, Start + 1) << "painted inside the call, without the event loop";
  Bar.SetPosition(1001);
  EXPECT_EQ(Bar.Paints, Start + 1) << "same fill, same 1.0%";
  Bar.SetPosition(1050);
  EXPECT_EQ(Bar.Paints, Start + 2) << "1.1%";

  // A long loop: far fewer paints than steps, and one per change of the picture.
  Bar.SetPosition(0);
  const int Before = Bar.Paints;
  int Changes = 0;
  TProgressTexts Shown = Bar.GetTexts();
  for (int Position = 1; Position <= 100000; ++Position) {
    Bar.SetPosition(Position);
    if (!(Bar.GetTexts() == Shown)) ++Changes, Shown = Bar.GetTexts();
  }
  const int Paints = Bar.Paints - Before;
  EXPECT_GE(Paints, Changes);
  EXPECT_LE(Paints, Changes + 200) << "the fill adds at most one paint per pixel of the bar";
  EXPECT_LT(Paints, 1500);

  Bar.SetPosition(0);
  const int Idle = Bar.Paints;
  Bar.ShowText("Rebuilding");
  EXPECT_EQ(Bar.Paints, Idle + 1);
  Bar.ShowText("Rebuilding");
  EXPECT_EQ(Bar.Paints, Idle + 1);
}

TEST(TVeskProgressBar, IsTheModelsProgressBar) {
  TCountingBar Bar;
  TVeskProgressIndicator& Indicator = Bar;
  Indicator.SetMax(4);
  Indicator.SetPosition(3);
  EXPECT_EQ(Bar.GetTexts().Percent, "75.0%");
  Indicator.SetPosition(0);
  Indicator.ShowText("Unfolding");
  EXPECT_EQ(Bar.GetStatusText(), "Unfolding");
}

}  // namespace
