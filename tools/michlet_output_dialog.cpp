#include "tools/michlet_output_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "analysis/hydrostatic_calc.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/canvas.h"
#include "tools/dialog_fields.h"
#include "ui/controls/num_input.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PanelHeight = 30;
constexpr int ButtonWidth = 70;
constexpr int ButtonHeight = 24;
// The largest speeds Michlet takes, 39.9 and 40 m/s, in knots.
constexpr double MaxStartSpeed = 77.56;
constexpr double MaxEndSpeed = 77.75;

int32_t Odd(int32_t Value) { return Value % 2 == 0 ? Value + 1 : Value; }

}  // namespace

// ---- pictures of the wave cuts ---------------------------------------------------------

TVeskWaveCutPicture::TVeskWaveCutPicture(TKind Kind, QWidget* Parent) : QWidget(Parent), FKind(Kind) {
  setMinimumSize(sizeHint());
}

void TVeskWaveCutPicture::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillRect(rect(), Qt::white);
  const double W = width(), H = height();
  // The ship at the origin, sailing to the right; the waves spread behind it.
  const QPointF Bow(W * 0.82, H * 0.5), Stern(W * 0.62, H * 0.5);
  QPainterPath Hull;
  Hull.moveTo(Bow);
  Hull.quadTo(QPointF(W * 0.72, H * 0.42), Stern);
  Hull.quadTo(QPointF(W * 0.72, H * 0.58), Bow);
  Painter.setPen(QPen(Qt::black, 1));
  Painter.setBrush(QColor(180, 180, 180));
  Painter.drawPath(Hull);
  Painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  Painter.drawLine(QPointF(W * 0.05, H * 0.5), QPointF(W * 0.95, H * 0.5));
  QFont Font("Arial");
  Font.setPixelSize(10);
  Painter.setFont(Font);
  Painter.setPen(QPen(QColor(0, 0, 160), 1.5));
  Painter.setBrush(QColor(160, 200, 255, 120));
  if (FKind == wcSectorial) {
    // Radii R0 and R1 from the bow, over the angle Beta on one side.
    const double R0 = W * 0.25, R1 = W * 0.7, Beta = 35;
    QPainterPath Sector;
    Sector.arcMoveTo(QRectF(Bow.x() - R1, Bow.y() - R1, 2 * R1, 2 * R1), 180);
    Sector.arcTo(QRectF(Bow.x() - R1, Bow.y() - R1, 2 * R1, 2 * R1), 180, -Beta);
    Sector.arcTo(QRectF(Bow.x() - R0, Bow.y() - R0, 2 * R0, 2 * R0), 180 - Beta, Beta);
    Sector.closeSubpath();
    Painter.drawPath(Sector);
    Painter.setPen(Qt::black);
    Painter.drawText(QPointF(Bow.x() - R0 - 4, Bow.y() + 12), "R0");
    Painter.drawText(QPointF(Bow.x() - R1 - 2, Bow.y() + 12), "R1");
    Painter.drawText(QPointF(Bow.x() - R0 * 0.9, Bow.y() - R0 * 0.35), "Beta");
  } else {
    const QRectF Patch(QPointF(W * 0.08, H * 0.18), QPointF(W * 0.5, H * 0.5));
    Painter.drawRect(Patch);
    Painter.setPen(Qt::black);
    Painter.drawText(QPointF(Patch.right() - 12, Patch.bottom() + 12), "x0");
    Painter.drawText(QPointF(Patch.left(), Patch.bottom() + 12), "x1");
    Painter.drawText(QPointF(Patch.right() + 3, Patch.bottom() - 2), "y0");
    Painter.drawText(QPointF(Patch.right() + 3, Patch.top() + 8), "y1");
  }
}

// ---- the window --------------------------------------------------------------------------

