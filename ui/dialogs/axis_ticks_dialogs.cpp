#include "ui/dialogs/axis_ticks_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QVBoxLayout>

#include "platform/qt/form_translation.h"

namespace {

const char* const CopyCaptions[3] = {"Copy X - coordinate", "Copy Y - coordinate", "Copy Z - coordinate"};
const char* const AdjustCaptions[3] = {"Adjust X-coordinate", "Adjust Y-coordinate", "Adjust Z-coordinate"};

}  // namespace

TVeskAxisTicksDialog::TVeskAxisTicksDialog(QWidget* Parent, const char* Caption, const char* const Captions[3],
                                           bool CaptionsLeft)
    : TVeskStandardDialog(Parent) {
  setWindowTitle(Caption);
  auto* Layout = new QVBoxLayout(Panel2);
  const char* const Names[3] = {"CheckBox1", "CheckBox2", "CheckBox3"};
  QCheckBox** Boxes[3] = {&CheckBox1, &CheckBox2, &CheckBox3};
  for (int i = 0; i < 3; ++i) {
    QCheckBox* Box = NamedChild<QCheckBox>(Panel2, Names[i]);
    Box->setText(Captions[i]);
    Box->setChecked(true);
    // A caption on the left of its box is Qt's right-to-left check box.
    if (CaptionsLeft) Box->setLayoutDirection(Qt::RightToLeft);
    Layout->addWidget(Box, 0, Qt::AlignLeft);
    *Boxes[i] = Box;
  }
  Layout->addStretch();
}

void TVeskAxisTicksDialog::SetTicks(const TVeskAxisTicks& Ticks) {
  CheckBox1->setChecked(Ticks.X);
  CheckBox2->setChecked(Ticks.Y);
  CheckBox3->setChecked(Ticks.Z);
}

TVeskAxisTicks TVeskAxisTicksDialog::GetTicks() const {
  return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
}

bool TVeskAxisTicksDialog::Execute() {
  TranslateForm(this);
  return ExecuteModal();
}

TVeskCopyPointValuesDialog::TVeskCopyPointValuesDialog(QWidget* Parent)
    : TVeskAxisTicksDialog(Parent, "Copy values.", CopyCaptions, false) {}

TVeskProjectPointsDialog::TVeskProjectPointsDialog(QWidget* Parent)
    : TVeskAxisTicksDialog(Parent, "Project points on a line.", AdjustCaptions, true) {}
