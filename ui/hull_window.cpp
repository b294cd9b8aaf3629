#include "ui/hull_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string_view>

#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/hull_window_layout.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/input_query.h"
#include "platform/printer.h"
#include "platform/qt/guard_ui.h"
#include "ui/qt_text.h"
#include "viewport/background_image.h"
#include "viewport/shading.h"
#include "viewport/widget/viewport_widget.h"

namespace {

using H = THullWindowFacts;

bool Parallel(const H& h) { return h.ViewType != fvPerspective; }
bool PictureHere(const H& h) { return Parallel(h) && h.HasPicture && h.PictureInThisView; }
bool EditablePicture(const H& h) { return PictureHere(h) && h.PictureVisible; }

// A viewport setting given one value, and the rule that checks it.
template <auto Setter, auto Value>
void Set(TVeskHullWindow& W) {
  (W.Viewport().*Setter)(Value);
}
template <auto Field, auto Value>
bool Is(const H& h) {
  return h.*Field == Value;
}

template <TVeskCameraType Camera>
constexpr THullWindowHandler SetLens = Set<&TVeskViewport::SetCameraType, Camera>;
template <TVeskCameraType Camera>
constexpr THullWindowRule IsLens = Is<&H::Camera, Camera>;
template <TVeskViewType View>
constexpr THullWindowHandler SetView = Set<&TVeskViewport::SetViewType, View>;
template <TVeskViewType View>
constexpr THullWindowRule IsView = Is<&H::ViewType, View>;
template <TVeskViewportmode Mode>
constexpr THullWindowHandler SetMode = Set<&TVeskViewport::SetViewportMode, Mode>;
template <TVeskViewportmode Mode>
constexpr THullWindowRule IsMode = Is<&H::Mode, Mode>;
template <uint8_t Mode>
constexpr THullWindowHandler SetBackgroundMode = Set<&TVeskViewport::SetBackgroundEditMode, Mode>;

// The popup menu in its order. The zoom keys are the view's own (see
// TVeskViewportWidget::event): the actions only show them.
const THullActionSpec Table[] = {
    {"DeselectAll", "", "Deselect all     Esc", "", nullptr, nullptr, [](TVeskHullWindow& W) { W.DeselectAll(); }},
    {"ViewBodyPlan", "View", "Bodyplan", "Ctrl+1", nullptr, IsView<fvBodyplan>, SetView<fvBodyplan>},
    {"ViewProfile", "View", "Profile", "Ctrl+2", nullptr, IsView<fvProfile>, SetView<fvProfile>},
    {"ViewPlan", "View", "Plan view", "Ctrl+3", nullptr, IsView<fvPlan>, SetView<fvPlan>},
    {"ViewPerspective", "View", "Perspective", "Ctrl+4", nullptr, IsView<fvPerspective>, SetView<fvPerspective>},
    {"ZoomIn", "Zoom", "Zoom in", "Ctrl+I", nullptr, nullptr, [](TVeskHullWindow& W) { W.Viewport().ZoomIn(); }},
    {"ZoomOut", "Zoom", "Zoom out", "Ctrl+O", nullptr, nullptr, [](TVeskHullWindow& W) { W.Viewport().ZoomOut(); }},
    {"ZoomExtents", "Zoom", "All", "Ctrl+A", nullptr, nullptr, [](TVeskHullWindow& W) { W.Viewport().ZoomExtents(); }},
    {"WideLens", "Camera", "Wide lens 28 mm.", "", nullptr, IsLens<ftWide>, SetLens<ftWide>},
    {"StandardLens", "Camera", "Standard lens 50mm.", "", nullptr, IsLens<ftStandard>, SetLens<ftStandard>},
    {"ShortTeleLens", "Camera", "Short telelens 90 mm.", "", nullptr, IsLens<ftShortTele>, SetLens<ftShortTele>},
    {"MediumTeleLens", "Camera", "Medium telelens 130 mm.", "", nullptr, IsLens<ftMediumTele>, SetLens<ftMediumTele>},
    {"LongTeleLens", "Camera", "Long telelens 200 mm.", "", nullptr, IsLens<ftFarTele>, SetLens<ftFarTele>},
    {"ShowWireFrame", "Mode", "Wireframe", "Ctrl+W", nullptr, IsMode<vmWireFrame>, SetMode<vmWireFrame>},
    {"ShowFlatShade", "Mode", "Shade", "Ctrl+F", nullptr, IsMode<vmShade>, SetMode<vmShade>},
    {"ShowGaussCurvature", "Mode", "Gaussian curvature", "Ctrl+G", nullptr, IsMode<vmShadeGauss>,
     SetMode<vmShadeGauss>},
    {"ShadeZebra", "Mode", "Zebra shading", "Ctrl+E", nullptr, IsMode<vmShadeZebra>, SetMode<vmShadeZebra>},
    {"ShowDevelopablity", "Mode", "Developablity check", "Ctrl+D", nullptr, IsMode<vmShadeDevelopable>,
     SetMode<vmShadeDevelopable>},
    {"BackgroundVisible", "Background image", "Visible", "", PictureHere, [](const H& h) { return h.PictureVisible; },
     [](TVeskHullWindow& W) { W.BackgroundVisible(); }},
    {"Backgroundclear", "Background image", "Clear", "", [](const H& h) { return h.HasPicture; }, nullptr,
     [](TVeskHullWindow& W) { W.BackgroundClear(); }},
    {"ImportBackGround", "Background image", "Load", "", Parallel, nullptr,
     [](TVeskHullWindow& W) { W.ImportBackground(); }},
    {"BackgroundExport", "Background image", "Save", "", EditablePicture, nullptr,
     [](TVeskHullWindow& W) { W.Viewport().GetBackgroundImage().SaveImage(); }},
    {"BackgroundOrigin", "Background image", "Origin", "", EditablePicture, nullptr, SetBackgroundMode<1>},
    {"BackgroundScale", "Background image", "Set scale", "", EditablePicture, nullptr, SetBackgroundMode<2>},
    {"BackgroundTransparentColor", "Background image", "Transparent color", "", EditablePicture, nullptr,
     SetBackgroundMode<3>},
    {"BackgroundTolerance", "Background image", "Tolerance", "",
     [](const H& h) { return EditablePicture(h) && h.PictureTransparent; }, nullptr,
     [](TVeskHullWindow& W) { W.BackgroundTolerance(); }},
    {"BackgroundBlending", "Background image", "Blending", "", EditablePicture, nullptr,
     [](TVeskHullWindow& W) { W.Viewport().GetBackgroundImage().ShowBlendingDialog(); }},
    {"Print", "", "Print", "", [](const H& h) { return h.Mode == vmWireFrame; }, nullptr,
     [](TVeskHullWindow& W) { W.PrintView(); }},
    {"SaveAsBitmap", "", "Save image", "", nullptr, nullptr, [](TVeskHullWindow& W) { W.SaveViewAsBitmap(); }},
    {"EditLights", "", "Lights...", "", nullptr, nullptr,
     [](TVeskHullWindow& W) { W.Viewport().ShowLightingDialog(); }},
};
static_assert(std::size(Table) == HullActionCount);

bool IsViewKey(const char* Name) {
  return std::string_view(Name) == "ZoomIn" || std::string_view(Name) == "ZoomOut" ||
         std::string_view(Name) == "ZoomExtents";
}

// The model's record of a view type's picture: the last one counts.
TVeskBackgroundImageData* PictureRecord(const TVeskCraft& Model, TVeskViewType View) {
  for (int i = Model.GetBackgroundImageCount() - 1; i >= 0; --i)
    if (Model.GetBackgroundImage(i)->ViewType == View) return Model.GetBackgroundImage(i);
  return nullptr;
}

}  // namespace