TVeskMichletOutputDialog::TVeskMichletOutputDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("VeskMichletOutputDialog");
  setWindowTitle("Michlet file generator.");
  resize(474, 539);

  auto* Panel = NamedChild<QFrame>(this, "Panel1");
  Panel->setFixedHeight(PanelHeight);
  OKbutton = AddModalButton(Panel, "OKbutton", "OK", mrOk);
  CancelButton = AddModalButton(Panel, "CancelButton", "Cancel", mrCancel);
  for (QToolButton* Button : {OKbutton, CancelButton}) Button->setFixedSize(ButtonWidth, ButtonHeight);

  PageControl = NamedChild<QTabWidget>(this, "PageControl");
  PageControl->addTab(BuildHullPage(), "Hull geometry");
  PageControl->addTab(BuildEnvironmentPage(), "Environment");
  PageControl->addTab(BuildResistancePage(), "Resistance");
  PageControl->addTab(BuildWavesPage(), "Waves");

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel);
  Layout->addWidget(PageControl, 1);

  Bind(Edit3, &TVeskMichletOutputDialog::SetDraft);
  Bind(Edit4, &TVeskMichletOutputDialog::SetLength);
  Bind(Edit5, &TVeskMichletOutputDialog::SetVolume);
  Bind(Edit6, &TVeskMichletOutputDialog::SetGravity);
  Bind(Edit7, &TVeskMichletOutputDialog::SetWaterDensity);
  Bind(Edit9, &TVeskMichletOutputDialog::SetWaterDepth);
  Bind(Edit12, &TVeskMichletOutputDialog::SetStartSpeed);
  Bind(Edit13, &TVeskMichletOutputDialog::SetEndSpeed);
  Bind(Edit15, &TVeskMichletOutputDialog::SetR0);
  Bind(Edit16, &TVeskMichletOutputDialog::SetR1);
  Bind(Edit17, &TVeskMichletOutputDialog::SetBeta);
  Bind(Edit20, &TVeskMichletOutputDialog::SetX0);
  Bind(Edit21, &TVeskMichletOutputDialog::SetX1);
  Bind(Edit22, &TVeskMichletOutputDialog::SetY0);
  Bind(Edit23, &TVeskMichletOutputDialog::SetY1);
  BindCount(Edit1, &TVeskMichletOutputDialog::SetStationCount);
  BindCount(Edit2, &TVeskMichletOutputDialog::SetWaterlineCount);
  BindCount(Edit14, &TVeskMichletOutputDialog::SetSpeedCount);
  BindCount(Edit18, &TVeskMichletOutputDialog::SetNr);
  BindCount(Edit19, &TVeskMichletOutputDialog::SetNBeta);
  BindCount(Edit24, &TVeskMichletOutputDialog::SetNx);
  BindCount(Edit25, &TVeskMichletOutputDialog::SetNy);
  Distance->OnAfterSetValue = [this](QObject*) {
    GuardUi([this] {
      if (!FStoring) DistanceAfterSetValue();
    });
  };
  for (QRadioButton* Button : {RadioButton1, RadioButton2, RadioButton3})
    ConnectGuarded(Button, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
}

TVeskMichletOutputDialog::~TVeskMichletOutputDialog() {
  Viewport->Viewport().OnRedraw = nullptr;
  Viewport->Viewport().OnRequestExtents = nullptr;
}

