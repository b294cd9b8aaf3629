/*
 * Edits the data of a model's resistance module and shows the resulting curves beside the inputs.
 * The table Rows drives the hull and appendage pages: it creates the controls, labels their units,
 * fills them and tells what a change sets off. Execute must bind the model and its module first,
 * because handlers do nothing without a module. From then on a change goes straight into the
 * module, is compared with the record taken at opening, and asks for a redraw through a timer.
 * Closing the window only decides whether the undo entry is kept.
 */
#include "ui/dialogs/resistance/calculations_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "analysis/craft_analysis.h"
#include "analysis/resistance.h"
#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/form_translation.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"

namespace {

using TDialog = TVeskResistanceDialog;
using TData = TVeskSharedInputValues;

enum TUnitKind { ukNone, ukLength, ukArea, ukWeight, ukAngle };
enum TRowKind { rkBox, rkCheck, rkCombo };
// What a box does after the user set its value, besides storing it.
enum TBoxEffect {
  beRedraw,
  beRefreshRedraw,     // other rows depend on it
  beDraftTrim,         // the hull data are taken again while extracting
  beTransomLocation,   // the transom section is measured again while asked for
  beBulbLocation,      // the bulb section likewise
  beNone               // a box that is not filled and stores nothing
};
// The pages: "Hull", then the five pages of "Appendages".
enum TPage { pgHull, pgPropeller, pgSkeg, pgRudder, pgBowthruster, pgBulb, pgCount };
// Indexed by page number minus pgPropeller, so the order must follow TPage: pgSkeg gives index 1,
// "Skeg".
const char* const AppendagePages[] = {"Propeller", "Skeg", "Rudder", "Bowthruster", "Bulb"};
// Decimals computed from the particulars.
constexpr int AreaPlaces = -1, DisplacementPlaces = -2;
// The extraction box is open whatever is checked.
constexpr TResistanceInput AlwaysOpen = riInputCount;

}  // namespace

// One row of the table. A check row needs Check and Clicked; a filled number box needs either Real
// or Integer, since FillBoxes reads through Integer whenever Real is null. The table uses
// designated initializers, which must follow the order of declaration, so moving a member here
// means reordering the rows as well.
struct TVeskResistanceDialog::TBoxSpec {
  TResistanceInput Input;
  const char* Name;
  const char* Caption;
  TPage Page;
  TRowKind Kind = rkBox;
  TUnitKind Unit = ukNone;
  // Zero or more is a fixed number of decimals. The negative values AreaPlaces and
  // DisplacementPlaces are markers, which FillBoxes replaces by a number computed from the hull's
  // size.
  int Decimals = 0;
  // Members of the shared input values that the box shows and stores; Integer is the variant for
  // counts.
  float TData::*Real = nullptr;
  int32_t TData::*Integer = nullptr;
  TBoxEffect Effect = beRedraw;
  // False for a box that is shown but never given a value from the module; it is then created as
  // an integer box.
  bool Filled = true;
  // The dialog's member that receives the check box when the page is built; FillBoxes reaches the
  // box through it again.
  QCheckBox* TDialog::*Check = nullptr;
  void (TDialog::*Clicked)() = nullptr;
};

