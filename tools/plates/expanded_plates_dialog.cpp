#include "tools/plates/expanded_plates_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "foundation/file_names.h"
#include "foundation/safe_write.h"
#include "foundation/geometry_utils.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/file_dialogs.h"
#include "tools/plates/plate_sheet.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/line_edit.h"
#include "viewport/widget/viewport_widget.h"

namespace {

namespace fs = std::filesystem;

constexpr int PanelWidth = 175;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

// ": " and a figure in fixed notation of seven digits.
QString Figure(double Value, int Decimals) { return Text(": " + FormatFloatPrecision(Value, 7, Decimals)); }

std::string SpacingText(float Spacing) { return FormatFloatPrecision(Spacing, 7, 3); }

// What each edit lets through of the characters typed: digits and the decimal
// point, the rotation a minus sign too. Keys that type nothing (Backspace, Enter,
// the arrows, shortcuts) always pass.
bool Refused(const QKeyEvent& Key, bool MinusAllowed) {
  const QString Typed = Key.text();
  if (Typed.size() != 1 || !Typed[0].isPrint()) return false;
  const QChar C = Typed[0];
  return !(C.isDigit() || C == '.' || (MinusAllowed && C == '-'));
}

}  // namespace

TVeskExpanedplatesDialog::TVeskExpanedplatesDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle(Text(Userstring(214)));
  BuildToolBar();
  BuildPanel();
  Viewport = NamedChild<TVeskViewportWidget>(this, "Viewport");
  ConnectViewport();
  Splitter1 = NamedChild<QSplitter>(this, "Splitter1");
  Splitter1->addWidget(Viewport);
  Splitter1->addWidget(Panel1);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(ToolBar1);
  Layout->addWidget(Splitter1, 1);
  // Wide enough for the tool bar's captions and the figures, within the screen.
  const int PanelSize = std::max(PanelWidth, Panel1->sizeHint().width());
  QSize Size(std::max(1000, ToolBar1->sizeHint().width()), 700);
  if (const QScreen* Screen = screen()) Size = Size.boundedTo(Screen->availableSize());
  resize(Size);
  Splitter1->setSizes({Size.width() - PanelSize, PanelSize});
}

QAction* TVeskExpanedplatesDialog::AddAction(const char* Name, const char* Caption, const char* Hint, bool Checkable) {
  auto* Action = new QAction(Caption, this);
  Action->setObjectName(Name);
  if (Hint) Action->setToolTip(Hint);
  Action->setCheckable(Checkable);
  ToolBar1->addAction(Action);
  return Action;
}

