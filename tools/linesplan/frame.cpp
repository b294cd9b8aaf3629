/*
 * Ties the lines plan view to its model, its switches and its outputs: screen, printer, bitmap and
 * DXF. The viewport calls back for its extents, which computes FLayout, and for its redraw, which
 * uses it; the DXF export reads the same FLayout, so an extents request must have come before
 * either. SetShip binds and unbinds the model, and without one the view draws nothing and the
 * outputs return at once. The switches act through Switched, which updates the actions and then
 * redraws or refits.
 */
#include "tools/linesplan/frame.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#include "foundation/file_names.h"
#include "foundation/safe_write.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/file_dialogs.h"
#include "platform/printer.h"
#include "platform/qt/guard_ui.h"
#include "tools/linesplan/dxf_export.h"
#include "ui/dialogs/modal_form.h"
#include "viewport/widget/viewport_widget.h"

namespace fs = std::filesystem;

TVeskLinesplanFrame::TVeskLinesplanFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("LinesplanFrame");
  Viewport = NamedChild<TVeskViewportWidget>(this, "Viewport");
  // The actions must exist before the viewport's callbacks are set, because those read the
  // switches, and before UpdateActions enables or disables them.
  BuildToolBar();
  ConnectViewport();
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(ToolBar1);
  Layout->addWidget(Viewport, 1);
  UpdateActions();
}

// Unbinds while the viewport widget still exists, since Qt deletes child widgets later, in the
// base destructor. Without this the model would keep a pointer to a dead viewport.
TVeskLinesplanFrame::~TVeskLinesplanFrame() { SetShip(nullptr); }

QAction* TVeskLinesplanFrame::AddAction(const char* Name, const char* Caption, const char* Hint, const char* Category,
                                        bool Checked, bool Checkable) {
  auto* Action = new QAction(Caption, this);
  Action->setObjectName(Name);
  Action->setToolTip(Hint);
  Action->setStatusTip(Hint);
  Action->setProperty("Category", Category);
  Action->setCheckable(Checkable);
  Action->setChecked(Checked);
  // Belonging to the frame, and not just to the toolbar, lets the action's shortcut work from the
  // whole frame.
  addAction(Action);
  return Action;
}

void TVeskLinesplanFrame::BuildToolBar() {
  ZoomExtents = AddAction("ZoomExtents", "Extents", "Zoom all.", "Zoom");
  SaveBitmap = AddAction("SaveBitmap", "Save bitmap", "Save the linesplan as a bitmap.", "Export");
  ZoomIn = AddAction("ZoomIn", "ZoomIn", "Zoom in", "Zoom");
  ZoomOut = AddAction("ZoomOut", "Zoom out", "Zoom out.", "Zoom");
  ExportDXF = AddAction("ExportDXF", "DXF", "Export the formatted linesplan to a DXF file.", "Export");
  ShowFillColor = AddAction("ShowFillColor", "Solid", "Show plates with fillcolor.", "Visibility", true, true);
  Print = AddAction("Print", "Print", "Send the linesplan to the printer.", "Export");
  UseLights = AddAction("UseLights", "Use lights", "Use lights in solid color drawing mode.", "Visibility", true, true);
  ShowMonochrome = AddAction("ShowMonochrome", "Monochrome", "Draw the linesplan in black and white only.",
                             "Visibility", false, true);
  MirrorPlanView = AddAction("MirrorPlanView", "MirrorPlanView", "Show both sides of the ship in plan view.",
                             "Visibility", false, true);
  const std::pair<QAction*, QKeyCombination> Keys[] = {
      {ZoomExtents, Qt::CTRL | Qt::Key_A}, {ZoomIn, Qt::CTRL | Qt::Key_I}, {ZoomOut, Qt::CTRL | Qt::Key_O}};
  for (const auto& [Action, Key] : Keys) {
    Action->setShortcut(QKeySequence(Key));
    // The keys act only while the focus is in the frame or one of its children.
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }

  ToolBar1 = NamedChild<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* Action : {ZoomExtents, ZoomIn, ZoomOut}) ToolBar1->addAction(Action);
  ToolBar1->addSeparator();
  for (QAction* Action : {ShowFillColor, UseLights, ShowMonochrome, MirrorPlanView}) ToolBar1->addAction(Action);
  ToolBar1->addSeparator();
  for (QAction* Action : {SaveBitmap, ExportDXF, Print}) ToolBar1->addAction(Action);

  ConnectGuarded(ZoomExtents, &QAction::triggered, this, [this] { View().ZoomExtents(); });
  ConnectGuarded(ZoomIn, &QAction::triggered, this, [this] { View().ZoomIn(); });
  ConnectGuarded(ZoomOut, &QAction::triggered, this, [this] { View().ZoomOut(); });
  // The checkable actions have flipped themselves when triggered fires.
  for (QAction* Switch : {ShowFillColor, UseLights, ShowMonochrome})
    ConnectGuarded(Switch, &QAction::triggered, this, [this] { Switched(false); });
  ConnectGuarded(MirrorPlanView, &QAction::triggered, this, [this] { Switched(true); });
  ConnectGuarded(Print, &QAction::triggered, this, [this] { PrintExecute(); });
  ConnectGuarded(SaveBitmap, &QAction::triggered, this, [this] { SaveBitmapExecute(); });
  ConnectGuarded(ExportDXF, &QAction::triggered, this, [this] { ExportDXFExecute(); });
}