namespace {

using TSpec = TVeskResistanceDialog::TBoxSpec;

// Every row of the "Hull" and "Appendages" pages, in the order they are shown and
// filled.
const TSpec Rows[] = {
    {.Input = AlwaysOpen, .Name = "CheckBox1", .Caption = "Extract data from model", .Page = pgHull, .Kind = rkCheck,
     .Check = &TDialog::CheckBox1, .Clicked = &TDialog::ExtractFromModelClicked},
    {.Input = riDraft, .Name = "DraftBox", .Caption = "Draft", .Page = pgHull, .Unit = ukLength, .Decimals = 3,
     .Real = &TData::Draft, .Effect = beDraftTrim},
    {.Input = riTrim, .Name = "TrimBox", .Caption = "Trim", .Page = pgHull, .Unit = ukLength, .Decimals = 3,
     .Real = &TData::Trim, .Effect = beDraftTrim},
    {.Input = riLpp, .Name = "VeskNumInput2", .Caption = "Length between perp.", .Page = pgHull, .Unit = ukLength,
     .Decimals = 3, .Real = &TData::Lpp},
    {.Input = riLengthOverSurface, .Name = "VeskNumInput6", .Caption = "Length over surface.", .Page = pgHull,
     .Unit = ukLength, .Decimals = 3, .Real = &TData::LengthOverSurface},
    {.Input = riLwl, .Name = "VeskNumInput3", .Caption = "Length waterline", .Page = pgHull, .Unit = ukLength,
     .Decimals = 3, .Real = &TData::Lwl},
    {.Input = riBeam, .Name = "BeamBox", .Caption = "Beam", .Page = pgHull, .Unit = ukLength, .Decimals = 3,
     .Real = &TData::Beam},
    {.Input = riBwl, .Name = "BwlBox", .Caption = "Beam waterline ", .Page = pgHull, .Unit = ukLength, .Decimals = 3,
     .Real = &TData::Bwl},
    {.Input = riTransomLocation, .Name = "VeskNumInput24", .Caption = "Transom location", .Page = pgHull,
     .Unit = ukLength, .Decimals = 3, .Real = &TData::TransomLocation, .Effect = beTransomLocation},
    {.Input = riExtractTransomData, .Name = "CheckBox2", .Caption = "Extract transom data ", .Page = pgHull,
     .Kind = rkCheck, .Check = &TDialog::CheckBox2, .Clicked = &TDialog::ExtractTransomClicked},
    {.Input = riTransomArea, .Name = "VeskNumInput23", .Caption = "Transom area", .Page = pgHull, .Unit = ukArea,
     .Decimals = AreaPlaces, .Real = &TData::TransomArea},
    {.Input = riDisplacement, .Name = "DisplacementBox", .Caption = "Displacement", .Page = pgHull, .Unit = ukWeight,
     .Decimals = DisplacementPlaces, .Real = &TData::Displacement},
    {.Input = riLCB, .Name = "VeskNumInput4", .Caption = "Long. center of buoyancy", .Page = pgHull, .Unit = ukLength,
     .Decimals = 3, .Real = &TData::LCB},
    {.Input = riMidshipArea, .Name = "VeskNumInput7", .Caption = "Midship area", .Page = pgHull, .Unit = ukArea,
     .Decimals = AreaPlaces, .Real = &TData::MidshipArea},
    {.Input = riWaterplaneArea, .Name = "VeskNumInput8", .Caption = "Waterplane area", .Page = pgHull,
     .Unit = ukArea, .Decimals = AreaPlaces, .Real = &TData::WaterplaneArea},
    {.Input = riLCF, .Name = "VeskNumInput30", .Caption = "Waterplane LCF", .Page = pgHull, .Unit = ukLength,
     .Decimals = 3, .Real = &TData::LCF},
    {.Input = riEstimateEntranceAngle, .Name = "CheckBox4", .Caption = "Estimate entrance angle", .Page = pgHull,
     .Kind = rkCheck, .Check = &TDialog::CheckBox4, .Clicked = &TDialog::EstimateEntranceAngleClicked},
    // Shows the angle in use (estimated or not), stores the one typed.
    {.Input = riEntranceAngle, .Name = "VeskNumInput9", .Caption = "Entrance angle of cwl", .Page = pgHull,
     .Unit = ukAngle, .Decimals = 2, .Real = &TData::HalfEntranceAngle},
    {.Input = riWettedSurface, .Name = "WettedSurfacebox", .Caption = "Wetted surface", .Page = pgHull,
     .Unit = ukArea, .Decimals = AreaPlaces, .Real = &TData::WettedSurface},
    {.Input = riSternType, .Name = "ComboBox1", .Caption = "Stern type", .Page = pgHull, .Kind = rkCombo},

    {.Input = riPropellerCount, .Name = "PropellerCountBox", .Caption = "Number of propellers", .Page = pgPropeller,
     .Integer = &TData::NumberOfPropellers, .Effect = beRefreshRedraw},
    {.Input = riPropellerDiameter, .Name = "PropellerDiameterBox", .Caption = "Propeller diameter",
     .Page = pgPropeller, .Unit = ukLength, .Decimals = 3, .Real = &TData::PropellerDiameter},
    {.Input = riBladeCount, .Name = "BladeCountBox", .Caption = "Number of blades", .Page = pgPropeller,
     .Integer = &TData::NumberOfBlades},
    {.Input = riBladeAreaRatio, .Name = "BladeAreaRatioBox", .Caption = "Ae/A0", .Page = pgPropeller, .Decimals = 3,
     .Real = &TData::BladeAreaRatio},
    {.Input = riPitchRatio, .Name = "PitchRatioBox", .Caption = "P/D", .Page = pgPropeller, .Decimals = 3,
     .Real = &TData::PitchRatio},
    {.Input = riShaftArea, .Name = "ShaftAreaBox", .Caption = "Area of each shaft", .Page = pgPropeller,
     .Unit = ukArea, .Decimals = AreaPlaces, .Real = &TData::ShaftArea},
    {.Input = riShaftBracketCount, .Name = "ShaftBracketCountBox", .Caption = "Number of shaft brackets",
     .Page = pgPropeller, .Effect = beNone, .Filled = false},
    {.Input = riShaftBracketArea, .Name = "ShaftBracketAreaBox", .Caption = "Total shaft brackets area",
     .Page = pgPropeller, .Unit = ukArea, .Decimals = AreaPlaces, .Effect = beNone, .Filled = false},
    {.Input = riBossingCount, .Name = "BossingCountBox", .Caption = "Number of bossings", .Page = pgPropeller,
     .Effect = beNone, .Filled = false},
    {.Input = riBossingArea, .Name = "BossingAreaBox", .Caption = "Total area of bossings", .Page = pgPropeller,
     .Unit = ukArea, .Decimals = AreaPlaces, .Effect = beNone, .Filled = false},
    {.Input = riSkegCount, .Name = "SkegCountBox", .Caption = "Number of skegs", .Page = pgSkeg,
     .Integer = &TData::NumberOfSkegs, .Effect = beRefreshRedraw},
    {.Input = riSkegArea, .Name = "SkegAreaBox", .Caption = "Area of each skeg", .Page = pgSkeg, .Unit = ukArea,
     .Decimals = AreaPlaces, .Real = &TData::SkegArea},
    {.Input = riRudderCount, .Name = "RudderCountBox", .Caption = "Number of rudders", .Page = pgRudder,
     .Integer = &TData::NumberOfRudders, .Effect = beRefreshRedraw},
    {.Input = riRudderArea, .Name = "RudderAreaBox", .Caption = "Area of each rudder", .Page = pgRudder,
     .Unit = ukArea, .Decimals = AreaPlaces, .Real = &TData::RudderArea},
    {.Input = riThrusterCount, .Name = "ThrusterCountBox", .Caption = "Number of side thrusters",
     .Page = pgBowthruster, .Integer = &TData::NumberOfThrusters, .Effect = beRefreshRedraw},
    {.Input = riThrusterDiameter, .Name = "ThrusterDiameterBox", .Caption = "Thruster diameter",
     .Page = pgBowthruster, .Unit = ukLength, .Decimals = 3, .Real = &TData::ThrusterDiameter},
    {.Input = riBulbCogHeight, .Name = "BulbCogHeightBox", .Caption = "Height of bulb cog", .Page = pgBulb,
     .Unit = ukLength, .Decimals = 3, .Real = &TData::BulbCogHeight},
    {.Input = riBulbArea, .Name = "BulbAreaBox", .Caption = "Bulb area at fpp", .Page = pgBulb, .Unit = ukArea,
     .Decimals = AreaPlaces, .Real = &TData::BulbArea},
    {.Input = riBulbLocation, .Name = "VeskNumInput25", .Caption = "Bulb location", .Page = pgBulb,
     .Unit = ukLength, .Decimals = 3, .Real = &TData::BulbLocation, .Effect = beBulbLocation},
    {.Input = riExtractBulbData, .Name = "CheckBox3", .Caption = "Extract bulb data ", .Page = pgBulb,
     .Kind = rkCheck, .Check = &TDialog::CheckBox3, .Clicked = &TDialog::ExtractBulbClicked},
};

// A row without a unit gives an empty text, so its label stays in the grid but shows nothing.
std::string UnitText(TUnitKind Unit, TVeskUnitSystem Units) {
  switch (Unit) {
    case ukLength: return LengthUnitText(Units);
    case ukArea: return AreaUnitText(Units);
    case ukWeight: return WeightUnitText(Units);
    case ukAngle: return AngleUnitText(Units);
    default: return {};
  }
}

// Only check rows may ask. The default answers for the extraction box, whose Input is the
// AlwaysOpen marker, so a new check row needs a case of its own or it would show ExtractFromModel.
bool TData::*FlagOf(const TSpec& Spec) {
  switch (Spec.Input) {
    case riExtractTransomData: return &TData::ExtractTransomData;
    case riEstimateEntranceAngle: return &TData::EstimateEntranceAngle;
    case riExtractBulbData: return &TData::ExtractBulbData;
    default: return &TData::ExtractFromModel;
  }
}

// Searches the model's attachments and takes the first analysis object. The module is returned by
// reference and remains part of that attachment, so it must not be used beyond the attachment's
// life.
TVeskResistanceModule& ResistanceModuleOf(TVeskCraft& Model) {
  for (int i = 0; i < Model.GetAttachmentCount(); ++i)
    if (auto* Analysis = dynamic_cast<TVeskCraftAnalysis*>(Model.GetAttachment(i))) return Analysis->ResistanceComponent;
  throw std::logic_error("The model has no resistance module");
}

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

}  // namespace

