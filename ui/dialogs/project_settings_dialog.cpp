/*
 * Builds the tabbed project settings form in code and keeps its controls consistent while the user
 * edits. The constructor creates the pages, whose builders store the controls in the public
 * fields, and connects the signals afterwards. Length inputs hold numbers in the unit on display,
 * and FUnitFactor remembers which unit that is, so that a switch can convert them through metres.
 * Callers put their values in before Execute, which records the factor, hides or disables the
 * parts not in use and runs the dialog. Heel angles pass through the same normalisation on the way
 * in and on the way out.
 */
#include "ui/dialogs/project_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "analysis/stability/criterion_section.h"
#include "analysis/stability/project_criteria.h"
#include "foundation/geometry_utils.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/group_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/num_input.h"
#include "ui/controls/string_grid.h"

namespace {

// One foot is 0.3048 m, so this is 1 / 0.3048; 10 m becomes 32.8084 ft.
constexpr double FeetPerMetre = 3.2808398950131235;
// A first heel angle up to this value counts as zero, so no second zero is put in front of it.
constexpr float HeelTolerance = 1e-5f;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

// The numeric fields of all pages are made here, which keeps their alignment the same.
TVeskNumInput* NumberInput(QWidget* Parent, const char* Name, int Decimals) {
  auto* Input = NamedChild<TVeskNumInput>(Parent, Name);
  Input->SetDecimals(Decimals);
  Input->SetAlignment(taRightJustify);
  return Input;
}

// A caption, an input and its unit in the next row of Grid.
void AddInputRow(QGridLayout& Grid, QLabel* Caption, QWidget* Input, QLabel* Unit) {
  // A new QGridLayout already reports one row, so the first call on an empty grid fills row 1 and
  // leaves row 0 empty. Later calls go below the last row in use, including rows added with
  // addWidget.
  const int Row = Grid.rowCount();
  Grid.addWidget(Caption, Row, 0);
  Grid.addWidget(Input, Row, 1);
  if (Unit) Grid.addWidget(Unit, Row, 2);
}

}  // namespace

TVeskProjectSettingsDialog::TVeskProjectSettingsDialog(QWidget* Parent) : TVeskStandardDialog(Parent) {
  setObjectName("ProjectSettingsDialog");
  setWindowTitle("Project settings.");
  resize(629, 335);
  PageControl1 = NamedChild<QTabWidget>(Panel2, "PageControl1");
  PageControl1->setDocumentMode(true);
  PageControl1->addTab(BuildGeneralPage(), "General");
  PageControl1->addTab(BuildDimensionsPage(), "Main dimensions");
  PageControl1->addTab(BuildHydrostaticsPage(), "Hydrostatics");
  PageControl1->addTab(BuildCriticalPointsPage(), "Critical points");
  PageControl1->addTab(BuildLoadCasesPage(), "Load cases");
  PageControl1->addTab(BuildStrengthPage(), "Longitudinal strength");
  auto* Layout = new QVBoxLayout(Panel2);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(PageControl1);

  // The controls connected here exist only after the page builders have run. QComboBox::activated
  // is emitted for a choice by the user and not for setCurrentIndex, so filling the dialog
  // converts no lengths. QCheckBox::toggled is also emitted when setChecked changes the state.
  ConnectGuarded(Unitbox, &QComboBox::activated, this, [this] { UnitboxClick(); });
  ConnectGuarded(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  ConnectGuarded(CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(); });
  ConnectGuarded(CheckBox12, &QCheckBox::toggled, this, [this] { CheckBox12Click(); });
  ConnectGuarded(CheckBox13, &QCheckBox::toggled, this, [this] { CheckBox13Click(); });
}