void TVeskExpanedplatesDialog::BuildToolBar() {
  ToolBar1 = NamedChild<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  RotateCCW90 = AddAction("RotateCCW90", "-90", "Rotate part 90 degr. counter clockwise.");
  RotateCCW5 = AddAction("RotateCCW5", "-5", "Rotate part 5 degr. counter clockwise.");
  RotateCCW1 = AddAction("RotateCCW1", "-1", "Rotate part 1 degr. counter clockwise.");
  ToolBar1->addSeparator();
  RotateCW1 = AddAction("RotateCW1", "+1", "Rotate part 1 degr. clockwise.");
  RotateCW5 = AddAction("RotateCW5", "+5", "Rotate part 5 degr. clockwise.");
  RotateCW90 = AddAction("RotateCW90", "+90", "Rotate part 90 degr. clockwise.");
  ToolBar1->addSeparator();
  ZoomExtents = AddAction("ZoomExtents", "Extents", "Zoom all.");
  ZoomIn = AddAction("ZoomIn", "Zoom in", "Zoom in");
  ZoomOut = AddAction("ZoomOut", "Zoom out", "Zoom out.");
  ZoomExtents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  ZoomIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  ZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ToolBar1->addSeparator();
  ShowFillColor = AddAction("ShowFillColor", "Solid", "Show plates with fillcolor.", true);
  ShowSubmergedArea = AddAction("ShowSubmergedArea", "ShowSubmergedArea",
                                "Show the submerged surface areas in a different color.", true);
  ShowInteriorEdges = AddAction("ShowInteriorEdges", "Interior edges", "Show interior edges.", true);
  ShowErrorEdges = AddAction("ShowErrorEdges", "ShowErrorEdges", "Highlight compressed or stretched edges.", true);
  // The button says more than the action: it has a hint of its own.
  ShowDimensions = new QAction("ShowDimensions", this);
  ShowDimensions->setObjectName("ShowDimensions");
  ShowDimensions->setToolTip("Show dimensions at grid intersections.");
  ShowDimensions->setCheckable(true);
  auto* DimensionsButton = NamedChild<QToolButton>(ToolBar1, "ToolButton13");
  DimensionsButton->setText(ShowDimensions->text());
  DimensionsButton->setToolTip("Show dimensions of the unfolded plates.");
  DimensionsButton->setCheckable(true);
  DimensionsButton->setAutoRaise(true);
  connect(DimensionsButton, &QToolButton::clicked, ShowDimensions, &QAction::trigger);
  connect(ShowDimensions, &QAction::toggled, DimensionsButton, &QToolButton::setChecked);
  ToolBar1->addWidget(DimensionsButton);
  ShowPartName = AddAction("ShowPartName", "Part name", "Show the name of each developed part.", true);
  ShowStations = AddAction("ShowStations", "Stations", "Show stations on developed plates.", true);
  ShowButtocks = AddAction("ShowButtocks", "Buttocks", "Show buttocks on developed plates.", true);
  ShowWaterlines = AddAction("ShowWaterlines", "Waterlines", "Show waterlines on developed plates.", true);
  ShowDiagonals = AddAction("ShowDiagonals", "Diagonals", "Show diagonals on developed plates.", true);
  ToolBar1->addSeparator();
  ExportTextFile = AddAction("ExportTextFile", "Text file", nullptr);
  ToolBar1->addSeparator();
  ToolButton22 = NamedChild<QToolButton>(ToolBar1, "ToolButton22");
  ToolButton22->setText("Close");
  ToolButton22->setToolTip("Close this window.");
  ToolButton22->setAutoRaise(true);
  ToolBar1->addWidget(ToolButton22);

  const std::pair<QAction*, float> Rotations[] = {{RotateCCW90, 90}, {RotateCCW5, 5}, {RotateCCW1, 1},
                                                  {RotateCW1, -1},   {RotateCW5, -5}, {RotateCW90, -90}};
  for (const auto& [Action, Degrees] : Rotations)
    ConnectGuarded(Action, &QAction::triggered, this, [this, Step = Degrees] { RotateExecute(Step); });
  ConnectGuarded(ZoomExtents, &QAction::triggered, this, [this] { View().ZoomExtents(); });
  ConnectGuarded(ZoomIn, &QAction::triggered, this, [this] { View().ZoomIn(); });
  ConnectGuarded(ZoomOut, &QAction::triggered, this, [this] { View().ZoomOut(); });
  for (QAction* Switch : {ShowFillColor, ShowSubmergedArea, ShowInteriorEdges, ShowErrorEdges, ShowDimensions,
                          ShowPartName, ShowStations, ShowButtocks, ShowWaterlines, ShowDiagonals})
    ConnectGuarded(Switch, &QAction::triggered, this, [this] { Repaint(); });
  ConnectGuarded(ShowFillColor, &QAction::triggered, this,
                 [this] { ShowSubmergedArea->setEnabled(ShowFillColor->isChecked()); });
  ConnectGuarded(ExportTextFile, &QAction::triggered, this, [this] { ExportTextFileExecute(); });
  ConnectGuarded(ToolButton22, &QToolButton::clicked, this, [this] { ToolButton22Click(); });
}