// ---- the window ------------------------------------------------------------------------------

TVeskResistanceDialog::TVeskResistanceDialog(QWidget* Parent) : TVeskStandardDialog(Parent) {
  setWindowTitle("Resistance calculations.");
  resize(818, 464);
  Button1 = NamedChild<QToolButton>(Panel1, "Button1");
  Button1->setText("Report");
  Button1->setAutoRaise(true);
  ConnectGuarded(Button1, &QToolButton::clicked, this, [this] { ReportClicked(); });
  Button1->setFixedSize(70, 22);
  Button1->move(5, 2);

  PageControl = NamedChild<QTabWidget>(Panel2, "PageControl");
  PageControl->setDocumentMode(true);
  PageControl->addTab(CreateGeneralPage(), "General");
  PageControl->addTab(CreateBoxPage(pgHull), "Hull");
  PageControl->addTab(CreateAppendagesPage(), "Appendages");
  auto* PanelLayout = new QVBoxLayout(Panel2);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  PanelLayout->addWidget(PageControl);

  Image = NamedLabel(this, "Image", "");
  // A label otherwise takes its pixmap's size as its preferred size, so each drawn picture would
  // influence the layout. Ignoring the hint lets the splitter alone decide the size, and the
  // picture follows it.
  Image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Image->setMinimumSize(1, 1);
  Image->installEventFilter(this);
  // Relies on the base dialog using a QVBoxLayout. Panel2 leaves that layout before it moves into
  // the splitter, and the splitter then takes position 1 with all the spare height.
  auto* Layout = static_cast<QVBoxLayout*>(layout());
  Layout->removeWidget(Panel2);
  Splitter3 = NamedChild<QSplitter>(this, "Splitter3");
  Splitter3->setHandleWidth(7);
  Splitter3->setChildrenCollapsible(false);
  Splitter3->addWidget(Panel2);
  Splitter3->addWidget(Image);
  // Extra width goes to the picture at index 1, while the input pages keep theirs.
  Splitter3->setStretchFactor(1, 1);
  // The 818 pixels of the window less 500 for the pages and 7 for the handle leave 311 for the
  // picture.
  Splitter3->setSizes({500, 818 - 500 - 7});
  Layout->insertWidget(1, Splitter3, 1);
  ConnectGuarded(Splitter3, &QSplitter::splitterMoved, this, [this] { Redraw(); });

  // With interval 0 the timer fires when control is back in the event loop. Starting it again
  // while it is pending only restarts it, so a handler that asks for several redraws costs one
  // drawing.
  FRedrawTimer.setSingleShot(true);
  FRedrawTimer.setInterval(0);
  connect(&FRedrawTimer, &QTimer::timeout, this, [this] { GuardUi([this] { DrawCurves(); }); });
}

