/*
 * Builds the main window around one owned model: menus, tool bars, status panels and a frame of
 * child windows that show it. A chosen action runs its table handler through RunAction, then
 * UpdateActions reads the model into facts and sets the enabled and checked states from them. The
 * model reports back through hooks that refresh the caption, panels, layer box and recent files.
 * Construction builds the widgets before it binds those hooks, because the first refresh touches
 * actions, menus and boxes. The surface callbacks and saved preferences wait for the first
 * showing, and closing saves the preferences before it detaches the callbacks.
 */
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/hull_window_layout.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/color_chooser.h"
#include "platform/input_query.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/canvas.h"
#include "platform/qt/form_translation.h"
#include "platform/qt/guard_ui.h"
#include "ui/control_point_form.h"
#include "ui/dialogs/qt_edit_dialogs.h"
#include "ui/controls/num_input.h"
#include "ui/controls/progress_bar.h"
#include "ui/hull_window.h"
#include "ui/action_icons.h"
#include "ui/qt_text.h"
#include "ui/splash_window.h"
#include "ui/status_texts.h"

namespace fs = std::filesystem;

namespace {

constexpr char CRLF[] = "\r\n";
// The object name of the lines plan window (its class belongs to the design tools).
constexpr char LinesplanFormName[] = "LinesplanForm";

// The child window around the lines plan: the frame lists it until it is
// destroyed, once the close has been handled, as it does the hull windows.
class TLinesplanChild final : public QMdiSubWindow {
protected:
  void closeEvent(QCloseEvent* Event) override {
    QMdiSubWindow::closeEvent(Event);
    // An ignored close leaves the property unset, so the window stays listed. ChildWindows skips
    // windows that carry it, which keeps a window awaiting deletion out of tiling, menus and
    // window counts.
    if (Event->isAccepted()) setProperty("closing", true);
  }
};

// Tests the inner widget's object name rather than the type of the frame around it. A sub window
// without a widget gives false instead of a null access.
bool IsLinesplanWindow(const QMdiSubWindow* Child) {
  return Child->widget() && Child->widget()->objectName() == LinesplanFormName;
}

struct TToolBarSpec {
  TMainToolBar Bar;
  const char* Name;
  const char* Caption;
};
// Bars are created in this order, which is also their order along the tool-bar area. The captions
// serve as window titles, and their final dot is dropped for the Toolbars menu.
const TToolBarSpec ToolBarSpecs[] = {
    {tbFile, "FileToolbar", "Files."},
    {tbLayer, "LayerToolbar", "Layers."},
    {tbEdit, "EditToolbar", "Hullform edit."},
    {tbDisplay, "DisplayToolBar", "Hullform display options."},
    {tbTankDisplay, "TankDisplayToolbar", "Tank display."},
    {tbView, "ViewToolbar", "View toolbar."},
};

// The empty string marks the place of the project settings, which are a plain entry and not a
// menu. BuildMenus skips it here and inserts that entry before Edit later.
const char* const MenuBarOrder[] = {"File", "", "Edit", "Display", "Tools", "Transform", "View", "Selection", "Window"};

std::string WithoutFinalDot(std::string Text) {
  if (!Text.empty() && Text.back() == '.') Text.pop_back();
  return Text;
}

// The extension is compared in upper case, so "hull.vsk" and "HULL.VSK" both pass while "hull.txt"
// does not. The error-code form of the file test makes a path that can't be read count as no file
// instead of throwing.
bool IsModelFile(const std::string& Name) {
  std::error_code Error;
  std::string Extension = fs::path(Name).extension().string();
  // The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
  // 127 have where char is signed.
  for (char& C : Extension) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return fs::is_regular_file(Name, Error) && Extension == ".VSK";
}

// A whole text that is a number with "." as the decimal point.
bool ParseNumber(const std::string& Text, double& Value) {
  const size_t First = Text.find_first_not_of(' ');
  const size_t Last = Text.find_last_not_of(' ');
  if (First == std::string::npos) return false;
  const char* Begin = Text.data() + First;
  const char* End = Text.data() + Last + 1;
  // from_chars rejects a leading plus, so it is stepped over here. "+2.5" is then read as 2.5.
  if (*Begin == '+') ++Begin;
  const auto [Ptr, Error] = std::from_chars(Begin, End, Value);
  // The number must reach the end of the trimmed text. " 12.5 " gives 12.5, whereas "12,5" stops
  // at the comma and "3 m" at the space, so both fail. from_chars ignores the locale, hence the
  // fixed decimal point.
  return Error == std::errc() && Ptr == End;
}

// Shared by the Help entry and ReadFacts, so that the entry's enabled state is worked out from the
// same path it opens.
fs::path ManualPath() { return fs::path(TVeskPreferences::ApplicationDirectory()) / "manual.pdf"; }

}  // namespace

TMainForm::TMainForm(std::vector<std::string> CommandLine, QWidget* Parent)
    : QMainWindow(Parent), FCommandLine(std::move(CommandLine)) {
  setObjectName("MainForm");
  FModel = std::make_unique<TVeskCraft>();
  FAnalysis = &AttachAnalysis(*FModel);
  FEdit = std::make_unique<TVeskEdit>(*FModel);
  FEditDialogs = std::make_unique<TQtEditDialogs>(this);
  // A plain pointer: the edit object doesn't own the dialogs. FEditDialogs must outlive its use
  // there, which is why the destructor resets FEdit first.
  FEdit->Dialogs = FEditDialogs.get();
  FControlPointForm = new TVeskControlPointForm(*FModel, this);
  FModel->ControlPointEditor = FControlPointForm;
  CreateToolStartupWindows(this);

  resize(1036, 586);
  FMdiArea = new QMdiArea(this);
  FMdiArea->setObjectName("MdiArea");
  setCentralWidget(FMdiArea);
  // The order of these calls matters. The tool bars reuse the actions that BuildMenus creates, and
  // BindModelEvents ends in UpdateActions, which needs the recent-files and history menus, the
  // Help entry and the precision box. It also counts the child windows, so the MDI area has to
  // exist.
  BuildStatusBar();
  BuildMenus();
  BuildToolBars();
  BindModelEvents();
  UpdateCaption();
}

