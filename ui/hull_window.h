#pragma once
// TVeskHullWindow: a child window of the main window's frame that shows the model
// in one viewport. Each has its own view type, lens, mode, zoom, pan and background
// picture; it hands the viewport's mouse and keys to the model, offers its view
// settings through a popup menu of 30 actions, and writes and reads its place and
// view as one record of the model file's window layout.

#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <span>
#include <string>

#include "viewport/viewport.h"

class QAction;
class QMenu;
class QScrollBar;
class TVeskCraft;
class TVeskEdit;
class TVeskFileBuffer;
class TVeskViewportWidget;

// What the hull window's action rules read.
struct THullWindowFacts {
  bool Attached = false;
  TVeskViewType ViewType = fvPerspective;
  TVeskViewportmode Mode = vmWireFrame;
  TVeskCameraType Camera = ftStandard;
  bool HasPicture = false;
  bool PictureVisible = false;
  bool PictureInThisView = false;  // the picture's view is this viewport's view type
  bool PictureTransparent = false;
};

using THullWindowRule = bool (*)(const THullWindowFacts&);
using THullWindowHandler = void (*)(class TVeskHullWindow&);

struct THullActionSpec {
  const char* Name;
  const char* Menu;  // submenu of the popup, empty for the popup itself
  const char* Caption;
  const char* Keys;
  THullWindowRule Enabled;  // nullptr: always
  THullWindowRule Checked;  // nullptr: not checkable
  THullWindowHandler Handler;  // nullptr: its command is still to come
};

inline constexpr int HullActionCount = 30;
std::span<const THullActionSpec> HullWindowActions();

class TVeskHullWindow : public QMdiSubWindow {
  Q_OBJECT
public:
  // Commands: the editing-command object of the program (the window's background,
  // flow-line and selection commands); not owned.
  explicit TVeskHullWindow(TVeskEdit* Commands, QWidget* Parent = nullptr);
  ~TVeskHullWindow() override;

  // Attaches the window to a model (registering its viewport) or detaches it.
  void SetVeskCraft(TVeskCraft* Model);
  TVeskCraft* GetVeskCraft() const { return FModel; }
  TVeskViewport& Viewport();
  TVeskViewportWidget& ViewportWidget() { return *FViewportWidget; }
  QScrollBar& AngleBar() { return *FScrollBar1; }
  QScrollBar& ElevationBar() { return *FScrollBar2; }
  QMenu& PopupMenu() { return *FPopupMenu; }

  // "Bodyplan view." and so on; empty for an unknown view type.
  std::string GetViewName() const;
  void UpdateCaption();
  THullWindowFacts ReadFacts() const;
  void UpdateActions();
  QAction* Action(const char* Name) const;

  // The layout record: state and place as fractions of the frame's client area,
  // then the viewport's settings. LoadBinary answers false when the stored place
  // makes no usable window; the window is then left where it is for the frame to
  // place it, while the view settings are taken either way.
  void SaveBinary(TVeskFileBuffer& Buffer) const;
  bool LoadBinary(TVeskFileBuffer& Buffer);

  // Called after the window added a flow line (the frame refreshes its actions).
  std::function<void()> OnModelChanged;

  bool GetAllowPanOrZoom() const { return FAllowPanOrZoom; }

  // Command handlers of the actions.
  void DeselectAll();
  void ImportBackground();
  void BackgroundClear();
  void BackgroundVisible();
  // Asks for the tolerance of the transparent colour (0 to 255).
  void BackgroundTolerance();
  // The print dialog, then the view to scale (asked for in the parallel views).
  void PrintView();
  // The view as a picture named after the model, in the export folder.
  void SaveViewAsBitmap();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void BuildActions();
  void ConnectViewport();
  void ViewportMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ViewportMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void RequestBackgroundImage();
  void ChangeBackground();
  void AddFlowlineAt(int X, int Y);
  QSize ClientSize() const;

  TVeskEdit* FCommands;
  TVeskCraft* FModel = nullptr;
  TVeskViewportWidget* FViewportWidget;
  QScrollBar* FScrollBar1;
  QScrollBar* FScrollBar2;
  QMenu* FPopupMenu;
  std::array<QAction*, HullActionCount> FActions{};
  bool FAllowPanOrZoom = false;
};