// Puts caption, box and unit on one line of the grid. The grid must already be set on its page,
// because the page is found through it and becomes the parent of the controls.
TVeskNumInput* TVeskResistanceDialog::AddSpeedBox(QGridLayout* Grid, int Line, const char* Name, const char* Caption,
                                                  const char* Unit, void (TDialog::*Handler)()) {
  QWidget* Page = Grid->parentWidget();
  auto* Box = NamedChild<TVeskNumInput>(Page, Name);
  Box->SetDecimals(2);
  Box->SetValidate(false);
  // The handler is called through Handle, so a change is also checked against the opening record.
  Box->OnAfterSetValue = [this, Handler](QObject*) { Handle([this, Handler] { (this->*Handler)(); }); };
  Grid->addWidget(new QLabel(Caption, Page), Line, 0);
  Grid->addWidget(Box, Line, 1);
  Grid->addWidget(new QLabel(Unit, Page), Line, 2);
  return Box;
}

QWidget* TVeskResistanceDialog::CreateGeneralPage() {
  auto* Page = NamedChild<QWidget>(this, "TabSheet1");
  auto* Grid = new QGridLayout(Page);
  StartSpeedBox = AddSpeedBox(Grid, 0, "StartSpeedBox", "Start speed", "[knots]", &TDialog::StartSpeedChanged);
  EndSpeedBox = AddSpeedBox(Grid, 1, "EndSpeedBox", "End speed ", "[knots]", &TDialog::EndSpeedChanged);
  StepSpeedBox = AddSpeedBox(Grid, 2, "StepSpeedBox", "Step", "[knots]", &TDialog::StepSpeedChanged);
  for (TVeskNumInput* Box : {StartSpeedBox, EndSpeedBox, StepSpeedBox}) Box->SetDigits(6);
  VeskNumInput5 =
      AddSpeedBox(Grid, 3, "VeskNumInput5", "Water temperature", "[C°]", &TDialog::WaterTemperatureChanged);

  // The list is still empty here; Execute adds its two entries. Their positions are fixed from
  // then on: 0 is the Delft series, 1 is Kaper.
  ListBox = NamedChild<TVeskCheckListBox>(Page, "ListBox");
  ListBox->OnClickCheck = [this](QObject*, int Index) { Handle([this, Index] { MethodClicked(Index); }); };
  Grid->addWidget(ListBox, 4, 0, 1, 3);

  RadioGroup1 = NamedChild<QGroupBox>(Page, "RadioGroup1");
  RadioGroup1->setTitle("Display output");
  RadioButtons = new QButtonGroup(RadioGroup1);
  auto* Radios = new QVBoxLayout(RadioGroup1);
  // The ids 0 to 2 given here are the values stored as display mode. The texts are set in Execute.
  for (int i = 0; i < 3; ++i) {
    auto* Radio = new QRadioButton(RadioGroup1);
    RadioButtons->addButton(Radio, i);
    Radios->addWidget(Radio);
  }
  // A change of choice signals twice, once for the button going off and once for the one going on.
  // Acting only on the latter stores the mode once.
  connect(RadioButtons, &QButtonGroup::idToggled, this, [this](int Index, bool Checked) {
    if (Checked) Handle([this, Index] { DisplayModeClicked(Index); });
  });
  Grid->addWidget(RadioGroup1, 5, 0, 1, 3);

  CheckBox5 = NamedChild<QCheckBox>(Page, "CheckBox5");
  CheckBox5->setText("Show datapoints");
  // The toggled signal also comes when UpdateData sets the box; the handler then writes back the
  // value just shown.
  connect(CheckBox5, &QCheckBox::toggled, this, [this] { Handle([this] { ShowDatapointsClicked(); }); });
  Grid->addWidget(CheckBox5, 6, 0, 1, 3);
  Grid->setRowStretch(7, 1);
  return Page;
}