QWidget* TVeskProjectSettingsDialog::BuildGeneralPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet1");
  auto* Grid = new QGridLayout(Page);
  // Pointers to the member fields, so that the loop can store each new edit in its own field.
  // Entry i belongs to row i of Names, which gives the edit's name, the label's name and the
  // caption.
  TVeskLineEdit** Edits[] = {&Edit1, &Edit7, &Edit9, &Edit10};
  const char* Names[][3] = {{"Edit1", "Label1", "Project name"},
                            {"Edit7", "Label7", "Designer"},
                            {"Edit9", "Label15", "Comment"},
                            {"Edit10", "Label16", "File created by"}};
  for (int i = 0; i < 4; ++i) {
    *Edits[i] = NamedChild<TVeskLineEdit>(Page, Names[i][0]);
    AddInputRow(*Grid, NamedLabel(Page, Names[i][1], Names[i][2]), *Edits[i], nullptr);
  }
  Unitbox = NamedChild<QComboBox>(Page, "Unitbox");
  // The order is relied on elsewhere: index 1 means imperial when the factor and the unit labels
  // are chosen and when the dialog is filled or read.
  Unitbox->addItems({"Metric", "Imperial"});
  AddInputRow(*Grid, NamedLabel(Page, "Label8", "Units"), Unitbox, nullptr);
  CheckBox1 = NamedCheckBox(Page, "CheckBox1", "Shade underwater");
  Panel4 = NamedChild<TVeskColorDialog>(Page, "Panel4");
  Panel4->setMinimumHeight(21);
  Grid->addWidget(CheckBox1, Grid->rowCount(), 0);
  // Adding CheckBox1 has raised the row count by one, so the colour panel needs rowCount() - 1 to
  // land beside it. Here the check box goes into row 6, the count becomes 7 and the panel goes
  // into row 6 as well.
  Grid->addWidget(Panel4, Grid->rowCount() - 1, 1);
  CheckBox4 = NamedCheckBox(Page, "CheckBox4", "Save preview image");
  CheckBox10 = NamedCheckBox(Page, "CheckBox10", "Simplify intersections");
  Grid->addWidget(CheckBox4, Grid->rowCount(), 0, 1, 2);
  Grid->addWidget(CheckBox10, Grid->rowCount(), 0, 1, 2);
  // An empty row past the last one takes the spare height and keeps the inputs together at the
  // top.
  Grid->setRowStretch(Grid->rowCount(), 1);
  Grid->setColumnStretch(1, 1);
  return Page;
}

QWidget* TVeskProjectSettingsDialog::BuildDimensionsPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet2");
  // Created without a parent, because the page's own layout is the QHBoxLayout made at the end;
  // addLayout hands this grid over to it.
  auto* Grid = new QGridLayout;
  LengthBox = NumberInput(Page, "LengthBox", 4);
  BeamBox = NumberInput(Page, "BeamBox", 4);
  DraftBox = NumberInput(Page, "DraftBox", 4);
  MidShip = NumberInput(Page, "MidShip", 4);
  // The dashes hold the place until UpdateUnitLabels writes the unit.
  Label9 = NamedLabel(Page, "Label9", "-");
  Label10 = NamedLabel(Page, "Label10", "-");
  Label11 = NamedLabel(Page, "Label11", "-");
  Label14 = NamedLabel(Page, "Label14", "-");
  Label13 = NamedLabel(Page, "Label13", "Midship location");
  AddInputRow(*Grid, NamedLabel(Page, "Label2", "Length "), LengthBox, Label9);
  AddInputRow(*Grid, NamedLabel(Page, "Label3", "Beam"), BeamBox, Label10);
  AddInputRow(*Grid, NamedLabel(Page, "Label4", "Draft"), DraftBox, Label11);
  AddInputRow(*Grid, Label13, MidShip, Label14);
  CheckBox2 = NamedCheckBox(Page, "CheckBox2", "Default at 0.5*L");
  Grid->addWidget(CheckBox2, Grid->rowCount(), 1, 1, 2);
  Grid->setRowStretch(Grid->rowCount(), 1);

  auto* Marks = new QVBoxLayout;
  // The numbers 0, 1 and 2 stand for aft, mid and forward; the same index selects the entry in
  // FMarks and the mark in EnableMark.
  VeskGroupbox2 = BuildDraftMark(Page, 0);
  VeskGroupbox3 = BuildDraftMark(Page, 1);
  VeskGroupbox4 = BuildDraftMark(Page, 2);
  for (TVeskGroupbox* Group : {VeskGroupbox2, VeskGroupbox3, VeskGroupbox4}) Marks->addWidget(Group);
  auto* Layout = new QHBoxLayout(Page);
  Layout->addLayout(Grid);
  Layout->addLayout(Marks);
  return Page;
}