void TVeskExpanedplatesDialog::BuildPanel() {
  Panel1 = NamedChild<QFrame>(this, "Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setMinimumWidth(PanelWidth);
  auto* Figures = new QGridLayout;
  int Row = 0;
  // A caption, its value control and, where there is one, its unit.
  auto AddRow = [&](const char* CaptionName, const char* Caption, QWidget* Value, QWidget* Unit = nullptr) {
    QLabel* CaptionLabel = NamedLabel(Panel1, CaptionName, Caption);
    Figures->addWidget(CaptionLabel, Row, 0);
    Figures->addWidget(Value, Row, 1);
    if (Unit) Figures->addWidget(Unit, Row, 2);
    ++Row;
    return CaptionLabel;
  };
  _Label6 = NamedLabel(Panel1, "_Label6", "");
  QFont Bold = _Label6->font();
  Bold.setBold(true);
  _Label6->setFont(Bold);
  _Label8 = NamedLabel(Panel1, "_Label8", "");
  _Label7 = NamedLabel(Panel1, "_Label7", "");
  _Label2 = NamedLabel(Panel1, "_Label2", "");
  _Label4 = NamedLabel(Panel1, "_Label4", "");
  _Label16 = NamedLabel(Panel1, "_Label16", "");
  _Label18 = NamedLabel(Panel1, "_Label18", "");
  _Label9 = NamedLabel(Panel1, "_Label9", "");
  _Label13 = NamedLabel(Panel1, "_Label13", "");
  _Label14 = NamedLabel(Panel1, "_Label14", "");
  Edit1 = NamedChild<TVeskLineEdit>(Panel1, "Edit1");
  Edit2 = NamedChild<TVeskLineEdit>(Panel1, "Edit2");
  Edit3 = NamedChild<TVeskLineEdit>(Panel1, "Edit3");
  FPlateCaptions << AddRow("_Label5", "Part name", _Label6);
  AddRow("_Label10", "Width", _Label8);
  AddRow("_Label11", "Height", _Label7);
  FPlateCaptions << AddRow("_Label1", "Minimum edge error", _Label2);
  FPlateCaptions << AddRow("_Label3", "Maximum edge error", _Label4);
  AddRow("_Label15", "Maximum area error", _Label16);
  AddRow("_Label17", "Total area error", _Label18);
  FPlateCaptions << AddRow("_Label12", "No. iterations", _Label9);
  AddRow("_Label19", "Rotation", Edit1, NamedLabel(Panel1, "_Label20", "[degr]"));
  AddRow("_Label21", "X grid spacing", Edit2, _Label13);
  AddRow("_Label22", "Y grid spacing", Edit3, _Label14);
  CheckBox1 = NamedChild<QCheckBox>(Panel1, "CheckBox1");
  CheckBox1->setText("Mirror");
  Figures->addWidget(CheckBox1, Row, 0, 1, 3);

  ListBox = NamedChild<TVeskCheckListBox>(Panel1, "ListBox");
  ListBox->setDragDropMode(QAbstractItemView::NoDragDrop);
  auto* Column = new QVBoxLayout(Panel1);
  Column->addLayout(Figures);
  Column->addWidget(ListBox, 1);

  for (TVeskLineEdit* Edit : {Edit1, Edit2, Edit3}) Edit->installEventFilter(this);
  Edit1->OnAfterEdit = [this](QObject*) { Edit1Exit(); };
  Edit2->OnAfterEdit = [this](QObject*) { Edit2Exit(); };
  Edit3->OnAfterEdit = [this](QObject*) { Edit3Exit(); };
  ConnectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  ListBox->OnClickCheck = [this](QObject*, int) { ListBoxClick(); };
  ConnectGuarded(ListBox, &QListWidget::currentRowChanged, this, [this] { ListBoxClick(); });
}

void TVeskExpanedplatesDialog::ConnectViewport() {
  TVeskViewport& V = View();
  V.SetViewType(fvPlan);
  V.SetColor(clWhite);
  V.SetDoubleBuffer(true);
  V.SetMargin(4.0f);
  V.SetShowCoordinates(false);
  V.SetViewportMode(vmWireFrame);
  V.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    ViewportRequestExtents(Min, Max);
  };
  V.OnRedraw = [this](TVeskViewport*) { ViewportRedraw(); };
  V.OnMouseDown = [this](TVeskViewport*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ViewportMouseDown(Button, Shift, X, Y);
  };
  V.OnMouseMove = [this](TVeskViewport*, TShiftState Shift, int X, int Y) { ViewportMouseMove(Shift, X, Y); };
  V.OnMouseUp = [this](TVeskViewport*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ViewportMouseUp(Button, Shift, X, Y);
  };
  V.OnAllowPanOrZoomRequest = [this](bool& Allow) { ViewportAllowPanOrZoomRequest(Allow); };
}

