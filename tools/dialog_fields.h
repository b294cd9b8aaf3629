#pragma once
// The number fields and captioned rows the design tools' dialogs are laid out with.

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;
class TVeskNumInput;

struct TFieldSpec {
  const char* Name;
  int Decimals;  // 0: an integer field
  bool Validate;
  double Min, Max;
};

// A right-aligned number field named Spec.Name, held within Min..Max when it validates.
TVeskNumInput* Field(QWidget* Parent, const TFieldSpec& Spec);

// A caption, the field and an optional unit label on one new row of Grid.
void AddRow(QGridLayout& Grid, QWidget* Parent, const char* LabelName, const QString& Caption, QWidget* Input,
            QLabel** Unit = nullptr, const char* UnitName = nullptr);