// Builds the group of one draft mark from a row of the name table. The controls are stored twice:
// in FMarks[Mark], which EnableMark and UnitLabels go through by index, and in the public fields,
// which the edit routine uses. Both hold the same pointers. Mark must be 0, 1 or 2, since it
// indexes both arrays without a check, and the numbering of the inputs skips from VeskNumInput4 to
// VeskNumInput6.
TVeskGroupbox* TVeskProjectSettingsDialog::BuildDraftMark(QWidget* Parent, int Mark) {
  struct TNames {
    const char *Group, *Caption, *UseMark, *Location, *Thickness, *LocationLabel, *ThicknessLabel, *LocationUnit,
        *ThicknessUnit;
  };
  static const TNames Names[3] = {
      {"VeskGroupbox2", "Aft draftmark. ", "CheckBox11", "VeskNumInput1", "VeskNumInput2", "Label21", "Label22",
       "Label23", "Label24"},
      {"VeskGroupbox3", "Mid draftmark. ", "CheckBox12", "VeskNumInput3", "VeskNumInput4", "Label25", "Label26",
       "Label27", "Label28"},
      {"VeskGroupbox4", "Forward draftmark. ", "CheckBox13", "VeskNumInput6", "VeskNumInput7", "Label29", "Label30",
       "Label31", "Label32"}};
  const TNames& N = Names[Mark];
  auto* Group = NamedChild<TVeskGroupbox>(Parent, N.Group);
  Group->SetCaption(N.Caption);
  TMarkControls& C = FMarks[Mark];
  C.UseMark = NamedCheckBox(Group, N.UseMark, "Use mark");
  C.Location = NumberInput(Group, N.Location, 4);
  C.Thickness = NumberInput(Group, N.Thickness, 4);
  C.LocationLabel = NamedLabel(Group, N.LocationLabel, "Location");
  C.ThicknessLabel = NamedLabel(Group, N.ThicknessLabel, "Keelplate thickness");
  C.LocationUnit = NamedLabel(Group, N.LocationUnit, "-");
  C.ThicknessUnit = NamedLabel(Group, N.ThicknessUnit, "-");
  auto* Grid = new QGridLayout(Group);
  // The check box takes row 0 across all three columns; the two input rows then follow as rows 1
  // and 2.
  Grid->addWidget(C.UseMark, 0, 0, 1, 3);
  AddInputRow(*Grid, C.LocationLabel, C.Location, C.LocationUnit);
  AddInputRow(*Grid, C.ThicknessLabel, C.Thickness, C.ThicknessUnit);
  (Mark == 0 ? CheckBox11 : Mark == 1 ? CheckBox12 : CheckBox13) = C.UseMark;
  (Mark == 0 ? VeskNumInput1 : Mark == 1 ? VeskNumInput3 : VeskNumInput6) = C.Location;
  (Mark == 0 ? VeskNumInput2 : Mark == 1 ? VeskNumInput4 : VeskNumInput7) = C.Thickness;
  return Group;
}

