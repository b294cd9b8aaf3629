#pragma once
// TVeskColorDialog: a colour swatch with a "..." button at its right; the button
// opens the colour chooser (platform/color_chooser.h) set to the swatch's colour,
// and a chosen colour becomes the swatch's and fires OnSelectColor.

#include <QFrame>

#include "platform/canvas.h"
#include "ui/controls/control_types.h"

class TVeskColorDialog : public QFrame {
  Q_OBJECT

public:
  explicit TVeskColorDialog(QWidget* Parent = nullptr);

  TColor GetColor() const { return FColor; }
  // Fires nothing.
  void SetColor(TColor Value);

  TVeskNotifyEvent OnSelectColor;

  // Where the button is, inside the 2-pixel border at the right.
  QRect ButtonRect() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  void ChooseColor();

  TColor FColor = clWhite;
};
