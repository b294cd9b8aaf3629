#include "tools/lackenby_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"
#include "viewport/widget/form_storage.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PanelHeight = 30;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 24;
constexpr char ClassName[] = "TVeskLackenbyDialog";

const QColor Reached(0, 128, 0);
const QColor Missed(255, 0, 0);

TVeskNumInput* NumberField(QWidget* Parent, const char* Name, int Decimals) {
  auto* Field = NamedChild<TVeskNumInput>(Parent, Name);
  Field->SetDecimals(Decimals);
  Field->SetAlignment(taRightJustify);
  return Field;
}

float Ratio(double A, double B) { return B != 0 ? static_cast<float>(A / B) : 0.0f; }

QString Figure(double Value, int Decimals) {
  return QString::fromStdString(FormatFloatPrecision(Value, 7, Decimals));
}

}  // namespace

TVeskLackenbyDialog::TVeskLackenbyDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("VeskLackenbyDialog");
  setWindowTitle("Hullform transformation.");
  setSizeGripEnabled(true);
  resize(841, 640);

  Panel = NamedChild<QFrame>(this, "Panel");
  Panel->setFixedHeight(PanelHeight);
  Button1 = NamedChild<QToolButton>(Panel, "Button1");
  Button1->setText("Transform");
  Button1->setToolTip("Start the hullform transformation.");
  ConnectGuarded(Button1, &QToolButton::clicked, this, [this] { Button1Click(); });
  SpeedButton1 = AddModalButton(Panel, "SpeedButton1", "OK", mrOk);
  BitBtn2 = AddModalButton(Panel, "BitBtn2", "Cancel", mrCancel);
  for (QToolButton* Button : {Button1, SpeedButton1, BitBtn2}) Button->setFixedSize(ButtonWidth, ButtonHeight);

  Splitter1 = NamedChild<QSplitter>(this, "Splitter1");
  Splitter1->setOrientation(Qt::Vertical);
  Splitter2 = NamedChild<QSplitter>(Splitter1, "Splitter2");
  Splitter3 = NamedChild<QSplitter>(Splitter1, "Splitter3");
  auto* Inputs = NamedChild<QFrame>(Splitter2, "Panel2");
  BuildInputPanel(Inputs);
  Viewport = NamedChild<TVeskViewportWidget>(Splitter2, "Viewport");
  LayerBox = NamedChild<TVeskCheckListBox>(Splitter3, "LayerBox");
  TopView = NamedChild<TVeskViewportWidget>(Splitter3, "TopView");
  Splitter2->setStretchFactor(1, 1);
  Splitter3->setStretchFactor(1, 1);
  Splitter3->setSizes({180, 661});
  Splitter1->setSizes({330, 280});
  BuildViews();

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel);
  Layout->addWidget(Splitter1, 1);

  ConnectGuarded(ComboBox, &QComboBox::currentIndexChanged, this, [this] { ComboBoxChange(); });
  Input1->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input1AfterSetValue(); }); };
  Input2->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input2AfterSetValue(); }); };
  Input3->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input3AfterSetValue(); }); };
  // The desired midship coefficient and centre of buoyancy couple to nothing.
  for (TVeskNumInput* Field : {Input4, Input5})
    Field->OnAfterSetValue = [this](QObject*) { GuardUi([this] { UpdateDifferences(); }); };
}

TVeskLackenbyDialog::~TVeskLackenbyDialog() {
  for (TVeskViewportWidget* View : {Viewport, TopView}) {
    View->Viewport().OnRedraw = nullptr;
    View->Viewport().OnRequestExtents = nullptr;
  }
}

