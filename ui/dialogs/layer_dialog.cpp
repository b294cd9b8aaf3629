#include "ui/dialogs/layer_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/group_box.h"
#include "ui/controls/line_edit.h"
#include "ui/dialogs/number_text_box.h"
#include "viewport/viewport.h"
#include "viewport/widget/form_storage.h"

namespace {

constexpr char ClassName[] = "TVeskLayerDialog";
constexpr int MinWidth = 400, MinHeight = 390;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

// The plating weight in tonnes (long tons): the thickness is in millimetres, or
// in inches, which makes 12 x 2240 of the weight unit.
float WeightInUnits(float Weight, TVeskUnitSystem Units) {
  return Weight / (Units == usImperial ? 26880.0f : 1000.0f);
}

QToolButton* ToolButton(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint) {
  auto* Button = NamedChild<QToolButton>(Parent, Name);
  Button->setText(Caption);
  Button->setToolTip(Hint);
  Button->setAutoRaise(true);
  return Button;
}

}  // namespace

TVeskLayerDialog::TVeskLayerDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("LayerDialog");
  setWindowTitle("Layer properties.");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  LayerBox = NamedChild<TVeskCheckListBox>(this, "LayerBox");

  auto* Body = new QHBoxLayout;
  Body->addWidget(LayerBox, 1);
  Body->addWidget(BuildPanel());
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(4, 4, 4, 4);
  Layout->addWidget(BuildToolBar());
  Layout->addLayout(Body, 1);
  // At least its designed size, and never less than its controls need.
  const QSize Needed = Layout->minimumSize();
  setMinimumSize(std::max(MinWidth, Needed.width()), std::max(MinHeight, Needed.height()));
  ConnectHandlers();
}

QWidget* TVeskLayerDialog::BuildToolBar() {
  auto* Bar = NamedChild<QWidget>(this, "ToolBar1");
  ToolButton20 = ToolButton(Bar, "ToolButton20", "New", "Create a new empty layer.");
  ToolButton3 = ToolButton(Bar, "ToolButton3", "Remove empty", "Remove all empty layers from the model.");
  MoveUp = ToolButton(Bar, "MoveUp", "Up", "Up");
  MoveDown = ToolButton(Bar, "MoveDown", "Down", "Down");
  ToolButton1 = AddModalButton(Bar, "ToolButton1", "Done", mrOk);
  ToolButton1->setToolTip("Close this window.");
  auto* Row = new QHBoxLayout(Bar);
  Row->setContentsMargins(0, 0, 0, 0);
  for (QToolButton* Button : {ToolButton20, ToolButton3, MoveUp, MoveDown}) Row->addWidget(Button);
  Row->addStretch();
  Row->addWidget(ToolButton1);
  return Bar;
}

