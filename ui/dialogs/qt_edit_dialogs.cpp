/*
 * Carries out the parameter questions of the editing commands as modal windows. A window is built
 * by Make on the common owner window and destroyed when the call returns. Where a call has values
 * of its own, they are loaded before the run if the dialog takes presets, and the answers are
 * copied back after acceptance. Calls that work on a whole model hand the model and its command
 * callbacks to the dialog instead. The design tools' windows are reached through one process-wide
 * pointer, which has to be set with SetToolWindows before those calls are used.
 */
#include "ui/dialogs/qt_edit_dialogs.h"

#include <QCheckBox>
#include <QComboBox>

#include <memory>
#include <stdexcept>

#include "platform/qt/form_translation.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/axis_ticks_dialogs.h"
#include "ui/dialogs/criteria/editor_dialog.h"
#include "ui/dialogs/dxf_export_2d_dialog.h"
#include "ui/dialogs/hydrostatics_form.h"
#include "ui/dialogs/intersect_layer_dialog.h"
#include "ui/dialogs/intersection_dialog.h"
#include "ui/dialogs/layer_dialog.h"
#include "ui/dialogs/new_model_dialog.h"
#include "ui/dialogs/plane_dialogs.h"
#include "ui/dialogs/resistance/calculations_dialog.h"
#include "ui/dialogs/point_dialogs.h"
#include "ui/dialogs/select_layers_dialog.h"
#include "ui/dialogs/undo_history_dialog.h"
#include "ui/dialogs/vector_dialogs.h"

namespace {

// Takes over the dialog, so the window is gone once the answer has been copied out. Ticks serves
// as preset and as result, and keeps the caller's setting when the dialog is cancelled. TDialog
// needs only SetTicks, Execute and GetTicks, which is how two unrelated dialogs share this
// routine.
template <class TDialog>
bool AskTicks(std::unique_ptr<TDialog> Dialog, TVeskAxisTicks& Ticks) {
  Dialog->SetTicks(Ticks);
  if (!Dialog->Execute()) return false;
  Ticks = Dialog->GetTicks();
  return true;
}

void SetVector(TVeskVectorDialog& Dialog, const T3DCoordinate& Values) {
  Dialog.SetXValue(Values.X);
  Dialog.SetYValue(Values.Y);
  Dialog.SetZValue(Values.Z);
}

// Counterpart of SetVector. The braces fill the coordinate in the order X, Y, Z, so the three
// reads must stay in that order.
T3DCoordinate GetVector(const TVeskVectorDialog& Dialog) {
  return {Dialog.GetXValue(), Dialog.GetYValue(), Dialog.GetZValue()};
}

// The two points and "Create new layer" of the cylinder and box dialogs.
template <class TValues>
void SetPoints(TVeskTwoPointDialog& Dialog, const TValues& Values) {
  Dialog.SetStartPoint(Values.StartPoint);
  Dialog.SetEndPoint(Values.EndPoint);
  Dialog.CheckBox1->setChecked(Values.CreateNewLayer);
}

// Reads back what SetPoints loaded. TValues may be any structure with StartPoint, EndPoint and
// CreateNewLayer; further members, such as the cylinder's radius, are left to the caller. Call it
// after the dialog was accepted, since it overwrites the values unconditionally.
template <class TValues>
void GetPoints(TVeskTwoPointDialog& Dialog, TValues& Values) {
  Dialog.GetStartPoint(Values.StartPoint);
  Dialog.GetEndPoint(Values.EndPoint);
  Values.CreateNewLayer = Dialog.CheckBox1->isChecked();
}

// Returns a reference to the pointer itself, so the setter and the readers work on the same slot.
// Being a local static it starts as nullptr on first use, whatever the order in which other
// globals are initialised.
TVeskToolWindows*& InstalledToolWindows() {
  static TVeskToolWindows* Windows = nullptr;
  return Windows;
}

}  // namespace

void SetToolWindows(TVeskToolWindows* Windows) { InstalledToolWindows() = Windows; }

// A tool command cannot go on without its window, so an empty slot is an exception here, while
// CreateToolStartupWindows passes over it silently.
TVeskToolWindows& GetToolWindows() {
  TVeskToolWindows* Windows = InstalledToolWindows();
  if (!Windows) throw std::logic_error("The windows of the design tools are not installed.");
  return *Windows;
}

void CreateToolStartupWindows(QWidget* MainWindow) {
  if (TVeskToolWindows* Windows = InstalledToolWindows()) Windows->CreateStartupWindows(MainWindow);
}