void TVeskLackenbyDialog::BuildInputPanel(QWidget* Parent) {
  auto* Grid = new QGridLayout(Parent);
  Grid->addWidget(NamedLabel(Parent, "Label1", "Current"), 0, 1);
  Grid->addWidget(NamedLabel(Parent, "Label2", "Desired"), 0, 2);
  Grid->addWidget(NamedLabel(Parent, "Label3", "Difference"), 0, 3);
  // Row by row: the caption, the fields' number and decimals, and the unit label.
  struct TRow {
    const char* Caption;
    char Number;
    TVeskNumInput** Current;
    TVeskNumInput** Desired;
    TVeskNumInput** Difference;
    int Decimals;
    QLabel** Unit;
    const char* UnitName;
  };
  const TRow Rows[] = {
      {"Displacement", '1', &Edit1, &Input1, &Diff1, 3, &Label4, "Label4"},
      {"Block coefficient", '2', &Edit2, &Input2, &Diff2, 4, nullptr, nullptr},
      {"Midship coefficient", '5', &Edit5, &Input5, &Diff5, 4, nullptr, nullptr},
      {"Prismatic coefficient", '3', &Edit3, &Input3, &Diff3, 4, nullptr, nullptr},
      {"Long. center of buoyancy", '4', &Edit4, &Input4, &Diff4, 3, &Label9, "Label9"},
  };
  int Row = 1;
  for (const TRow& R : Rows) {
    const auto Name = [&R](const std::string& Prefix) { return Prefix + R.Number; };
    Grid->addWidget(NamedLabel(Parent, Name("RowLabel").c_str(), R.Caption), Row, 0);
    *R.Current = NumberField(Parent, Name("Edit").c_str(), R.Decimals);
    *R.Desired = NumberField(Parent, Name("Input").c_str(), R.Decimals);
    *R.Difference = NumberField(Parent, Name("Diff").c_str(), R.Decimals);
    (*R.Current)->setReadOnly(true);
    (*R.Current)->setEnabled(false);
    (*R.Difference)->setReadOnly(true);
    Grid->addWidget(*R.Current, Row, 1);
    Grid->addWidget(*R.Desired, Row, 2);
    Grid->addWidget(*R.Difference, Row, 3);
    if (R.Unit) {
      *R.Unit = NamedLabel(Parent, R.UnitName, "");
      Grid->addWidget(*R.Unit, Row, 4);
    }
    ++Row;
  }
  Grid->addWidget(NamedLabel(Parent, "Label10", "Transformation type"), Row, 0);
  ComboBox = NamedChild<QComboBox>(Parent, "ComboBox");
  ComboBox->addItems({"Displacement (Lackenby)", "Midship coefficient"});
  Grid->addWidget(ComboBox, Row++, 1, 1, 3);
  Grid->addWidget(NamedLabel(Parent, "Label11", "Maximum no. of iterations"), Row, 0);
  IterationBox = NumberField(Parent, "IterationBox", 0);
  IterationBox->SetDataType(dtInteger);
  IterationBox->SetMax(50);
  IterationBox->SetMin(1);
  IterationBox->SetValue(15);
  IterationBox->SetValidate(true);
  Grid->addWidget(IterationBox, Row++, 1);
  CheckBox1 = NamedChild<QCheckBox>(Parent, "CheckBox1");
  CheckBox1->setText("Redraw after each iteration");
  CheckBox1->setChecked(true);
  Grid->addWidget(CheckBox1, Row++, 0, 1, 3);
  const auto ValueRow = [&](const char* LabelName, const char* Caption, QLabel*& Value, const char* ValueName) {
    Grid->addWidget(NamedLabel(Parent, LabelName, Caption), Row, 0);
    Value = NamedLabel(Parent, ValueName, "");
    Grid->addWidget(Value, Row++, 1, 1, 3);
  };
  ValueRow("Label12", "Prismatic coeff. aftship", _Label12, "_Label12");
  ValueRow("Label14", "Prismatic coeff. foreship", _Label14, "_Label14");
  ValueRow("Label16", "Maximum displacement", _Label16, "_Label16");
  Grid->setRowStretch(Row, 1);
}