std::span<const THullActionSpec> HullWindowActions() { return Table; }

TVeskHullWindow::TVeskHullWindow(TVeskEdit* Commands, QWidget* Parent)
    : QMdiSubWindow(Parent), FCommands(Commands) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* Body = new QWidget(this);
  auto* Grid = new QGridLayout(Body);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->setSpacing(0);
  FViewportWidget = new TVeskViewportWidget(Body);
  FViewportWidget->setObjectName("Viewport");
  FScrollBar1 = new QScrollBar(Qt::Horizontal, Body);
  FScrollBar1->setObjectName("ScrollBar1");
  FScrollBar2 = new QScrollBar(Qt::Vertical, Body);
  FScrollBar2->setObjectName("ScrollBar2");
  for (QScrollBar* Bar : {FScrollBar1, FScrollBar2}) {
    // Only the view takes the focus, so the window's keys always reach it.
    Bar->setFocusPolicy(Qt::NoFocus);
    Bar->setPageStep(5);
  }
  Grid->addWidget(FViewportWidget, 0, 0);
  Grid->addWidget(FScrollBar2, 0, 1);
  Grid->addWidget(FScrollBar1, 1, 0);
  setWidget(Body);
  resize(440, 285);

  TVeskViewport& View = Viewport();
  View.SetShadingPasses(CreateSoftwareShadingPasses());
  View.SetAngle(20);
  View.SetElevation(20);
  View.SetCameraType(ftStandard);
  View.SetViewportMode(vmWireFrame);
  View.SetDoubleBuffer(true);
  View.SetMargin(1.0f);
  View.SetShowCoordinates(true);
  FViewportWidget->BindScrollBars(FScrollBar1, FScrollBar2);
  FScrollBar1->setValue(static_cast<int>(std::nearbyint(View.GetAngle())));
  FScrollBar2->setValue(static_cast<int>(std::nearbyint(View.GetElevation())));
  ConnectViewport();
  BuildActions();
  UpdateCaption();
}