void TVeskLinesplanFrame::ConnectViewport() {
  TVeskViewport& V = View();
  V.SetColor(clWhite);
  V.SetDoubleBuffer(true);
  V.SetViewType(fvPlan);
  V.SetAngle(90);
  V.SetElevation(90);
  V.SetMargin(1.0f);
  V.SetViewportMode(vmWireFrame);
  V.SetCameraType(ftStandard);
  V.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    ViewportRequestExtents(Min, Max);
  };
  V.OnRedraw = [this](TVeskViewport*) { ViewportRedraw(); };
}

TVeskViewport& TVeskLinesplanFrame::View() const { return Viewport->Viewport(); }

TLinesplanOptions TVeskLinesplanFrame::Options() const {
  // The order must match the fields of TLinesplanOptions; all are bool, so a swap would compile
  // unnoticed.
  return {ShowFillColor->isChecked(), UseLights->isChecked(), ShowMonochrome->isChecked(),
          MirrorPlanView->isChecked()};
}

void TVeskLinesplanFrame::SetShip(TVeskCraft* Model) {
  // Clears the old model's pointer only if it still names this view, so a view that was bound to
  // that model later is left in place.
  if (FShip && FShip->LinesplanViewport == &View()) FShip->LinesplanViewport = nullptr;
  FShip = Model;
  // Unbinding ends here and leaves the actions as they are. Neither way asks for extents or a
  // redraw, so FLayout stays the old one until the viewport asks again.
  if (!FShip) return;
  FShip->LinesplanViewport = &View();
  UpdateActions();
}

// Monochrome rules out fill and lights, and lights need the fill. Disabling a switch doesn't
// uncheck it, so Options still reports its state and it returns unchanged when enabled again.
void TVeskLinesplanFrame::UpdateActions() {
  const bool Mono = ShowMonochrome->isChecked();
  ShowFillColor->setEnabled(!Mono);
  UseLights->setEnabled(ShowFillColor->isChecked() && !Mono);
  // Developed diagonals take up the space below the plan's centreline where the mirrored half
  // would go, so the switch is open only without diagonals.
  MirrorPlanView->setEnabled(!FShip || FShip->GetDiagonalCount() == 0);
  for (QAction* Output : {ExportDXF, Print, SaveBitmap}) Output->setEnabled(true);
}

void TVeskLinesplanFrame::Switched(bool Refit) {
  UpdateActions();
  // Mirroring changes the layout and with it the extents, so the view has to be fitted again; the
  // other switches change only how the same sheet is drawn.
  if (Refit)
    View().ZoomExtents();
  else
    View().Refresh();
}