void TVeskLackenbyDialog::BuildViews() {
  TVeskViewport& Body = Viewport->Viewport();
  Body.SetViewType(fvBodyplan);
  Body.SetViewportMode(vmWireFrame);
  Body.SetShowCoordinates(true);
  Body.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] {
      if (FModel && FCurves) BodyPlanExtents(*FModel, *FCurves, Min, Max);
    });
  };
  Body.OnRedraw = [this](TVeskViewport* Sender) {
    GuardUi([&] {
      if (FModel && FCurves) DrawBodyPlan(*Sender, *FModel, *FCurves);
    });
  };
  TVeskViewport& Plan = TopView->Viewport();
  Plan.SetViewType(fvPlan);
  Plan.SetViewportMode(vmWireFrame);
  Plan.SetShowCoordinates(true);
  Plan.OnRequestExtents = [this](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] {
      if (!FModel || !FCurves) return;
      // The areas fill the height the view has now.
      FCurves->AreaScale = AreaCurveScale(Sender->ClientWidth(), Sender->ClientHeight(), FCore->Min.X, FCore->Max.X);
      PlanViewExtents(*FModel, *FCurves, Min, Max);
    });
  };
  Plan.OnRedraw = [this](TVeskViewport* Sender) {
    GuardUi([&] {
      if (FModel && FCurves) DrawPlanView(*Sender, *FModel, *FCurves);
    });
  };
}

// ---- Execute ----------------------------------------------------------------------------

bool TVeskLackenbyDialog::Execute(TVeskCraft& Ship, bool& Transformed) {
  FModel = &Ship;
  if (const TVeskFormStorage* Stored = Ship.FindFormLayout(ClassName, objectName().toStdString()))
    RestoreForm(*Stored, *this);

  FCore = std::make_unique<TVeskHullformTransformation>(Ship);
  FCore->DesiredLCB = [this] { return static_cast<float>(Input4->GetValue()); };
  FCore->OnIteration = [this](const TVeskHullformStep&) { Stepped(); };
  FCurves = std::make_unique<TVeskHullformCurves>();
  FCurves->SplitLocation = FCore->SplitLocation();
  CopyStations(Ship, FCurves->SplitLocation, FCurves->StationsBefore);
  CopyDesignWaterline(Ship, FCore->Draft(), FCurves->WaterlinesBefore);
  FTransformed = false;
  ComboBox->setCurrentIndex(0);
  ComboBoxChange();
  FillLayerBox(false);
  FCore->Setup();
  UpdateCurrentValues(&FCurves->AreaCurveBefore);
  CopyCurrentToDesired();
  UpdateDifferences();
  Input1->SetValue(Edit1->GetValue());
  Input2->SetValue(Edit2->GetValue());
  Viewport->Viewport().ZoomExtents();
  TopView->Viewport().ZoomExtents();

  struct TRelease {
    TVeskLackenbyDialog& Dialog;
    ~TRelease() {
      Dialog.FCurves.reset();
      Dialog.FCore.reset();
      Dialog.FModel = nullptr;
    }
  } Release{*this};
  const bool Ok = ExecuteModal();
  StoreForm(Ship.StoreFormLayout(ClassName, objectName().toStdString()), *this);
  Transformed = FTransformed;
  return Ok;
}

void TVeskLackenbyDialog::FillLayerBox(bool Keep) {
  std::vector<bool> Ticks;
  for (int i = 0; i < LayerBox->GetCount(); ++i) Ticks.push_back(LayerBox->GetChecked(i));
  LayerBox->clear();
  for (TVeskSubdivisionLayer* Layer : FModel->GetSurface().Layers()) {
    if (Layer->FGetNumberOfFaces() == 0) continue;
    const int Index = LayerBox->GetCount();
    const bool Ticked = Keep && Index < static_cast<int>(Ticks.size()) ? Ticks[Index] : Layer->FGetVisible();
    LayerBox->AddItem(Layer->FGetName(), Layer, Ticked);
  }
}

std::vector<TVeskSubdivisionLayer*> TVeskLackenbyDialog::TickedLayers() const {
  std::vector<TVeskSubdivisionLayer*> Layers;
  for (int i = 0; i < LayerBox->GetCount(); ++i)
    if (LayerBox->GetChecked(i)) Layers.push_back(static_cast<TVeskSubdivisionLayer*>(LayerBox->GetObject(i)));
  return Layers;
}

// ---- values -----------------------------------------------------------------------------

float TVeskLackenbyDialog::DisplacementOf(double Volume) const {
  const TVeskProjectSettings& Settings = FModel->GetProjectSettings();
  return DisplacementFromVolume(Settings.GetUnits(), static_cast<float>(Volume), Settings.GetWaterDensity(),
                                Settings.GetAppendageCoefficient());
}

