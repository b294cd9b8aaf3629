#pragma once
// TVeskGroupbox: a framed group of controls under a coloured caption bar whose
// right end slants. The caption is the "Caption" property, so window translation
// reaches it.

#include <QFont>
#include <QFrame>
#include <QString>

#include "platform/canvas.h"

class TVeskGroupbox : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)

public:
  explicit TVeskGroupbox(QWidget* Parent = nullptr);
  explicit TVeskGroupbox(const QString& Caption, QWidget* Parent = nullptr);

  QString GetCaption() const { return FCaption; }
  void SetCaption(const QString& Value);
  TColor GetBackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor Value);
  QFont GetCaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const QFont& Value);
  QColor GetCaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(const QColor& Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // The caption's font as drawn: "Small Fonts" is held to 7 points.
  QFont DrawnCaptionFont() const;
  // Children start below the caption bar.
  void UpdateMargins();

  QString FCaption;
  TColor FBackgroundColor = RGBColor(0, 149, 0);
  QFont FCaptionFont;
  QColor FCaptionColor = Qt::white;
};