QWidget* TVeskMichletOutputDialog::BuildHullPage() {
  auto* Page = NamedChild<QWidget>(PageControl, "TabSheet1");
  auto* Grid = new QGridLayout;
  Edit1 = Field(Page, {"Edit1", 0, true, 5, 81});
  Edit2 = Field(Page, {"Edit2", 0, true, 5, 81});
  Edit3 = Field(Page, {"Edit3", 3, true, 0, 1e10});
  Edit4 = Field(Page, {"Edit4", 3, false, 0, 0});
  Edit5 = Field(Page, {"Edit5", 3, false, 0, 0});
  Edit4->setReadOnly(true);
  Edit5->setReadOnly(true);
  AddRow(*Grid, Page, "Label1", "Number of stations (5-81)", Edit1);
  AddRow(*Grid, Page, "Label2", "Number of waterlines (5-81)", Edit2);
  AddRow(*Grid, Page, "Label3", "Draft", Edit3, &DraftUnit, "Label6");
  AddRow(*Grid, Page, "Label4", "Length", Edit4, &LengthUnit, "Label7");
  AddRow(*Grid, Page, "Label5", "Volume", Edit5, &VolumeUnit, "Label8");

  auto* Configuration = NamedChild<QGroupBox>(Page, "GroupBox1");
  Configuration->setTitle("Hullform configuration.  ");
  RadioButton1 = NamedChild<QRadioButton>(Configuration, "RadioButton1");
  RadioButton1->setText("Monohull");
  RadioButton1->setChecked(true);
  RadioButton2 = NamedChild<QRadioButton>(Configuration, "RadioButton2");
  RadioButton2->setText("Monohull, send as catamaran");
  RadioButton3 = NamedChild<QRadioButton>(Configuration, "RadioButton3");
  RadioButton3->setText("Catamaran");
  Distance = Field(Configuration, {"Distance", 3, true, 0, 1e10});
  Distance->setEnabled(false);
  auto* Choices = new QGridLayout(Configuration);
  Choices->addWidget(RadioButton1, 0, 0, 1, 3);
  Choices->addWidget(RadioButton2, 1, 0, 1, 3);
  Choices->addWidget(RadioButton3, 2, 0, 1, 3);
  AddRow(*Choices, Configuration, "Label9", "Distance between center of hulls:", Distance, &DistanceUnit, "Label10");

  Viewport = NamedChild<TVeskViewportWidget>(Page, "Viewport");
  ScrollBar1 = NamedChild<QScrollBar>(Page, "ScrollBar1");
  ScrollBar1->setOrientation(Qt::Horizontal);
  ScrollBar2 = NamedChild<QScrollBar>(Page, "ScrollBar2");
  ScrollBar2->setOrientation(Qt::Vertical);
  for (QScrollBar* Bar : {ScrollBar1, ScrollBar2}) Bar->setRange(-180, 180);
  TVeskViewport& View = Viewport->Viewport();
  View.SetViewType(fvPerspective);
  View.SetViewportMode(vmWireFrame);
  View.OnRedraw = [this](TVeskViewport* Sender) { GuardUi([&] { DrawPreview(*Sender); }); };
  View.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] { PreviewExtents(Min, Max); });
  };
  Viewport->BindScrollBars(ScrollBar1, ScrollBar2);

  auto* Preview = new QGridLayout;
  Preview->addWidget(Viewport, 0, 0);
  Preview->addWidget(ScrollBar2, 0, 1);
  Preview->addWidget(ScrollBar1, 1, 0);
  auto* Layout = new QVBoxLayout(Page);
  Layout->addLayout(Grid);
  Layout->addWidget(Configuration);
  Layout->addLayout(Preview, 1);
  return Page;
}

QWidget* TVeskMichletOutputDialog::BuildEnvironmentPage() {
  auto* Page = NamedChild<QWidget>(PageControl, "TabSheet2");
  auto* Grid = new QGridLayout(Page);
  Edit6 = Field(Page, {"Edit6", 3, true, 9.6, 9.9});
  Edit7 = Field(Page, {"Edit7", 3, true, 0.995, 1.030});
  Edit8 = Field(Page, {"Edit8", 4, true, 0.8, 1.31});
  Edit8->setReadOnly(true);
  Edit9 = Field(Page, {"Edit9", 2, true, 0, 10000});
  QLabel* Unit = nullptr;
  AddRow(*Grid, Page, "Label11", "Gravitational acceleration g", Edit6, &Unit, "Label12");
  Unit->setText("m/s2");
  AddRow(*Grid, Page, "Label13", "Relative water density", Edit7);
  AddRow(*Grid, Page, "Label14", "Water kinematic viscosity", Edit8, &Unit, "Label15");
  Unit->setText("10^-6 m2/s");
  AddRow(*Grid, Page, "Label16", "Water depth", Edit9, &Unit, "Label17");
  Unit->setText("m");
  Grid->setRowStretch(Grid->rowCount(), 1);
  return Page;
}