double TVeskLackenbyDialog::VolumeOf(double Displacement) const {
  const TVeskProjectSettings& Settings = FModel->GetProjectSettings();
  return VolumeFromDisplacement(Settings.GetUnits(), static_cast<float>(Displacement), Settings.GetWaterDensity(),
                                Settings.GetAppendageCoefficient());
}

void TVeskLackenbyDialog::ShowDisplacement(TVeskNumInput& Field, float Value) {
  Field.SetDecimals(AutoDecimals(Value));
  Field.SetValue(Value);
}

void TVeskLackenbyDialog::UpdateCurrentValues(TVeskSpline* Curve) {
  FCurrent = FCore->CurrentValues(Curve);
  const TVeskUnitSystem Units = FModel->GetProjectSettings().GetUnits();
  ShowDisplacement(*Edit1, FCurrent.Displacement);
  Edit2->SetValue(FCurrent.BlockCoefficient);
  Edit3->SetValue(FCurrent.PrismaticCoefficient);
  Edit4->SetValue(FCurrent.LCB);
  Edit5->SetValue(FCurrent.MidshipCoefficient);
  Label4->setText(QString::fromStdString(WeightUnitText(Units)));
  Label9->setText(QString::fromStdString(LengthUnitText(Units)));
  _Label12->setText(": " + Figure(FCurrent.AftPrismatic, 4));
  _Label14->setText(": " + Figure(FCurrent.ForePrismatic, 4));
  _Label16->setText(": " + Figure(FCurrent.MaximumDisplacement, AutoDecimals(FCurrent.MaximumDisplacement)) + " " +
                    QString::fromStdString(WeightUnitText(Units)));
}

void TVeskLackenbyDialog::CopyCurrentToDesired() {
  Input1->SetDecimals(Edit1->GetDecimals());
  const std::pair<TVeskNumInput*, TVeskNumInput*> Pairs[] = {
      {Edit1, Input1}, {Edit2, Input2}, {Edit3, Input3}, {Edit4, Input4}, {Edit5, Input5}};
  for (const auto& [Current, Desired] : Pairs) Desired->SetValue(Current->GetValue());
}

void TVeskLackenbyDialog::UpdateDifferences() {
  struct TDifference {
    TVeskNumInput* Current;
    TVeskNumInput* Desired;
    TVeskNumInput* Difference;
    double Tolerance;
  };
  const TDifference Rows[] = {{Edit1, Input1, Diff1, 0.001}, {Edit2, Input2, Diff2, 1e-4}, {Edit3, Input3, Diff3, 1e-4},
                              {Edit4, Input4, Diff4, 0.001}, {Edit5, Input5, Diff5, 0.001}};
  for (const TDifference& Row : Rows) {
    const long double Value = Row.Desired->GetValue() - Row.Current->GetValue();
    if (Row.Difference == Diff1) Diff1->SetDecimals(AutoDecimals(static_cast<double>(Value)));
    Row.Difference->SetValue(Value);
    Row.Difference->SetFontColor(std::fabs(static_cast<double>(Value)) <= Row.Tolerance ? Reached : Missed);
  }
}

// ---- desired values ---------------------------------------------------------------------
// Coupled through the dimensions of the current values, so that re-entering the
// current block or prismatic coefficient gives back the current displacement.

void TVeskLackenbyDialog::Input1AfterSetValue() {
  const double Displacement = static_cast<double>(Input1->GetValue());
  const double Volume = Displacement > 0 ? VolumeOf(Displacement) : 0;
  Input2->SetValue(Ratio(Volume, static_cast<double>(FCurrent.Length) * FCurrent.Beam * FCurrent.Draft));
  Input3->SetValue(Ratio(Volume, static_cast<double>(FCurrent.Length) * FCurrent.MidshipArea));
  UpdateDifferences();
}

void TVeskLackenbyDialog::Input2AfterSetValue() {
  const double Volume = static_cast<double>(Input2->GetValue()) * FCurrent.Length * FCurrent.Beam * FCurrent.Draft;
  Input1->SetValue(DisplacementOf(Volume));
  Input3->SetValue(Ratio(Volume, static_cast<double>(FCurrent.Length) * FCurrent.MidshipArea));
  UpdateDifferences();
}