TVeskHullWindow::~TVeskHullWindow() { SetVeskCraft(nullptr); }

TVeskViewport& TVeskHullWindow::Viewport() { return FViewportWidget->Viewport(); }

void TVeskHullWindow::BuildActions() {
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("PopupMenu");
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this] { GuardUi([this] { UpdateActions(); }); });
  std::map<std::string, QMenu*> Submenus;
  for (size_t i = 0; i < std::size(Table); ++i) {
    const THullActionSpec& Spec = Table[i];
    QMenu* Menu = FPopupMenu;
    if (*Spec.Menu) {
      QMenu*& Sub = Submenus[Spec.Menu];
      if (!Sub) {
        Sub = FPopupMenu->addMenu(QString::fromUtf8(Spec.Menu));
        Sub->setObjectName(Spec.Menu);
      }
      Menu = Sub;
    }
    auto* A = new QAction(QString::fromUtf8(Spec.Caption), this);
    A->setObjectName(Spec.Name);
    A->setShortcuts(KeySequences(Spec.Keys));
    A->setCheckable(Spec.Checked != nullptr);
    // With several hull windows open a window-wide key would be ambiguous (Qt
    // fires none); bound to this window it works in the window that has the focus.
    A->setShortcutContext(IsViewKey(Spec.Name) ? Qt::WidgetShortcut : Qt::WidgetWithChildrenShortcut);
    (IsViewKey(Spec.Name) ? static_cast<QWidget*>(FViewportWidget) : this)->addAction(A);
    Menu->addAction(A);
    const THullWindowHandler Handler = Spec.Handler;
    connect(A, &QAction::triggered, this, [this, Handler] {
      GuardUi([&] {
        if (Handler) Handler(*this);
        UpdateActions();
      });
    });
    FActions[i] = A;
  }
  UpdateActions();
}

QAction* TVeskHullWindow::Action(const char* Name) const {
  for (size_t i = 0; i < std::size(Table); ++i)
    if (std::string_view(Table[i].Name) == Name) return FActions[i];
  return nullptr;
}