// Tears down by hand because the child widgets would otherwise be deleted by the QWidget base
// after the members, with the model already gone. Windows let go of the model first, then the
// hooks that capture this window are cleared, then the editor form, the edit object, the dialogs
// and finally the model are destroyed.
TMainForm::~TMainForm() {
  // The windows that show the model and the hooks into it go before the model.
  for (TVeskHullWindow* Window : HullWindows()) Window->SetVeskCraft(nullptr);
  // Uses the frame's own list instead of ChildWindows, so a lines plan that is marked as closing
  // but not yet deleted is removed here too.
  for (QMdiSubWindow* Child : FMdiArea->subWindowList())
    if (IsLinesplanWindow(Child)) delete Child;
  InstallSurfaceCallbacks(false);
  FModel->ControlPointEditor = nullptr;
  FModel->ProgressBar = nullptr;
  FModel->OnFileChanged = nullptr;
  FModel->OnUpdateUndoData = nullptr;
  FModel->OnUpdateRecentFileList = nullptr;
  FModel->OnChangeCursorIncrement = nullptr;
  FModel->OnUpdateGeometryInfo = nullptr;
  FModel->OnStoreHullWindowLayout = nullptr;
  FModel->OnApplyHullWindowLayout = nullptr;
  FModel->CapturePreview = nullptr;
  FModel->GetPreferences().OnRead = nullptr;
  FModel->GetPreferences().OnBeforeSave = nullptr;
  delete FControlPointForm;
  FEdit.reset();
  FEditDialogs.reset();
  FModel.reset();
}

// Null is accepted: the ParameterDialogs fact then becomes false, and KeelRudderWizard does
// nothing. The refresh is needed because that fact feeds the action rules. Ownership stays with
// the caller, so the object has to live as long as it is installed.
void TMainForm::SetEditDialogs(TVeskEditDialogs* Dialogs) {
  FEdit->Dialogs = Dialogs;
  UpdateActions();
}

// ---- building the window ---------------------------------------------------------------------

void TMainForm::BuildStatusBar() {
  QStatusBar* Bar = statusBar();
  Bar->setObjectName("StatusBar");
  Bar->setFixedHeight(20);
  QFont Font("Arial");
  Font.setPointSize(8);
  Font.setBold(true);
  Bar->setFont(Font);
  const auto Panel = [this, Bar](const char* Name, int Width, const char* Text) {
    auto* Label = new QLabel(QString::fromUtf8(Text), Bar);
    Label->setObjectName(Name);
    Label->setTextFormat(Qt::PlainText);
    Label->setMinimumWidth(Width);
    Label->setFrameShape(QFrame::Panel);
    Label->setFrameShadow(QFrame::Sunken);
    // A QLabel has no click signal; the filter sends its mouse releases to eventFilter, which
    // decides which panels react.
    Label->installEventFilter(this);
    Bar->addWidget(Label);
    return Label;
  };
  FPanel2 = Panel("Panel2", 150, "Undo memory : 0 kb.");
  FPanel3 = Panel("Panel3", 100, "distance : ");
  FPanel4 = Panel("Panel4", 275, "");
  FProgressBar = new TVeskProgressBar(Bar);
  FProgressBar->setObjectName("VeskProgressBar");
  FProgressBar->SetMax(100);
  FProgressBar->SetPosition(0);
  // The stretch factor gives the bar the width that the text panels leave over.
  Bar->addWidget(FProgressBar, 1);
  FModel->ProgressBar = FProgressBar;
}

// Finds the menu of a "/"-separated path or creates it along with its missing parents. For
// "Edit/Undo history" it recurses with "Edit", adds the submenu to the result and registers it
// under the full path. A second request for the same path returns the same menu. Top-level names
// get a "&" so that their first letter is the keyboard mnemonic.
QMenu* TMainForm::MenuFor(const std::string& Path) {
  for (const auto& [Known, Menu] : FMenus)
    if (Known == Path) return Menu;
  const size_t Slash = Path.rfind('/');
  QMenu* Menu = nullptr;
  if (Slash == std::string::npos) {
    Menu = menuBar()->addMenu("&" + QString::fromStdString(Path));
  } else {
    Menu = MenuFor(Path.substr(0, Slash))->addMenu(QString::fromStdString(Path.substr(Slash + 1)));
  }
  Menu->setObjectName(QString::fromStdString(Path));
  FMenus.emplace_back(Path, Menu);
  return Menu;
}

