#include "ui/controls/gradient.h"

#include <QPainter>
#include <QRect>

#include "platform/qt/canvas.h"

namespace {

// Numerator / Denominator rounded to the nearest whole number, halves to even,
// exactly (Denominator > 0).
int RoundedQuotient(long long Numerator, long long Denominator) {
  long long Quotient = Numerator / Denominator, Remainder = Numerator % Denominator;
  if (Remainder < 0) Quotient -= 1, Remainder += Denominator;  // floor division
  const long long Twice = 2 * Remainder;
  if (Twice > Denominator || (Twice == Denominator && (Quotient & 1))) ++Quotient;
  return static_cast<int>(Quotient);
}

int GradientChannel(int C, int Step, int Steps) {
  const int Dark = (6 * C + 5) / 10;  // round(0.6 c): 6 c is even, so never a half
  return C + RoundedQuotient(static_cast<long long>(Step) * (Dark - C), Steps);
}

}  // namespace

TColor GradientColor(TColor Base, int Step, int Steps) {
  if (Steps <= 0) return Base & 0xFFFFFF;
  return RGBColor(GradientChannel(GetRValue(Base), Step, Steps), GradientChannel(GetGValue(Base), Step, Steps),
                  GradientChannel(GetBValue(Base), Step, Steps));
}

void PaintGradientRows(QPainter& Painter, const QRect& Gradient, const QRect& Draw, TColor Base) {
  if (Gradient.height() <= 0) return;
  for (int Y = Draw.top(); Y <= Draw.bottom(); ++Y)
    Painter.fillRect(QRect(Draw.left(), Y, Draw.width(), 1),
                     ToQColor(GradientColor(Base, Y - Gradient.top(), Gradient.height())));
}