void TVeskHullWindow::ConnectViewport() {
  TVeskViewport& View = Viewport();
  View.OnRedraw = [this](TVeskViewport* Sender) {
    GuardUi([&] {
      if (FModel) FModel->Draw(*Sender);
    });
  };
  View.OnRequestExtents = [this](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] {
      if (!FModel) return;
      FModel->Extents(Min, Max);
      if (Sender->GetViewType() == fvBodyplan) Min.Y = -Max.Y;  // both halves of the body plan fit
    });
  };
  View.OnMouseDown = [this](TVeskViewport*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    GuardUi([&] { ViewportMouseDown(Button, Shift, X, Y); });
  };
  View.OnMouseMove = [this](TVeskViewport* Sender, TShiftState Shift, int X, int Y) {
    GuardUi([&] {
      if (FModel) FModel->MouseMove(*Sender, Shift, X, Y);
    });
  };
  View.OnMouseUp = [this](TVeskViewport*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    GuardUi([&] { ViewportMouseUp(Button, Shift, X, Y); });
  };
  // Leaving the view ends the permission to pan or zoom; the window stays the
  // active one (the user may be on the way to its menu).
  View.OnMouseLeave = [this](TVeskViewport*) {
    GuardUi([&] {
      FAllowPanOrZoom = false;
      UpdateCaption();
    });
  };
  View.OnKeyUp = [this](TVeskViewport* Sender, uint16_t& Key, TShiftState Shift) {
    GuardUi([&] {
      if (FModel) FModel->KeyUp(*Sender, Key, Shift);
    });
  };
  View.OnKeyPress = [this](TVeskViewport*, char& Key) {
    GuardUi([&] {
      if (Key == 27) DeselectAll();
    });
  };
  View.OnAllowPanOrZoomRequest = [this](bool& Allow) { Allow = FAllowPanOrZoom; };
  View.OnRequestBackgroundImage = [this](TVeskViewport*) { GuardUi([&] { RequestBackgroundImage(); }); };
  View.OnChangeBackground = [this](TVeskViewport*) { GuardUi([&] { ChangeBackground(); }); };
  View.OnChangeViewType = [this](TVeskViewport*) { GuardUi([&] { UpdateCaption(); }); };
}

void TVeskHullWindow::SetVeskCraft(TVeskCraft* Model) {
  if (Model == FModel) return;
  if (FModel) FModel->UnregisterViewport(&Viewport());
  FModel = Model;
  if (FModel) FModel->RegisterViewport(&Viewport());
}

std::string TVeskHullWindow::GetViewName() const {
  switch (FViewportWidget->Viewport().GetViewType()) {
    case fvBodyplan: return Userstring(215) + ".";
    case fvProfile: return Userstring(216) + ".";
    case fvPlan: return Userstring(217) + ".";
    case fvPerspective: return Userstring(218) + ".";
  }
  return {};
}

void TVeskHullWindow::UpdateCaption() { setWindowTitle(QString::fromStdString(GetViewName())); }

THullWindowFacts TVeskHullWindow::ReadFacts() const {
  const TVeskViewport& View = FViewportWidget->Viewport();
  THullWindowFacts F;
  F.Attached = FModel != nullptr;
  F.ViewType = View.GetViewType();
  F.Mode = View.GetViewportMode();
  F.Camera = View.GetCameraType();
  const TVeskBackgroundLayer* Layer = View.GetBackgroundLayer();
  F.HasPicture = Layer && Layer->HasPicture();
  F.PictureVisible = F.HasPicture && Layer->GetVisible();
  TVeskBackgroundSettings Settings;
  const TVeskBackgroundImageLink* Link = FModel ? FModel->GetBackgroundImageLink() : &ViewportBackgroundLink();
  if (F.HasPicture && Link && Link->GetSettings(View, Settings)) {
    F.PictureInThisView = Settings.ShowInView == F.ViewType;
    F.PictureTransparent = Settings.Transparent;
  }
  return F;
}

