/*
 * Runs a modal window in which dimensions are typed and the resulting foil is shown, sent to the
 * model or exported. A change of shape, section, dimension, point count or compression ends in
 * Rebuild, which gathers the controls into one input record, has FAppendage recompute, and then
 * refreshes the figures, the chart and the preview. The viewport draws through callbacks that read
 * FAppendage, so it holds no geometry of its own. The model pointer is set for the duration of
 * Execute and null otherwise, which is why the methods that use it test it first.
 */
#include "tools/keel_wizard_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/cog_symbol.h"
#include "editing/export_file.h"
#include "foundation/geometry_utils.h"
#include "foundation/unit_conversion.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/qt/bitmap_image.h"
#include "tools/dialog_fields.h"
#include "ui/controls/group_box.h"
#include "ui/controls/num_input.h"
#include "viewport/viewport.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PanelHeight = 30;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 24;
constexpr TColor Silver = RGBColor(192, 192, 192);

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may have.
std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return Text;
}

std::string Figure(double Value) { return FormatFloatPrecision(Value, 7, 3); }

// The polyline through Points as the view shows them, and through their mirror images.
void DrawBothSides(TVeskViewport& View, const TVeskCoordinateArray& Points) {
  Canvas* Target = View.GetDrawingCanvas();
  // There may be no canvas to draw on, and an empty row would leave nothing to connect.
  if (!Target || Points.empty()) return;
  std::vector<TPoint> Screen(Points.size());
  // One screen buffer serves both passes: the line for the y >= 0 side is drawn before the
  // mirrored points overwrite it.
  for (float Side : {1.0f, -1.0f}) {
    for (size_t I = 0; I < Points.size(); ++I)
      Screen[I] = View.ProjectToScreen({Points[I].X, Side * Points[I].Y, Points[I].Z});
    Target->Polyline(Screen.data(), int(Screen.size()));
  }
}

}  // namespace

// ---- chart ---------------------------------------------------------------------------------

TVeskKeelChart::TVeskKeelChart(QWidget* Parent)
    : QWidget(Parent), FLift(TVeskGraphSeries::Create(FGraph)), FDrag(TVeskGraphSeries::Create(FGraph)) {
  // The initialisers above rely on the member order in the class: FGraph is declared before the
  // two series pointers and therefore exists when the series are created in it.
  FGraph.GetOptions().TitleVisible = false;
  FGraph.GetXAxis(0)->Title = "Angle of attack [degr]";
  FGraph.GetYAxis(0)->ShowTitle = false;
  FLift->Name = "Lift";
  FDrag->Name = "Drag";
  for (TVeskGraphSeries* Series : {FLift, FDrag}) {
    Series->LineType = ltLines;
    Series->ShowName = true;
  }
}

// Both series are emptied first, so an empty list leaves a blank chart rather than the curves of
// the previous foil.
void TVeskKeelChart::SetCoefficients(const std::vector<TVeskKeelCoefficients>& Points) {
  FLift->Clear();
  FDrag->Clear();
  FLift->SetCapacity(int(Points.size()));
  FDrag->SetCapacity(int(Points.size()));
  for (const TVeskKeelCoefficients& P : Points) {
    FLift->AddPoint(P.Angle, P.Lift);
    FDrag->AddPoint(P.Angle, P.Drag);
  }
  // The left axis keeps its automatic range but always shows three decimals.
  TVeskGraphAxis& Left = *FGraph.GetYAxis(0);
  // The order matters. Automatic is switched on again so that Scale can find the range of the new
  // data, then off to hold that range, and Decimals is set last so that scaling cannot replace it.
  Left.Automatic = true;
  Left.Scale(TRect{0, 0, 100, 100});
  Left.Automatic = false;
  Left.Decimals = 3;
  update();
}

void TVeskKeelChart::paintEvent(QPaintEvent*) {
  GuardUi([this] {
    // The graph takes the widget's current size at each paint, so resizing needs no handler of its
    // own. The lower limit of 1 keeps the bitmap from having no pixels when the widget is
    // collapsed.
    FGraph.SetWidth(std::max(width(), 1));
    FGraph.SetHeight(std::max(height(), 1));
    FGraph.Draw();
    QPainter Painter(this);
    Painter.drawImage(0, 0, ImageView(FGraph.GetBitmap()));
  });
}

// ---- the window ----------------------------------------------------------------------------