QWidget* TVeskMichletOutputDialog::BuildResistancePage() {
  auto* Page = NamedChild<QWidget>(PageControl, "TabSheet3");
  auto* Grid = new QGridLayout(Page);
  Edit12 = Field(Page, {"Edit12", 3, true, 0.02, MaxStartSpeed});
  Edit13 = Field(Page, {"Edit13", 3, true, 0.1, MaxEndSpeed});
  Edit14 = Field(Page, {"Edit14", 0, true, 2, 50});
  QLabel* Unit = nullptr;
  AddRow(*Grid, Page, "Label18", "Start speed", Edit12, &Unit, "Label19");
  Unit->setText("knots");
  _Label25 = NamedLabel(Page, "_Label25", "");
  Grid->addWidget(_Label25, Grid->rowCount() - 1, 3);
  AddRow(*Grid, Page, "Label20", "End speed", Edit13, &Unit, "Label21");
  Unit->setText("knots");
  _Label26 = NamedLabel(Page, "_Label26", "");
  Grid->addWidget(_Label26, Grid->rowCount() - 1, 3);
  AddRow(*Grid, Page, "Label22", "Number of speeds (2-50)", Edit14);
  Group1 = NamedChild<QGroupBox>(Page, "Group1");
  Group1->setTitle("Skin friction method. ");
  auto* Methods = new QVBoxLayout(Group1);
  for (const char* Method : {"None", "ITTC 1957", "Grigson"}) {
    auto* Button = new QRadioButton(Method, Group1);
    Methods->addWidget(Button);
  }
  Group1->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)[1]->setChecked(true);
  Grid->addWidget(Group1, Grid->rowCount(), 0, 1, 4);
  Grid->setRowStretch(Grid->rowCount(), 1);
  return Page;
}

QWidget* TVeskMichletOutputDialog::BuildWavesPage() {
  auto* Page = NamedChild<QWidget>(PageControl, "TabSheet4");
  auto* Sectorial = NamedChild<QGroupBox>(Page, "GroupBox2");
  Sectorial->setTitle("Sectorial cut. ");
  auto* SectorGrid = new QGridLayout;
  Edit15 = Field(Sectorial, {"Edit15", 2, false, 0, 0});
  Edit16 = Field(Sectorial, {"Edit16", 2, false, 0, 0});
  Edit17 = Field(Sectorial, {"Edit17", 2, true, 10, 90});
  Edit18 = Field(Sectorial, {"Edit18", 0, true, 2, 200});
  Edit19 = Field(Sectorial, {"Edit19", 0, true, 2, 200});
  AddRow(*SectorGrid, Sectorial, "Label23", "R0", Edit15);
  AddRow(*SectorGrid, Sectorial, "Label24", "R1", Edit16);
  AddRow(*SectorGrid, Sectorial, "Label27", "Beta (degrees)", Edit17);
  AddRow(*SectorGrid, Sectorial, "Label28", "Nr (2-200)", Edit18);
  AddRow(*SectorGrid, Sectorial, "Label29", "N beta (2-200)", Edit19);
  auto* SectorRow = new QHBoxLayout(Sectorial);
  SectorRow->addLayout(SectorGrid);
  SectorRow->addWidget(new TVeskWaveCutPicture(TVeskWaveCutPicture::wcSectorial, Sectorial));

  auto* Rectangular = NamedChild<QGroupBox>(Page, "GroupBox3");
  Rectangular->setTitle("Rectangular cut. ");
  auto* RectangleGrid = new QGridLayout;
  Edit20 = Field(Rectangular, {"Edit20", 2, false, 0, 0});
  Edit21 = Field(Rectangular, {"Edit21", 2, false, 0, 0});
  Edit22 = Field(Rectangular, {"Edit22", 2, false, 0, 0});
  Edit23 = Field(Rectangular, {"Edit23", 2, false, 0, 0});
  Edit24 = Field(Rectangular, {"Edit24", 0, true, 2, 200});
  Edit25 = Field(Rectangular, {"Edit25", 0, true, 2, 200});
  AddRow(*RectangleGrid, Rectangular, "Label30", "X0", Edit20);
  AddRow(*RectangleGrid, Rectangular, "Label31", "X1", Edit21);
  AddRow(*RectangleGrid, Rectangular, "Label32", "Y0", Edit22);
  AddRow(*RectangleGrid, Rectangular, "Label33", "Y1", Edit23);
  AddRow(*RectangleGrid, Rectangular, "Label34", "N x (2-200)", Edit24);
  AddRow(*RectangleGrid, Rectangular, "Label35", "N y (2-200)", Edit25);
  auto* RectangleRow = new QHBoxLayout(Rectangular);
  RectangleRow->addLayout(RectangleGrid);
  RectangleRow->addWidget(new TVeskWaveCutPicture(TVeskWaveCutPicture::wcRectangular, Rectangular));

  auto* Layout = new QVBoxLayout(Page);
  Layout->addWidget(Sectorial);
  Layout->addWidget(Rectangular);
  Layout->addStretch(1);
  return Page;
}