QWidget* TVeskLayerDialog::BuildPanel() {
  auto* Panel = NamedChild<QWidget>(this, "Panel1");
  Edit1 = NamedChild<TVeskLineEdit>(Panel, "Edit1");
  Panel3 = NamedChild<TVeskColorDialog>(Panel, "Panel3");
  Panel3->setMinimumHeight(21);
  CheckBox1 = NamedCheckBox(Panel, "CheckBox1", "Developable");
  CheckBox2 = NamedCheckBox(Panel, "CheckBox2", "Intersection curves");
  CheckBox3 = NamedCheckBox(Panel, "CheckBox3", "Use for hydrostatics");
  CheckBox4 = NamedCheckBox(Panel, "CheckBox4", "Show in linesplan");
  CheckBox5 = NamedCheckBox(Panel, "CheckBox5", "Symmetric");
  CheckBox6 = NamedCheckBox(Panel, "CheckBox6", "Show in loadcases");
  Edit2 = NamedChild<TVeskNumberTextBox>(Panel, "Edit2");
  Edit3 = NamedChild<TVeskNumberTextBox>(Panel, "Edit3");
  for (TVeskNumberTextBox* Box : {Edit2, Edit3}) {
    Box->EnterRunsExit = true;
    Box->setAlignment(Qt::AlignRight);
  }
  _Label4 = NamedLabel(Panel, "_Label4", "-");
  _Label6 = NamedLabel(Panel, "_Label6", "-");
  AlphaBar = NamedChild<QScrollBar>(Panel, "AlphaBar");
  AlphaBar->setOrientation(Qt::Horizontal);
  AlphaBar->setRange(0, 255);
  AlphaBar->setPageStep(5);
  _Label1 = NamedLabel(Panel, "_Label1", "0.0%");

  GroupBox1 = NamedChild<TVeskGroupbox>(Panel, "GroupBox1");
  GroupBox1->SetCaption("Surface properties. ");
  _Label10 = NamedLabel(GroupBox1, "_Label10", "-");
  _Label11 = NamedLabel(GroupBox1, "_Label11", "-");
  _Label12 = NamedLabel(GroupBox1, "_Label12", "-");
  auto* Properties = new QGridLayout(GroupBox1);
  Properties->addWidget(NamedLabel(GroupBox1, "Label7", "Area"), 0, 0);
  Properties->addWidget(_Label10, 0, 1);
  Properties->addWidget(NamedLabel(GroupBox1, "Label8", "Weight"), 1, 0);
  Properties->addWidget(_Label11, 1, 1);
  Properties->addWidget(NamedLabel(GroupBox1, "Label9", "Center of gravity"), 2, 0);
  Properties->addWidget(_Label12, 2, 1);
  Properties->setColumnStretch(1, 1);

  auto* Grid = new QGridLayout(Panel);
  Grid->setContentsMargins(4, 0, 0, 0);
  Grid->setVerticalSpacing(3);
  int Row = 0;
  Grid->addWidget(NamedLabel(Panel, "Label2", "Name"), Row, 0);
  Grid->addWidget(Edit1, Row++, 1, 1, 2);
  Grid->addWidget(NamedLabel(Panel, "Label3", "Color"), Row, 0);
  Grid->addWidget(Panel3, Row++, 1, 1, 2);
  for (QCheckBox* Box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6})
    Grid->addWidget(Box, Row++, 0, 1, 3);
  Grid->addWidget(NamedLabel(Panel, "Label5", "Specific weight"), Row, 0);
  Grid->addWidget(Edit2, Row, 1);
  Grid->addWidget(_Label4, Row++, 2);
  Grid->addWidget(NamedLabel(Panel, "Label6", "Thickness"), Row, 0);
  Grid->addWidget(Edit3, Row, 1);
  Grid->addWidget(_Label6, Row++, 2);
  Grid->addWidget(NamedLabel(Panel, "Label1", "Transparency"), Row, 0);
  Grid->addWidget(AlphaBar, Row, 1);
  Grid->addWidget(_Label1, Row++, 2);
  Grid->addWidget(GroupBox1, Row++, 0, 1, 3);
  Grid->setRowStretch(Row, 1);
  return Panel;
}