void TMainForm::BuildMenus() {
  menuBar()->setObjectName("MainMenu1");
  const std::span<const TMainActionSpec> Specs = MainActions();
  // Creating the top-level menus up front fixes their order on the bar, whatever order the table
  // uses them in.
  for (const char* Top : MenuBarOrder)
    if (*Top) MenuFor(Top);
  QAction* ProjectEntry = nullptr;
  for (size_t i = 0; i < Specs.size(); ++i) {
    const TMainActionSpec& Spec = Specs[i];
    auto* A = new QAction(MenuText(Spec.Caption), this);
    A->setObjectName(Spec.Name);
    // One action can have several key sequences, which KeySequences takes from the table's text.
    A->setShortcuts(KeySequences(Spec.Keys));
    A->setStatusTip(QString::fromUtf8(Spec.Hint));
    A->setToolTip(QString::fromUtf8(Spec.Caption) + (*Spec.Keys ? " (" + QString::fromUtf8(Spec.Keys) + ")" : ""));
    // Checkable exactly when the table has a checked rule; UpdateActions uses the same test before
    // it sets a check mark.
    A->setCheckable(Spec.Checked != nullptr);
    A->setIcon(ActionIcon(Spec.Name, Spec.Tool.Bar));
    A->setIconVisibleInMenu(false);
    // The row number is captured by value. It serves as index into both the table and FActions, so
    // the two must keep the same order.
    connect(A, &QAction::triggered, this, [this, i] { RunAction(static_cast<int>(i)); });
    addAction(A);  // its keys work whatever menus are shown
    FActions[i] = A;
    // An empty menu path means the action belongs on the menu bar itself. It is held back until
    // the Edit menu can serve as the insertion point.
    if (!*Spec.Menu) {
      ProjectEntry = A;
      continue;
    }
    QMenu* Menu = MenuFor(Spec.Menu);
    if (Spec.SeparatorBefore) Menu->addSeparator();
    Menu->addAction(A);
  }
  // A second pass, so that an action listed in another menu comes after the entries that belong
  // there in their own right.
  for (size_t i = 0; i < Specs.size(); ++i)
    if (Specs[i].AlsoIn) MenuFor(Specs[i].AlsoIn)->addAction(FActions[i]);
  // The project settings are a top-level entry between File and Edit.
  if (ProjectEntry) menuBar()->insertAction(MenuFor("Edit")->menuAction(), ProjectEntry);
  FUndoHistoryMenu = MenuFor("Edit/Undo history");

  QMenu* File = MenuFor("File");
  File->addSeparator();
  FRecentFiles = File->addMenu("Recent files");
  FRecentFiles->setObjectName("Recentfiles");

  QMenu* View = MenuFor("View");
  View->addSeparator();
  FToolbarsMenu = View->addMenu("Toolbars");
  FToolbarsMenu->setObjectName("ToolbarsMenu");

  FWindowMenu = MenuFor("Window");
  // Renaming the object doesn't disturb MenuFor, which looks menus up by the path kept in FMenus
  // and not by object name.
  FWindowMenu->setObjectName("Window1");
  // Marks where the window list starts. RebuildWindowMenu deletes whatever follows this separator,
  // so fixed entries have to stand before it.
  FWindowListSeparator = FWindowMenu->addSeparator();
  // The list is made each time the menu opens, so titles, order and the active window are current
  // without any tracking of the child windows.
  connect(FWindowMenu, &QMenu::aboutToShow, this, [this] { GuardUi([this] { RebuildWindowMenu(); }); });

  QMenu* Help = menuBar()->addMenu("&Help");
  Help->setObjectName("Help");
  FHelp1 = Help->addAction("Help");
  FHelp1->setObjectName("Help1");
  connect(FHelp1, &QAction::triggered, this, [] {
    GuardUi([] {
      std::error_code Error;
      if (fs::exists(ManualPath(), Error))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(ManualPath().string())));
    });
  });
  FInfo1 = Help->addAction("About...");
  FInfo1->setObjectName("Info1");
  connect(FInfo1, &QAction::triggered, this, [] { GuardUi([] { ShowSplashWindow(); }); });
}

void TMainForm::BuildToolBars() {
  const std::span<const TMainActionSpec> Specs = MainActions();
  for (const TToolBarSpec& Bar : ToolBarSpecs) {
    auto* Tool = new QToolBar(QString::fromUtf8(Bar.Caption), this);
    Tool->setObjectName(Bar.Name);
    Tool->setIconSize(QSize(20, 20));
    // Two rows, so that every button shows in a window of the initial width.
    if (Bar.Bar == tbDisplay) addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, Tool);
    FToolBars.push_back(Tool);
    std::vector<size_t> Slots;
    for (size_t i = 0; i < Specs.size(); ++i)
      if (Specs[i].Tool.Bar == Bar.Bar) Slots.push_back(i);
    // Sorts row numbers, not the rows, so the constant table stays as it is. std::sort doesn't
    // keep the order of equals, so two actions on one bar need different Index values for a
    // defined order.
    std::sort(Slots.begin(), Slots.end(), [&](size_t a, size_t b) { return Specs[a].Tool.Index < Specs[b].Tool.Index; });
    for (size_t i : Slots) {
      if (Specs[i].Tool.SeparatorBefore) Tool->addSeparator();
      Tool->addAction(FActions[i]);
    }
    if (Bar.Bar == tbFile) {
      FPrecisionBox = new QComboBox(Tool);
      FPrecisionBox->setObjectName("PrecisionBox");
      // The order is part of the logic: PrecisionBoxChange casts the index straight to
      // TVeskPrecisionType, and UpdateActions sets the box from the precision number. A new entry
      // has to match the enum's order.
      FPrecisionBox->addItems({"Low", "Medium", "High", "Highest"});
      FPrecisionBox->setToolTip("Precision of the surface");
      // Qt emits activated for a choice by the user, not for setCurrentIndex. A refresh that moves
      // the box therefore doesn't set the precision again.
      connect(FPrecisionBox, &QComboBox::activated, this, [this](int Index) {
        GuardUi([&] { PrecisionBoxChange(Index); });
      });
      Tool->addWidget(FPrecisionBox);
    } else if (Bar.Bar == tbLayer) {
      FLayerBox = new QComboBox(Tool);
      FLayerBox->setObjectName("LayerBox");
      FLayerBox->setMinimumWidth(140);
      FLayerBox->setToolTip("The layer of new faces and of the selected faces");
      connect(FLayerBox, &QComboBox::activated, this, [this](int Index) { GuardUi([&] { LayerBoxChange(Index); }); });
      Tool->addWidget(FLayerBox);
      FPanel1 = new QLabel(Tool);
      FPanel1->setObjectName("Panel1");
      FPanel1->setFixedSize(20, 20);
      // Without this the label wouldn't paint its palette's Window colour, and that colour is how
      // the swatch shows the layer.
      FPanel1->setAutoFillBackground(true);
      FPanel1->setFrameShape(QFrame::Box);
      FPanel1->setToolTip("Colour of the layer");
      FPanel1->installEventFilter(this);
      Tool->addWidget(FPanel1);
    }
  }
}

// Starts from an empty menu, so it can be called again whenever saved placements have changed
// which bars are shown.
void TMainForm::BuildToolbarsMenu() {
  FToolbarsMenu->clear();
  for (QToolBar* Bar : FToolBars) {
    QAction* Entry = FToolbarsMenu->addAction(MenuText(WithoutFinalDot(Bar->windowTitle().toStdString())));
    Entry->setCheckable(true);
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // main window isn't on the screen yet, and the entry would start unchecked.
    Entry->setChecked(!Bar->isHidden());
    connect(Entry, &QAction::triggered, this, [this, Entry] {
      GuardUi([&] {
        QString Caption = Entry->text();
        const int Amp = Caption.indexOf('&');
        if (Amp >= 0) Caption.remove(Amp, 1);
        Caption.replace("&&", "&");
        for (QToolBar* Bar : FToolBars) {
          if (QString::fromStdString(WithoutFinalDot(Bar->windowTitle().toStdString())) != Caption) continue;
          // Switches on the bar's own state, and the check mark is then set from the result, so
          // the two agree even if the mark was out of date before the click.
          Bar->setVisible(Bar->isHidden());
          Entry->setChecked(!Bar->isHidden());
        }
      });
    });
  }
}