void TVeskMichletOutputDialog::Bind(TVeskNumInput* Input, void (TVeskMichletOutputDialog::*Setter)(float)) {
  Input->OnAfterSetValue = [this, Input, Setter](QObject*) {
    GuardUi([&] {
      if (!FStoring) (this->*Setter)(static_cast<float>(Input->GetValue()));
    });
  };
}

void TVeskMichletOutputDialog::BindCount(TVeskNumInput* Input, void (TVeskMichletOutputDialog::*Setter)(int32_t)) {
  Input->OnAfterSetValue = [this, Input, Setter](QObject*) {
    GuardUi([&] {
      if (!FStoring) (this->*Setter)(Input->GetAsInteger());
    });
  };
}

void TVeskMichletOutputDialog::Store(TVeskNumInput& Input, long double Value) {
  struct TStoring {
    bool& Flag;
    bool Previous;
    ~TStoring() { Flag = Previous; }
  } Storing{FStoring, FStoring};
  FStoring = true;
  Input.SetValue(Value);
}

// ---- setters and getters -----------------------------------------------------------------

void TVeskMichletOutputDialog::SetStationCount(int32_t Value) {
  Value = Odd(Value);
  if (Value != GetStationCount()) Store(*Edit1, Value);
  ComputeOffsets();
}
int32_t TVeskMichletOutputDialog::GetStationCount() const { return Edit1->GetAsInteger(); }

void TVeskMichletOutputDialog::SetWaterlineCount(int32_t Value) {
  Value = Odd(Value);
  if (Value != GetWaterlineCount()) Store(*Edit2, Value);
  ComputeOffsets();
}
int32_t TVeskMichletOutputDialog::GetWaterlineCount() const { return Edit2->GetAsInteger(); }

void TVeskMichletOutputDialog::SetDraft(float Value) {
  Value = std::max(Value, 0.0f);
  if (Value != GetDraft()) Store(*Edit3, Value);
  ComputeOffsets();
}
float TVeskMichletOutputDialog::GetDraft() const { return static_cast<float>(Edit3->GetValue()); }

void TVeskMichletOutputDialog::SetLength(float Value) { Store(*Edit4, std::max(Value, 0.0f)); }
float TVeskMichletOutputDialog::GetLength() const { return static_cast<float>(Edit4->GetValue()); }

void TVeskMichletOutputDialog::SetVolume(float Value) { Store(*Edit5, Value); }
float TVeskMichletOutputDialog::GetVolume() const { return static_cast<float>(Edit5->GetValue()); }