QWidget* TVeskProjectSettingsDialog::BuildHydrostaticsPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet3");
  auto* Grid = new QGridLayout;
  DensityBox = NumberInput(Page, "DensityBox", 4);
  AppendageBox = NumberInput(Page, "AppendageBox", 4);
  AddInputRow(*Grid, NamedLabel(Page, "Label5", "Relative water density"), DensityBox, nullptr);
  AddInputRow(*Grid, NamedLabel(Page, "Label6", "Appendage coefficient"), AppendageBox, nullptr);
  ComboBox1 = NamedChild<QComboBox>(Page, "ComboBox1");
  // The index is the stored coefficient basis: 0 for the project's dimensions, 1 for those of the
  // submerged body.
  ComboBox1->addItems({"Dimensions from project settings", "Actual dimensions of submerged body"});
  AddInputRow(*Grid, NamedLabel(Page, "Label12", "Coefficients based on"), ComboBox1, nullptr);
  CheckBox3 = NamedCheckBox(Page, "CheckBox3", "Disable surface check");
  Grid->addWidget(CheckBox3, Grid->rowCount(), 0, 1, 2);
  Label34 = NamedLabel(Page, "Label34", "Mean shell thickness");
  ShellThicknessBox = NumberInput(Page, "ShellThicknessBox", 4);
  Label35 = NamedLabel(Page, "Label35", "-");
  AddInputRow(*Grid, Label34, ShellThicknessBox, Label35);
  Label33 = NamedLabel(Page, "Label33", "Stability calculations");
  ComboBox3 = NamedChild<QComboBox>(Page, "ComboBox3");
  ComboBox3->addItems({"Exact", "Simplifed"});
  AddInputRow(*Grid, Label33, ComboBox3, nullptr);
  Grid->setRowStretch(Grid->rowCount(), 1);

  GroupBox1 = NamedChild<TVeskGroupbox>(Page, "GroupBox1");
  GroupBox1->SetCaption("Display hydrostatic features. ");
  auto* Features = new QVBoxLayout(GroupBox1);
  Features->addWidget(NamedLabel(GroupBox1, "Label17", "Select which of the following hydrostatic properties"));
  Features->addWidget(NamedLabel(GroupBox1, "Label18", "you want to have displayed in the model:"));
  // Same pattern as on the general page: each new box is stored through a pointer to its field,
  // and entry i takes its name and caption from Captions[i].
  QCheckBox** Boxes[] = {&CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9};
  const char* Captions[][2] = {{"CheckBox5", "Displacement and center of buoyancy"},
                               {"CheckBox6", "Curve of sectional areas"},
                               {"CheckBox7", "Metacentric height KMt"},
                               {"CheckBox8", "Longitudinal center of floatation"},
                               {"CheckBox9", "Lateral area and center of effort"}};
  for (int i = 0; i < 5; ++i) {
    *Boxes[i] = NamedCheckBox(GroupBox1, Captions[i][0], Captions[i][1]);
    Features->addWidget(*Boxes[i]);
  }
  Features->addStretch();
  auto* Layout = new QHBoxLayout(Page);
  Layout->addLayout(Grid);
  Layout->addWidget(GroupBox1);
  return Page;
}

QWidget* TVeskProjectSettingsDialog::BuildCriticalPointsPage() {
  // The page is kept in a field because Execute needs the pointer to find its tab and hide it.
  TabSheet4 = NamedChild<QWidget>(PageControl1, "TabSheet4");
  PointGrid = NamedChild<TVeskStringGrid>(TabSheet4, "PointGrid");
  auto* Layout = new QVBoxLayout(TabSheet4);
  Layout->addWidget(PointGrid);
  return TabSheet4;
}

QWidget* TVeskProjectSettingsDialog::BuildLoadCasesPage() {
  TabSheet5 = NamedChild<QWidget>(PageControl1, "TabSheet5");
  HeelBox = NamedChild<QPlainTextEdit>(TabSheet5, "HeelBox");
  auto* Side = NamedChild<QGroupBox>(TabSheet5, "RadioGroup1");
  Side->setTitle("Calculate with heel to: ");
  // The three buttons share the parent Side, which makes Qt treat them as exclusive: checking one
  // clears the other two.
  RadioButton1 = NamedChild<QRadioButton>(Side, "RadioButton1");
  RadioButton1->setText("Automatic");
  RadioButton2 = NamedChild<QRadioButton>(Side, "RadioButton2");
  RadioButton2->setText("Port side");
  RadioButton3 = NamedChild<QRadioButton>(Side, "RadioButton3");
  RadioButton3->setText("Starboard side");
  auto* Sides = new QVBoxLayout(Side);
  for (QRadioButton* Button : {RadioButton1, RadioButton2, RadioButton3}) Sides->addWidget(Button);
  ComboBox2 = NamedChild<QComboBox>(TabSheet5, "ComboBox2");
  // Index 0 is read back as the short report, any other index as the extensive one.
  ComboBox2->addItems({"Short", "Extensive"});
  CheckBox14 = NamedCheckBox(TabSheet5, "CheckBox14", "Include shift of COG of tanks");
  Label39 = NamedLabel(TabSheet5, "Label39", "-");
  auto* Grid = new QGridLayout(TabSheet5);
  Grid->addWidget(HeelBox, 0, 0, 4, 1);
  Grid->addWidget(Side, 0, 1, 1, 2);
  // HeelBox already spans rows 0 to 3, so this row is appended as row 4, below it.
  AddInputRow(*Grid, NamedLabel(TabSheet5, "Label38", "Report style"), ComboBox2, nullptr);
  Grid->addWidget(CheckBox14, 2, 1, 1, 2);
  Grid->addWidget(Label39, 3, 1, 1, 2);
  return TabSheet5;
}

