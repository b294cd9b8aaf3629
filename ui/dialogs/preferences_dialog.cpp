#include "ui/dialogs/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "platform/color_chooser.h"
#include "platform/qt/canvas.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"

namespace {

enum { pgGeneral = 0, pgHullform = 1, pgHydrostatics = 2, pgReport = 3, pgTanks = 4, pgLoadcases = 5 };

template <TColor TVeskPreferences::*Field>
TColor Get(const TVeskPreferences& P) {
  return P.*Field;
}
template <TColor TVeskPreferences::*Field>
void Set(TVeskPreferences& P, TColor Value) {
  P.*Field = Value;
}
template <TColor TVeskPreferences::*Field>
constexpr TVeskPreferenceColor Color(const char* Panel, const char* Caption, int Page) {
  return {Panel, Caption, Page, Get<Field>, Set<Field>};
}

using P = TVeskPreferences;
const TVeskPreferenceColor Colors[] = {
    {"Panel4", "Viewport background", pgGeneral, [](const P& p) { return p.GetViewportColor(); },
     [](P& p, TColor Value) { p.SetViewportColor(Value); }},
    Color<&P::SelectColor>("Panel13", "Selected items", pgGeneral),
    Color<&P::GridColor>("Panel14", "Viewport grid", pgHullform),
    Color<&P::GridFontColor>("Panel15", "Grid font", pgHullform),
    Color<&P::RegularPointColor>("Panel27", "Regular control points", pgHullform),
    Color<&P::CreasePointColor>("Panel10", "Crease points", pgHullform),
    Color<&P::CornerPointColor>("Panel11", "Corner points", pgHullform),
    Color<&P::DartPointColor>("Panel12", "Dart points", pgHullform),
    Color<&P::LeakPointColor>("Panel21", "Leak points", pgHullform),
    Color<&P::EdgeColor>("Panel7", "Regular control edges", pgHullform),
    Color<&P::CreaseEdgeColor>("Panel8", "Crease edges (control)", pgHullform),
    Color<&P::CreaseColor>("Panel9", "Crease edges (interior)", pgHullform),
    Color<&P::ControlCurveColor>("Panel24", "Control curves", pgHullform),
    Color<&P::LayerColor>("Panel5", "New surfaces", pgHullform),
    Color<&P::UnderWaterColor>("Panel6", "Submerged surfaces", pgHullform),
    Color<&P::NormalColor>("Panel19", "Surface normals", pgHullform),
    Color<&P::CurvaturePlotColor>("Panel23", "Curvature plots", pgHullform),
    Color<&P::MarkerColor>("Panel22", "Markers", pgHullform),
    Color<&P::StationColor>("Panel16", "Stations", pgHullform),
    Color<&P::ButtockColor>("Panel17", "Buttocks", pgHullform),
    Color<&P::WaterlineColor>("Panel18", "Waterlines", pgHullform),
    Color<&P::DiagonalColor>("Panel20", "Diagonals", pgHullform),
    Color<&P::HydrostaticsFontColor>("Panel25", "Hydrostatics font color", pgHullform),
    Color<&P::ZebraStripeColor>("Panel26", "Zebra stripes color", pgHullform),
    Color<&P::ManualSoundingPipes>("Panel29", "Manual soundingpipes", pgTanks),
    Color<&P::AutoSoundingPipes>("Panel30", "Auto generated soundingpipes", pgTanks),
};

// The entry texts of the report item kinds; 0 where a kind has none.
constexpr int32_t HydrostaticsEntries[] = {326, 456, 457, 350, 458, 459, 461, 462, 463, 464,
                                           465, 466, 467, 468, 469, 470, 471, 475, 472, 473};
constexpr int32_t LoadCaseEntries[] = {480, 481, 367, 360, 373, 337, 359, 375};

template <size_t N>
int32_t EntryText(const int32_t (&Texts)[N], uint8_t Kind) {
  return Kind < N ? Texts[Kind] : 0;
}

// A panel whose background is a colour; a click runs OnClick.
class TColorPanel final : public QFrame {
public:
  explicit TColorPanel(QWidget* Parent) : QFrame(Parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setFixedSize(41, 17);
    setCursor(Qt::PointingHandCursor);
  }
  std::function<void()> OnClick;

protected:
  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::LeftButton && OnClick) GuardUi(OnClick);
  }
};