// Null for a name that is no bar; ApplyWindowPlacement relies on this to skip saved entries it
// can't match.
QToolBar* TMainForm::ToolBar(const char* Name) const {
  for (QToolBar* Bar : FToolBars)
    if (Bar->objectName() == Name) return Bar;
  return nullptr;
}

// Null for an unknown name, so a caller that dereferences the result at once, as UpdateActions
// does with "Undo", depends on the name being in the table.
QAction* TMainForm::Action(std::string_view Name) const {
  const int Index = MainActionIndex(Name);
  return Index < 0 ? nullptr : FActions[static_cast<size_t>(Index)];
}

// ---- running the actions -------------------------------------------------------------------

void TMainForm::RunAction(int Index) {
  const TMainActionSpec& Spec = MainActions()[static_cast<size_t>(Index)];
  // A command that fails has told the user; the window and the model go on, and
  // the states are refreshed whatever happened.
  GuardUi([&] {
    if (!Spec.Handler) return;
    Spec.Handler(*this);
    // The steps are bits and are tested one by one: 3 runs both, 0 neither. They stand after the
    // handler inside the same guard, so a handler that throws skips them.
    if (Spec.PostSteps & psWindows) EnsureHullWindows();
    if (Spec.PostSteps & psCaption) UpdateCaption();
  });
  GuardUi([&] {
    // Brings a selection made by the handler up to date now. This clears the flag, so the timer
    // already queued by SurfaceSelectItem finds nothing left to do.
    if (FSelectionRefreshPending) RefreshSelection();
    UpdateActions();
  });
}

// Gathers the input of the action rules in one plain value. Rules read nothing but these facts, so
// a new condition needs a field that is filled here or in ReadModelFacts.
TMainActionFacts TMainForm::ReadFacts() const {
  TMainActionFacts F;
  ReadModelFacts(*FModel, FAnalysis, F);
  F.ChildWindows = static_cast<int>(ChildWindows().size());
  F.RecentFiles = FEdit->GetRecentFileCount();
  std::error_code Error;
  F.ManualExists = fs::exists(ManualPath(), Error);
  F.ParameterDialogs = FEdit->Dialogs != nullptr;
  return F;
}

void TMainForm::UpdateActions() {
  const TMainActionStates S = EvaluateMainActions(ReadFacts());
  const std::span<const TMainActionSpec> Specs = MainActions();
  for (size_t i = 0; i < Specs.size(); ++i) {
    FActions[i]->setEnabled(S.Actions[i].Enabled);
    // Qt flips a checkable action as soon as it is clicked. Setting the mark from the model puts
    // it right when the command failed or changed nothing. setChecked doesn't emit triggered, so
    // no action runs again.
    if (Specs[i].Checked) FActions[i]->setChecked(S.Actions[i].Checked);
  }
  Action("Undo")->setText(MenuText(S.UndoCaption));
  FRecentFiles->menuAction()->setEnabled(S.RecentFilesMenu);
  FUndoHistoryMenu->menuAction()->setEnabled(S.UndoHistoryMenu);
  FHelp1->setEnabled(S.HelpEntry);
  const QSignalBlocker Quiet(FPrecisionBox);
  FPrecisionBox->setCurrentIndex(S.Precision);
}

void TMainForm::UpdateCaption() {
  // Drops the directory, so the title shows the file name alone.
  const std::string Name = fs::path(FModel->GetFilename()).filename().string();
  setWindowTitle(QString::fromStdString(MainCaption(Name, FModel->GetFileChanged())));
}

// ---- the model's notifications -----------------------------------------------------------------

void TMainForm::BindModelEvents() {
  TVeskCraft& M = *FModel;
  M.OnFileChanged = [this](void*) { GuardUi([this] { UpdateCaption(); }); };
  M.OnUpdateUndoData = [this](void*) { GuardUi([this] { UpdateUndoData(); }); };
  M.OnUpdateRecentFileList = [this](void*) { GuardUi([this] { UpdateRecentFileList(); }); };
  M.OnChangeCursorIncrement = [this](void*) { GuardUi([this] { UpdateCursorIncrement(); }); };
  M.OnUpdateGeometryInfo = [this](void*) { GuardUi([this] { UpdateGeometryInfo(); }); };
  M.OnStoreHullWindowLayout = [this] { StoreHullWindowLayout(); };
  M.OnApplyHullWindowLayout = [this] { ApplyHullWindowLayout(); };
  M.CapturePreview = [this] {
    // Lets pending paint and layout events finish so that the grab shows the current state. User
    // input is held back, because a key or click handled here could start another command in the
    // middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return BitmapFromImage(grab().toImage());
  };
  // These two hooks tie the window's placement to the preferences: reading them moves the window
  // and its bars, and saving them first collects the current state.
  M.GetPreferences().OnRead = [this] { ApplyWindowPlacement(); };
  M.GetPreferences().OnBeforeSave = [this] { StoreWindowPlacement(); };
  // No event has been sent yet, so the panels are filled once by hand.
  UpdateUndoData();
  UpdateCursorIncrement();
  UpdateGeometryInfo();
}

// Kept apart from BindModelEvents because these callbacks are installed at the first showing and
// removed on closing. Removal may be repeated: closing and the destructor both do it, and the
// second time just sets null again.
void TMainForm::InstallSurfaceCallbacks(bool Install) {
  if (!Install) {
    FModel->SetOnChangeActiveLayer(nullptr);
    FModel->SetOnChangeLayerData(nullptr);
    FModel->SetOnSelectItem(nullptr);
    return;
  }
  FModel->SetOnChangeActiveLayer([this](void*, TVeskSubdivisionLayer* Layer) {
    GuardUi([&] { SurfaceChangeActiveLayer(Layer); });
  });
  FModel->SetOnChangeLayerData([this](void*) { GuardUi([this] { SurfaceChangeLayerData(); }); });
  FModel->SetOnSelectItem([this](void* Item) { GuardUi([&] { SurfaceSelectItem(Item); }); });
}