QWidget* TVeskProjectSettingsDialog::BuildStrengthPage() {
  LongitudinalStrengthPage = NamedChild<QWidget>(PageControl1, "LongitudinalStrengthPage");
  VeskNumInput8 = NumberInput(LongitudinalStrengthPage, "VeskNumInput8", 4);
  Label37 = NamedLabel(LongitudinalStrengthPage, "Label37", "-");
  auto* Grid = new QGridLayout(LongitudinalStrengthPage);
  AddInputRow(*Grid, NamedLabel(LongitudinalStrengthPage, "Label36", "Interval for displaying results"),
              VeskNumInput8, Label37);
  Grid->setRowStretch(1, 1);
  return LongitudinalStrengthPage;
}

// The accessors from here on pass on the number in the box as it stands, in the unit on display;
// none of them converts to metres.
double TVeskProjectSettingsDialog::GetLength() { return static_cast<double>(LengthBox->GetValue()); }
void TVeskProjectSettingsDialog::SetLength(double Value) {
  LengthBox->SetValue(Value);
  // Half of what the box now holds, so a length of 20 puts the midship at 10. With the check box
  // clear the midship keeps its own value.
  if (CheckBox2->isChecked()) SetMidshipLocation(0.5 * GetLength());
}
double TVeskProjectSettingsDialog::GetBeam() { return static_cast<double>(BeamBox->GetValue()); }
void TVeskProjectSettingsDialog::SetBeam(double Value) { BeamBox->SetValue(Value); }
double TVeskProjectSettingsDialog::GetDraft() { return static_cast<double>(DraftBox->GetValue()); }
void TVeskProjectSettingsDialog::SetDraft(double Value) { DraftBox->SetValue(Value); }
double TVeskProjectSettingsDialog::GetMidshipLocation() { return static_cast<double>(MidShip->GetValue()); }
void TVeskProjectSettingsDialog::SetMidshipLocation(double Value) { MidShip->SetValue(Value); }
double TVeskProjectSettingsDialog::GetWaterDensity() { return static_cast<double>(DensityBox->GetValue()); }
void TVeskProjectSettingsDialog::SetWaterDensity(double Value) { DensityBox->SetValue(Value); }
double TVeskProjectSettingsDialog::GetAppendageCoefficient() { return static_cast<double>(AppendageBox->GetValue()); }
void TVeskProjectSettingsDialog::SetAppendageCoefficient(double Value) { AppendageBox->SetValue(Value); }
double TVeskProjectSettingsDialog::GetShellThickness() { return static_cast<double>(ShellThicknessBox->GetValue()); }
void TVeskProjectSettingsDialog::SetShellThickness(double Value) { ShellThicknessBox->SetValue(Value); }

// Any index other than 1 counts as metric, also the -1 of a box without a selection.
double TVeskProjectSettingsDialog::GetUnitFactor() const { return Unitbox->currentIndex() == 1 ? FeetPerMetre : 1.0; }