QWidget* TVeskResistanceDialog::CreateAppendagesPage() {
  auto* Page = NamedChild<QWidget>(this, "TabSheet3");
  auto* Pages = NamedChild<QTabWidget>(Page, "PageControl2");
  Pages->setDocumentMode(true);
  for (int i = pgPropeller; i < pgCount; ++i) Pages->addTab(CreateBoxPage(i), AppendagePages[i - pgPropeller]);
  auto* Layout = new QVBoxLayout(Page);
  Layout->addWidget(Pages);
  return Page;
}

// Builds one page from the table rows whose Page matches. The widgets are kept in FRows under
// their input, which is where filling, enabling and unit labels find them later.
QWidget* TVeskResistanceDialog::CreateBoxPage(int Page) {
  auto* Sheet = new QWidget(this);
  auto* Grid = new QGridLayout(Sheet);
  Grid->setVerticalSpacing(2);
  int Line = 0;
  for (const TSpec& Spec : Rows) {
    if (Spec.Page != Page) continue;
    TResistanceInputRow Row;
    if (Spec.Kind == rkCheck) {
      QCheckBox* Check = NamedChild<QCheckBox>(Sheet, Spec.Name);
      Check->setText(Spec.Caption);
      // Stored through the member pointer, so that CheckBox1 to CheckBox4 are set by whichever row
      // names them.
      this->*Spec.Check = Check;
      connect(Check, &QCheckBox::toggled, this,
              [this, Clicked = Spec.Clicked] { Handle([this, Clicked] { (this->*Clicked)(); }); });
      Grid->addWidget(Check, Line++, 0, 1, 3);
      Row.Control = Check;
    } else {
      Row.Caption = new QLabel(Spec.Caption, Sheet);
      Row.Unit = new QLabel(Sheet);
      if (Spec.Kind == rkCombo) {
        ComboBox1 = NamedChild<QComboBox>(Sheet, Spec.Name);
        // The position in this list is the stored stern type, 0 to 3, so the order is part of the
        // data. The entries are added before the signal is connected, because adding the first one
        // selects it.
        ComboBox1->addItems({"Pram gondola", "V-shaped", "Normal", "U-shaped Hogner"});
        connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this] { Handle([this] { SternTypeChanged(); }); });
        Row.Control = ComboBox1;
      } else {
        auto* Box = NamedChild<TVeskNumInput>(Sheet, Spec.Name);
        Box->SetValidate(false);
        // Counts and unfilled boxes take whole numbers. For areas and displacement neither branch
        // applies, as their decimals depend on data that are known only in FillBoxes.
        if (Spec.Integer || !Spec.Filled) Box->SetDataType(dtInteger);
        else if (Spec.Decimals >= 0) Box->SetDecimals(Spec.Decimals);
        // Capturing the row by reference is sound because the table is static and outlives the
        // dialog.
        Box->OnAfterSetValue = [this, &Spec](QObject*) { Handle([this, &Spec] { BoxChanged(Spec); }); };
        Row.Control = Box;
      }
      Grid->addWidget(Row.Caption, Line, 0);
      Grid->addWidget(Row.Control, Line, 1);
      // The line advances only with the last column, which keeps caption, control and unit side by
      // side.
      Grid->addWidget(Row.Unit, Line++, 2);
    }
    // AlwaysOpen equals riInputCount, one past the last real input, so it must not be used as an
    // index. Since the row is not recorded, UpdateInputStates never disables the extraction box.
    if (Spec.Input != AlwaysOpen) FRows[Spec.Input] = Row;
  }
  Grid->setRowStretch(Line, 1);
  return Sheet;
}

// Gives nullptr for rows that hold a check box or the combo box, so callers ask only for number
// boxes.
TVeskNumInput* TVeskResistanceDialog::Box(TResistanceInput Input) const {
  return qobject_cast<TVeskNumInput*>(FRows[Input].Control);
}

// ---- running --------------------------------------------------------------------------------------