void TMainForm::UpdateUndoData() {
  FPanel2->setText(QString::fromStdString(UndoMemoryText(FModel->GetUndoMemory())));
  UpdateCaption();
  UpdateActions();
}

void TMainForm::UpdateRecentFileList() {
  FRecentFiles->clear();
  for (int i = 0; i < FEdit->GetRecentFileCount(); ++i) {
    const std::string Name = FEdit->GetRecentFile(i);
    QAction* Entry = FRecentFiles->addAction(MenuText(Name));
    // The menu shows the name without its extension and the data holds the name to open: an entry
    // shown as "boat" opens "boat.vsk".
    Entry->setData(QString::fromStdString(Name + ".vsk"));
    connect(Entry, &QAction::triggered, this, [this, Entry] {
      GuardUi([&] { OpenRecentFile(Entry->data().toString().toStdString()); });
    });
  }
  UpdateActions();
}

void TMainForm::UpdateCursorIncrement() {
  FPanel3->setText(QString::fromStdString(IncrementText(FModel->GetDisplay().GetCursorIncrement())));
}

void TMainForm::UpdateGeometryInfo() {
  const TVeskSubdivisionSurface& S = FModel->GetSurface();
  FPanel4->setText(QString::fromStdString(GeometryInfoText(S.FGetNumberOfControlFaces(), S.FGetNumberOfControlEdges(),
                                                           S.FGetNumberOfControlPoints(),
                                                           S.FGetNumberOfControlCurves())));
}

// ---- layers and selection --------------------------------------------------------------------

void TMainForm::SurfaceChangeLayerData() {
  {
    // The block ends before the refresh is requested, so the box's signals are held back just
    // while it is emptied and filled. The layer's address is stored as item data, which lets
    // findData locate a layer even when two have the same name.
    const QSignalBlocker Quiet(FLayerBox);
    FLayerBox->clear();
    for (TVeskSubdivisionLayer* Layer : FModel->GetSurface().Layers())
      FLayerBox->addItem(QString::fromStdString(Layer->FGetName()), QVariant::fromValue(reinterpret_cast<quintptr>(Layer)));
    // findData gives -1 when the active layer isn't in the list, and -1 leaves the box without a
    // choice.
    FLayerBox->setCurrentIndex(FLayerBox->findData(QVariant::fromValue(reinterpret_cast<quintptr>(FModel->GetActiveLayer()))));
  }
  // Null stands for no particular item: no active point is touched, and a refresh of the box,
  // swatch and action states is queued.
  SurfaceSelectItem(nullptr);
}

// Shows a layer in the box and the swatch; none clears both.
void TMainForm::SurfaceChangeActiveLayer(TVeskSubdivisionLayer* Layer) {
  // With faces selected, the box and swatch describe the layer of those faces, which
  // RefreshSelection works out. A report about the active layer must not overwrite that.
  if (FModel->GetSelectedControlFaceCount() > 0 && Layer == FModel->GetActiveLayer()) return;
  const QSignalBlocker Quiet(FLayerBox);
  QPalette Swatch = FPanel1->palette();
  if (Layer) {
    FLayerBox->setCurrentIndex(FLayerBox->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Layer))));
    Swatch.setColor(QPalette::Window, ToQColor(Layer->FGetColor()));
  } else {
    FLayerBox->setCurrentIndex(-1);
    Swatch.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  }
  FPanel1->setPalette(Swatch);
}

// Selecting n items reports n times; the layer box and the action states are then
// brought up to date once, when the event loop next runs (or at the end of the
// action that selected), instead of n times over the whole selection.
void TMainForm::SurfaceSelectItem(void* Item) {
  TVeskSubdivisionControlPoint* Active = FModel->GetActiveControlPoint();
  // An active point that has just been deselected stops being active. The untyped item is compared
  // by address alone, so faces and edges can be passed here without being read as a point.
  if (Item && Item == Active && !Active->FGetSelected()) FModel->SetActiveControlPoint(nullptr);
  if (FSelectionRefreshPending) return;
  FSelectionRefreshPending = true;
  // The timer is bound to this window, so Qt drops the call if the window is destroyed first. The
  // flag is tested again when it fires, because RunAction may have done the refresh in the
  // meantime.
  QTimer::singleShot(0, this, [this] {
    GuardUi([this] {
      if (FSelectionRefreshPending) RefreshSelection();
    });
  });
}

void TMainForm::RefreshSelection() {
  // Cleared before the work starts: a selection change during the refresh can then queue a new
  // one, and an exception can't leave the flag set and block later refreshes.
  FSelectionRefreshPending = false;
  TVeskSubdivisionLayer* Shown = FModel->GetActiveLayer();
  const int Faces = FModel->GetSelectedControlFaceCount();
  if (Faces > 0) {
    Shown = FModel->GetSelectedControlFace(0)->FGetLayer();
    // Looks for one layer common to the selected faces. For layers A, A, B the third face sets
    // Shown to null, which ends the loop; the box then shows no choice and the swatch the plain
    // button colour. Without selected faces the active layer is shown.
    for (int i = 1; i < Faces && Shown; ++i)
      if (FModel->GetSelectedControlFace(i)->FGetLayer() != Shown) Shown = nullptr;
  }
  // The box shows the selection's layer even when it is the active one.
  const QSignalBlocker Quiet(FLayerBox);
  QPalette Swatch = FPanel1->palette();
  FLayerBox->setCurrentIndex(Shown ? FLayerBox->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Shown))) : -1);
  Swatch.setColor(QPalette::Window,
                  Shown ? ToQColor(Shown->FGetColor()) : QApplication::palette().color(QPalette::Button));
  FPanel1->setPalette(Swatch);
  UpdateActions();
}

