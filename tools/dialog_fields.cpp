#include "tools/dialog_fields.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/controls/num_input.h"
#include "ui/dialogs/modal_form.h"

TVeskNumInput* Field(QWidget* Parent, const TFieldSpec& Spec) {
  auto* Input = NamedChild<TVeskNumInput>(Parent, Spec.Name);
  if (Spec.Decimals == 0) Input->SetDataType(dtInteger);
  Input->SetDecimals(Spec.Decimals);
  Input->SetAlignment(taRightJustify);
  if (Spec.Validate) {
    Input->SetMax(Spec.Max);
    Input->SetMin(Spec.Min);
    Input->SetValidate(true);
  }
  return Input;
}

void AddRow(QGridLayout& Grid, QWidget* Parent, const char* LabelName, const QString& Caption, QWidget* Input,
            QLabel** Unit, const char* UnitName) {
  const int Row = Grid.rowCount();
  Grid.addWidget(NamedLabel(Parent, LabelName, Caption), Row, 0);
  Grid.addWidget(Input, Row, 1);
  if (Unit) {
    *Unit = NamedLabel(Parent, UnitName, "");
    Grid.addWidget(*Unit, Row, 2);
  }
}