void TVeskMichletOutputDialog::SetGravity(float Value) { Store(*Edit6, Value); }
float TVeskMichletOutputDialog::GetGravity() const { return static_cast<float>(Edit6->GetValue()); }

void TVeskMichletOutputDialog::SetWaterDensity(float Value) {
  Store(*Edit7, Value);
  Store(*Edit8, KinematicViscosity(GetWaterDensity()));
}
float TVeskMichletOutputDialog::GetWaterDensity() const { return static_cast<float>(Edit7->GetValue()); }

void TVeskMichletOutputDialog::SetViscosity(float Value) { Store(*Edit8, Value); }
float TVeskMichletOutputDialog::GetViscosity() const { return static_cast<float>(Edit8->GetValue()); }

void TVeskMichletOutputDialog::SetWaterDepth(float Value) { Store(*Edit9, Value); }
float TVeskMichletOutputDialog::GetWaterDepth() const { return static_cast<float>(Edit9->GetValue()); }

std::string TVeskMichletOutputDialog::FroudeText(float Speed) const {
  const double Reference = static_cast<double>(GetLength()) * GetGravity();
  if (!(Reference > 0)) return "";
  return "Fn " + FormatFloatPrecision(Speed * 1852.0 / 3600.0 / std::sqrt(Reference), 7, 3);
}

void TVeskMichletOutputDialog::SetStartSpeed(float Value) {
  Store(*Edit12, Value);
  _Label25->setText(QString::fromStdString(FroudeText(GetStartSpeed())));
  if (GetStartSpeed() >= GetEndSpeed() - 0.1f) SetEndSpeed(GetStartSpeed() + 0.1f);
}
float TVeskMichletOutputDialog::GetStartSpeed() const { return static_cast<float>(Edit12->GetValue()); }

void TVeskMichletOutputDialog::SetEndSpeed(float Value) {
  Value = std::max(Value, GetStartSpeed() + 0.0194f);
  Store(*Edit13, Value);
  _Label26->setText(QString::fromStdString(FroudeText(GetEndSpeed())));
}
float TVeskMichletOutputDialog::GetEndSpeed() const { return static_cast<float>(Edit13->GetValue()); }

void TVeskMichletOutputDialog::SetSpeedCount(int32_t Value) { Store(*Edit14, Value); }
int32_t TVeskMichletOutputDialog::GetSpeedCount() const { return Edit14->GetAsInteger(); }

void TVeskMichletOutputDialog::SetR0(float Value) { Store(*Edit15, std::max(Value, 1.5f * GetLength())); }
float TVeskMichletOutputDialog::GetR0() const { return static_cast<float>(Edit15->GetValue()); }

void TVeskMichletOutputDialog::SetR1(float Value) { Store(*Edit16, std::max(Value, 2.5f * GetLength())); }
float TVeskMichletOutputDialog::GetR1() const { return static_cast<float>(Edit16->GetValue()); }

void TVeskMichletOutputDialog::SetBeta(float Value) { Store(*Edit17, std::clamp(Value, 10.0f, 90.0f)); }
float TVeskMichletOutputDialog::GetBeta() const { return static_cast<float>(Edit17->GetValue()); }

void TVeskMichletOutputDialog::SetNr(int32_t Value) { Store(*Edit18, Value); }
int32_t TVeskMichletOutputDialog::GetNr() const { return Edit18->GetAsInteger(); }

void TVeskMichletOutputDialog::SetNBeta(int32_t Value) { Store(*Edit19, Value); }
int32_t TVeskMichletOutputDialog::GetNBeta() const { return Edit19->GetAsInteger(); }

void TVeskMichletOutputDialog::SetX0(float Value) { Store(*Edit20, std::max(Value, 1.5f * GetLength())); }
float TVeskMichletOutputDialog::GetX0() const { return static_cast<float>(Edit20->GetValue()); }

void TVeskMichletOutputDialog::SetX1(float Value) { Store(*Edit21, std::max(Value, 2.5f * GetLength())); }
float TVeskMichletOutputDialog::GetX1() const { return static_cast<float>(Edit21->GetValue()); }