bool TVeskResistanceDialog::Execute(TVeskCraft& AModel, const TVeskAnalysisCommands& ACommands) {
  // The module has to be set before any control is filled, as Handle drops signals while there is
  // none.
  FModel = &AModel;
  FModule = &ResistanceModuleOf(AModel);
  FCommands = ACommands;
  TranslateForm(this);
  // Button 0 takes text 272; buttons 1 and 2 take 525 + 1 = 526 and 525 + 2 = 527.
  for (int i = 0; i < 3; ++i) RadioButtons->button(i)->setText(Text(Userstring(i == 0 ? 272 : 525 + i)));
  RadioGroup1->hide();
  // Emptied first, so that a second run of the same dialog does not add the two methods again.
  ListBox->clear();
  ListBox->AddItem(Userstring(265));
  ListBox->AddItem(Userstring(275));
  SetUnitLabels();

  // The visit is one undo entry, kept when the module's data changed.
  TVeskProvisionalUndo Undo(AModel, Userstring(528));
  // Taken before the hull data are retrieved, so figures that differ because the hull was altered
  // since the last visit count as a change of this visit.
  FOpeningRecord = ModuleRecord();
  FMarked = false;
  if (FModule->InputData.ExtractFromModel) FModule->InputData.RetrieveHullData();
  UpdateData();
  // Retrieval above happens outside a handler, so its changes have to be noted here.
  NoteChange();
  PageControl->setCurrentIndex(0);
  Redraw();
  const bool Ok = ExecuteModal();
  // The data decide, not the button: changes are already in the module, and leaving with false
  // does not take them back here. A beam changed from 4 to 5 and back to 4 gives equal records, so
  // the entry is not kept.
  Undo.Settle(ModuleRecord() != FOpeningRecord);
  return Ok;
}

// Check rows have no unit label and are skipped. The AlwaysOpen test must come first, as that
// value is no valid index into FRows.
void TVeskResistanceDialog::SetUnitLabels() {
  const TVeskUnitSystem Units = FModel->GetProjectSettings().GetUnits();
  for (const TSpec& Spec : Rows)
    if (Spec.Input != AlwaysOpen && FRows[Spec.Input].Unit)
      FRows[Spec.Input].Unit->setText(Text(UnitText(Spec.Unit, Units)));
}

void TVeskResistanceDialog::ShowInputsFor(const TResistanceInputRow& Row, TResistanceMethods Methods) {
  ShowInputsForEx(Row, Methods, true);
}

// Methods is a bit set of the methods that use the input. The row is open when at least one of
// them is checked and Enable holds; if only the Delft bit is checked and the row carries only the
// Kaper bit, the intersection is 0 and the row is greyed. Caption and unit may be null, as they
// are for check rows.
void TVeskResistanceDialog::ShowInputsForEx(const TResistanceInputRow& Row, TResistanceMethods Methods, bool Enable) {
  const bool Open = Enable && (Methods & GetCheckedMethods());
  for (QWidget* Control : {static_cast<QWidget*>(Row.Caption), Row.Control, static_cast<QWidget*>(Row.Unit)})
    if (Control) Control->setEnabled(Open);
}

// Reads the state of the list, not the module's Enabled flags. The count tests cover the time when
// the list has fewer than two entries, as before the first Execute.
TResistanceMethods TVeskResistanceDialog::GetCheckedMethods() const {
  TResistanceMethods Methods = 0;
  if (ListBox->GetCount() > 0 && ListBox->GetChecked(0)) Methods |= MethodBit(rmDelftSeries98);
  if (ListBox->GetCount() > 1 && ListBox->GetChecked(1)) Methods |= MethodBit(rmKaper);
  return Methods;
}

// Combines two conditions for each input: which methods use it, and whether the present data call
// for it. Because the second depends on values, it has to run again after a change of a count or a
// flag, not only after a change of method.
void TVeskResistanceDialog::UpdateInputStates() {
  const TResistanceMethods Checked = GetCheckedMethods();
  for (int i = 0; i < riInputCount; ++i) {
    const auto Input = static_cast<TResistanceInput>(i);
    ShowInputsForEx(FRows[i], InputMethods(Input), InputCondition(Input, FModule->InputData, Checked));
  }
}

// Shows the module's present state in all controls. Setting a button or check box to a different
// state signals its handler, which may call this routine again; it ends because a control that
// already shows the stored state does not signal.
void TVeskResistanceDialog::UpdateData() {
  // A stored mode above 2 selects the last button: mode 5 gives min(5, 2) = 2.
  RadioButtons->button(std::min<int>(FModule->Display.Mode, 2))->setChecked(true);
  CheckBox5->setChecked(FModule->Display.ShowDatapoints);
  StartSpeedBox->SetValue(FModule->StartSpeed);
  EndSpeedBox->SetValue(FModule->EndSpeed);
  StepSpeedBox->SetValue(FModule->SpeedStep);
  VeskNumInput5->SetValue(FModule->InputData.WaterTemperature);
  ListBox->SetChecked(0, FModule->DelftSeries98.Enabled);
  ListBox->SetChecked(1, FModule->Kaper.Enabled);
  // Must follow the two SetChecked calls, since the input states are derived from the checks in
  // the list.
  UpdateInputStates();
  FillBoxes();
}