TVeskKeelWizardDialog::TVeskKeelWizardDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("KeelWizardDialog");
  setWindowTitle("Keel and rudder wizard");
  setFixedSize(720, 488);
  // Controls come first because ConnectHandlers dereferences their pointers. It also means that
  // the starting values set in BuildInputs do not yet reach the handlers.
  BuildControls();
  ConnectHandlers();
}

// The viewport is a child widget, which Qt deletes in the base class destructor, after FAppendage
// and the other members are gone. Its callbacks capture this, so they are detached while the
// members still exist.
TVeskKeelWizardDialog::~TVeskKeelWizardDialog() {
  Viewport->Viewport().OnRedraw = nullptr;
  Viewport->Viewport().OnRequestExtents = nullptr;
}

void TVeskKeelWizardDialog::BuildControls() {
  auto* Panel = NamedChild<QFrame>(this, "Panel1");
  Panel->setFixedHeight(PanelHeight);
  auto* Row = AddOkCancelRow(Panel, BitBtn1, BitBtn2);
  SpeedButton1 = NamedChild<QToolButton>(Panel, "SpeedButton1");
  SpeedButton1->setText("Send");
  SpeedButton2 = NamedChild<QToolButton>(Panel, "SpeedButton2");
  SpeedButton2->setText("Save as part");
  // Both buttons are inserted at position 0, so the one inserted last comes first: Send, then Save
  // as part, then the buttons already in the row.
  Row->insertWidget(0, SpeedButton2);
  Row->insertWidget(0, SpeedButton1);
  Row->setContentsMargins(2, 2, 2, 2);
  Panel->setLayout(Row);
  for (QToolButton* Button : {BitBtn1, BitBtn2, SpeedButton1, SpeedButton2}) {
    Button->setAutoRaise(true);
    Button->setFixedSize(ButtonWidth, ButtonHeight);
  }

  PageControl = NamedChild<QTabWidget>(this, "PageControl");
  Viewport = NamedChild<TVeskViewportWidget>(PageControl, "Viewport");
  TVeskViewport& View = Viewport->Viewport();
  View.SetViewType(fvPerspective);
  View.SetAngle(20);
  View.SetElevation(20);
  View.SetViewportMode(vmWireFrame);
  View.SetColor(clWhite);
  // Both callbacks reach the foil through this and read it at the time of the call, so they need
  // no new assignment after a Rebuild.
  View.OnRedraw = [this](TVeskViewport* Sender) { GuardUi([&] { ViewportRedraw(*Sender); }); };
  View.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] { ViewportRequestExtents(Min, Max); });
  };
  Chart = NamedChild<TVeskKeelChart>(PageControl, "Chart");
  PageControl->addTab(Viewport, "3D view");
  PageControl->addTab(Chart, "Lift and drag");

  auto* Body = new QHBoxLayout;
  auto* Left = new QVBoxLayout;
  Left->addWidget(BuildInputs());
  Left->addWidget(BuildProperties());
  Left->addStretch(1);
  Body->addLayout(Left);
  Body->addWidget(PageControl, 1);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Panel);
  Layout->addLayout(Body, 1);
}