void TVeskMichletOutputDialog::SetY0(float Value) { Store(*Edit22, Value); }
float TVeskMichletOutputDialog::GetY0() const { return static_cast<float>(Edit22->GetValue()); }

void TVeskMichletOutputDialog::SetY1(float Value) { Store(*Edit23, Value); }
float TVeskMichletOutputDialog::GetY1() const { return static_cast<float>(Edit23->GetValue()); }

void TVeskMichletOutputDialog::SetNx(int32_t Value) { Store(*Edit24, Value); }
int32_t TVeskMichletOutputDialog::GetNx() const { return Edit24->GetAsInteger(); }

void TVeskMichletOutputDialog::SetNy(int32_t Value) { Store(*Edit25, Value); }
int32_t TVeskMichletOutputDialog::GetNy() const { return Edit25->GetAsInteger(); }

TVeskMichletConfiguration TVeskMichletOutputDialog::GetConfiguration() const {
  if (RadioButton2->isChecked()) return mcMonohullAsCatamaran;
  if (RadioButton3->isChecked()) return mcCatamaran;
  return mcMonohull;
}

int TVeskMichletOutputDialog::SkinFrictionMethod() const {
  const QList<QRadioButton*> Methods = Group1->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  for (int i = 0; i < Methods.size(); ++i)
    if (Methods[i]->isChecked()) return i;
  return 0;
}

// ---- events ------------------------------------------------------------------------------

void TVeskMichletOutputDialog::RadioButton1Click() {
  Distance->setEnabled(IsMultiHull());
  if (!IsMultiHull()) Store(*Distance, 0);
  ComputeOffsets();
}

void TVeskMichletOutputDialog::DistanceAfterSetValue() {
  ComputeOffsets();
  Viewport->Viewport().ZoomExtents();
}

bool TVeskMichletOutputDialog::Execute(TVeskCraft& Ship) {
  const TVeskUnitSystem Units = Ship.GetProjectSettings().GetUnits();
  for (QLabel* Unit : {DraftUnit, LengthUnit, DistanceUnit}) Unit->setText(QString::fromStdString(LengthUnitText(Units)));
  VolumeUnit->setText(QString::fromStdString(VolumeUnitText(Units)));
  FModel = &Ship;
  Viewport->Viewport().SetColor(Ship.GetPreferences().GetViewportColor());
  ComputeOffsets();
  return ExecuteModal();
}

void TVeskMichletOutputDialog::ComputeOffsets() {
  if (!FModel) return;
  FOffsets = ComputeMichletOffsets(*FModel, GetStationCount(), GetWaterlineCount(), GetDraft(), GetConfiguration(),
                                   static_cast<float>(Distance->GetValue()));
  Viewport->Viewport().ZoomExtents();
  SetVolume(FOffsets.Volume);
}

TVeskMichletFile TVeskMichletOutputDialog::FileContents() const {
  TVeskMichletFile File;
  const TVeskProjectSettings& Settings = FModel->GetProjectSettings();
  File.ProjectName = Settings.GetProjectName();
  File.FileName = FModel->GetFilename();
  File.Designer = Settings.GetDesigner();
  File.Configuration = GetConfiguration();
  File.Gravity = GetGravity();
  File.WaterDensity = GetWaterDensity();
  File.Viscosity = GetViscosity();
  File.WaterDepth = GetWaterDepth();
  File.StartSpeed = GetStartSpeed();
  File.EndSpeed = GetEndSpeed();
  File.SpeedCount = GetSpeedCount();
  File.SkinFrictionMethod = SkinFrictionMethod();
  File.R0 = GetR0();
  File.R1 = GetR1();
  File.Beta = GetBeta();
  File.Nr = GetNr();
  File.NBeta = GetNBeta();
  File.X0 = GetX0();
  File.X1 = GetX1();
  File.Y0 = GetY0();
  File.Y1 = GetY1();
  File.Nx = GetNx();
  File.Ny = GetNy();
  File.Volume = GetVolume();
  // The stations span the submerged body, and Michlet spreads them over this length.
  File.Length = FOffsets.Length();
  File.Draft = GetDraft();
  File.Distance = static_cast<float>(Distance->GetValue());
  File.Offsets = FOffsets.Rows;
  return File;
}