void TVeskHullWindow::UpdateActions() {
  const THullWindowFacts F = ReadFacts();
  for (size_t i = 0; i < std::size(Table); ++i) {
    const THullActionSpec& Spec = Table[i];
    FActions[i]->setEnabled(Spec.Handler && (!Spec.Enabled || Spec.Enabled(F)));
    if (Spec.Checked) FActions[i]->setChecked(Spec.Checked(F));
  }
  if (QMenu* Camera = FPopupMenu->findChild<QMenu*>("Camera")) Camera->setEnabled(F.ViewType == fvPerspective);
}

// ---- viewport events -------------------------------------------------------------------

void TVeskHullWindow::ViewportMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (QMdiArea* Area = mdiArea()) Area->setActiveSubWindow(this);
  TVeskViewport& View = Viewport();
  if ((Shift & ssAlt) && View.GetViewType() != fvPerspective) {
    AddFlowlineAt(X, Y);
    return;
  }
  if (View.GetViewportMode() != vmWireFrame) {
    FAllowPanOrZoom = true;
    return;
  }
  bool Picked = false;
  if (FModel) FModel->MouseDown(View, Button, Picked, X, Y, Shift);
  FAllowPanOrZoom = !Picked;
}

void TVeskHullWindow::ViewportMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVeskViewport& View = Viewport();
  if (Button == mbRight && !View.GetPanOrZoomActive())
    FPopupMenu->popup(FViewportWidget->mapToGlobal(QPoint(X, Y)));
  FAllowPanOrZoom = true;
  if (FModel) FModel->MouseUp(View, Button, Shift, X, Y);
}

void TVeskHullWindow::AddFlowlineAt(int X, int Y) {
  if (!FModel || !FCommands) return;
  TVeskViewport& View = Viewport();
  T2DCoordinate P;
  View.ScreenToModel(TPoint{X, Y}, P.X, P.Y);
  // With both sides shown the body plan's left half mirrors the right one.
  if (View.GetViewType() == fvBodyplan && FModel->GetDisplay().GetModelView() == mvBoth) P.X = std::fabs(P.X);
  FCommands->AddFlowline(P, static_cast<uint8_t>(View.GetViewType()));
  if (OnModelChanged) OnModelChanged();
}

void TVeskHullWindow::RequestBackgroundImage() {
  TVeskBackgroundImageLink* Link = FModel ? FModel->GetBackgroundImageLink() : nullptr;
  if (!Link) return;
  TVeskViewport& View = Viewport();
  if (const TVeskBackgroundImageData* Record = PictureRecord(*FModel, View.GetViewType())) {
    Link->AssignData(View, Record->Image.Empty() ? nullptr : &Record->Image, Record->Settings(), true);
  } else if (const TVeskBackgroundLayer* Layer = View.GetBackgroundLayer(); Layer && Layer->HasPicture()) {
    Link->AssignData(View, nullptr, TVeskBackgroundSettings{}, true);
  }
}

void TVeskHullWindow::ChangeBackground() {
  if (!FModel) return;
  TVeskBackgroundImageData* Record = PictureRecord(*FModel, Viewport().GetViewType());
  if (!Record) return;
  CreateUndoObject(*FModel, Userstring(219), true);
  Record->UpdateFromViewport(Viewport());
}

// ---- commands -----------------------------------------------------------------------------

void TVeskHullWindow::DeselectAll() {
  if (!FModel || !FCommands) return;
  FCommands->DeselectAll();
  if (OnModelChanged) OnModelChanged();
}

void TVeskHullWindow::ImportBackground() {
  if (FModel && FCommands) FCommands->ImportBackground(Viewport());
}

void TVeskHullWindow::BackgroundClear() {
  const THullWindowFacts F = ReadFacts();
  if (F.Attached && F.HasPicture && F.PictureVisible && FCommands) FCommands->BackgroundClear(Viewport());
}

void TVeskHullWindow::BackgroundVisible() {
  TVeskBackgroundImage& Picture = Viewport().GetBackgroundImage();
  Picture.SetVisible(!Picture.GetVisible());
}