QWidget* TVeskKeelWizardDialog::BuildInputs() {
  auto* Page = NamedChild<QWidget>(this, "InputPanel");
  auto* Grid = new QGridLayout(Page);
  Grid->setContentsMargins(4, 4, 4, 4);
  ComboBox = NamedChild<QComboBox>(Page, "ComboBox");
  ComboBox->addItems({"Keel", "Rudder"});
  ComboBox1 = NamedChild<QComboBox>(Page, "ComboBox1");
  // The order has to match TVeskPlanformShape, because Inputs casts the selected index straight to
  // that enum.
  ComboBox1->addItems({"Trapezoidal", "Semi ellipse", "Quarter ellipse", "Straight quarter chord line"});
  // Stays empty until Execute fills it with the section names; until then Rebuild finds no valid
  // index and returns.
  _ComboBox2 = NamedChild<QComboBox>(Page, "_ComboBox2");
  // Chords and span cannot be negative; the delta tip may.
  Input1 = Field(Page, {"Input1", 3, true, 0, 1e6});
  Input2 = Field(Page, {"Input2", 3, true, 0, 1e6});
  Input4 = Field(Page, {"Input4", 3, false, 0, 0});
  Input3 = Field(Page, {"Input3", 3, true, 0, 1e6});
  // The point counts are corrected when they are read, not in the field: 500 typed for the
  // vertical points is used as 100.
  Input5 = Field(Page, {"Input5", 0, false, 0, 0});
  Input6 = Field(Page, {"Input6", 0, false, 0, 0});
  // The starting values equal the defaults in TVeskKeelInputs.
  Input1->SetValue(2.0);
  Input2->SetValue(1.0);
  Input4->SetValue(0.1);
  Input3->SetValue(1.0);
  Input5->SetValue(6);
  Input6->SetValue(15);
  TrackBar1 = NamedChild<QSlider>(Page, "TrackBar1");
  TrackBar1->setOrientation(Qt::Horizontal);
  // Sharing the constant makes the slider's far end the full compression of BuildGrid, where each
  // row step is twice the one before.
  TrackBar1->setRange(0, TVeskKeelInputs::CompressionMaximum);
  AddRow(*Grid, Page, "Label1", "Type of appendage", ComboBox);
  AddRow(*Grid, Page, "Label2", "Planform shape", ComboBox1);
  AddRow(*Grid, Page, "Label3", "Wing section", _ComboBox2);
  AddRow(*Grid, Page, "Label4", "Root chord length", Input1);
  AddRow(*Grid, Page, "Label5", "Tip chord length", Input2);
  AddRow(*Grid, Page, "Label6", "Delta tip", Input4);
  AddRow(*Grid, Page, "Label7", "Span", Input3);
  AddRow(*Grid, Page, "Label9", "No. vertical points", Input5);
  AddRow(*Grid, Page, "Label11", "No horizontal points", Input6);
  AddRow(*Grid, Page, "Label13", "Vertical compression", TrackBar1);
  return Page;
}

QWidget* TVeskKeelWizardDialog::BuildProperties() {
  GroupBox1 = NamedChild<TVeskGroupbox>(this, "GroupBox1");
  GroupBox1->SetCaption("Properties");
  auto* Grid = new QGridLayout(GroupBox1);
  Grid->setContentsMargins(6, 18, 6, 6);
  // Each row holds the address of a label member, so the loop below can both create the label and
  // store it. A label without a row here would stay null, and ShowProperties would then fail on
  // it.
  const struct {
    const char* Caption;
    const char* Name;
    QLabel** Value;
  } Rows[] = {{"Volume", "_Label19", &_Label19},          {"Volume COG", "_Label21", &_Label21},
              {"Wetted area", "_Label23", &_Label23},     {"Planform area", "_Label8", &_Label8},
              {"Planform COG", "_Label10", &_Label10},    {"Mean chord length", "_Label12", &_Label12},
              {"Thickness", "_Label25", &_Label25},       {"Geometric aspect ratio", "_Label14", &_Label14},
              {"Effective aspect ratio", "_Label16", &_Label16}};
  for (const auto& R : Rows) {
    // Read once, before anything is added: placing the caption raises the row count, and a second
    // call would put the value one row lower.
    const int Row = Grid->rowCount();
    Grid->addWidget(NamedLabel(GroupBox1, "", R.Caption), Row, 0);
    *R.Value = NamedLabel(GroupBox1, R.Name, "");
    Grid->addWidget(*R.Value, Row, 1);
  }
  return GroupBox1;
}