// The box does two jobs. With faces selected it moves them to the chosen layer and leaves the
// active layer alone; with none selected it changes the active layer.
void TMainForm::LayerBoxChange(int Index) {
  if (FLayerBox->count() == 0) return;
  if (Index < 0) Index = 0;
  auto* Layer = reinterpret_cast<TVeskSubdivisionLayer*>(FLayerBox->itemData(Index).value<quintptr>());
  const std::vector<TVeskSubdivisionLayer*> Known(FModel->GetSurface().Layers().begin(),
                                                   FModel->GetSurface().Layers().end());
  // The address stored in the box may belong to a layer that no longer exists. It is looked up
  // among the current layers before anything is read through it.
  if (std::find(Known.begin(), Known.end(), Layer) == Known.end()) return;
  if (FModel->GetSelectedControlFaceCount() > 0) {
    // Taken before the first face changes, so that undo returns to the old layers. One undo object
    // covers the whole selection.
    CreateUndoObject(*FModel, Userstring(412), true);
    // Runs from the last face to the first, because deselecting a face on a hidden layer can
    // shorten the selection. Going upwards, the next face would slide into the freed place and be
    // missed.
    for (int i = FModel->GetSelectedControlFaceCount() - 1; i >= 0; --i) {
      TVeskSubdivisionControlFace* Face = FModel->GetSelectedControlFace(i);
      Face->FSetLayer(Layer);
      if (!Layer->FGetVisible()) Face->FSetSelected(false);
    }
    FModel->SetBuild(false);
    FModel->SetFileChanged(true);
    FModel->Redraw();
  } else if (Layer != FModel->GetActiveLayer()) {
    FModel->SetActiveLayer(Layer);
  }
  RefreshSelection();
}

void TMainForm::PrecisionBoxChange(int Index) {
  // The range test comes before the cast, so an index outside the enum is ignored. The refresh
  // that follows puts the box back to the model's precision.
  if (Index >= fpLow && Index <= fpVeryHigh) FModel->SetPrecision(static_cast<TVeskPrecisionType>(Index));
  UpdateActions();
}

// ---- commands of the window ----------------------------------------------------------------

void TMainForm::CloseFile() {
  FEdit->CloseFile();
  // A model that still has changes or control points wasn't closed, for instance because the user
  // backed out. Its windows then stay open.
  if (FModel->GetFileChanged() || FModel->GetSurface().FGetNumberOfControlPoints() > 0) return;
  std::vector<QMdiSubWindow*> Children = ChildWindows();
  // Closes the newest window first. The loop runs over a copy, so windows leaving the frame don't
  // disturb it.
  for (auto Child = Children.rbegin(); Child != Children.rend(); ++Child) (*Child)->close();
}

void TMainForm::DeleteSelection() {
  // Del in the control-point editor's fields edits the number there.
  if (FModel->GetActiveControlPoint() && FControlPointForm->isVisible() && FControlPointForm->isActiveWindow()) {
    if (auto* Field = qobject_cast<TVeskNumInput*>(FControlPointForm->focusWidget())) {
      QKeyEvent Press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QCoreApplication::sendEvent(Field, &Press);
      // Returns here so that the key press doesn't delete the selected points as well.
      return;
    }
  }
  FEdit->Delete();
}

void TMainForm::ActiveLayerColor() {
  TVeskSubdivisionLayer* Layer = FModel->GetActiveLayer();
  if (!Layer) return;
  TColor Color = Layer->FGetColor();
  // The prompt comes before the undo object: a cancelled choice leaves no empty undo step and
  // doesn't mark the file as changed.
  if (!PromptColor(Color)) return;
  CreateUndoObject(*FModel, Userstring(244), true);
  Layer->FSetColor(Color);
  FModel->SetFileChanged(true);
  FModel->Redraw();
  SurfaceChangeActiveLayer(Layer);
}

TVeskHullWindow* TMainForm::CreateHullWindow() {
  auto* Window = new TVeskHullWindow(FEdit.get());
  FMdiArea->addSubWindow(Window);
  Window->SetVeskCraft(FModel.get());
  Window->OnModelChanged = [this] { UpdateActions(); };
  Window->show();
  return Window;
}

// Acts on an empty frame alone, so calling it again after every opened file costs nothing. The
// order of the views matters: TileWindows places windows by creation order, which puts body plan
// and profile above plan and perspective.
void TMainForm::EnsureHullWindows() {
  if (ChildWindows().empty()) {
    for (TVeskViewType View : {fvBodyplan, fvProfile, fvPlan, fvPerspective}) {
      TVeskHullWindow* Window = CreateHullWindow();
      Window->Viewport().SetViewType(View);
      TranslateForm(Window);
      Window->UpdateCaption();
    }
    TileWindows();
  }
  UpdateCaption();
}

QMdiSubWindow* TMainForm::LinesplanWindow() const {
  for (QMdiSubWindow* Child : ChildWindows())
    if (IsLinesplanWindow(Child)) return Child;
  return nullptr;
}

void TMainForm::ShowLinesplan() {
  if (!FModel->GetProjectSettings().GetMainParticularsSet()) {
    ShowMessageDialog(Userstring(96), mtWarning, {mbOK});
    return;
  }
  // There is at most one lines plan; asking again brings the open one to the front.
  if (QMdiSubWindow* Open = LinesplanWindow()) {
    FMdiArea->setActiveSubWindow(Open);
    return;
  }
  QWidget* Form = GetToolWindows().CreateLinesplanWindow(*FModel);
  // Read before the form goes into its sub window, since the wrapping and the frame's own
  // placement can change the size. It is applied again afterwards.
  const QSize Size = Form->size();
  auto* Child = new TLinesplanChild;
  Child->setWidget(Form);
  // Closing has to delete the window, not hide it. A hidden one would stay in the frame's list.
  Child->setAttribute(Qt::WA_DeleteOnClose);
  FMdiArea->addSubWindow(Child);
  Child->resize(Size);
  Child->show();
}

void TMainForm::NewWindow() {
  TVeskHullWindow* Window = CreateHullWindow();
  Window->Viewport().SetViewType(fvPerspective);
  TranslateForm(Window);
  Window->UpdateCaption();
}

