#pragma once
// TMainForm: the program's main window. A frame of child windows (the hull
// windows) that owns the one model for the whole run together with its editing
// commands, carries the menus, the six tool bars and the status bar, and turns the
// model's notifications into its caption, status texts, layer box, recent-file
// menu and action states.
//
// Action states are not refreshed at idle time: every action, and every model
// notification that can change a rule's facts, ends with UpdateActions.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/action_facts.h"
#include "ui/main_actions.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TVeskControlPointForm;
class TVeskCraft;
class TVeskCraftAnalysis;
class TVeskEdit;
class TVeskEditDialogs;
class TVeskHullWindow;
class TVeskProgressBar;
class TVeskSubdivisionLayer;

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  // Creates the model (which reads the preferences), its analysis data and its
  // editing commands. CommandLine: the program's arguments after its name.
  explicit TMainForm(std::vector<std::string> CommandLine = {}, QWidget* Parent = nullptr);
  ~TMainForm() override;

  TVeskCraft& Model() { return *FModel; }
  TVeskCraftAnalysis& Analysis() { return *FAnalysis; }
  TVeskEdit& Edit() { return *FEdit; }
  TVeskControlPointForm& ControlPointForm() { return *FControlPointForm; }
  // The file named on the command line, for a window made before it is shown.
  void SetCommandLine(std::vector<std::string> CommandLine) { FCommandLine = std::move(CommandLine); }
  // The parameter dialogs the commands ask through: the window's own Qt dialogs,
  // unless a test puts others in their place (not owned; nullptr: none, so every
  // command that asks is cancelled).
  void SetEditDialogs(TVeskEditDialogs* Dialogs);

  void UpdateCaption();
  void UpdateActions();
  // Four tiled hull windows (body plan, profile, plan, perspective) when there is
  // no child window.
  void EnsureHullWindows();

  // --- the commands of the actions that are the window's own ------------------------
  void CloseFile();
  void DeleteSelection();
  void ActiveLayerColor();
  void NewWindow();
  // Brings the lines plan window to the front, or opens one bound to the model.
  void ShowLinesplan();
  void TileWindows();
  void CascadeWindows();
  void OpenRecentFile(const std::string& FileName);
  // The click on the increment or the geometry counts of the status bar.
  void EditCursorIncrement();
  void KeelRudderWizard();

  // --- what tests and the layout reader look at ------------------------------------
  QAction* Action(std::string_view Name) const;
  QMdiArea& MdiArea() { return *FMdiArea; }
  // The child windows in creation order, without those that are closing.
  std::vector<QMdiSubWindow*> ChildWindows() const;
  std::vector<TVeskHullWindow*> HullWindows() const;
  // The open lines plan window, nullptr when none is open.
  QMdiSubWindow* LinesplanWindow() const;
  TMainActionFacts ReadFacts() const;
  QComboBox& PrecisionBox() { return *FPrecisionBox; }
  QComboBox& LayerBox() { return *FLayerBox; }
  QLabel& LayerSwatch() { return *FPanel1; }
  QLabel& UndoMemoryPanel() { return *FPanel2; }
  QLabel& IncrementPanel() { return *FPanel3; }
  QLabel& GeometryPanel() { return *FPanel4; }
  TVeskProgressBar& ProgressBar() { return *FProgressBar; }
  QMenu& RecentFilesMenu() { return *FRecentFiles; }
  QMenu& ToolbarsMenu() { return *FToolbarsMenu; }
  QMenu& WindowMenu() { return *FWindowMenu; }
  QToolBar* ToolBar(const char* Name) const;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  // The clicks on the status bar's panels and on the layer swatch.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildStatusBar();
  void BuildToolBars();
  void BuildMenus();
  void BuildToolbarsMenu();
  QMenu* MenuFor(const std::string& Path);
  void RunAction(int Index);
  void BindModelEvents();
  void InstallSurfaceCallbacks(bool Install);
  void FormShow();
  bool FormCloseQuery();
  void FormClose();

  // Model notifications.
  void UpdateUndoData();
  void UpdateRecentFileList();
  void UpdateCursorIncrement();
  void UpdateGeometryInfo();
  void SurfaceChangeActiveLayer(TVeskSubdivisionLayer* Layer);
  void SurfaceChangeLayerData();
  void SurfaceSelectItem(void* Item);
  void RefreshSelection();
  void LayerBoxChange(int Index);
  void PrecisionBoxChange(int Index);
  void RebuildWindowMenu();

  // The window layout in the model file.
  void StoreHullWindowLayout();
  void ApplyHullWindowLayout();
  TVeskHullWindow* CreateHullWindow();
  // Preferences: the window's placement and its tool bars.
  void ApplyWindowPlacement();
  void StoreWindowPlacement();

  std::vector<std::string> FCommandLine;
  std::unique_ptr<TVeskCraft> FModel;
  TVeskCraftAnalysis* FAnalysis = nullptr;
  std::unique_ptr<TVeskEdit> FEdit;
  std::unique_ptr<TVeskEditDialogs> FEditDialogs;
  // A tool window of this one, destroyed before the model.
  TVeskControlPointForm* FControlPointForm = nullptr;

  QMdiArea* FMdiArea = nullptr;
  QLabel* FPanel1 = nullptr;
  QLabel* FPanel2 = nullptr;
  QLabel* FPanel3 = nullptr;
  QLabel* FPanel4 = nullptr;
  TVeskProgressBar* FProgressBar = nullptr;
  QComboBox* FPrecisionBox = nullptr;
  QComboBox* FLayerBox = nullptr;
  std::vector<QToolBar*> FToolBars;
  QMenu* FRecentFiles = nullptr;
  QMenu* FToolbarsMenu = nullptr;
  QMenu* FWindowMenu = nullptr;
  QMenu* FUndoHistoryMenu = nullptr;
  QAction* FHelp1 = nullptr;
  QAction* FInfo1 = nullptr;
  QAction* FWindowListSeparator = nullptr;
  std::array<QAction*, MainActionCount> FActions{};
  std::vector<std::pair<std::string, QMenu*>> FMenus;
  bool FShown = false;
  bool FSelectionRefreshPending = false;
  bool FUpdatingLayerBox = false;
};