// Estimates an area from the larger length and the larger beam, so that one missing particular
// does not spoil it. Lengths 10 and 9 with beams 3 and 4 give 0.75 * 10 * 4 = 30. AutoDecimals of
// that estimate plus one is used, but never more than 3.
int TVeskResistanceDialog::AreaDecimals(const TVeskSharedInputValues& Data) {
  const double Area = 0.75 * std::max(Data.Lwl, Data.Lpp) * std::max(Data.Bwl, Data.Beam);
  return std::min(AutoDecimals(Area) + 1, 3);
}

// The same estimate times the draft: the 30 of the area example with a draft of 1.5 gives 45.
int TVeskResistanceDialog::DisplacementDecimals(const TVeskSharedInputValues& Data) {
  const double Volume = 0.75 * std::max(Data.Lwl, Data.Lpp) * std::max(Data.Bwl, Data.Beam) * Data.Draft;
  return std::min(AutoDecimals(Volume) + 1, 3);
}

// The boxes in the order of the rows, so that a check box whose handler refreshes
// sees the boxes above it filled already.
void TVeskResistanceDialog::FillBoxes() {
  const TVeskSharedInputData& Data = FModule->InputData;
  for (const TSpec& Spec : Rows) {
    if (Spec.Kind == rkCheck) {
      (this->*Spec.Check)->setChecked(Data.*FlagOf(Spec));
      continue;
    }
    if (Spec.Kind == rkCombo) {
      // Without the blocker, setting the index would come back as a choice by the user and store
      // it.
      const QSignalBlocker Quiet(ComboBox1);
      // A stored type outside the list shows as no selection. SternTypeChanged ignores that index,
      // so the stored value survives until the user picks another.
      ComboBox1->setCurrentIndex(Data.SternType < SternTypeCount ? Data.SternType : -1);
      continue;
    }
    if (!Spec.Filled) continue;
    TVeskNumInput* Field = Box(Spec.Input);
    // The decimals are renewed on every filling, and before the value is set, because a change of
    // length, beam or draft can alter them.
    if (Spec.Decimals == AreaPlaces) Field->SetDecimals(AreaDecimals(Data));
    if (Spec.Decimals == DisplacementPlaces) Field->SetDecimals(DisplacementDecimals(Data));
    if (Spec.Input == riEntranceAngle) Field->SetValue(Data.GetHalfEntranceAngle());
    else if (Spec.Real) Field->SetValue(Data.*Spec.Real);
    else Field->SetValue(Data.*Spec.Integer);
  }
}

// ---- drawing ----------------------------------------------------------------------------------------

void TVeskResistanceDialog::Redraw() { FRedrawTimer.start(); }

void TVeskResistanceDialog::DrawCurves() {
  // A resize can start the timer before Execute has bound a module; there is nothing to draw then.
  if (!FModule) return;
  // A label squeezed to nothing still asks for a bitmap of at least 1 by 1.
  const std::unique_ptr<Bitmap> Picture =
      FModule->CreateGraphBitmap(std::max(Image->width(), 1), std::max(Image->height(), 1));
  // The view shares the bitmap's rows, which go with it: the pixmap takes a copy.
  Image->setPixmap(QPixmap::fromImage(ImageView(*Picture).copy()));
  ++FDrawCount;
}

// Only observes the picture's resizing and passes each event on, so the label handles it as usual.
// The new picture is drawn later by the timer, when the label has its final size.
bool TVeskResistanceDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Image && Event->type() == QEvent::Resize) GuardUi([this] { Redraw(); });
  return TVeskStandardDialog::eventFilter(Watched, Event);
}

// ---- handlers ---------------------------------------------------------------------------------------

void TVeskResistanceDialog::Handle(const std::function<void()>& Body) {
  // Controls also signal while the window is being built, when there is no module to write to.
  // NoteChange comes after the body because it compares what the body has left in the module.
  if (!FModule) return;
  GuardUi(Body);
  GuardUi([this] { NoteChange(); });
}

// Marks the model as changed once per visit. After that the first test ends the routine before the
// record is built again, and the mark stays even if the user returns to the old values.
void TVeskResistanceDialog::NoteChange() {
  if (FMarked || ModuleRecord() == FOpeningRecord) return;
  FMarked = true;
  FModel->SetFileChanged(true);
}

// The module's saved form serves as its fingerprint: two states count as equal when they would be
// written as the same bytes. The bytes are copied out because the buffer ends with this call.
std::vector<uint8_t> TVeskResistanceDialog::ModuleRecord() const {
  TVeskFileBuffer Buffer;
  FModule->SaveBinary(Buffer);
  return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
}

void TVeskResistanceDialog::StartSpeedChanged() {
  FModule->SetStartSpeed(static_cast<float>(StartSpeedBox->GetValue()));
  Redraw();
}

void TVeskResistanceDialog::EndSpeedChanged() {
  FModule->SetEndSpeed(static_cast<float>(EndSpeedBox->GetValue()));
  Redraw();
}

void TVeskResistanceDialog::StepSpeedChanged() {
  FModule->SetSpeedStep(static_cast<float>(StepSpeedBox->GetValue()));
  // The module may hold another step than the one typed, so the box is set to the step in use.
  StepSpeedBox->SetValue(FModule->SpeedStep);
  Redraw();
}