TVeskNumInput* IntegerInput(QWidget* Parent, const char* Name, int Max) {
  auto* Input = NamedChild<TVeskNumInput>(Parent, Name);
  Input->SetDataType(dtInteger);
  Input->SetMax(Max);
  Input->SetMin(0);
  Input->SetValidate(true);
  Input->SetAlignment(taRightJustify);
  return Input;
}

void FillList(TVeskCheckListBox& List, const TVeskHydrostaticsReport& Items,
              int32_t (*Text)(uint8_t Kind), std::vector<size_t>& Rows) {
  List.setUpdatesEnabled(false);
  List.clear();
  Rows.clear();
  for (size_t i = 0; i < Items.size(); ++i) {
    const int32_t Entry = Text(Items[i].Kind);
    if (Entry == 0) continue;
    List.AddItem(Userstring(Entry), nullptr, Items[i].Enabled);
    Rows.push_back(i);
  }
  List.setUpdatesEnabled(true);
}

int32_t HydrostaticsEntry(uint8_t Kind) { return EntryText(HydrostaticsEntries, Kind); }
int32_t LoadCaseEntry(uint8_t Kind) { return EntryText(LoadCaseEntries, Kind); }

void ToggleItem(std::vector<TVeskReportItem>& Items, const std::vector<size_t>& Rows, int Row) {
  if (Row < 0 || static_cast<size_t>(Row) >= Rows.size()) return;
  Items[Rows[static_cast<size_t>(Row)]].Enabled = !Items[Rows[static_cast<size_t>(Row)]].Enabled;
}

// The item of entry OldRow goes to the place of the item of entry NewRow.
void MoveItem(std::vector<TVeskReportItem>& Items, const std::vector<size_t>& Rows, int OldRow, int NewRow) {
  if (OldRow < 0 || NewRow < 0 || static_cast<size_t>(OldRow) >= Rows.size() ||
      static_cast<size_t>(NewRow) >= Rows.size())
    return;
  const size_t From = Rows[static_cast<size_t>(OldRow)], To = Rows[static_cast<size_t>(NewRow)];
  const TVeskReportItem Item = Items[From];
  Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(From));
  Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(To), Item);
}

}  // namespace

std::span<const TVeskPreferenceColor> PreferenceColors() { return Colors; }

TVeskPreferencesDialog::TVeskPreferencesDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("PreferencesDialog");
  setWindowTitle("Preferences.");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  FPanels.resize(std::size(Colors), nullptr);
  FPanelColors.resize(std::size(Colors), 0);
  resize(474, 343);
  auto* Strip = NamedChild<QFrame>(this, "Panel1");
  ResetButton = NamedChild<QToolButton>(Strip, "ResetButton");
  ResetButton->setText("Reset");
  ResetButton->setAutoRaise(true);
  auto* Row = AddOkCancelRow(Strip, OKButton, CancelButton, "OKButton", "OK", "CancelButton", "Cancel");
  Row->insertWidget(0, ResetButton);
  Row->setContentsMargins(2, 2, 2, 2);
  Strip->setLayout(Row);

  PageControl1 = NamedChild<QTabWidget>(this, "PageControl1");
  PageControl1->setDocumentMode(true);
  PageControl1->addTab(BuildGeneralPage(), "General");
  PageControl1->addTab(BuildColorPage(pgHullform, "TabSheet2"), "Hullform");
  PageControl1->addTab(BuildHydrostaticsPage(), "Hydrostatics");
  PageControl1->addTab(BuildReportPage(), "Report");
  PageControl1->addTab(BuildTanksPage(), "Tanks");
  PageControl1->addTab(BuildLoadCasesPage(), "Loadcases");
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Strip);
  Layout->addWidget(PageControl1, 1);

  ConnectGuarded(ResetButton, &QToolButton::clicked, this, [this] { ResetClick(); });
  ConnectGuarded(Button1, &QToolButton::clicked, this, [this] { Button1Click(); });
  HydReport->OnClickCheck = [this](QObject*, int Row) { GuardUi([&] { HydReportClickCheck(Row); }); };
  HydReport->OnAfterDragDrop = [this](QObject*, int From, int To) { GuardUi([&] { HydReportDragDrop(From, To); }); };
  LoadReport->OnClickCheck = [this](QObject*, int Row) { GuardUi([&] { LoadReportClickCheck(Row); }); };
  LoadReport->OnAfterDragDrop = [this](QObject*, int From, int To) {
    GuardUi([&] { LoadReportDragDrop(From, To); });
  };
}