void TVeskKeelWizardDialog::ConnectHandlers() {
  // The type of appendage has no handler, as it affects no dimension; its text is read when a name
  // is needed. Shape and section share ComboBox1Click, which ends in a Rebuild for either.
  for (QComboBox* Box : {ComboBox1, _ComboBox2})
    ConnectGuarded(Box, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Click(); });
  for (TVeskNumInput* Input : {Input1, Input2, Input3, Input4})
    Input->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input1AfterSetValue(); }); };
  Input5->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input5AfterSetValue(); }); };
  Input6->OnAfterSetValue = [this](QObject*) { GuardUi([this] { Input6AfterSetValue(); }); };
  ConnectGuarded(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  ConnectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  ConnectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

bool TVeskKeelWizardDialog::Execute(TVeskCraft& Ship) {
  // Set before the first rebuild, because ShowProperties takes its units from the model.
  FModel = &Ship;
  FillNacaData(FSections, FSectionCount);
  {
    // Filling the list must not rebuild for each entry; ComboBox1Click rebuilds once.
    const QSignalBlocker Blocker(_ComboBox2);
    _ComboBox2->clear();
    for (const TNacaRecord& Section : FSections) _ComboBox2->addItem(QString::fromStdString(Section.Name));
    // Each opening starts again at the first section, whereas the other inputs keep their values.
    _ComboBox2->setCurrentIndex(0);
  }
  // Called outside the block, so the list's signals work again by now. It also brings the enabled
  // state of the tip fields in line with the shape kept from the last opening.
  ComboBox1Click();
  // The result does not affect layers already sent: SpeedButton1Click changes the model at once,
  // and closing with Cancel leaves them in place.
  const bool Result = ExecuteModal();
  // The dialog outlives this call, so it must not keep a pointer to a model that may be gone by
  // the next opening.
  FModel = nullptr;
  return Result;
}

// Elliptical shapes use neither tip chord nor delta tip. The tip chord is set to 0 to show this
// and stays 0 after a return to the trapezoid until a new value is entered; the delta tip is just
// disabled and keeps its value.
void TVeskKeelWizardDialog::ComboBox1Click() {
  const bool Trapezoid = ComboBox1->currentIndex() == psTrapezoidal;
  Input2->setEnabled(Trapezoid);
  Input4->setEnabled(Trapezoid);
  if (!Trapezoid) Input2->SetValue(0);
  Rebuild();
}

int TVeskKeelWizardDialog::GetVerticalPointCount() {
  return KeelVerticalPoints(Input5->GetAsInteger());
}

int TVeskKeelWizardDialog::GetHorizontalPointCount() {
  return KeelHorizontalPoints(Input6->GetAsInteger());
}

TVeskKeelInputs TVeskKeelWizardDialog::Inputs() {
  TVeskKeelInputs In;
  // An index of -1, meaning no selection, is treated as the first shape, trapezoidal.
  In.Shape = static_cast<TVeskPlanformShape>(std::max(ComboBox1->currentIndex(), 0));
  In.RootChord = float(Input1->GetValue());
  In.TipChord = float(Input2->GetValue());
  In.DeltaTip = float(Input4->GetValue());
  In.Span = float(Input3->GetValue());
  In.VerticalPoints = GetVerticalPointCount();
  In.HorizontalPoints = GetHorizontalPointCount();
  In.Compression = TrackBar1->value();
  return In;
}

void TVeskKeelWizardDialog::Rebuild() {
  const int Index = _ComboBox2->currentIndex();
  // Without a valid section the previous foil and its display stay as they are.
  if (Index < 0 || Index >= int(FSections.size())) return;
  FAppendage.Rebuild(Inputs(), FSections[Index]);
  // Figures, chart and view read the results of the line above, so the order cannot be reversed.
  ShowProperties();
  Chart->SetCoefficients(FAppendage.Coefficients());
  Viewport->Viewport().ZoomExtents();
}

void TVeskKeelWizardDialog::ShowProperties() {
  const TVeskKeelProperties& P = FAppendage.Properties();
  const TVeskUnitSystem Units = FModel ? FModel->GetProjectSettings().GetUnits() : usMetric;
  const std::string Length = " " + LengthUnitText(Units), Area = " " + AreaUnitText(Units);
  const auto Show = [](QLabel* Label, const std::string& Text) { Label->setText(QString::fromStdString(Text)); };
  // Clearing comes before the test for an empty grid, so that no figures of an earlier foil remain
  // when there is nothing to show.
  for (QLabel* Label : {_Label19, _Label21, _Label23, _Label8, _Label10, _Label12, _Label25, _Label14, _Label16})
    Label->clear();
  if (FAppendage.Grid().empty()) return;
  const double Volume = P.Volume;
  // The centre of volume is moment over volume. A span of 0 gives a volume of 0, and the test then
  // avoids the division and shows the moment, also 0. There is no Y figure, since the two mirrored
  // halves balance.
  const double Vx = Volume != 0 ? P.MomentX / Volume : P.MomentX;
  const double Vz = Volume != 0 ? P.MomentZ / Volume : P.MomentZ;
  Show(_Label19, Figure(Volume) + " " + VolumeUnitText(Units));
  Show(_Label21, Figure(Vx) + ", " + Figure(Vz) + Length);
  Show(_Label23, Figure(P.WettedArea) + Area);
  Show(_Label8, Figure(P.PlanformArea) + Area);
  Show(_Label10, Figure(P.CentroidX) + ", " + Figure(P.CentroidZ) + Length);
  Show(_Label12, Figure(P.MeanChord) + Length);
  // The grid holds one side of the section, so the largest Y is half the thickness: 0.12 is shown
  // as 0.24.
  Show(_Label25, Figure(2 * P.MaxHalfThickness) + Length);
  Show(_Label14, Figure(P.GeometricAspectRatio));
  Show(_Label16, Figure(P.EffectiveAspectRatio));
}

std::string TVeskKeelWizardDialog::TypeText() const { return ComboBox->currentText().toStdString(); }

std::string TVeskKeelWizardDialog::SectionName() const { return _ComboBox2->currentText().toStdString(); }

// The type is put in lower case because it follows the shape, as in "Semi ellipse rudder" and then
// the section name.
std::string TVeskKeelWizardDialog::LayerName() const {
  return ComboBox1->currentText().toStdString() + " " + Lower(TypeText()) + " " + SectionName();
}

void TVeskKeelWizardDialog::BuildSurface(TVeskSubdivisionSurface& Surface) {
  const TColor Color = FModel ? FModel->GetPreferences().LayerColor : clBlack;
  FAppendage.BuildSurface(Surface, LayerName(), Color);
}

void TVeskKeelWizardDialog::SpeedButton1Click() {
  // An empty grid would add no layer, so the test also prevents an undo entry without a change
  // behind it.
  if (!FModel || FAppendage.Grid().empty()) return;
  // The undo entry has to be made before the surface is touched, so that it can record the state
  // without the new layer.
  CreateUndoObject(*FModel, "Add " + Lower(TypeText()) + " " + SectionName(), true);
  BuildSurface(FModel->GetSurface());
  FModel->SetFileChanged(true);
  FModel->FireUpdateGeometryInfo();
  FModel->Redraw();
}

void TVeskKeelWizardDialog::SpeedButton2Click() {
  if (!FModel || FAppendage.Grid().empty()) return;
  // The foil is built in a temporary surface, which keeps it out of the model's own. Faces holds
  // pointers into that surface, so the export has to finish before Part goes out of scope.
  TVeskSubdivisionSurface Part;
  BuildSurface(Part);
  TFasterList<TVeskSubdivisionControlFace> Faces;
  Faces.SetCapacity(Part.FGetNumberOfControlFaces());
  for (TVeskSubdivisionControlFace* Face : Part.ControlFaces()) Faces.Add(Face);
  ExportPartFile(*FModel, Faces);
}

// ---- preview -------------------------------------------------------------------------------

void TVeskKeelWizardDialog::ViewportRedraw(TVeskViewport& View) {
  TVeskSpline& Outline = FAppendage.Outline();
  // The viewport may ask for a redraw before the first Rebuild, when there is no outline yet.
  if (Outline.FGetNumberOfPoints() < 2) return;
  Outline.Draw(View);
  const TVeskKeelGrid& Grid = FAppendage.Grid();
  View.SetPenWidth(1);
  View.SetPenStyle(psSolid);
  for (size_t R = 0; R < Grid.size(); ++R) {
    // Tip and root rows are black and those between them silver, so the foil's borders stand out
    // from its inner lines.
    View.SetPenColor(R == 0 || R + 1 == Grid.size() ? clBlack : Silver);
    DrawBothSides(View, Grid[R]);
  }
  const size_t Columns = Grid.empty() ? 0 : Grid.front().size();
  // The grid is stored by rows, so the lines from tip to root are gathered point by point. The
  // first and last of them, nose and trailing edge, are black.
  for (size_t J = 0; J < Columns; ++J) {
    TVeskCoordinateArray Column;
    for (const TVeskCoordinateArray& Row : Grid) Column.push_back(Row[J]);
    View.SetPenColor(J == 0 || J + 1 == Columns ? clBlack : Silver);
    DrawBothSides(View, Column);
  }
  const TVeskKeelProperties& P = FAppendage.Properties();
  const int Size = FModel ? FModel->GetPreferences().PointSize : 2;
  // The symbol marks the centroid of the planform, not that of the volume, and comes last so that
  // it lies over the grid lines.
  DrawCenterOfGravitySymbol(View, {P.CentroidX, 0, P.CentroidZ}, "", Size, clBlack);
}

// The outline lies in y = 0 and has no thickness, so the grid points are added to give the box its
// width. Without the mirrored points it would cover one half of the foil. With no outline, Min and
// Max are left as passed in.
void TVeskKeelWizardDialog::ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max) {
  TVeskSpline& Outline = FAppendage.Outline();
  if (Outline.FGetNumberOfPoints() < 2) return;
  Outline.Extents(Min, Max);
  for (const TVeskCoordinateArray& Row : FAppendage.Grid())
    for (const T3DCoordinate& P : Row) {
      UpdateMinMax(P, Min, Max);
      UpdateMinMax({P.X, -P.Y, P.Z}, Min, Max);
    }
}