void TVeskResistanceDialog::WaterTemperatureChanged() {
  FModule->InputData.WaterTemperature = static_cast<float>(VeskNumInput5->GetValue());
  Redraw();
}

// Index is the position in the list. Turning a method on or off changes which inputs are needed,
// so the rows are opened or greyed again before the redraw.
void TVeskResistanceDialog::MethodClicked(int Index) {
  if (Index == 0) FModule->DelftSeries98.Enabled = ListBox->GetChecked(0);
  if (Index == 1) FModule->Kaper.Enabled = ListBox->GetChecked(1);
  UpdateInputStates();
  Redraw();
}

void TVeskResistanceDialog::DisplayModeClicked(int Index) {
  FModule->Display.Mode = static_cast<uint8_t>(Index);
  Redraw();
}

void TVeskResistanceDialog::ShowDatapointsClicked() {
  FModule->Display.ShowDatapoints = CheckBox5->isChecked();
  Redraw();
}

// Extracting needs the main particulars; without them the box goes back to the
// stored value, which runs this handler once more, with nothing to tell.
void TVeskResistanceDialog::ExtractFromModelClicked() {
  if (CheckBox1->isChecked() && !FModel->GetProjectSettings().GetMainParticularsSet()) {
    ShowMessageDialog(Userstring(96), mtWarning, {mbOK});
    UpdateData();
  } else {
    SetExtraction(&TVeskSharedInputValues::ExtractFromModel, CheckBox1->isChecked());
  }
}

void TVeskResistanceDialog::ExtractTransomClicked() {
  SetExtraction(&TVeskSharedInputValues::ExtractTransomData, CheckBox2->isChecked());
}

void TVeskResistanceDialog::ExtractBulbClicked() {
  SetExtraction(&TVeskSharedInputValues::ExtractBulbData, CheckBox3->isChecked());
}

// The flag is stored before RetakeWhen, because the refill there would otherwise set the check box
// back to its old state.
void TVeskResistanceDialog::SetExtraction(bool TVeskSharedInputValues::*Flag, bool Value) {
  FModule->InputData.*Flag = Value;
  RetakeWhen(Value);
}

// Measures the hull again only when the data are to be extracted. Otherwise the figures last taken
// stay in the module as a starting point for typing.
void TVeskResistanceDialog::RetakeWhen(bool Asked) {
  if (Asked) {
    FModule->InputData.RetrieveHullData();
    Redraw();
  }
  // Needed in both cases, as the flag affects the row states as well as the values.
  UpdateData();
}

// The boxes are refilled because the entrance angle box shows the angle in use, which switches
// between the estimate and the typed value.
void TVeskResistanceDialog::EstimateEntranceAngleClicked() {
  FModule->InputData.EstimateEntranceAngle = CheckBox4->isChecked();
  UpdateData();
  Redraw();
}

void TVeskResistanceDialog::SternTypeChanged() {
  // Index -1 means no selection; cast to a byte it would be stored as 255.
  if (ComboBox1->currentIndex() < 0) return;
  FModule->InputData.SternType = static_cast<uint8_t>(ComboBox1->currentIndex());
  Redraw();
}

// Stores the value first and then does what the row's Effect asks for, so that retrieval and
// refill work with the new value. A draft of 1.2 typed while extracting is stored, the hull data
// are taken at that draft, the boxes are refilled and the curves redrawn.
void TVeskResistanceDialog::BoxChanged(const TBoxSpec& Spec) {
  // Boxes with this effect have neither Real nor Integer, so there is no place to store to.
  if (Spec.Effect == beNone) return;
  TVeskSharedInputData& Data = FModule->InputData;
  TVeskNumInput* Field = Box(Spec.Input);
  if (Spec.Real) Data.*Spec.Real = static_cast<float>(Field->GetValue());
  if (Spec.Integer) Data.*Spec.Integer = Field->GetAsInteger();
  switch (Spec.Effect) {
    case beRedraw: Redraw(); break;
    // A count can open or close its companion rows, such as the diameter for the number of
    // propellers, so the states are refreshed too.
    case beRefreshRedraw:
      UpdateData();
      Redraw();
      break;
    case beDraftTrim:
      // Without extraction the other hull figures belong to the user and stay as typed; only the
      // curves follow the new draft or trim.
      if (Data.ExtractFromModel) {
        Data.RetrieveHullData();
        UpdateData();
      }
      Redraw();
      break;
    // With the flag off, RetakeWhen only refills the boxes and measures nothing.
    case beTransomLocation: RetakeWhen(Data.ExtractTransomData); break;
    case beBulbLocation: RetakeWhen(Data.ExtractBulbData); break;
    case beNone: break;
  }
}

// The report is shown by the callback handed to Execute. Without one the button does nothing, as
// it does before a module is bound.
void TVeskResistanceDialog::ReportClicked() {
  if (FModule && FCommands.ShowReport) FModule->ShowReport(FCommands.ShowReport);
}