void TVeskHullWindow::BackgroundTolerance() {
  TVeskBackgroundImage& Picture = Viewport().GetBackgroundImage();
  std::string Text = std::to_string(Picture.GetTolerance());
  if (!PromptInputQuery(Userstring(220), Userstring(221) + " (0-255)", Text)) return;
  int32_t Value = 0;
  if (!TryTextToInteger(Text, Value)) {
    ShowMessageDialog(Userstring(222) + "!", mtError, {mbOK});
    return;
  }
  Picture.SetTolerance(static_cast<uint8_t>(std::clamp(Value, 0, 255)));
}

void TVeskHullWindow::PrintView() {
  TVeskViewport& View = Viewport();
  if (TPrinterService* Printer = InstalledPrinter()) {
    Printer->SetOrientation(View.ClientWidth() > View.ClientHeight() ? TPrinterOrientation::Landscape
                                                                     : TPrinterOrientation::Portrait);
    TPrintRange Range;
    if (!Printer->PrintDialog(Range)) return;
  }
  const TVeskUnitSystem Units = FModel ? FModel->GetProjectSettings().GetUnits() : usMetric;
  View.Print(Units, View.GetViewType() != fvPerspective, "KORVAline " + GetViewName());
}

void TVeskHullWindow::SaveViewAsBitmap() {
  std::filesystem::path Name;
  if (FModel) {
    Name = std::filesystem::path(FModel->GetPreferences().GetExportDirectory()) /
           std::filesystem::path(FModel->GetFilename()).filename();
    Name.replace_extension(".bmp");
  }
  Viewport().SaveAsBitmap(Name.string(), true);
}

// ---- layout record ------------------------------------------------------------------------

QSize TVeskHullWindow::ClientSize() const {
  if (const QMdiArea* Area = mdiArea()) return Area->viewport()->size();
  return parentWidget() ? parentWidget()->size() : QSize();
}

void TVeskHullWindow::SaveBinary(TVeskFileBuffer& Buffer) const {
  const QSize Client = ClientSize();
  const QRect G = geometry();
  const int State = isMinimized() ? hwsMinimized : isMaximized() ? hwsMaximized : hwsNormal;
  WriteHullWindowPlacement(Buffer, RectToPlacement(THullWindowRect{G.left(), G.top(), G.width(), G.height()}, State,
                                                   Client.width(), Client.height()));
  FViewportWidget->Viewport().SaveSettings(Buffer);
}

bool TVeskHullWindow::LoadBinary(TVeskFileBuffer& Buffer) {
  THullWindowPlacement Placement;
  THullWindowRect R;
  const QSize Client = ClientSize();
  const bool Sound = ReadHullWindowPlacement(Buffer, Placement) &&
                     PlaceHullWindow(Placement, Client.width(), Client.height(), R);
  if (Sound) {
    if (!isMaximized() && !isMinimized()) setGeometry(R.Left, R.Top, R.Width, R.Height);
    const int State = isMinimized() ? hwsMinimized : isMaximized() ? hwsMaximized : hwsNormal;
    if (State != Placement.State) {
      if (Placement.State == hwsMaximized) showMaximized();
      else if (Placement.State == hwsMinimized) showMinimized();
      else showNormal();
    }
    if (Placement.State == hwsNormal) setGeometry(R.Left, R.Top, R.Width, R.Height);
  }
  Viewport().LoadSettings(Buffer);
  UpdateCaption();
  UpdateActions();
  return Sound;
}

// ---- window events ------------------------------------------------------------------------

void TVeskHullWindow::showEvent(QShowEvent* Event) {
  QMdiSubWindow::showEvent(Event);
  GuardUi([this] { UpdateCaption(); });
}

void TVeskHullWindow::closeEvent(QCloseEvent* Event) {
  GuardUi([this] { SetVeskCraft(nullptr); });
  QMdiSubWindow::closeEvent(Event);
  // The frame lists it until it is destroyed, once the event has been handled.
  if (Event->isAccepted()) setProperty("closing", true);
}