void TVeskLayerDialog::ConnectHandlers() {
  LayerBox->OnClickCheck = [this](QObject*, int Index) {
    GuardUi([&] {
      LayerBox->SetItemIndex(Index);
      LayerBoxClick();
    });
  };
  ConnectGuarded(LayerBox, &QListWidget::currentRowChanged, this, [this] { LayerBoxClick(); });
  ConnectGuarded(LayerBox, &QListWidget::itemDoubleClicked, this, [this] { LayerBoxDblClick(); });
  ConnectGuarded(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
  Panel3->OnSelectColor = [this](QObject*) { GuardUi([this] { Panel3SelectColor(); }); };
  ConnectGuarded(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  ConnectGuarded(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  ConnectGuarded(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
  ConnectGuarded(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
  ConnectGuarded(CheckBox5, &QCheckBox::toggled, this, [this] { CheckBox5Click(); });
  ConnectGuarded(CheckBox6, &QCheckBox::toggled, this, [this] { CheckBox6Click(); });
  Edit2->OnExit = [this] { Edit2Exit(); };
  Edit3->OnExit = [this] { Edit3Exit(); };
  ConnectGuarded(AlphaBar, &QScrollBar::valueChanged, this, [this] { AlphaBarChange(); });
  ConnectGuarded(ToolButton20, &QToolButton::clicked, this, [this] { ToolButton20Click(); });
  ConnectGuarded(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
  ConnectGuarded(MoveUp, &QToolButton::clicked, this, [this] { MoveUpClick(); });
  ConnectGuarded(MoveDown, &QToolButton::clicked, this, [this] { MoveDownClick(); });
}

bool TVeskLayerDialog::Execute(TVeskCraft& Model, const TVeskLayerCommands& Commands) {
  FModel = &Model;
  FCommands = &Commands;
  FModified = false;
  struct TRelease {
    TVeskLayerDialog& Dialog;
    ~TRelease() {
      Dialog.FCommands = nullptr;
      Dialog.FModel = nullptr;
    }
  } Release{*this};
  TVeskDialogUndo Undo(Model, Userstring(244));
  FillLayerList();
  const TVeskUnitSystem Units = Model.GetProjectSettings().GetUnits();
  _Label4->setText(Text(DensityUnitText(Units)));
  _Label6->setText(Text(SmallLengthUnitText(Units)));
  UpdateButtons();
  PlaceWindow();
  const bool Done = ExecuteModal();
  StoreForm(Model.StoreFormLayout(ClassName, objectName().toStdString()), *this);
  if (Done)
    Undo.Keep(FModified);
  else
    Undo.Restore();
  return Done;
}

void TVeskLayerDialog::PlaceWindow() {
  if (const TVeskFormStorage* Stored = FModel->FindFormLayout(ClassName, objectName().toStdString()))
    RestoreForm(*Stored, *this);
  else
    resize(static_cast<int>(std::nearbyint(1.2 * minimumWidth())), minimumHeight());
}

void TVeskLayerDialog::FillLayerList() {
  {
    const QSignalBlocker Block(LayerBox);
    LayerBox->clear();
    for (TVeskSubdivisionLayer* Layer : FModel->GetSurface().Layers())
      LayerBox->AddItem(Layer->FGetName(), Layer, Layer->FGetVisible());
    if (LayerBox->GetCount() > 0) LayerBox->SetItemIndex(0);
  }
  if (LayerBox->GetCount() > 0) LayerBoxClick();
}

void TVeskLayerDialog::UpdateButtons() {
  const TVeskSubdivisionSurface& Surface = FModel->GetSurface();
  bool Empty = false, Filled = false;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) (Layer->FGetNumberOfFaces() == 0 ? Empty : Filled) = true;
  ToolButton3->setEnabled(Empty && Filled);
  const TVeskSubdivisionLayer* Layer = SelectedLayer();
  const int Count = Surface.FGetNumberOfLayers();
  const int Index = Layer ? Layer->FGetLayerIndex() : -1;
  MoveUp->setEnabled(Count > 1 && Layer && Index > 0);
  MoveDown->setEnabled(Count > 1 && Layer && Index < Count - 1);
}

TVeskSubdivisionLayer* TVeskLayerDialog::SelectedLayer() const {
  const int Index = LayerBox->GetItemIndex();
  return Index < 0 ? nullptr : static_cast<TVeskSubdivisionLayer*>(LayerBox->GetObject(Index));
}

void TVeskLayerDialog::LayerBoxClick() {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer) return;
  if (LayerBox->GetChecked(LayerBox->GetItemIndex()) != Layer->FGetVisible()) {
    Layer->FSetVisible(LayerBox->GetChecked(LayerBox->GetItemIndex()));
    Changed(false);
  }
  {
    // Filling the panel is no edit of the layer.
    const QSignalBlocker B1(Edit1), B3(Panel3), B4(CheckBox1), B5(CheckBox2), B6(CheckBox3), B7(CheckBox4),
        B8(CheckBox5), B9(CheckBox6), B10(AlphaBar);
    Edit1->setText(Text(Layer->FGetName()));
    Panel3->SetColor(Layer->FGetColor());
    CheckBox1->setChecked(Layer->FGetDevelopable());
    CheckBox2->setChecked(Layer->FGetUseInIntersections());
    CheckBox3->setChecked(Layer->FGetUseForHydrostatics());
    CheckBox4->setChecked(Layer->FGetShowInLinesplan());
    CheckBox5->setChecked(Layer->FGetSymmetric());
    CheckBox6->setChecked(Layer->FGetShowInLoadCases());
    CheckBox5->setEnabled(!Layer->FGetUseForHydrostatics());
    Edit2->setText(Text(FormatFloatTrimmed(4, Layer->SpecificWeight)));
    Edit3->setText(Text(FormatFloatTrimmed(4, Layer->Thickness)));
    AlphaBar->setValue(255 - Layer->AlphaBlend);
    _Label1->setText(Text(TransparencyText(Layer->AlphaBlend)));
  }
  ShowSurfaceProperties(*Layer);
  UpdateButtons();
}

void TVeskLayerDialog::ShowSurfaceProperties(const TVeskSubdivisionLayer& Layer) {
  const TVeskUnitSystem Units = FModel->GetProjectSettings().GetUnits();
  const TVeskLayerProperties Properties = Layer.CalculateSurfaceProperties();
  const float Weight = WeightInUnits(Properties.Weight, Units);
  _Label10->setText(Text(FormatFloatPrecision(Properties.Area, 7, 3) + " " + AreaUnitText(Units)));
  _Label11->setText(Text(FormatFloatPrecision(Weight, 7, 3) + " " + WeightUnitText(Units)));
  std::string X, Y, Z;
  FormatFloatRight(2, 7, X, Properties.CenterOfGravity.X);
  FormatFloatRight(2, 7, Y, Properties.CenterOfGravity.Y);
  FormatFloatRight(2, 7, Z, Properties.CenterOfGravity.Z);
  _Label12->setText(Text(X + "," + Y + ", " + Z + " " + LengthUnitText(Units)));
}

std::string TVeskLayerDialog::TransparencyText(uint8_t Alpha) {
  return FormatFloatFixed(1, (25500.0 - 100.0 * Alpha) / 255.0) + "%";
}

void TVeskLayerDialog::Changed(bool Rebuild) {
  FModified = true;
  if (Rebuild) FModel->SetBuild(false);
  FModel->SetFileChanged(true);
  FModel->Redraw();
}

void TVeskLayerDialog::LayerBoxDblClick() {
  // Which layer new faces go to is a choice of the user, not an edit of the design.
  if (TVeskSubdivisionLayer* Layer = SelectedLayer()) FModel->SetActiveLayer(Layer);
}

void TVeskLayerDialog::Edit1Change() {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer || Edit1->text().toStdString() == Layer->FGetName()) return;
  Layer->FSetName(Edit1->text().toStdString());
  if (QListWidgetItem* Entry = LayerBox->item(LayerBox->GetItemIndex())) Entry->setText(Text(Layer->FGetName()));
  Changed(false);
}

void TVeskLayerDialog::Panel3SelectColor() {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer || Panel3->GetColor() == Layer->FGetColor()) return;
  Layer->FSetColor(Panel3->GetColor());
  Changed(false);
}

bool TVeskLayerDialog::ApplyFlag(QCheckBox* Box, bool (TVeskSubdivisionLayer::*Get)() const,
                                 void (TVeskSubdivisionLayer::*Set)(bool), bool Rebuild) {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer || Box->isChecked() == (Layer->*Get)()) return false;
  (Layer->*Set)(Box->isChecked());
  Changed(Rebuild);
  return true;
}

void TVeskLayerDialog::CheckBox1Click() {
  ApplyFlag(CheckBox1, &TVeskSubdivisionLayer::FGetDevelopable, &TVeskSubdivisionLayer::FSetDevelopable, false);
}

void TVeskLayerDialog::CheckBox2Click() {
  ApplyFlag(CheckBox2, &TVeskSubdivisionLayer::FGetUseInIntersections, &TVeskSubdivisionLayer::FSetUseInIntersections,
            true);
}

void TVeskLayerDialog::CheckBox3Click() {
  ApplyFlag(CheckBox3, &TVeskSubdivisionLayer::FGetUseForHydrostatics, &TVeskSubdivisionLayer::FSetUseForHydrostatics,
            true);
  // Used for hydrostatics, a layer is symmetric.
  if (const TVeskSubdivisionLayer* Layer = SelectedLayer()) {
    const QSignalBlocker Block(CheckBox5);
    CheckBox5->setEnabled(!Layer->FGetUseForHydrostatics());
    CheckBox5->setChecked(Layer->FGetSymmetric());
  }
}

void TVeskLayerDialog::CheckBox4Click() {
  if (ApplyFlag(CheckBox4, &TVeskSubdivisionLayer::FGetShowInLinesplan, &TVeskSubdivisionLayer::FSetShowInLinesplan,
                false) &&
      FModel->LinesplanViewport)
    FModel->LinesplanViewport->ZoomExtents();
}

void TVeskLayerDialog::CheckBox5Click() {
  ApplyFlag(CheckBox5, &TVeskSubdivisionLayer::FGetSymmetric, &TVeskSubdivisionLayer::FSetSymmetric, true);
}

void TVeskLayerDialog::CheckBox6Click() {
  ApplyFlag(CheckBox6, &TVeskSubdivisionLayer::FGetShowInLoadCases, &TVeskSubdivisionLayer::FSetShowInLoadCases, false);
}

void TVeskLayerDialog::ApplyNumber(TVeskNumberTextBox* Box, float TVeskSubdivisionLayer::*Field) {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer) return;
  // A text that is no number is told to the user here, and the layer keeps its value.
  const float Value = Box->GetFloat();
  if (Value == Layer->*Field) return;
  Layer->*Field = Value;
  Changed(false);
  LayerBoxClick();
}