void TVeskLackenbyDialog::Input3AfterSetValue() {
  const double Volume = static_cast<double>(Input3->GetValue()) * FCurrent.MidshipArea * FCurrent.Length;
  Input1->SetValue(DisplacementOf(Volume));
  Input2->SetValue(Ratio(Volume, static_cast<double>(FCurrent.Length) * FCurrent.Beam * FCurrent.Draft));
  UpdateDifferences();
}

void TVeskLackenbyDialog::ComboBoxChange() {
  const bool Lackenby = ComboBox->currentIndex() == htLackenby;
  for (TVeskNumInput* Field : {Input1, Input2, Input3, Input4}) Field->setEnabled(Lackenby);
  Input5->setEnabled(!Lackenby);
}

// ---- Transform --------------------------------------------------------------------------

void TVeskLackenbyDialog::Button1Click() {
  if (FRunning || !FCore || !FinishEdits()) return;
  TVeskHullformRequest Request;
  Request.Type = static_cast<TVeskHullformTransformationType>(ComboBox->currentIndex());
  Request.MaxIterations = IterationBox->GetAsInteger();
  // A desired displacement shown as the current one is the current one: rounded
  // to what the field shows it could miss the target's tolerance by itself.
  Request.DesiredDisplacement = Input1->GetValue() == Edit1->GetValue() ? FCurrent.Displacement
                                                                        : static_cast<float>(Input1->GetValue());
  Request.DesiredMidshipCoefficient = static_cast<float>(Input5->GetValue());
  Request.Redraw = CheckBox1->isChecked();
  Request.Layers = TickedLayers();
  // A close asked for during the run happens after it, however the run ended.
  std::exception_ptr Failure;
  FRunning = true;
  try {
    Transformed(FCore->Transform(Request));
  } catch (...) {
    Failure = std::current_exception();
  }
  FRunning = false;
  if (FPendingResult != 0) {
    const int Result = FPendingResult;
    FPendingResult = 0;
    done(Result);
  }
  if (Failure) std::rethrow_exception(Failure);
}

void TVeskLackenbyDialog::Transformed(bool Success) {
  if (Success) {
    FTransformed = true;
    CopyStations(*FModel, FCurves->SplitLocation, FCurves->StationsAfter);
    CopyDesignWaterline(*FModel, FCore->Draft(), FCurves->WaterlinesAfter);
    Viewport->Viewport().ZoomExtents();
    UpdateCurrentValues(&FCurves->AreaCurveAfter);
    TopView->Viewport().ZoomExtents();
  } else {
    // The model was put back with layers of its own.
    FillLayerBox(true);
    UpdateCurrentValues(nullptr);
  }
  UpdateDifferences();
}

void TVeskLackenbyDialog::Stepped() {
  UpdateCurrentValues(nullptr);
  UpdateDifferences();
  // The views show the hull's creases as they move.
  if (CheckBox1->isChecked())
    for (TVeskViewportWidget* View : {Viewport, TopView}) View->Viewport().Invalidate();
  QCoreApplication::processEvents();
}

void TVeskLackenbyDialog::done(int Result) {
  if (FRunning) {
    FPendingResult = Result;
    return;
  }
  TVeskModalForm::done(Result);
}

// ---- placement --------------------------------------------------------------------------

void TVeskLackenbyDialog::FormResize() {
  const int Top = (PanelHeight - ButtonHeight) / 2;
  BitBtn2->move(width() - 4 - BitBtn2->width(), Top);
  SpeedButton1->move(BitBtn2->x() - SpeedButton1->width(), Top);
  Button1->move(SpeedButton1->x() - Button1->width(), Top);
}

// The views take their size only now, so they are fitted again.
void TVeskLackenbyDialog::showEvent(QShowEvent* Event) {
  TVeskModalForm::showEvent(Event);
  GuardUi([this] {
    if (!FCurves) return;
    Viewport->Viewport().ZoomExtents();
    TopView->Viewport().ZoomExtents();
  });
}

void TVeskLackenbyDialog::resizeEvent(QResizeEvent* Event) {
  TVeskModalForm::resizeEvent(Event);
  GuardUi([this] { FormResize(); });
}
