#pragma once
// TVeskLinesplanFrame: the lines plan in a window, a tool bar over a viewport used
// as a flat drawing sheet. It lays the sheet out when the viewport asks for its
// extents and draws it when the viewport asks for a repaint; the model it is bound
// to zooms and repaints it (the frame never watches the model). It prints the
// sheet, saves it as a bitmap and exports it as a DXF file.

#include <QWidget>

#include "tools/linesplan/drawing.h"
#include "tools/linesplan/layout.h"

class QAction;
class QToolBar;
class TVeskCraft;
class TVeskViewport;
class TVeskViewportWidget;

class TVeskLinesplanFrame : public QWidget {
  Q_OBJECT

public:
  explicit TVeskLinesplanFrame(QWidget* Parent = nullptr);
  ~TVeskLinesplanFrame() override;

  // Unbinds the model bound so far and binds Model (nullptr: none). Neither lays
  // out nor repaints: the caller zooms the viewport to its extents.
  void SetShip(TVeskCraft* Model);
  TVeskCraft* GetShip() const { return FShip; }
  void UpdateActions();

  // --- handlers -------------------------------------------------------------------
  void ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max);
  void ViewportRedraw();
  void PrintExecute();
  void SaveBitmapExecute();
  void ExportDXFExecute();

  TVeskViewport& View() const;
  // As the last extents request left it.
  const TLinesplanLayout& Layout() const { return FLayout; }
  TLinesplanOptions Options() const;

  // --- widgets, named as the resource names them ------------------------------------
  TVeskViewportWidget* Viewport = nullptr;
  QAction* ZoomExtents = nullptr;
  QAction* SaveBitmap = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ExportDXF = nullptr;
  QAction* ShowFillColor = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* Print = nullptr;
  QAction* UseLights = nullptr;
  QAction* ShowMonochrome = nullptr;
  QAction* MirrorPlanView = nullptr;

protected:
  // The frame's own shortcuts win over the surrounding window's while the focus is
  // inside the frame (the main window binds Ctrl+A too).
  bool event(QEvent* Event) override;

private:
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const char* Category,
                     bool Checked = false, bool Checkable = false);
  void BuildToolBar();
  void ConnectViewport();
  // After a switch flipped: refreshes the actions and repaints, or, when the
  // sheet's height changes, zooms to the extents.
  void Switched(bool Refit);
  QAction* ShortcutAction(const QKeyEvent& Key) const;

  TVeskCraft* FShip = nullptr;
  TLinesplanLayout FLayout;
};
