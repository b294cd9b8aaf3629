#pragma once
// TVeskProgressBar: the progress bar of the main window's status bar and the
// model's ProgressBar. It shows the fill with the percentage and, once time has
// been measured, the elapsed and the estimated remaining time; at position 0 it
// shows a one-line status text instead. Long loops run on the one UI thread, so
// the bar repaints at once, but only when what it shows changes.

#include <QFrame>

#include <cstdint>
#include <functional>
#include <string>

#include "model/craft.h"
#include "platform/canvas.h"

// Seconds as s, m:ss, h:mm:ss or d:hh:mm:ss ("7", "1:05", "1:00:05",
// "1:01:01:01"); a negative count is 0.
std::string FormatElapsedTime(int64_t Seconds);

// The bar's two texts at Position of Max after Elapsed milliseconds: the
// percentage with one decimal ("25.0%") and, once time has been measured, the
// elapsed and the estimated remaining seconds ("10   / 30").
struct TProgressTexts {
  std::string Percent, Times;
  bool operator==(const TProgressTexts&) const = default;
};
TProgressTexts ProgressBarTexts(int Position, int Max, int64_t Elapsed);

class TVeskProgressBar : public QFrame, public TVeskProgressIndicator {
  Q_OBJECT

public:
  // Milliseconds from any fixed start; tests give a clock of their own.
  using TClock = std::function<int64_t()>;

  explicit TVeskProgressBar(QWidget* Parent = nullptr);

  int GetMax() const { return FMax; }
  // Lowers the position to it when larger.
  void SetMax(int Value) override;
  int GetPosition() const { return FPosition; }
  // Clamped to 0..Max. The time since the previous change counts from position 2
  // on; position 0 resets the time.
  void SetPosition(int Value) override;
  // Only while the position is 0 or less; an empty text blanks the line.
  void ShowText(const std::string& Text) override;
  std::string GetStatusText() const { return FText; }
  // What the bar shows while the position is above 0.
  TProgressTexts GetTexts() const { return ProgressBarTexts(FPosition, FMax, FElapsed); }
  int64_t GetElapsed() const { return FElapsed; }
  TColor GetBarColor() const { return FBarColor; }
  void SetBarColor(TColor Value);
  void SetClock(TClock Clock) { FClock = std::move(Clock); }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // Everything the bar paints; it repaints when this changes.
  struct TLook {
    int Fill = 0;
    TProgressTexts Texts;
    std::string Status;
    bool operator==(const TLook&) const = default;
  };
  TLook CurrentLook() const;
  QRect BarRect() const;
  void RepaintWhenChanged();
  void PaintBar(QPainter& Painter, const TLook& Look);
  void PaintStatus(QPainter& Painter, const TLook& Look);

  int FMax = 100;
  int FPosition = 50;
  TColor FBarColor = RGBColor(0, 149, 0);
  std::string FText;
  int64_t FElapsed = 0;      // milliseconds
  int64_t FLastChange = 0;   // the clock at the last change of position
  TClock FClock;
  TLook FPainted;
};