void TVeskPreferencesDialog::AddColorPanels(QWidget* Page, int PageIndex, QGridLayout& Grid) {
  // The long list of the hull form goes into two columns of captions and panels.
  const int Columns = PageIndex == pgHullform ? 2 : 1;
  const int First = Grid.rowCount();
  int Shown = 0;
  for (size_t i = 0; i < std::size(Colors); ++i) {
    if (Colors[i].Page != PageIndex) continue;
    auto* Panel = new TColorPanel(Page);
    Panel->setObjectName(Colors[i].Panel);
    Panel->OnClick = [this, i] { ColorPanelClick(i); };
    FPanels[i] = Panel;
    const int Row = First + Shown / Columns, Column = Shown % Columns * 2;
    Grid.addWidget(NamedLabel(Page, (std::string("Label") + Colors[i].Panel).c_str(), Colors[i].Caption), Row, Column);
    Grid.addWidget(Panel, Row, Column + 1);
    ++Shown;
  }
}

QWidget* TVeskPreferencesDialog::BuildGeneralPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet1");
  auto* Grid = new QGridLayout(Page);
  AddColorPanels(Page, pgGeneral, *Grid);
  ComboBox1 = NamedChild<QComboBox>(Page, "ComboBox1");
  VeskNumInput1 = IntegerInput(Page, "VeskNumInput1", 25);
  TrackBar1 = NamedChild<QSlider>(Page, "TrackBar1");
  TrackBar1->setOrientation(Qt::Horizontal);
  TrackBar1->setRange(1, 3);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  int Row = Grid->rowCount();
  Grid->addWidget(NamedLabel(Page, "Label1", "Language"), Row, 0);
  Grid->addWidget(ComboBox1, Row++, 1);
  Grid->addWidget(NamedLabel(Page, "Label2", "Max. undo memory (Mb)"), Row, 0);
  Grid->addWidget(VeskNumInput1, Row++, 1);
  Grid->addWidget(NamedLabel(Page, "Label3", "Controlpoint size"), Row, 0);
  Grid->addWidget(TrackBar1, Row++, 1);
  Grid->setRowStretch(Row, 1);
  Grid->setColumnStretch(2, 1);
  return Page;
}

QWidget* TVeskPreferencesDialog::BuildColorPage(int PageIndex, const char* Name) {
  auto* Page = NamedChild<QWidget>(PageControl1, Name);
  auto* Grid = new QGridLayout(Page);
  Grid->setVerticalSpacing(2);
  AddColorPanels(Page, PageIndex, *Grid);
  Grid->setRowStretch(Grid->rowCount(), 1);
  return Page;
}

QWidget* TVeskPreferencesDialog::BuildHydrostaticsPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet3");
  auto* Group = NamedChild<QGroupBox>(Page, "GroupBox1");
  Group->setTitle("Report");
  HydReport = NamedChild<TVeskCheckListBox>(Group, "HydReport");
  (new QVBoxLayout(Group))->addWidget(HydReport);
  (new QVBoxLayout(Page))->addWidget(Group);
  return Page;
}

QWidget* TVeskPreferencesDialog::BuildReportPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet4");
  Button1 = NamedChild<QToolButton>(Page, "Button1");
  Button1->setText("...");
  CheckBox1 = NamedCheckBox(Page, "CheckBox1", "Show table borders");
  auto* Grid = new QGridLayout(Page);
  Grid->addWidget(NamedLabel(Page, "Label4", "Modify font type and size"), 0, 0);
  Grid->addWidget(Button1, 0, 1);
  Grid->addWidget(CheckBox1, 1, 0, 1, 2);
  Grid->setRowStretch(2, 1);
  Grid->setColumnStretch(2, 1);
  return Page;
}

QWidget* TVeskPreferencesDialog::BuildTanksPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet5");
  auto* Grid = new QGridLayout(Page);
  AddColorPanels(Page, pgTanks, *Grid);
  TanksAlpha = IntegerInput(Page, "TanksAlpha", 255);
  const int Row = Grid->rowCount();
  Grid->addWidget(NamedLabel(Page, "Label5", "Transparent shading alpha"), Row, 0);
  Grid->addWidget(TanksAlpha, Row, 1);
  Grid->setRowStretch(Row + 1, 1);
  return Page;
}