// The owner is passed at construction and the fixed texts are translated at once, before a caller
// puts values into the controls. The unique_ptr ends the window with the calling method, so
// results must be copied out before returning. The body stands in this file, so only code here can
// instantiate it.
template <class T>
std::unique_ptr<T> TQtEditDialogs::Make() const {
  auto Dialog = std::make_unique<T>(FOwner);
  TranslateForm(Dialog.get());
  return Dialog;
}

bool TQtEditDialogs::ExecuteCopyValues(TVeskAxisTicks& Ticks) {
  return AskTicks(Make<TVeskCopyPointValuesDialog>(), Ticks);
}

bool TQtEditDialogs::ExecutePointAlign(TVeskAxisTicks& Ticks) {
  return AskTicks(Make<TVeskProjectPointsDialog>(), Ticks);
}

// The extents go in first, so that the dialog knows the range between Min and Max before it is
// shown. There are two ways to get false: the dialog was cancelled, or it was accepted without a
// plane kind that can be read.
bool TQtEditDialogs::ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max,
                                        TVeskInsertPlaneValues& Values) {
  const auto Dialog = Make<TVeskInsertPlaneDialog>();
  Dialog->SetExtents(Min, Max);
  if (!Dialog->Execute()) return false;
  // Read ahead of the distance and the curve option, so that without a plane kind those two keep
  // the caller's values.
  if (!Dialog->GetPlaneKind(Values.Kind)) return false;
  Values.Distance = Dialog->GetDistance();
  Values.AddControlCurve = Dialog->GetAddControlCurve();
  return true;
}

bool TQtEditDialogs::ExecuteIntersections(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection) {
  return Make<TVeskIntersectionDialog>()->Execute(Model, AddIntersection);
}

bool TQtEditDialogs::ExecuteExtrusionVector(const std::string& UnitText, T3DCoordinate& Vector) {
  const auto Dialog = Make<TVeskExtrudeDialog>();
  SetVector(*Dialog, Vector);
  if (!Dialog->Execute(UnitText)) return false;
  Vector = GetVector(*Dialog);
  return true;
}

bool TQtEditDialogs::ExecuteRotate(const std::string& Caption, const std::string& UnitText, T3DCoordinate& Values) {
  const auto Dialog = Make<TVeskRotateDialog>();
  SetVector(*Dialog, Values);
  if (!Dialog->Execute(Caption, UnitText)) return false;
  Values = GetVector(*Dialog);
  return true;
}

// Adds radius and point count to the two points shared with the box dialog. The input control
// delivers a wider number than is stored, hence the cast to float, while the count is read as an
// integer.
bool TQtEditDialogs::ExecuteCylinder(const std::string& UnitText, TVeskCylinderValues& Values) {
  const auto Dialog = Make<TVeskCylinderDialog>();
  SetPoints(*Dialog, Values);
  Dialog->Input7->SetValue(Values.Radius);
  Dialog->Input8->SetValue(Values.NumberOfPoints);
  if (!Dialog->Execute(UnitText)) return false;
  GetPoints(*Dialog, Values);
  Values.Radius = static_cast<float>(Dialog->Input7->GetValue());
  Values.NumberOfPoints = Dialog->Input8->GetAsInteger();
  return true;
}

bool TQtEditDialogs::ExecuteBox(const std::string& UnitText, TVeskBoxValues& Values) {
  const auto Dialog = Make<TVeskAddBoxDialog>();
  SetPoints(*Dialog, Values);
  if (!Dialog->Execute(UnitText)) return false;
  GetPoints(*Dialog, Values);
  return true;
}

// Nothing is preset from Values: the dialog opens with its own defaults and Values is output only.
// Units receives the position in the combo box, so reordering those entries changes the meaning of
// the result.
bool TQtEditDialogs::ExecuteNewModel(TVeskNewModelValues& Values) {
  const auto Dialog = Make<TVeskNewModelDialog>();
  if (!Dialog->Execute()) return false;
  Values.LongitudinalPointCount = Dialog->GetLongitudinalPointCount();
  Values.VerticalPointCount = Dialog->GetVerticalPointCount();
  Values.Length = Dialog->GetLength();
  Values.Beam = Dialog->GetBeam();
  Values.Draft = Dialog->GetDraft();
  Values.Units = Dialog->ComboBox1->currentIndex();
  return true;
}

bool TQtEditDialogs::ExecuteMirrorPlane(TVeskPlane& Plane, bool& ConnectToExistingPoints) {
  const auto Dialog = Make<TVeskMirrorPlaneDialog>();
  if (!Dialog->Execute()) return false;
  Dialog->GetPlane(Plane);
  ConnectToExistingPoints = Dialog->GetConnectToExistingPoints();
  return true;
}