// Qt's grid, read as text: the first window made at the top left, the next to its
// right (body plan, profile / plan, perspective); Qt itself fills it from the
// last made.
void TMainForm::TileWindows() {
  // Qt computes the cells, and the code below only hands them out anew. In an 800 by 600 frame
  // four normal windows get cells at (0,0), (400,0), (0,300) and (400,300), sorted by top and then
  // left, and windows 1 to 4 take them in that order.
  FMdiArea->tileSubWindows();
  const std::vector<QMdiSubWindow*> Children = ChildWindows();
  std::vector<QRect> Tiles;
  for (const QMdiSubWindow* Child : Children) Tiles.push_back(Child->geometry());
  std::sort(Tiles.begin(), Tiles.end(), [](const QRect& A, const QRect& B) {
    return A.top() != B.top() ? A.top() < B.top() : A.left() < B.left();
  });
  for (size_t i = 0; i < Children.size(); ++i)
    if (!Children[i]->isMinimized() && !Children[i]->isMaximized()) Children[i]->setGeometry(Tiles[i]);
}
void TMainForm::CascadeWindows() { FMdiArea->cascadeSubWindows(); }

// Returns the open windows, oldest first. TileWindows and ApplyHullWindowLayout pair windows with
// cells and records by position, so the creation order must be kept; the stacking order would
// change with each activation.
std::vector<QMdiSubWindow*> TMainForm::ChildWindows() const {
  std::vector<QMdiSubWindow*> Children;
  for (QMdiSubWindow* Child : FMdiArea->subWindowList(QMdiArea::CreationOrder))
    if (!Child->property("closing").toBool()) Children.push_back(Child);
  return Children;
}

std::vector<TVeskHullWindow*> TMainForm::HullWindows() const {
  std::vector<TVeskHullWindow*> Windows;
  for (QMdiSubWindow* Child : ChildWindows())
    if (auto* Hull = qobject_cast<TVeskHullWindow*>(Child)) Windows.push_back(Hull);
  return Windows;
}

void TMainForm::RebuildWindowMenu() {
  const QList<QAction*> Entries = FWindowMenu->actions();
  // Walks over a copy of the action list, so removing entries doesn't shift the positions still to
  // come.
  for (qsizetype i = Entries.indexOf(FWindowListSeparator) + 1; i < Entries.size(); ++i) {
    FWindowMenu->removeAction(Entries[i]);
    delete Entries[i];
  }
  int Number = 1;
  for (QMdiSubWindow* Child : ChildWindows()) {
    QAction* Entry = FWindowMenu->addAction(QString::number(Number++) + " " + MenuText(Child->windowTitle().toStdString()));
    Entry->setCheckable(true);
    Entry->setChecked(Child == FMdiArea->activeSubWindow());
    // A guarded pointer, because the window can be destroyed while its entry still exists. The
    // entry then does nothing.
    QPointer<QMdiSubWindow> Target(Child);
    connect(Entry, &QAction::triggered, this, [this, Target] {
      if (Target) FMdiArea->setActiveSubWindow(Target);
    });
  }
}

void TMainForm::KeelRudderWizard() {
  if (FEdit->Dialogs) FEdit->Dialogs->ExecuteKeelWizard(*FModel);
}

void TMainForm::EditCursorIncrement() {
  if (FModel->GetSurface().FGetNumberOfControlPoints() == 0) return;
  TVeskDisplay& Display = FModel->GetDisplay();
  // The prompt starts from the current value, and the same string receives the answer.
  std::string Text = IncrementValueText(Display.GetCursorIncrement());
  if (!PromptInputQuery("", Userstring(285) + ":", Text)) return;
  double Value = 0;
  // Text that isn't a complete number is dropped and the increment stays as it was.
  if (ParseNumber(Text, Value)) Display.SetCursorIncrement(static_cast<float>(Value));
}

void TMainForm::OpenRecentFile(const std::string& FileName) {
  std::error_code Error;
  // A file that has been moved or deleted is passed over before the user is asked about unsaved
  // changes.
  if (!fs::is_regular_file(FileName, Error)) return;
  if (!FEdit->SaveChangesFirst()) return;
  FEdit->FileOpen(FileName);
  // Recent files don't go through RunAction, so the steps that normally follow a handler are
  // repeated here.
  EnsureHullWindows();
  UpdateCaption();
  UpdateActions();
}

// ---- the window layout in the model file -----------------------------------------------------

// The active hull window's record goes last, so that it comes to the front again.
void TMainForm::StoreHullWindowLayout() {
  std::vector<TVeskHullWindow*> Windows = HullWindows();
  const auto Active = std::find(Windows.begin(), Windows.end(), qobject_cast<TVeskHullWindow*>(FMdiArea->activeSubWindow()));
  // Moves the active window to the end and keeps the order of the others: with B active, A B C D
  // becomes A C D B. If no hull window is active, find returns the end and nothing moves.
  if (Active != Windows.end()) std::rotate(Active, Active + 1, Windows.end());
  std::vector<THullWindowRecord> Records;
  for (const TVeskHullWindow* Window : Windows) {
    TVeskFileBuffer Buffer;
    Window->SaveBinary(Buffer);
    // The record is appended first and filled in place; one that can't be filled is taken off
    // again, so the list holds complete records only.
    if (BufferToRecord(Buffer, Records.emplace_back())) continue;
    Records.pop_back();
  }
  FModel->HullWindowRecords = std::move(Records);
}

void TMainForm::ApplyHullWindowLayout() {
  // Works on a copy, so the loop isn't affected if the model's list changes while windows are
  // closed, created or loaded.
  const std::vector<THullWindowRecord> Records = FModel->HullWindowRecords;
  if (Records.empty()) return;
  std::vector<QMdiSubWindow*> Children = ChildWindows();
  // With more windows than records the newest are closed. With fewer, the loop below creates the
  // rest: two windows and four records give two new ones.
  while (Children.size() > Records.size()) {
    Children.back()->close();
    Children.pop_back();
  }
  bool AllPlaced = true;
  TVeskHullWindow* Last = nullptr;
  for (size_t i = 0; i < Records.size(); ++i) {
    TVeskHullWindow* Window = i < Children.size() ? qobject_cast<TVeskHullWindow*>(Children[i]) : CreateHullWindow();
    if (!Window) continue;  // another kind of child window keeps its place
    TVeskFileBuffer Buffer;
    RecordToBuffer(Records[i], Buffer);
    // LoadBinary stands on the left of the && so that it still runs after an earlier record has
    // failed. The other way round, one bad record would stop the rest from loading.
    AllPlaced = Window->LoadBinary(Buffer) && AllPlaced;
    Last = Window;
  }
  // A record that makes no usable window: the windows share the frame instead.
  if (!AllPlaced) TileWindows();
  // The last record belongs to the window that was active when the layout was stored, so
  // activating it restores the focus.
  if (Last) FMdiArea->setActiveSubWindow(Last);
  FModel->Redraw();
}