TVeskViewport& TVeskExpanedplatesDialog::View() const { return Viewport->Viewport(); }

bool TVeskExpanedplatesDialog::Execute(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Patches) {
  FModel = &Model;
  FPatchList = &Patches;
  FillPartList();

  const TVeskDisplay& Display = Model.GetDisplay();
  ShowStations->setChecked(Display.GetShowStations());
  ShowButtocks->setChecked(Display.GetShowButtocks());
  ShowWaterlines->setChecked(Display.GetShowWaterlines());
  ShowDiagonals->setChecked(Display.GetShowDiagonals());
  ShowInteriorEdges->setChecked(Display.GetShowInteriorEdges());
  ShowSubmergedArea->setChecked(Model.GetProjectSettings().GetShadeUnderwater());
  ShowFillColor->setChecked(true);
  ShowErrorEdges->setChecked(false);
  ShowSubmergedArea->setEnabled(ShowFillColor->isChecked());
  ShowDimensions->setChecked(true);
  ShowPartName->setChecked(true);
  const QString Unit = Text(LengthUnitText(Model.GetProjectSettings().GetUnits()));
  _Label13->setText(Unit);
  _Label14->setText(Unit);

  StackPlates(Patches);
  T3DCoordinate Min, Max;
  if (PlatesBox(Patches, false, Min, Max))
    XGridSpacing = YGridSpacing = static_cast<float>(GridSpacing(std::max(Max.X - Min.X, Max.Y - Min.Y)) / 2);
  Edit2->setText(Text(SpacingText(XGridSpacing)));
  Edit3->setText(Text(SpacingText(YGridSpacing)));

  View().ZoomExtents();
  if (ListBox->GetCount() > 0) {
    const QSignalBlocker Blocker(ListBox);
    ListBox->SetItemIndex(0);
  }
  SetActivePatch(SelectedPatch());
  return ExecuteModal();
}

TVeskDevelopedPatch* TVeskExpanedplatesDialog::SelectedPatch() const {
  const int Index = ListBox->GetItemIndex();
  return Index >= 0 ? static_cast<TVeskDevelopedPatch*>(ListBox->GetObject(Index)) : nullptr;
}

void TVeskExpanedplatesDialog::FillPartList() {
  const QSignalBlocker Blocker(ListBox);
  ListBox->clear();
  if (!FPatchList) return;
  for (TVeskDevelopedPatch* Patch : *FPatchList) ListBox->AddItem(Patch->Name, Patch, Patch->Visible);
}

void TVeskExpanedplatesDialog::SetActivePatch(TVeskDevelopedPatch* Patch) {
  if (Patch != SelectedPatch()) {
    int Row = -1;
    for (int i = 0; i < ListBox->GetCount(); ++i)
      if (ListBox->GetObject(i) == Patch) Row = i;
    const QSignalBlocker Blocker(ListBox);
    ListBox->SetItemIndex(Row);
  }
  TVeskDevelopedPatch* P = SelectedPatch();
  // Drawn last, over the others, and found first by the mouse.
  if (const int Index = FPatchList && P ? FPatchList->IndexOf(P) : -1; Index >= 0) {
    FPatchList->Delete(Index);
    FPatchList->Add(P);
  }
  for (QWidget* Caption : FPlateCaptions) Caption->setEnabled(P != nullptr);
  for (QAction* Rotate : {RotateCCW90, RotateCCW5, RotateCCW1, RotateCW1, RotateCW5, RotateCW90})
    Rotate->setEnabled(P != nullptr);
  if (!P) {
    for (QLabel* Value : {_Label6, _Label8, _Label7, _Label2, _Label4, _Label16, _Label18, _Label9}) Value->clear();
    Edit1->clear();
    CheckBox1->setChecked(false);
  } else {
    T3DCoordinate Min, Max;
    P->Extents(Min, Max);
    _Label6->setText(Text(": " + P->Name));
    _Label8->setText(Figure(Max.X - Min.X, 3));
    _Label7->setText(Figure(Max.Y - Min.Y, 3));
    _Label2->setText(Figure(P->FGetMinEdgeError(), 5));
    _Label4->setText(Figure(P->FGetMaxEdgeError(), 5));
    _Label16->setText(Figure(P->MaxAreaError, 6));
    _Label18->setText(Figure(P->TotalAreaError, 6));
    _Label9->setText(QString::number(P->NumberOfIterations));
    Edit1->setText(Text(FormatFloatTrimmed(3, P->FGetRotation())));
    CheckBox1->setChecked(P->FGetMirror());
  }
  Repaint();
}

