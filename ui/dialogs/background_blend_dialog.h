#pragma once
// TVeskBackgroundBlendDialog: how much of a view's background picture shows, from
// 0 (only the background colour) to 255 (the picture as it is). The view follows
// the slider at once; whoever opens the dialog undoes that on Cancel.

#include "ui/dialogs/modal_form.h"

class QLabel;
class QSlider;
class QToolButton;
class TVeskViewport;

class TVeskBackgroundBlendDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskBackgroundBlendDialog(QWidget* Parent = nullptr);

  QToolButton* OKButton = nullptr;
  QToolButton* CancelButton = nullptr;
  QLabel* Label1 = nullptr;  // "Visibility of image"
  QLabel* Label2 = nullptr;  // the percentage
  QSlider* TrackBar = nullptr;

  // Starts at the picture's Alpha; true when closed with OK.
  bool Execute(TVeskViewport& Viewport);
  void TrackBarChange();

private:
  TVeskViewport* FViewport = nullptr;
};