// LengthBox has to stay first, because UnitboxClick hands entry 0 to SetLength. Density and
// appendage coefficient are left out, since they must keep their value when the unit changes.
std::vector<TVeskNumInput*> TVeskProjectSettingsDialog::LengthInputs() const {
  return {LengthBox,     BeamBox,       DraftBox,      MidShip,       ShellThicknessBox, VeskNumInput1, VeskNumInput2,
          VeskNumInput3, VeskNumInput4, VeskNumInput6, VeskNumInput7, VeskNumInput8};
}

// One label for each of the twelve inputs in LengthInputs. An input added there needs its label
// here, or its number would change while the unit beside it stays the same.
std::vector<QLabel*> TVeskProjectSettingsDialog::UnitLabels() const {
  std::vector<QLabel*> Labels{Label9, Label10, Label11, Label14, Label35, Label37};
  for (const TMarkControls& Mark : FMarks) Labels.insert(Labels.end(), {Mark.LocationUnit, Mark.ThicknessUnit});
  return Labels;
}

void TVeskProjectSettingsDialog::UpdateUnitLabels() {
  const QString Unit = Text(LengthUnitText(Unitbox->currentIndex() == 1 ? usImperial : usMetric));
  for (QLabel* Label : UnitLabels()) Label->setText(Unit);
}

// Converts every length to the newly chosen unit by way of metres. With 10 in a metric LengthBox,
// the first loop stores 10 / 1 = 10 m, the factor becomes 3.28084 and the box gets 32.8084;
// switching back divides by 3.28084 and gives 10 again. Choosing the unit already in use divides
// and multiplies by the same factor, so the values stay as they were apart from rounding.
void TVeskProjectSettingsDialog::UnitboxClick() {
  std::vector<long double> Metres;
  // All values are read before any is written, because SetLength below can overwrite MidShip.
  for (TVeskNumInput* Input : LengthInputs()) Metres.push_back(Input->GetValue() / FUnitFactor);
  // Changed only now: the loop above needs the factor of the old unit, the lines below that of the
  // new one.
  FUnitFactor = GetUnitFactor();
  const std::vector<TVeskNumInput*> Inputs = LengthInputs();
  // Goes through SetLength and not straight to the box, so that a midship tied to the length
  // follows it.
  SetLength(static_cast<double>(Metres[0] * FUnitFactor));
  for (size_t i = 1; i < Inputs.size(); ++i) {
    // With "Default at 0.5*L" the length has already placed the midship.
    if (Inputs[i] == MidShip && CheckBox2->isChecked()) continue;
    Inputs[i]->SetValue(Metres[i] * FUnitFactor);
  }
  UpdateUnitLabels();
}

void TVeskProjectSettingsDialog::CheckBox2Click() {
  const bool Free = !CheckBox2->isChecked();
  // The element type is spelled out because labels and number inputs give no common pointer type
  // to deduce.
  for (QWidget* Control : std::initializer_list<QWidget*>{Label13, Label14, MidShip}) Control->setEnabled(Free);
}

// The check box itself is not in the list, so that a mark switched off can be switched on again.
// The numbers in the disabled inputs are kept, still converted with the unit and still read on OK.
void TVeskProjectSettingsDialog::EnableMark(int Mark) {
  const TMarkControls& C = FMarks[Mark];
  const bool Used = C.UseMark->isChecked();
  for (QWidget* Control : std::initializer_list<QWidget*>{C.Location, C.Thickness, C.LocationLabel, C.ThicknessLabel,
                                                          C.LocationUnit, C.ThicknessUnit})
    Control->setEnabled(Used);
}

void TVeskProjectSettingsDialog::CheckBox11Click() { EnableMark(0); }
void TVeskProjectSettingsDialog::CheckBox12Click() { EnableMark(1); }
void TVeskProjectSettingsDialog::CheckBox13Click() { EnableMark(2); }

void TVeskProjectSettingsDialog::ResetPointGrid() { PointGrid->SetRowCount(1); }