// Only the list that belongs to Mode is filled: Faces for slmFaces, Points for any other mode. The
// other list stays as the caller passed it, so a caller should look only at the one it asked for.
bool TQtEditDialogs::ExecuteSelectLayers(TVeskCraft& Model, TVeskSelectLayersMode Mode,
                                         TVeskLayerSelection& Selection) {
  const auto Dialog = Make<TVeskSelectLayersDialog>();
  if (!Dialog->Execute(Model, Mode)) return false;
  if (Mode == slmFaces)
    Dialog->GetSelectedFaces(Selection.Faces);
  else
    Dialog->GetSelectedPoints(Selection.Points);
  return true;
}

bool TQtEditDialogs::ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>& Layers,
                                            TVeskSubdivisionLayer*& Layer1, TVeskSubdivisionLayer*& Layer2) {
  const auto Dialog = Make<TVeskIntersectLayerDialog>();
  if (!Dialog->Execute(Layers)) return false;
  Layer1 = Dialog->GetLayer1();
  Layer2 = Dialog->GetLayer2();
  return true;
}

bool TQtEditDialogs::ExecuteLayerProperties(TVeskCraft& Model, const TVeskLayerCommands& Commands) {
  return Make<TVeskLayerDialog>()->Execute(Model, Commands);
}

// Units travels as a combo box index in both directions, so the entries must stand in the order of
// the TVeskDXFExportUnits values. The presets are loaded before Execute and replaced together
// after it.
bool TQtEditDialogs::ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) {
  const auto Dialog = Make<TVeskDXFExport2DDialog>();
  Dialog->Edit1->SetValue(Values.SegmentLength);
  Dialog->SetExportDirectory(Values.ExportDirectory);
  Dialog->ComboBox1->setCurrentIndex(Values.Units);
  Dialog->CheckBox1->setChecked(Values.CreateIndividualFiles);
  if (!Dialog->Execute()) return false;
  Values.SegmentLength = Dialog->GetSegmentLength();
  Values.ExportDirectory = Dialog->GetExportDirectory();
  Values.Units = static_cast<TVeskDXFExportUnits>(Dialog->ComboBox1->currentIndex());
  Values.CreateIndividualFiles = Dialog->CheckBox1->isChecked();
  return true;
}

bool TQtEditDialogs::ExecuteHydrostatics(TVeskCraft& Model, TVeskHydrostaticsRange& Range,
                                         const TVeskAnalysisCommands& Commands) {
  const auto Form = Make<TVeskHydrostaticsForm>();
  Form->SetStartDraft(Range.StartDraft);
  Form->SetEndDraft(Range.EndDraft);
  Form->SetDraftStep(Range.DraftStep);
  Form->SetTrim(Range.Trim);
  if (!Form->Execute(Model, Commands)) return false;
  // The braced list has to keep the order start draft, end draft, step, trim, as there are no
  // member names to reveal a swap.
  Range = {Form->GetStartDraft(), Form->GetEndDraft(), Form->GetDraftStep(), Form->GetTrim()};
  return true;
}

// Chosen is set only on acceptance, so the caller must test the result before using the pointer.
bool TQtEditDialogs::ExecuteUndoHistory(TVeskCraft& Model, TVeskUndoObject*& Chosen) {
  const auto Dialog = Make<TVeskUndoHistoryDialog>();
  if (!Dialog->Execute(Model)) return false;
  Chosen = Dialog->SelectedEntry();
  return true;
}

// GetToolWindows is evaluated first, so without installed tools the call throws before a window is
// opened. The same holds for the other calls that go through it.
bool TQtEditDialogs::ExecuteHullformTransformation(TVeskCraft& Model, bool& Transformed) {
  return GetToolWindows().ExecuteHullformTransformation(FOwner, Model, Transformed);
}

bool TQtEditDialogs::ExecuteMichletOutput(TVeskCraft& Model, const TVeskMichletValues& Values,
                                          const TVeskAskFileName& AskFileName) {
  return GetToolWindows().ExecuteMichletOutput(FOwner, Model, Values, AskFileName);
}

bool TQtEditDialogs::ExecuteDevelopedPlates(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) {
  return GetToolWindows().ExecuteDevelopedPlates(FOwner, Model, Plates);
}

bool TQtEditDialogs::ExecuteCriteriaEditor(TVeskCraft& Model, TVeskCriteriaList& List) {
  return Make<TVeskStabilityCriteriaDialog>()->Execute(&Model, List);
}

bool TQtEditDialogs::ExecuteResistance(TVeskCraft& Model, const TVeskAnalysisCommands& Commands) {
  return Make<TVeskResistanceDialog>()->Execute(Model, Commands);
}

bool TQtEditDialogs::ExecuteKeelWizard(TVeskCraft& Model) { return GetToolWindows().ExecuteKeelWizard(FOwner, Model); }