bool TVeskLayerDialog::CloseQuery() {
  // "Done" takes no focus, so a number typed last has not been left yet.
  if (Edit2->hasFocus()) Edit2Exit();
  if (Edit3->hasFocus()) Edit3Exit();
  return true;
}

void TVeskLayerDialog::Edit2Exit() { ApplyNumber(Edit2, &TVeskSubdivisionLayer::SpecificWeight); }

void TVeskLayerDialog::Edit3Exit() { ApplyNumber(Edit3, &TVeskSubdivisionLayer::Thickness); }

void TVeskLayerDialog::AlphaBarChange() {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer) return;
  const auto Alpha = static_cast<uint8_t>(255 - AlphaBar->value());
  if (Alpha == Layer->AlphaBlend) return;
  Layer->AlphaBlend = Alpha;
  _Label1->setText(Text(TransparencyText(Alpha)));
  Changed(false);
}

void TVeskLayerDialog::ToolButton20Click() {
  TVeskSubdivisionLayer* Layer = FCommands->NewLayer();
  if (!Layer) return;
  FModified = true;
  if (FModel->GetActiveLayer() != Layer) FModel->SetActiveLayer(Layer);
  {
    const QSignalBlocker Block(LayerBox);
    LayerBox->SetItemIndex(LayerBox->AddItem(Layer->FGetName(), Layer, Layer->FGetVisible()));
  }
  LayerBoxClick();
  UpdateButtons();
}

void TVeskLayerDialog::ToolButton3Click() {
  const int Before = FModel->GetSurface().FGetNumberOfLayers();
  FCommands->DeleteEmptyLayers();
  if (FModel->GetSurface().FGetNumberOfLayers() != Before) FModified = true;
  FillLayerList();
  UpdateButtons();
}

void TVeskLayerDialog::SelectLayer(const TVeskSubdivisionLayer* Layer) {
  for (int i = 0; i < LayerBox->GetCount(); ++i)
    if (LayerBox->GetObject(i) == Layer) LayerBox->SetItemIndex(i);
}

void TVeskLayerDialog::Move(void (TVeskSubdivisionLayer::*Step)()) {
  TVeskSubdivisionLayer* Layer = SelectedLayer();
  if (!Layer) return;
  (Layer->*Step)();
  FillLayerList();
  SelectLayer(Layer);
  Changed(false);
  UpdateButtons();
}

void TVeskLayerDialog::MoveUpClick() { Move(&TVeskSubdivisionLayer::MoveUp); }

void TVeskLayerDialog::MoveDownClick() { Move(&TVeskSubdivisionLayer::MoveDown); }