void TVeskExpanedplatesDialog::Repaint() { View().Refresh(); }

void TVeskExpanedplatesDialog::Refit() {
  if (View().GetZoom() == 1.0f)
    View().ZoomExtents();
  else
    Repaint();
}

void TVeskExpanedplatesDialog::ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max) {
  // With every plate hidden the view keeps the box it shows.
  if (!FPatchList || !PlatesBox(*FPatchList, true, Min, Max)) {
    Min = View().GetMin();
    Max = View().GetMax();
  }
}

void TVeskExpanedplatesDialog::PrepareForDrawing(TVeskDevelopedPatch& Patch, bool Dimensions) const {
  Patch.ShowDimensions = Dimensions;
  Patch.Selected = &Patch == SelectedPatch();
  Patch.ShowStations = ShowStations->isChecked();
  Patch.ShowButtocks = ShowButtocks->isChecked();
  Patch.ShowWaterlines = ShowWaterlines->isChecked();
  Patch.ShowDiagonals = ShowDiagonals->isChecked();
  Patch.ShowInteriorEdges = ShowInteriorEdges->isChecked();
  Patch.ShowFillColor = ShowFillColor->isChecked();
  Patch.ShowErrorEdges = ShowErrorEdges->isChecked();
  Patch.ShowPartName = ShowPartName->isChecked();
  Patch.ShowSubmergedArea = ShowSubmergedArea->isChecked();
  Patch.GridSpacingX = XGridSpacing;
  Patch.GridSpacingY = YGridSpacing;
  Patch.Units = FModel->GetProjectSettings().GetUnits();
}

void TVeskExpanedplatesDialog::ViewportRedraw() {
  if (!FPatchList || !FModel) return;
  bool Dimensions = ShowDimensions->isChecked();
  if (Dimensions)
    Dimensions = DrawSheetGrid(View(), XGridSpacing, YGridSpacing, FModel->GetProjectSettings().GetUnits());
  for (TVeskDevelopedPatch* Patch : *FPatchList) {
    if (!Patch->Visible) continue;
    PrepareForDrawing(*Patch, Dimensions);
    try {
      Patch->DrawDevelopedPatch(View());
    } catch (const EUnrolledPointMissing&) {
      // That plate's drawing ends; the others are still drawn.
    }
  }
}

void TVeskExpanedplatesDialog::ViewportMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  FLastMousePosition = TPoint{X, Y};
  FAllowPanZoom = true;
  if (Button != mbLeft || !FPatchList || !FModel) return;
  const int Reach = FModel->GetSurface().ControlPointSize;
  for (int i = FPatchList->Count() - 1; i >= 0; --i) {
    TVeskDevelopedPatch* Patch = (*FPatchList)[i];
    if (!Patch->Visible || Patch->DistanceToCursor(X, Y, View()) > Reach) continue;
    if (Patch != SelectedPatch()) SetActivePatch(Patch);
    FAllowPanZoom = false;
    return;
  }
}

void TVeskExpanedplatesDialog::ViewportMouseMove(TShiftState Shift, int X, int Y) {
  TVeskDevelopedPatch* P = SelectedPatch();
  if (!(Shift & ssLeft) || !P || FAllowPanZoom || (FLastMousePosition == TPoint{X, Y})) return;
  float U1, V1, U2, V2;
  View().ScreenToModel(FLastMousePosition, U1, V1);
  View().ScreenToModel(TPoint{X, Y}, U2, V2);
  const T2DCoordinate T = P->FGetTranslation();
  P->FSetTranslation({static_cast<float>(T.X + (static_cast<long double>(U2) - U1)),
                      static_cast<float>(T.Y + (static_cast<long double>(V2) - V1))});
  Repaint();
  FLastMousePosition = TPoint{X, Y};
}