void TVeskLinesplanFrame::ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max) {
  if (!FShip) {
    // Without a model the viewport still gets a box of some size to fit, from -1 to 1 on each
    // axis.
    Min = SetCoordinate(-1, -1, -1);
    Max = SetCoordinate(1, 1, 1);
    return;
  }
  // Kept beyond this call, because the redraw and the DXF export place everything by it.
  FLayout = LayoutLinesplan(*FShip, MirrorPlanView->isChecked());
  Min = FLayout.SheetMin;
  Max = FLayout.SheetMax;
}

void TVeskLinesplanFrame::ViewportRedraw() {
  if (FShip) DrawLinesplan(View(), *FShip, FLayout, Options());
}

void TVeskLinesplanFrame::PrintExecute() {
  if (!FShip) return;
  // Without a printer the view's print says so itself.
  if (TPrinterService* Printer = InstalledPrinter()) {
    const TVeskViewport& V = View();
    // Follows the shape of the view and is set before the dialog opens: 800 by 600 gives
    // landscape, a square portrait.
    Printer->SetOrientation(V.ClientWidth() > V.ClientHeight() ? TPrinterOrientation::Landscape
                                                               : TPrinterOrientation::Portrait);
    TPrintRange Range;
    // Cancelling ends here, before anything is printed.
    if (!Printer->PrintDialog(Range)) return;
  }
  View().Print(FShip->GetProjectSettings().GetUnits(), true, Userstring(246));
}

void TVeskLinesplanFrame::SaveBitmapExecute() {
  if (!FShip) return;
  // No file dialog here: the path comes from the export folder and the model's name.
  View().SaveAsBitmap(LinesplanBitmapPath(FShip->GetPreferences().GetExportDirectory(), FShip->GetFilename()).string(),
                      true);
}

void TVeskLinesplanFrame::ExportDXFExecute() {
  if (!FShip) return;
  TVeskPreferences& Preferences = FShip->GetPreferences();
  TFileDialogRequest Request;
  Request.InitialDir = Preferences.GetExportDirectory();
  Request.FileName = LinesplanDxfFileName(FShip->GetFilename());
  Request.Filter = "Autocad dxf file (*.dxf)|*.dxf";
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return;
  // The folder is remembered once a name is chosen, even if the replacement is then declined;
  // cancelling the dialog leaves it unchanged.
  Preferences.SetExportDirectory(fs::path(Chosen).parent_path().string());
  // The dialog asked about the name chosen; the name with ".dxf" may be another file.
  const std::string Target = WithExtension(Chosen, ".dxf");
  if (Target != Chosen && !ConfirmReplaceFile(Target)) return;
  // Exports by the layout of the last extents request, not a fresh one.
  SafeWriteLines(Target, LinesplanDxf(*FShip, FLayout, MirrorPlanView->isChecked()).Lines);
}

QAction* TVeskLinesplanFrame::ShortcutAction(const QKeyEvent& Key) const {
  const QKeySequence Pressed(Key.keyCombination());
  // Compares the key together with its modifiers, and passes over disabled actions.
  for (QAction* Action : {ZoomExtents, ZoomIn, ZoomOut})
    if (Action->isEnabled() && Action->shortcut() == Pressed) return Action;
  return nullptr;
}

bool TVeskLinesplanFrame::event(QEvent* Event) {
  const QEvent::Type Type = Event->type();
  // Accepting the ShortcutOverride makes Qt deliver the key as a plain KeyPress instead of looking
  // for a shortcut elsewhere. The action is triggered only on that KeyPress, so that one stroke
  // doesn't run it twice; other keys go on to QWidget.
  if (Type == QEvent::ShortcutOverride || Type == QEvent::KeyPress)
    if (QAction* Action = ShortcutAction(*static_cast<QKeyEvent*>(Event))) {
      Event->accept();
      if (Type == QEvent::KeyPress) Action->trigger();
      return true;
    }
  return QWidget::event(Event);
}
