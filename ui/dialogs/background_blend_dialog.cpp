#include "ui/dialogs/background_blend_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "viewport/background_image.h"
#include "viewport/viewport.h"

TVeskBackgroundBlendDialog::TVeskBackgroundBlendDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Background blending.");
  QHBoxLayout* Buttons = AddOkCancelRow(this, OKButton, CancelButton, "OKButton", "OK", "CancelButton", "Cancel");
  QFrame* Panel = SunkenPanel(this, "Panel1");
  Label1 = NamedLabel(Panel, "Label1", "Visibility of image");
  Label2 = NamedLabel(Panel, "Label2", "");
  Label2->setMinimumWidth(40);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TrackBar = NamedChild<QSlider>(Panel, "TrackBar");
  TrackBar->setOrientation(Qt::Horizontal);
  TrackBar->setRange(0, 255);
  TrackBar->setTickPosition(QSlider::NoTicks);
  TrackBar->setMinimumWidth(220);

  auto* Top = new QHBoxLayout;
  Top->addWidget(Label1);
  Top->addStretch();
  Top->addWidget(Label2);
  auto* Body = new QVBoxLayout(Panel);
  Body->addLayout(Top);
  Body->addWidget(TrackBar);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addWidget(Panel);
  setFixedSize(sizeHint());
  ConnectGuarded(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
}

bool TVeskBackgroundBlendDialog::Execute(TVeskViewport& Viewport) {
  FViewport = &Viewport;
  TrackBar->setValue(Viewport.GetBackgroundImage().GetAlpha());
  TrackBarChange();
  return ExecuteModal();
}

void TVeskBackgroundBlendDialog::TrackBarChange() {
  const int Position = TrackBar->value();
  if (FViewport) FViewport->GetBackgroundImage().SetAlpha(static_cast<uint8_t>(Position));
  const long Percent = std::lround(Position * 100.0 / TrackBar->maximum());
  Label2->setText(QString::number(Percent) + "%");
}