void TVeskMichletOutputDialog::SaveToFile(const std::string& FileName) {
  if (!FModel) return;
  const TVeskMichletFile File = FileContents();
  FHullCount = MichletHullCount(File.Configuration);
  SaveMichletFile(FileName, MichletFileLines(File));
}

// ---- preview -----------------------------------------------------------------------------

void TVeskMichletOutputDialog::DrawPreview(TVeskViewport& View) {
  Canvas* Target = View.GetDrawingCanvas();
  const int Stations = static_cast<int>(FOffsets.Rows.size());
  if (!FModel || !Target || Stations < 2) return;
  const int Waterlines = static_cast<int>(FOffsets.Rows.front().size());
  const float Spacing = FOffsets.Length() / (Stations - 1), Draft = GetDraft();
  const auto Offset = [&](int Station, int Waterline) { return FOffsets.Rows[Stations - 1 - Station][Waterline]; };
  const auto At = [&](int Station, int Waterline, float Centre, float Side) {
    return View.ProjectToScreen(SetCoordinate(Station * Spacing, Centre + Side * Offset(Station, Waterline),
                                              Waterlines > 1 ? Waterline * Draft / (Waterlines - 1) : 0));
  };
  // Both sides of the plane y = Centre; a segment lying in the plane is no line of the hull.
  const auto Segment = [&](int S1, int W1, int S2, int W2, float Centre) {
    if (Offset(S1, W1) <= 1e-4f && Offset(S2, W2) <= 1e-4f) return;
    for (float Side : {1.0f, -1.0f}) {
      const TPoint A = At(S1, W1, Centre, Side), B = At(S2, W2, Centre, Side);
      Target->MoveTo(A.X, A.Y);
      Target->LineTo(B.X, B.Y);
    }
  };
  const float S = static_cast<float>(Distance->GetValue()) / 2;
  std::vector<float> Centres = {S};
  if (IsMultiHull()) Centres.push_back(-S);
  View.SetPenWidth(1);
  View.SetPenStyle(psSolid);
  for (float Centre : Centres) {
    View.SetPenColor(FModel->GetPreferences().StationColor);
    for (int i = 0; i < Stations; ++i)
      for (int j = 1; j < Waterlines; ++j) Segment(i, j - 1, i, j, Centre);
    View.SetPenColor(FModel->GetPreferences().WaterlineColor);
    for (int j = 0; j < Waterlines; ++j)
      for (int i = 1; i < Stations; ++i) Segment(i - 1, j, i, j, Centre);
  }
}

void TVeskMichletOutputDialog::PreviewExtents(T3DCoordinate& Min, T3DCoordinate& Max) const {
  float Widest = 0;
  for (const std::vector<float>& Row : FOffsets.Rows)
    for (float Y : Row) Widest = std::max(Widest, Y);
  if (IsMultiHull()) Widest += static_cast<float>(Distance->GetValue());
  Min = SetCoordinate(0, -Widest, 0);
  Max = SetCoordinate(FOffsets.Length(), Widest, GetDraft());
}

// ---- placement ---------------------------------------------------------------------------

void TVeskMichletOutputDialog::FormResize() {
  const int Top = (PanelHeight - ButtonHeight) / 2;
  CancelButton->move(width() - 5 - CancelButton->width(), Top);
  OKbutton->move(CancelButton->x() - OKbutton->width(), Top);
}

void TVeskMichletOutputDialog::resizeEvent(QResizeEvent* Event) {
  TVeskModalForm::resizeEvent(Event);
  GuardUi([this] { FormResize(); });
}