// Brings the first Count angles into the form the header promises and sets Count to the new size.
// {30, -10, 10, 10} with Count 4 is sorted to {-10, 10, 30}, loses the -10, and since 10 is above
// the tolerance a 0 goes in front: {0, 10, 30} with Count 3. An empty array comes out as {0} with
// Count 1.
void TVeskProjectSettingsDialog::NormalizeHeelAngles(TFloatArray& Angles, int32_t& Count) {
  // A negative Count becomes 0 and one beyond the array is cut to its size; otherwise the resize
  // would ask for a huge array or add zeros that nobody entered.
  Count = std::clamp(Count, 0, static_cast<int32_t>(Angles.size()));
  Angles.resize(static_cast<size_t>(Count));
  SortFloatArray(Angles, Count);
  // SortFloatArray may lower Count when it drops near duplicates, so what is left behind the new
  // end is cut off.
  Angles.resize(static_cast<size_t>(Count));
  // Relies on the ascending order: everything before the first angle of at least 0 is negative. If
  // there is none, find_if returns the end and the whole array is erased.
  Angles.erase(Angles.begin(), std::find_if(Angles.begin(), Angles.end(), [](float A) { return A >= 0; }));
  // The test for empty has to come first, as front() needs an element. After the erase the front
  // is the smallest angle left.
  if (Angles.empty() || Angles.front() > HeelTolerance) {
    Angles.insert(Angles.begin(), 0.0f);
    Count = static_cast<int32_t>(Angles.size());
    SortFloatArray(Angles, Count);
    Angles.resize(static_cast<size_t>(Count));
  }
  // Needed when no zero was inserted: {-5, 0, 10} has lost one angle by now, while Count still
  // says 3.
  Count = static_cast<int32_t>(Angles.size());
}

// Works on a copy, so the caller's angles stay as they are. Count is passed by value and is
// overwritten with the normalised count that the loop runs to.
void TVeskProjectSettingsDialog::SetHeelAngles(const TFloatArray& Angles, int32_t Count) {
  TFloatArray Copy = Angles;
  NormalizeHeelAngles(Copy, Count);
  QStringList Lines;
  for (int32_t i = 0; i < Count; ++i) Lines << Text(FormatFloatFixed(2, Copy[static_cast<size_t>(i)]));
  HeelBox->setPlainText(Lines.join('\n'));
}

void TVeskProjectSettingsDialog::GetHeelAngles(TFloatArray& Angles, int32_t& Count) const {
  Angles.clear();
  for (const QString& Line : HeelBox->toPlainText().split('\n'))
    if (!Line.trimmed().isEmpty()) Angles.push_back(TextToFloat(Line.toStdString()));
  Count = static_cast<int32_t>(Angles.size());
  NormalizeHeelAngles(Angles, Count);
}

// Must be called after the values and the unit have been filled in, because it takes the unit box
// as it stands.
bool TVeskProjectSettingsDialog::Execute(TVeskCraft& Ship, int PageIndex) {
  // The shell thickness stays in view but cannot be edited; its number is still converted with the
  // unit.
  for (QWidget* Control : std::initializer_list<QWidget*>{Label34, Label35, ShellThicknessBox})
    Control->setEnabled(false);
  // The tabs are hidden, not removed, so their controls live on and the remaining pages keep their
  // index.
  for (QWidget* Page : {TabSheet4, TabSheet5, LongitudinalStrengthPage})
    PageControl1->setTabVisible(PageControl1->indexOf(Page), false);
  for (QWidget* Control : std::initializer_list<QWidget*>{VeskGroupbox2, VeskGroupbox3, VeskGroupbox4, Label33, ComboBox3})
    Control->hide();
  const TVeskCriterionSection* Criteria = ProjectCriteriaSection(Ship.GetProjectSettings());
  // Without a criteria section the label shows a fixed text from the string table.
  Label39->setText(Text(Criteria ? Criteria->Description : Userstring(329)));
  // Ties the numbers already in the boxes to their unit. Were the factor left at 1 for an imperial
  // project, the first switch to metric would divide by 1 and leave 32.8 ft standing as 32.8 m.
  FUnitFactor = GetUnitFactor();
  UpdateUnitLabels();
  ResetPointGrid();
  // PageIndex counts all six tabs in the order the constructor added them, hidden ones included: 0
  // is "General", 2 is "Hydrostatics".
  PageControl1->setCurrentIndex(PageIndex);
  return ExecuteModal();
}