// ---- preferences: the window's placement ----------------------------------------------------

void TMainForm::ApplyWindowPlacement() {
  const TVeskPreferences& P = FModel->GetPreferences();
  const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
  // A width or height of zero means there is no usable saved size, and the window keeps its
  // present geometry.
  if (P.MainWindow.Width > 0 && P.MainWindow.Height > 0 && Screen) {
    // The window's frame stays on the screen too.
    const QRect Outer = frameGeometry(), Inner = geometry();
    // The saved values exclude the title bar and borders, so their thickness is taken off the
    // screen area first. With borders of 8 and a title bar of 31, a 1920 by 1040 area leaves 1904
    // by 1001 for the contents.
    const QMargins Frame(Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
                         Outer.bottom() - Inner.bottom());
    const QRect Available = Screen->availableGeometry().marginsRemoved(Frame);
    const int Width = std::min(P.MainWindow.Width, Available.width());
    const int Height = std::min(P.MainWindow.Height, Available.height());
    // QRect's right edge is left + width - 1, hence the + 1. In that area, which starts at 8, a
    // window 1036 wide can start anywhere from 8 to 876. Width was limited first, so the upper
    // bound isn't below the lower one.
    const int Left = std::clamp(P.MainWindow.Left, Available.left(), Available.right() + 1 - Width);
    const int Top = std::clamp(P.MainWindow.Top, Available.top(), Available.bottom() + 1 - Height);
    setGeometry(Left, Top, Width, Height);
    // State 2 is maximised, as StoreWindowPlacement writes it. The normal geometry is set before,
    // so that restoring the window has a size to return to. A window saved as minimised opens at
    // its normal size.
    if (P.MainWindow.State == 2) setWindowState(windowState() | Qt::WindowMaximized);
  }
  for (const TVeskToolBarPlacement& T : P.ToolBars) {
    QToolBar* Bar = ToolBar(T.Name.c_str());
    if (!Bar) continue;
    // A bar is always docked again: a floating one could sit on a screen that is gone.
    if (Bar->isFloating()) addToolBar(Qt::TopToolBarArea, Bar);
    Bar->setVisible(T.Visible);
  }
  // The check marks have to follow the visibility just applied.
  BuildToolbarsMenu();
}

void TMainForm::StoreWindowPlacement() {
  TVeskPreferences& P = FModel->GetPreferences();
  // While the window is maximised or minimised its current geometry isn't the one to come back to,
  // so Qt's remembered normal geometry is stored along with the state.
  const QRect G = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  P.MainWindow = TVeskWindowPlacement{G.top(), G.left(), G.height(), G.width(),
                                      isMaximized() ? 2 : isMinimized() ? 1 : 0};
  // The list is rebuilt from the present bars, so repeated saves don't pile up entries.
  P.ToolBars.clear();
  for (const QToolBar* Bar : FToolBars) {
    const QRect B = Bar->geometry();
    P.ToolBars.push_back(TVeskToolBarPlacement{Bar->objectName().toStdString(), !Bar->isHidden(), B.left(), B.top(),
                                               B.width(), B.height(), !Bar->isFloating()});
  }
}

// ---- showing and closing ------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  // The window is shown again after every restore; the start happens once.
  if (FShown) return;
  FShown = true;
  GuardUi([this] { FormShow(); });
}

void TMainForm::FormShow() {
  // Installed before the preferences and the empty model are set up, so layer reports during these
  // steps reach the window. The box is then filled once directly and doesn't depend on such a
  // report.
  InstallSurfaceCallbacks(true);
  FModel->GetPreferences().Load();
  FModel->Clear();
  SurfaceChangeLayerData();
  // Just the first argument is looked at. If it isn't an existing model file, a message names it
  // and the window starts with an empty model.
  if (!FCommandLine.empty()) {
    const std::string& Parameter = FCommandLine.front();
    if (IsModelFile(Parameter)) {
      EnsureHullWindows();
      FEdit->FileOpen(Parameter);
    } else {
      ShowMessageDialog(Userstring(106) + " " + Parameter, mtError, {mbOK});
    }
  }
  UpdateCaption();
  BuildToolbarsMenu();
  UpdateActions();
}

bool TMainForm::FormCloseQuery() {
  if (!FModel->GetFileChanged()) return true;
  // Nothing but Yes lets the window close with unsaved changes. An unchanged model is closed
  // without a question.
  return ShowMessageDialog(Userstring(103) + CRLF + Userstring(282) + "?", mtWarning, {mbYes, mbNo}) == mrYes;
}

void TMainForm::FormClose() {
  // Saved first, while the window and its bars are still in the state the user left them in; the
  // hook set in BindModelEvents collects it.
  FModel->GetPreferences().Save();
  InstallSurfaceCallbacks(false);
  FControlPointForm->hide();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  bool Close = true;
  GuardUi([&] { Close = FormCloseQuery(); });
  if (!Close) {
    Event->ignore();
    return;
  }
  GuardUi([this] { FormClose(); });
  Event->accept();
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == FPanel3 || Watched == FPanel4) {
      GuardUi([this] { EditCursorIncrement(); });
      return true;
    }
    if (Watched == FPanel1) {
      // Goes through RunAction instead of calling the method, so a click on the swatch gets the
      // same guard and refresh as the menu entry.
      RunAction(MainActionIndex("ActiveLayerColor"));
      // Returning true ends the handling of the release here; other events, and releases on other
      // panels, go on to the base class.
      return true;
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}