QWidget* TVeskPreferencesDialog::BuildLoadCasesPage() {
  auto* Page = NamedChild<QWidget>(PageControl1, "TabSheet6");
  VeskNumInput3 = IntegerInput(Page, "VeskNumInput3", 255);
  VeskNumInput2 = IntegerInput(Page, "VeskNumInput2", 255);
  auto* Group = NamedChild<QGroupBox>(Page, "GroupBox2");
  Group->setTitle("Report");
  LoadReport = NamedChild<TVeskCheckListBox>(Group, "LoadReport");
  Loadcaseheader = NamedCheckBox(Group, "Loadcaseheader", "Show project settings.");
  auto* Report = new QVBoxLayout(Group);
  Report->addWidget(LoadReport);
  Report->addWidget(Loadcaseheader);
  auto* Grid = new QGridLayout(Page);
  Grid->addWidget(NamedLabel(Page, "Label6", "Hull transparent shading alpha"), 0, 0);
  Grid->addWidget(VeskNumInput3, 0, 1);
  Grid->addWidget(NamedLabel(Page, "Label7", "Tanks transparent shading alpha"), 1, 0);
  Grid->addWidget(VeskNumInput2, 1, 1);
  Grid->addWidget(Group, 2, 0, 1, 2);
  return Page;
}

void TVeskPreferencesDialog::SetPanelColor(size_t Index, TColor Color) {
  FPanelColors.at(Index) = Color;
  QPalette Palette = FPanels.at(Index)->palette();
  Palette.setColor(QPalette::Window, ToQColor(Color));
  FPanels[Index]->setPalette(Palette);
}

TColor TVeskPreferencesDialog::PanelColor(size_t Index) const { return FPanelColors.at(Index); }

bool TVeskPreferencesDialog::Execute(TVeskCraft& Model) {
  FModel = &Model;
  FillFromPreferences();
  for (int Page : {pgTanks, pgLoadcases}) PageControl1->setTabVisible(Page, false);
  PageControl1->setCurrentIndex(pgGeneral);
  const bool Ok = ExecuteModal();
  FModel = nullptr;
  return Ok;
}

void TVeskPreferencesDialog::FillFromPreferences() {
  const TVeskPreferences& Preferences = FModel->GetPreferences();
  for (size_t i = 0; i < std::size(Colors); ++i) SetPanelColor(i, Colors[i].Get(Preferences));
  TanksAlpha->SetValue(Preferences.TankTransparency);
  VeskNumInput3->SetValue(Preferences.LoadCaseHullTransparency);
  VeskNumInput2->SetValue(Preferences.LoadCaseTankTransparency);
  TrackBar1->setValue(Preferences.PointSize);
  VeskNumInput1->SetValue(Preferences.MaxUndoMemory > 0 ? Preferences.MaxUndoMemory : 1);
  FillHydReport();
  FillLoadReport();
  CheckBox1->setChecked(Preferences.HTMLShowTableBorders);
  ReportFont = {Preferences.HTMLReportFontName, Preferences.HTMLReportFontSize};
}

void TVeskPreferencesDialog::FillHydReport() { FillList(*HydReport, HydReportItems, HydrostaticsEntry, FHydRows); }

void TVeskPreferencesDialog::FillLoadReport() { FillList(*LoadReport, LoadReportItems, LoadCaseEntry, FLoadRows); }

void TVeskPreferencesDialog::ResetClick() {
  const std::string Question = Userstring(247) + "?\r\n" + Userstring(248) + ".";
  if (ShowMessageDialog(Question, mtWarning, {mbYes, mbNo}) != mrYes) return;
  FModel->GetPreferences().ResetColors();
  FillFromPreferences();
}

void TVeskPreferencesDialog::Button1Click() {
  // The chooser cannot hold the size down itself.
  if (PromptFont(ReportFont)) ReportFont.Size = std::clamp(ReportFont.Size, 1, 9);
}

void TVeskPreferencesDialog::ColorPanelClick(size_t Index) {
  TColor Chosen = PanelColor(Index);
  if (PromptColor(Chosen)) SetPanelColor(Index, Chosen);
}

void TVeskPreferencesDialog::HydReportClickCheck(int Row) { ToggleItem(HydReportItems, FHydRows, Row); }

void TVeskPreferencesDialog::HydReportDragDrop(int OldRow, int NewRow) {
  MoveItem(HydReportItems, FHydRows, OldRow, NewRow);
  FillHydReport();
}

void TVeskPreferencesDialog::LoadReportClickCheck(int Row) { ToggleItem(LoadReportItems, FLoadRows, Row); }

void TVeskPreferencesDialog::LoadReportDragDrop(int OldRow, int NewRow) {
  MoveItem(LoadReportItems, FLoadRows, OldRow, NewRow);
  FillLoadReport();
}
