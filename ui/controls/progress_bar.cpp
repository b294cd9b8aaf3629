#include "ui/controls/progress_bar.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "platform/qt/canvas.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/gradient.h"

namespace {

std::string TwoDigits(int64_t Value) { return (Value < 10 ? "0" : "") + std::to_string(Value); }

int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t RoundedSeconds(double Milliseconds) { return static_cast<int64_t>(std::nearbyint(Milliseconds / 1000)); }

}  // namespace

std::string FormatElapsedTime(int64_t Seconds) {
  Seconds = std::max<int64_t>(Seconds, 0);
  const int64_t Days = Seconds / 86400, Hours = Seconds % 86400 / 3600, Minutes = Seconds % 3600 / 60,
                Rest = Seconds % 60;
  if (Seconds < 60) return std::to_string(Rest);
  if (Seconds < 3600) return std::to_string(Minutes) + ":" + TwoDigits(Rest);
  if (Days == 0) return std::to_string(Hours) + ":" + TwoDigits(Minutes) + ":" + TwoDigits(Rest);
  return std::to_string(Days) + ":" + TwoDigits(Hours) + ":" + TwoDigits(Minutes) + ":" + TwoDigits(Rest);
}

TProgressTexts ProgressBarTexts(int Position, int Max, int64_t Elapsed) {
  if (Position <= 0 || Max <= 0) return {};
  const double Fraction = static_cast<double>(Position) / Max;
  TProgressTexts Texts{FormatFloatPrecision(100 * Fraction, 15, 1) + "%", ""};
  if (Elapsed > 0)
    Texts.Times = FormatElapsedTime(RoundedSeconds(static_cast<double>(Elapsed))) + "   / " +
                  FormatElapsedTime(RoundedSeconds(Elapsed / Fraction - Elapsed));
  return Texts;
}

TVeskProgressBar::TVeskProgressBar(QWidget* Parent) : QFrame(Parent), FClock(SteadyMilliseconds) {
  QFont Bold = font();
  Bold.setPointSizeF(Bold.pointSizeF() + 1);
  Bold.setBold(true);
  setFont(Bold);
  setAutoFillBackground(true);
  FPainted = CurrentLook();
}

void TVeskProgressBar::SetMax(int Value) {
  FMax = std::max(Value, 0);
  FPosition = std::min(FPosition, FMax);
  RepaintWhenChanged();
}

void TVeskProgressBar::SetPosition(int Value) {
  Value = std::clamp(Value, 0, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  if (FPosition > 0) {
    const int64_t Now = FClock();
    if (FPosition >= 2) FElapsed += Now - FLastChange;
    FLastChange = Now;
  } else {
    FElapsed = 0;
    FLastChange = 0;
  }
  RepaintWhenChanged();
}

void TVeskProgressBar::ShowText(const std::string& Text) {
  if (FPosition > 0) return;
  FText = Text;
  RepaintWhenChanged();
}

void TVeskProgressBar::SetBarColor(TColor Value) {
  FBarColor = Value;
  update();
}

// The area inside the black frame.
QRect TVeskProgressBar::BarRect() const { return rect().adjusted(2, 2, -2, -2); }

TVeskProgressBar::TLook TVeskProgressBar::CurrentLook() const {
  TLook Look;
  if (FPosition <= 0 || FMax <= 0) {
    Look.Status = FText;
    return Look;
  }
  Look.Fill = static_cast<int>(std::nearbyint(std::max(BarRect().width(), 0) * (static_cast<double>(FPosition) / FMax)));
  Look.Texts = GetTexts();
  return Look;
}

// A long loop on the UI thread never returns to the event loop, so the bar
// paints synchronously; a step that changes nothing on the screen costs nothing.
void TVeskProgressBar::RepaintWhenChanged() {
  if (CurrentLook() == FPainted) return;
  repaint();
}

void TVeskProgressBar::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  GuardUi([this] {
    QPainter Painter(this);
    FPainted = CurrentLook();
    if (FPosition > 0 && FMax > 0) PaintBar(Painter, FPainted);
    else if (!FPainted.Status.empty()) PaintStatus(Painter, FPainted);
  });
}

void TVeskProgressBar::PaintBar(QPainter& Painter, const TLook& Look) {
  const QRect Frame = rect().adjusted(1, 1, -1, -1);
  Painter.fillRect(Frame, Qt::black);
  const QRect Inside = BarRect();
  Painter.fillRect(Inside, Qt::white);
  const QRect Filled(Inside.left(), Inside.top(), Look.Fill, Inside.height());
  PaintGradientRows(Painter, Inside, Filled, FBarColor);
  const QRect TextArea = Inside.adjusted(0, 0, -10, 0);
  Painter.setPen(palette().color(QPalette::WindowText));
  Painter.drawText(TextArea, Qt::AlignCenter, QString::fromStdString(Look.Texts.Percent));
  if (!Look.Texts.Times.empty())
    Painter.drawText(TextArea, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(Look.Texts.Times));
}

void TVeskProgressBar::PaintStatus(QPainter& Painter, const TLook& Look) {
  const QRect Frame = rect().adjusted(1, 1, -1, -1);
  Painter.fillRect(Frame, Qt::black);
  Painter.fillRect(Frame.adjusted(1, 1, -1, -1), Qt::white);
  const QRect TextArea = Frame.adjusted(10, 1, -10, -1);
  const QString Text = fontMetrics().elidedText(QString::fromStdString(Look.Status), Qt::ElideRight, TextArea.width());
  Painter.setPen(palette().color(QPalette::WindowText));
  Painter.drawText(TextArea, Qt::AlignLeft | Qt::AlignVCenter, Text);
}
