#pragma once
// TVeskExpanedplatesDialog: the developed-plates viewer. It lays the plates out on
// a flat sheet in a plan view, lets the user pick, drag, turn, mirror, show and
// hide each one, switch what is drawn on them, set the spacing of a dimensioned
// grid, read each plate's accuracy figures and write the outlines of the visible
// plates to a text file. The caller owns the plates; the dialog changes only
// their layout, switches and order, never the model.

#include <QString>

#include "foundation/faster_list.h"
#include "ui/dialogs/modal_form.h"
#include "viewport/viewport.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;
class TVeskCheckListBox;
class TVeskCraft;
class TVeskDevelopedPatch;
class TVeskLineEdit;
class TVeskViewportWidget;

class TVeskExpanedplatesDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskExpanedplatesDialog(QWidget* Parent = nullptr);

  // Shows Patches of Model modally; true when the dialog closed with OK. The
  // selected plate moves to the end of Patches.
  bool Execute(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Patches);
  // The plate of the selected list line, nil without one.
  TVeskDevelopedPatch* SelectedPatch() const;
  // Selects Patch (nil: none) and shows its figures.
  void SetActivePatch(TVeskDevelopedPatch* Patch);
  void FillPartList();

  // --- handlers -------------------------------------------------------------------
  void ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max);
  void ViewportRedraw();
  void ViewportMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ViewportMouseMove(TShiftState Shift, int X, int Y);
  void ViewportMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ViewportAllowPanOrZoomRequest(bool& Allow) const { Allow = FAllowPanZoom; }
  void ListBoxClick();
  void Edit1Exit();
  void Edit2Exit();
  void Edit3Exit();
  void CheckBox1Click();
  void ToolButton22Click();
  void ExportTextFileExecute();
  // The rotate actions: the selected plate turns by Degrees (counter-clockwise
  // positive).
  void RotateExecute(float Degrees);

  // --- widgets, named as the resource names them ------------------------------------
  QToolBar* ToolBar1 = nullptr;
  QAction* RotateCCW90 = nullptr;
  QAction* RotateCCW5 = nullptr;
  QAction* RotateCCW1 = nullptr;
  QAction* RotateCW1 = nullptr;
  QAction* RotateCW5 = nullptr;
  QAction* RotateCW90 = nullptr;
  QAction* ZoomExtents = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ShowFillColor = nullptr;
  QAction* ShowSubmergedArea = nullptr;
  QAction* ShowInteriorEdges = nullptr;
  QAction* ShowErrorEdges = nullptr;
  QAction* ShowDimensions = nullptr;
  QAction* ShowPartName = nullptr;
  QAction* ShowStations = nullptr;
  QAction* ShowButtocks = nullptr;
  QAction* ShowWaterlines = nullptr;
  QAction* ShowDiagonals = nullptr;
  QAction* ExportTextFile = nullptr;
  QToolButton* ToolButton22 = nullptr;
  QSplitter* Splitter1 = nullptr;
  TVeskViewportWidget* Viewport = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* _Label6 = nullptr;   // part name
  QLabel* _Label8 = nullptr;   // width
  QLabel* _Label7 = nullptr;   // height
  QLabel* _Label2 = nullptr;   // minimum edge error
  QLabel* _Label4 = nullptr;   // maximum edge error
  QLabel* _Label16 = nullptr;  // maximum area error
  QLabel* _Label18 = nullptr;  // total area error
  QLabel* _Label9 = nullptr;   // iterations
  QLabel* _Label13 = nullptr;  // unit of the x grid spacing
  QLabel* _Label14 = nullptr;  // unit of the y grid spacing
  TVeskLineEdit* Edit1 = nullptr;  // rotation
  TVeskLineEdit* Edit2 = nullptr;  // x grid spacing
  TVeskLineEdit* Edit3 = nullptr;  // y grid spacing
  QCheckBox* CheckBox1 = nullptr;  // mirror
  TVeskCheckListBox* ListBox = nullptr;

  // Model lengths, positive in use.
  float XGridSpacing = 1;
  float YGridSpacing = 1;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, bool Checkable = false);
  void BuildToolBar();
  void BuildPanel();
  void ConnectViewport();
  TVeskViewport& View() const;
  // The plate's display switches from the actions, before it is drawn.
  void PrepareForDrawing(TVeskDevelopedPatch& Patch, bool Dimensions) const;
  // Fits the view when it is not zoomed, else repaints.
  void Refit();
  void Repaint();
  // A grid spacing typed into Edit: its value, or the conversion error.
  float SpacingOf(const TVeskLineEdit& Edit) const;
  void SetSpacing(TVeskLineEdit& Edit, float& Spacing);
  // The captions whose controls mean something only with a plate selected.
  QList<QWidget*> FPlateCaptions;

  TFasterList<TVeskDevelopedPatch>* FPatchList = nullptr;
  TVeskCraft* FModel = nullptr;
  TPoint FLastMousePosition;
  bool FAllowPanZoom = true;
};
