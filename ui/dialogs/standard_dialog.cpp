#include "ui/dialogs/standard_dialog.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/message_dialog.h"

namespace {

constexpr int ButtonWidth = 70;
constexpr int ButtonHeight = 22;
constexpr int ButtonMargin = 5;
constexpr int StripHeight = 26;
constexpr int SpacerHeight = 13;

}  // namespace

TVeskStandardDialog::TVeskStandardDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  resize(388, 248);
  Panel1 = NamedChild<QFrame>(this, "Panel1");
  Panel1->setFixedHeight(StripHeight);
  OKButton = AddModalButton(Panel1, "OKButton", "&Ok", mrOk);
  OKButton->setToolTip("Close dialog.");
  CancelButton = AddModalButton(Panel1, "CancelButton", "&Cancel", mrCancel);
  CancelButton->setToolTip("Cancel operation.");
  for (QToolButton* Button : {OKButton, CancelButton}) Button->setFixedSize(ButtonWidth, ButtonHeight);
  Panel2 = SunkenPanel(this, "Panel2");
  Panel3 = NamedChild<QFrame>(this, "Panel3");
  Panel3->setFixedHeight(SpacerHeight);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel1);
  Layout->addWidget(Panel2, 1);
  Layout->addWidget(Panel3);
}

void TVeskStandardDialog::FormResize() {
  const int Top = (StripHeight - ButtonHeight) / 2;
  const int Right = width() - ButtonMargin;
  CancelButton->move(Right - ButtonWidth, Top);
  const int OKRight = CancelButton->isHidden() ? Right : CancelButton->x();
  OKButton->move(OKRight - ButtonWidth, Top);
}

void TVeskStandardDialog::FormShow() {
  FormResize();
  const int Width = CancelButton->geometry().right() + 1 + ButtonMargin;
  if (Width != width()) resize(Width, height());
}

void TVeskStandardDialog::resizeEvent(QResizeEvent* Event) {
  TVeskModalForm::resizeEvent(Event);
  GuardUi([this] { FormResize(); });
}

void TVeskStandardDialog::showEvent(QShowEvent* Event) {
  TVeskModalForm::showEvent(Event);
  GuardUi([this] { FormShow(); });
}