void TVeskExpanedplatesDialog::ViewportMouseUp(TMouseButton, TShiftState, int, int) {
  if (!FAllowPanZoom && View().GetZoom() == 1.0f) View().ZoomExtents();
  FAllowPanZoom = true;
}

void TVeskExpanedplatesDialog::RotateExecute(float Degrees) {
  TVeskDevelopedPatch* P = SelectedPatch();
  if (!P) return;
  P->FSetRotation(P->FGetRotation() + Degrees);
  Edit1->setText(Text(FormatFloatTrimmed(3, P->FGetRotation())));
  Refit();
  SetActivePatch(SelectedPatch());
}

void TVeskExpanedplatesDialog::Edit1Exit() {
  TVeskDevelopedPatch* P = SelectedPatch();
  if (!P) return;
  float Rotation = P->FGetRotation();
  try {
    Rotation = TextToFloat(Edit1->text().toStdString());
  } catch (const EConvertError&) {
    Edit1->setText(Text(FormatFloatTrimmed(3, P->FGetRotation())));
    throw;
  }
  if (Rotation == P->FGetRotation()) return;
  P->FSetRotation(Rotation);
  Refit();
  SetActivePatch(SelectedPatch());
}

float TVeskExpanedplatesDialog::SpacingOf(const TVeskLineEdit& Edit) const {
  const std::string Typed = Edit.text().toStdString();
  const float Value = TextToFloat(Typed);
  // A negative spacing has no grid; it is refused like any text that is no spacing.
  if (Value < 0) throw EConvertError("'" + Typed + "' is not a valid floating point value");
  return Value;
}

void TVeskExpanedplatesDialog::SetSpacing(TVeskLineEdit& Edit, float& Spacing) {
  if (Edit.text().isEmpty()) return;
  try {
    Spacing = SpacingOf(Edit);
  } catch (const EConvertError&) {
    Edit.setText(Text(SpacingText(Spacing)));
    throw;
  }
  Edit.setText(Text(SpacingText(Spacing)));
  Repaint();
}

void TVeskExpanedplatesDialog::Edit2Exit() { SetSpacing(*Edit2, XGridSpacing); }
void TVeskExpanedplatesDialog::Edit3Exit() { SetSpacing(*Edit3, YGridSpacing); }

void TVeskExpanedplatesDialog::CheckBox1Click() {
  TVeskDevelopedPatch* P = SelectedPatch();
  if (!P || CheckBox1->isChecked() == P->FGetMirror()) return;
  P->FSetMirror(CheckBox1->isChecked());
  // A plate joined with its mirror image cannot be mirrored on its own.
  CheckBox1->setChecked(P->FGetMirror());
  Refit();
}

void TVeskExpanedplatesDialog::ListBoxClick() {
  const int Index = ListBox->GetItemIndex();
  if (TVeskDevelopedPatch* P = SelectedPatch(); P && ListBox->GetChecked(Index) != P->Visible) {
    P->Visible = ListBox->GetChecked(Index);
    Refit();
  }
  SetActivePatch(SelectedPatch());
}

void TVeskExpanedplatesDialog::ToolButton22Click() { reject(); }

void TVeskExpanedplatesDialog::ExportTextFileExecute() {
  if (!FPatchList || !FModel) return;
  TVeskPreferences& Preferences = FModel->GetPreferences();
  TFileDialogRequest Request;
  Request.InitialDir = Preferences.GetExportDirectory();
  Request.FileName = fs::path(FModel->GetFilename()).stem().string() + "_developments.txt";
  Request.Filter = "Coordinates to text file (*.txt)|*.txt";
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return;
  Preferences.SetExportDirectory(fs::path(Chosen).parent_path().string());
  // The dialog asked about the name chosen; the name with ".txt" may be another file.
  const std::string Target = WithExtension(Chosen, ".txt");
  if (Target != Chosen && !ConfirmReplaceFile(Target)) return;
  SafeWriteLines(Target, SheetBoundaries(*FPatchList));
}

bool TVeskExpanedplatesDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && (Watched == Edit1 || Watched == Edit2 || Watched == Edit3))
    if (Refused(*static_cast<QKeyEvent*>(Event), Watched == Edit1)) return true;
  return TVeskModalForm::eventFilter(Watched, Event);
}
