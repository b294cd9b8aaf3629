/*
 * Holds the main window's commands as one constant table and works out from a snapshot of facts
 * which of them can be used. Each row joins texts and a menu path to a rule for being enabled, an
 * optional rule for being checked, and a handler. The rules read nothing but the facts passed in,
 * while the handlers act on the live form and reach the model, the editing commands or the
 * analysis through it. EvaluateMainActions runs the rules row by row and stores each result at the
 * row's own index, and that shared index is how a state is later found by name.
 */
#include "ui/main_actions.h"

#include <algorithm>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/undo.h"
#include "ui/dialogs/preferences_edit.h"
#include "ui/dialogs/project_settings_edit.h"
#include "ui/main_form.h"

namespace {

using F = TMainActionFacts;

// --- rules that more than one action reads ---------------------------------------------

bool CanSaveAs(const F& f) { return f.ControlPoints > 0 || f.FileChanged || f.FilenameSet; }
// A family of sections counts when it has at least one section and is also switched on. With 20
// stations, ShowStations off and no other sections the answer is false, so the 2D polyline export
// is disabled. Diagonals are left out here; the 3D polyline export adds them in its own rule.
bool ShownSections(const F& f) {
  return (f.Stations > 0 && f.ShowStations) || (f.Buttocks > 0 && f.ShowButtocks) ||
         (f.Waterlines > 0 && f.ShowWaterlines);
}
// Adds up the four kinds of section whatever their display flags, so hidden sections count too,
// unlike in ShownSections. With 3 waterlines, 1 diagonal and nothing else the sum is 4, which
// enables the grid row. Two other rows add the control curves to the sum before comparing it with
// zero.
int Intersections(const F& f) { return f.Stations + f.Buttocks + f.Waterlines + f.Diagonals; }
// Tests that tanks exist, not that they are drawn, so the ShowTanks row stays usable while the
// tanks are hidden and can switch them on again.
bool CanShowTanks(const F& f) { return f.Tanks > 0; }
// The rule for the rows that refine how tanks are drawn: tanks must exist and be shown. With 2
// tanks and ShowTanks off, sounding pipes, transparency and names are disabled until the tanks are
// switched on.
bool TankOption(const F& f) { return CanShowTanks(f) && f.ShowTanks; }
// One control face is enough here. Rows that need more state their own minimum: LayerAutoGroup and
// ImportMichletWaves want at least two faces, ShowHydrostatics at least three.
bool HasFaces(const F& f) { return f.ControlFaces > 0; }
// Counts the points of the whole model, selected or not. Rows that work on a selection test
// SelectedPoints instead, each with its own minimum: one for collapsing, two for a new edge, three
// for a new face.
bool HasPoints(const F& f) { return f.ControlPoints > 0; }
// Needs at least one open child window. CloseFile does not use this rule, because it also accepts
// a model with points and no window.
bool HasChildren(const F& f) { return f.ChildWindows > 0; }
// One selected edge is enough for split, collapse, crease and a new curve. EdgeExtrude combines
// this with the parameter dialog flag, as it needs values as well.
bool HasSelectedEdges(const F& f) { return f.SelectedEdges > 0; }
// Looks at the number of stations and ignores ShowStations, so the Archimedes and GHS exports stay
// available while the stations are hidden. The ShowStations row uses it as well, and could not be
// switched back on if hidden stations did not count.
bool HasStations(const F& f) { return f.Stations > 0; }
// Governs exporting, deleting and showing markers. The row for marker points asks for ShowMarkers
// on top, so it is disabled while the markers themselves are hidden.
bool HasMarkers(const F& f) { return f.Markers > 0; }
// Fills the enabled rule of rows without a condition. EvaluateMainActions calls that rule without
// a null test whenever the row has a handler, so nullptr must not stand in for "no condition"
// here; only the checked rule may be null.
bool Always(const F&) { return true; }
// The commands that ask their values in a parameter dialog.
bool Asks(const F& f) { return f.ParameterDialogs; }
// Used by scale, move and rotate. They need points to work on, and with ParameterDialogs false
// they are disabled even for a full model.
bool HasPointsAndAsks(const F& f) { return HasPoints(f) && Asks(f); }

// Turns a boolean member of the facts into a function with the signature of a rule, so that a
// table row can name it as its checked rule. The member is a template argument, which gives each
// flag a function of its own and leaves nothing to capture or store.
template <bool TMainActionFacts::*Flag>
bool Shows(const F& f) {
  // Reads the member chosen at compile time; Shows<&F::ShowGrid> therefore returns f.ShowGrid.
  return f.*Flag;
}

// --- handlers that toggle a display option --------------------------------------------

template <bool (TVeskDisplay::*Get)() const, void (TVeskDisplay::*Set)(bool)>
void ToggleDisplay(TMainForm& M) {
  // The current value is read from the model's display when the command runs, not from the facts
  // the menu was last evaluated with, so an outdated snapshot cannot make the toggle go the wrong
  // way. D has to stay a reference: on a copy the setter would leave the model unchanged.
  TVeskDisplay& D = M.Model().GetDisplay();
  (D.*Set)(!(D.*Get)());
}

// The tank counterpart of ToggleDisplay. These options are plain data members, so the template
// takes a pointer to the member for reading and still writes through the setter. Flag and setter
// must belong to the same option; a mismatched pair would compile and set one option from the
// inverse of another.
template <bool TVeskTankListDisplay::*Flag, void (TVeskTankListDisplay::*Set)(bool)>
void ToggleTanks(TMainForm& M) {
  // The tank options live in the analysis object's tank list and not in the model's display, which
  // is why the tank rows cannot use ToggleDisplay.
  TVeskTankListDisplay& D = M.Analysis().TankList.Display;
  (D.*Set)(!(D.*Flag));
}

using D = TVeskDisplay;
using T = TVeskTankListDisplay;
// The default slot, shared by the rows that give no toolbar position of their own. The other rows
// spell out a bar and a position in braces.
constexpr TMainToolSlot No{};
// Short names that keep the rows narrow. The values are combined with a bitwise or, so WC carries
// both flags in one byte and a reader has to test the bits instead of comparing the whole value.
constexpr uint8_t W = psWindows, C = psCaption, WC = psWindows | psCaption, P = psNone;

// The handlers are lambdas without captures, so whatever they need must come through the form they
// are given. Row names must be unique, because a lookup stops at the first match, and renaming a
// row means changing the places that look it up by that name. Inserting a row shifts the index of
// those after it, so an index should not be kept as a lasting identifier. Opposite commands may be
// enabled together: with 3 points selected and 1 of them locked, both PointsLock and PointsUnlock
// are available.
const TMainActionSpec Table[] = {
    // --- File ------------------------------------------------------------------------------
    {"NewModel", "File", "New...", "Ctrl+N; Ctrl+P", "Start a new hull model.", false, {tbFile, 0},
     Always, nullptr, W, [](TMainForm& M) { M.Edit().NewModel(); }},
    {"LoadFile", "File", "Open...", "", "Open a model file.", false, {tbFile, 1},
     Always, nullptr, WC, [](TMainForm& M) { M.Edit().LoadFile(); }},
    {"FileSave", "File", "Save", "Ctrl+S", "Save the model.", false, {tbFile, 2},
     [](const F& f) { return CanSaveAs(f) && f.FilenameSet; }, nullptr, P, [](TMainForm& M) { M.Edit().FileSave(); }},
    {"FileSaveas", "File", "Save as...", "", "Save the model under a new name.", false, No,
     CanSaveAs, nullptr, C, [](TMainForm& M) { M.Edit().FileSaveAs(); }},
    {"ImportPart", "File/Import", "Part...", "", "Add the layers of a part file.", false, No,
     HasChildren, nullptr, P, [](TMainForm& M) { M.Edit().ImportPart(); }},
    {"ImportVXE", "File/Import", "VXE file...", "", "Read an exchange file.", false, No,
     Always, nullptr, WC, [](TMainForm& M) { M.Edit().ImportVXE(); }},
    {"ImportSurface", "File/Import", "Surface...", "", "A surface through the points of a 3D text file.", false, No,
     Always, nullptr, WC, [](TMainForm& M) { M.Edit().ImportSurface(); }},
    {"ImportHullFile", "File/Import", "Carlson .hul file...", "", "Read a Carlson hull file.", false, No,
     Always, nullptr, W, [](TMainForm& M) { M.Edit().ImportHullFile(); }},
    {"ImportChines", "File/Import", "Chines...", "", "A hull through the chines of a text file.", false, No,
     Always, nullptr, WC, [](TMainForm& M) { M.Edit().ImportChines(); }},
    {"ImportCarene", "File/Import", "Carene XYZ file...", "", "A hull from a Carene section file.", false, No,
     Always, nullptr, W, [](TMainForm& M) { M.Edit().ImportCarene(); }},
    {"ImportVRML", "File/Import", "VRML...", "", "A surface from a VRML 1.0 file.", false, No,
     Always, nullptr, W, [](TMainForm& M) { M.Edit().ImportVRML(); }},
    {"ImportPolyCad", "File/Import", "PolyCad", "", "A hull from a PolyCad file.", false, No,
     Always, nullptr, W, [](TMainForm& M) { M.Edit().ImportPolyCad(); }},
    {"ImportOffsets", "File/Import", "Table of offsets...", "", "A hull from a table of offsets.", false, No,
     Always, nullptr, W, [](TMainForm& M) { M.Edit().ImportOffsets(); }},
    {"ImportMichletWaves", "File/Import", "Michlet waves...", "", "Wave elevations computed by Michlet.", true, No,
     [](const F& f) { return f.ChildWindows >= 1 && f.ControlFaces > 1; }, nullptr, P,
     [](TMainForm& M) { M.Edit().ImportMichletWaves(); }},
    {"ExportPart", "File/Export", "Part...", "", "Write chosen layers to a part file.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().ExportPart(); }},
    {"ExportVXE", "File/Export", "VXE...", "", "Write an exchange file.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.Edit().ExportVXE(); }},
    {"ExportDXFFaces", "File/Export", "DXF 3D mesh...", "", "Write the surface as DXF faces.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().ExportDXFFaces(); }},
    {"ExportDXF2DPolylines", "File/Export", "DXF 2D Polylines...", "", "Write the sections as 2D DXF polylines.",
     false, No, ShownSections, nullptr, P, [](TMainForm& M) { M.Edit().ExportDXF2DPolylines(); }},
    {"ExportDXF3DPolylines", "File/Export", "DXF 3D Polylines...", "", "Write curves and sections as 3D DXF polylines.",
     false, No,
     [](const F& f) {
       // Diagonals and control curves follow the same pattern as the sections, present and
       // switched on, and any one group is enough. With no visible sections but 2 diagonals and
       // ShowDiagonals on, this row is enabled while the 2D polyline export stays disabled.
       return ShownSections(f) || (f.Diagonals > 0 && f.ShowDiagonals) || (f.ControlCurves > 0 && f.ShowControlCurves);
     },
     nullptr, P, [](TMainForm& M) { M.Edit().ExportDXF3DPolylines(); }},
    {"ExportObj", "File/Export", "Wavefront file (Obj)...", "", "Write the surface as a Wavefront file.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().ExportObj(); }},
    {"ExportSTL", "File/Export", "STL...", "", "Write the surface as an STL file.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().ExportSTL(); }},
    {"ExportOffsets", "File/Export", "Offsets...", "", "Write the offsets of the sections.", false, No,
     [](const F& f) { return Intersections(f) + f.ControlCurves > 0; }, nullptr, P,
     [](TMainForm& M) { M.Edit().ExportOffsets(); }},
    {"ExportCoordinates", "File/Export", "Coordinates...", "", "Write the control point coordinates.", false, No,
     HasPoints, nullptr, P, [](TMainForm& M) { M.Edit().ExportCoordinates(); }},
    {"ExportMarkers", "File/Export", "Export markers", "", "Write the markers to a marker file.", false, No,
     HasMarkers, nullptr, P, [](TMainForm& M) { M.Edit().ExportMarkers(); }, "Tools/Markers"},
    {"ExportMichlet", "File/Export", "Michlet...", "", "Write an input file for Michlet.", true, No,
     [](const F& f) { return f.ControlFaces > 0 && f.MainParticularsSet; }, nullptr, P,
     [](TMainForm& M) { M.Edit().ExportMichlet(); }},
    {"ExportArchimedes", "File/Export", "Archimedes...", "", "Write the sections for Archimedes.", false, No,
     HasStations, nullptr, P, [](TMainForm& M) { M.Edit().ExportArchimedes(); }},
    {"ExportGHS", "File/Export", "GHS...", "", "Write a GHS geometry file.", false, No,
     HasStations, nullptr, P, [](TMainForm& M) { M.Edit().ExportGHS(); }},
    {"CloseFile", "File", "Close", "", "Close the model.", false, No,
     [](const F& f) { return f.ControlPoints > 0 || f.ChildWindows > 0; }, nullptr, P,
     [](TMainForm& M) { M.CloseFile(); }},
    {"ExitProgram", "File", "Exit", "", "Quit the program.", false, {tbFile, 3},
     Always, nullptr, P, [](TMainForm& M) { M.close(); }},
    {"Preferences", "File", "Preferences", "", "Colours, folders, language and undo memory.", true, No,
     Always, nullptr, P, [](TMainForm& M) { EditPreferences(M.Model(), &M); }},

    // --- Project and Edit ---------------------------------------------------------------------
    {"EditProjectSettings", "", "Project...", "", "Name, main particulars and units of the project.", false, No,
     Always, nullptr, P, [](TMainForm& M) { EditProjectSettings(M.Model(), M.Analysis().LoadCases.Options, 0, &M); }},
    {"Undo", "Edit", "Undo", "Ctrl+Z", "Undo the last change.", false, No,
     [](const F& f) { return f.UndoCount >= 1 && f.UndoPosition >= 1; }, nullptr, C,
     [](TMainForm& M) { Undo(M.Model()); }},
    {"Redo", "Edit", "Redo", "Ctrl+R", "Redo what was undone.", false, No,
     [](const F& f) { return f.UndoCount >= 1 && f.UndoPosition < f.UndoCount; }, nullptr, C,
     [](TMainForm& M) { Redo(M.Model()); }},
    {"Delete", "Edit", "Delete", "Del", "Delete the selected items.", false, {tbEdit, 0},
     [](const F& f) { return f.SelectedItems > 0; }, nullptr, P, [](TMainForm& M) { M.DeleteSelection(); }},
    {"AddPoint", "Edit/Point", "Add", "", "A new control point at the origin.", false, No,
     [](const F& f) { return f.ChildWindows > 0 && f.ShowControlNet; }, nullptr, P,
     [](TMainForm& M) { M.Edit().AddPoint(); }},
    {"PointAlign", "Edit/Point", "Align", "", "Move the selected points onto the line through the first and last.",
     false, {tbEdit, 1, true}, [](const F& f) { return f.SelectedPoints > 2 && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().PointAlign(); }},
    {"PointCollapse", "Edit/Point", "Collapse", "", "Remove the selected points, joining their two edges.", false,
     {tbEdit, 2}, [](const F& f) { return f.SelectedPoints > 0; }, nullptr, P,
     [](TMainForm& M) { M.Edit().PointCollapse(); }},
    {"InsertPlane", "Edit/Point", "Plane intersection...", "", "Insert points where a plane cuts the control edges.",
     false, {tbEdit, 3}, [](const F& f) { return f.ControlEdges > 0 && f.ShowControlNet && f.ParameterDialogs; },
     nullptr, P, [](TMainForm& M) { M.Edit().InsertPlane(); }},
    {"LayerIntersection", "Edit/Point", "Intersect layers...", "", "Insert points where two layers cross.", false,
     {tbEdit, 4}, [](const F& f) { return f.LayersWithFaces > 1 && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().LayerIntersection(); }},
    {"CopyValues", "Edit/Point", "Copy values", "", "Copy coordinates of the first selected point to the others.",
     false, {tbEdit, 5}, [](const F& f) { return f.SelectedPoints > 1 && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().CopyValues(); }},
    {"PointsLock", "Edit/Point", "Lock points", "", "Lock the selected points.", false, {tbEdit, 6},
     [](const F& f) { return f.SelectedPoints >= 1 && f.SelectedLockedPoints < f.SelectedPoints; }, nullptr, P,
     [](TMainForm& M) { M.Edit().PointsLock(); }},
    {"PointsUnlock", "Edit/Point", "Unlock points", "", "Unlock the selected points.", false, {tbEdit, 7},
     [](const F& f) { return f.SelectedLockedPoints > 0; }, nullptr, P, [](TMainForm& M) { M.Edit().PointsUnlock(); }},
    {"PointsUnlockAll", "Edit/Point", "Unlock all points", "", "Unlock every point.", false, {tbEdit, 8},
     [](const F& f) { return f.LockedPoints > 0; }, nullptr, P, [](TMainForm& M) { M.Edit().PointsUnlockAll(); }},
    {"PointFromMarkers", "Edit/Point", "From markers", "", "New control points at the points of the selected markers.",
     false, No, [](const F& f) { return f.SelectedMarkers > 0 && f.ShowControlNet && f.ChildWindows > 0; }, nullptr, P,
     [](TMainForm& M) { M.Edit().PointFromMarkers(); }},
    {"EdgeExtrude", "Edit/Edge", "Extrude...", "", "Extrude the selected boundary edges.", false, {tbEdit, 9, true},
     [](const F& f) { return HasSelectedEdges(f) && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().EdgeExtrude(); }},
    {"EdgeSplit", "Edit/Edge", "Split", "", "Insert a point in the middle of each selected edge.", false, {tbEdit, 10},
     HasSelectedEdges, nullptr, P, [](TMainForm& M) { M.Edit().EdgeSplit(); }},
    {"EdgeCollapse", "Edit/Edge", "Collapse", "", "Remove the selected edges, merging their faces.", false,
     {tbEdit, 11}, HasSelectedEdges, nullptr, P, [](TMainForm& M) { M.Edit().EdgeCollapse(); }},
    {"NewEdge", "Edit/Edge", "Insert", "", "Connect the selected points by new edges.", false, {tbEdit, 12},
     [](const F& f) { return f.SelectedPoints > 1; }, nullptr, P, [](TMainForm& M) { M.Edit().NewEdge(); }},
    {"EdgeCrease", "Edit/Edge", "Crease", "", "Make the selected edges creases, or smooth again.", false, {tbEdit, 13},
     HasSelectedEdges, nullptr, P, [](TMainForm& M) { M.Edit().EdgeCrease(); }},
    {"NewFace", "Edit/Face", "New", "", "A new face through the selected points.", false, {tbEdit, 15, true},
     [](const F& f) { return f.SelectedPoints > 2; }, nullptr, P, [](TMainForm& M) { M.Edit().NewFace(); }},
    {"InvertFace", "Edit/Face", "Invert", "", "Turn the normals of the selected faces.", false, {tbEdit, 16},
     [](const F& f) { return f.SelectedFaces > 0; }, nullptr, P, [](TMainForm& M) { M.Edit().InvertFace(); }},
    {"NewCurve", "Edit/Curve", "New", "", "A control curve along the selected edges.", false, {tbEdit, 14, true},
     HasSelectedEdges, nullptr, P, [](TMainForm& M) { M.Edit().NewCurve(); }},
    {"ConvertToMarker", "Edit/Curve", "Convert to marker", "", "Markers from the selected control curves.", false, No,
     [](const F& f) { return f.SelectedCurves > 0; }, nullptr, P,
     [](TMainForm& M) { M.Edit().ConvertToMarker(); }},
    {"ActiveLayerColor", "Edit/Layer", "Active layer color", "", "Choose the colour of the active layer.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.ActiveLayerColor(); }},
    {"LayerAutoGroup", "Edit/Layer", "Auto group", "", "Group connected faces into layers.", false, {tbLayer, 3},
     [](const F& f) { return f.ControlFaces > 1 && f.ShowInteriorEdges; }, nullptr, P,
     [](TMainForm& M) { M.Edit().LayerAutoGroup(); }},
    {"NewLayer", "Edit/Layer", "New", "", "Add a new layer.", false, {tbLayer, 0},
     Always, nullptr, P, [](TMainForm& M) { M.Edit().NewLayer(); }},
    {"DeleteEmptyLayers", "Edit/Layer", "Delete empty", "", "Delete the layers without faces.", false, {tbLayer, 1},
     [](const F& f) { return f.EmptyLayer; }, nullptr, P, [](TMainForm& M) { M.Edit().DeleteEmptyLayers(false); }},
    {"LayerDialog", "Edit/Layer", "Dialog...", "Ctrl+L", "Edit the layers and their properties.", false, {tbLayer, 2},
     Always, nullptr, P, [](TMainForm& M) { M.Edit().LayerDialog(); }},
    {"ClearUndo", "Edit/Undo history", "Clear", "", "Forget every undo step.", false, No,
     [](const F& f) { return f.UndoCount > 0; }, nullptr, P, [](TMainForm& M) { M.Model().ClearUndo(); }},
    {"ShowUndoHistory", "Edit/Undo history", "Browse...", "", "Go back to any earlier state.", false, No,
     Always, nullptr, C, [](TMainForm& M) { M.Edit().ShowUndoHistory(); }},

    // --- Display ------------------------------------------------------------------------------
    {"ShowControlNet", "Display", "Control net", "", "Show the control net.", false, {tbDisplay, 0},
     HasPoints, Shows<&F::ShowControlNet>, P, ToggleDisplay<&D::GetShowControlNet, &D::SetShowControlNet>},
    {"ShowControlCurves", "Display", "Control curves", "", "Show the control curves.", false, {tbDisplay, 1},
     [](const F& f) { return f.ControlCurves > 0; }, Shows<&F::ShowControlCurves>, P,
     ToggleDisplay<&D::GetShowControlCurves, &D::SetShowControlCurves>},
    {"ShowInteriorEdges", "Display", "Interior edges", "", "Show the edges inside the faces.", false, {tbDisplay, 2},
     HasFaces, Shows<&F::ShowInteriorEdges>, P, ToggleDisplay<&D::GetShowInteriorEdges, &D::SetShowInteriorEdges>},
    {"BothSides", "Display", "Show both sides", "", "Show port and starboard.", false, {tbDisplay, 3},
     HasFaces, Shows<&F::BothSides>, P,
     [](TMainForm& M) {
       // The model view is an enumeration and not a boolean, so ToggleDisplay does not fit and the
       // row switches the value itself.
       TVeskDisplay& Display = M.Model().GetDisplay();
       // Port is the resting state. From mvPort the command goes to mvBoth, and from any other
       // value it goes back to mvPort, so the toggle ends in one of these two views wherever it
       // started.
       Display.SetModelView(Display.GetModelView() == mvPort ? mvBoth : mvPort);
     }},
    {"ShowGrid", "Display", "Grid", "", "Show the grid of the sections.", false, {tbDisplay, 4},
     [](const F& f) { return Intersections(f) > 0; }, Shows<&F::ShowGrid>, P,
     ToggleDisplay<&D::GetShowGrid, &D::SetShowGrid>},
    {"ShowStations", "Display", "Stations", "", "Show the stations.", false, {tbDisplay, 5},
     HasStations, Shows<&F::ShowStations>, P, ToggleDisplay<&D::GetShowStations, &D::SetShowStations>},
    {"ShowButtocks", "Display", "Buttocks", "", "Show the buttocks.", false, {tbDisplay, 6},
     [](const F& f) { return f.Buttocks > 0; }, Shows<&F::ShowButtocks>, P,
     ToggleDisplay<&D::GetShowButtocks, &D::SetShowButtocks>},
    {"ShowWaterlines", "Display", "Waterlines", "", "Show the waterlines.", false, {tbDisplay, 7},
     [](const F& f) { return f.Waterlines > 0; }, Shows<&F::ShowWaterlines>, P,
     ToggleDisplay<&D::GetShowWaterlines, &D::SetShowWaterlines>},
    {"ShowDiagonals", "Display", "Diagonals", "", "Show the diagonals.", false, {tbDisplay, 8},
     [](const F& f) { return f.Diagonals > 0; }, Shows<&F::ShowDiagonals>, P,
     ToggleDisplay<&D::GetShowDiagonals, &D::SetShowDiagonals>},
    {"ShowHydrostatics", "Display", "Hydrostatic features", "", "Show the hydrostatic features at the design draft.",
     false, {tbDisplay, 9}, [](const F& f) { return f.ControlFaces >= 3 && f.MainParticularsSet; },
     Shows<&F::ShowHydrostaticData>, P, ToggleDisplay<&D::GetShowHydrostaticData, &D::SetShowHydrostaticData>},
    {"ShowCriticalPoints", "Display", "Critical points", "", "Show the critical points.", false, {tbDisplay, 10},
     [](const F& f) { return f.CriticalPoints > 0; }, Shows<&F::ShowCriticalPoints>, P,
     ToggleDisplay<&D::GetShowCriticalPoints, &D::SetShowCriticalPoints>},
    {"ShowLeakPoints", "Display", "Leak points only", "", "Of the control points show only the leaks.", false,
     {tbDisplay, 11}, [](const F& f) { return HasPoints(f) && f.ShowControlNet; }, Shows<&F::ShowLeakPointsOnly>, P,
     ToggleDisplay<&D::GetShowLeakPointsOnly, &D::SetShowLeakPointsOnly>},
    {"ShowFlowlines", "Display", "Flowlines", "", "Show the flow lines.", false, {tbDisplay, 12},
     [](const F& f) { return f.Flowlines > 0; }, Shows<&F::ShowFlowlines>, P,
     ToggleDisplay<&D::GetShowFlowlines, &D::SetShowFlowlines>},
    {"ShowNormals", "Display", "Normals", "", "Show the normals of the selected faces.", false, {tbDisplay, 13},
     [](const F& f) { return f.SelectedFaces > 0; }, Shows<&F::ShowNormals>, P,
     ToggleDisplay<&D::GetShowNormals, &D::SetShowNormals>},
    {"Showcurvature", "Display", "Curvature", "", "Show the curvature of the sections and curves.", false,
     {tbDisplay, 14}, [](const F& f) { return Intersections(f) + f.ControlCurves > 0; }, Shows<&F::ShowCurvature>, P,
     ToggleDisplay<&D::GetShowCurvature, &D::SetShowCurvature>},
    {"ShowMarkers", "Display", "Markers", "", "Show the markers.", false, {tbDisplay, 15},
     HasMarkers, Shows<&F::ShowMarkers>, P, ToggleDisplay<&D::GetShowMarkers, &D::SetShowMarkers>},
    {"ShowMarkerPoints", "Display", "Marker points", "", "Show the points of the markers.", false, {tbDisplay, 16},
     [](const F& f) { return f.Markers > 0 && f.ShowMarkers; }, Shows<&F::ShowMarkerPoints>, P,
     ToggleDisplay<&D::GetShowMarkerPoints, &D::SetShowMarkerPoints>},
    {"ShowTanks", "Display", "Tanks", "", "Show the tanks.", true, {tbTankDisplay, 0},
     CanShowTanks, Shows<&F::ShowTanks>, P, ToggleTanks<&T::ShowTanks, &T::SetShowTanks>},
    {"ShowSoundingPipes", "Display", "Sounding pipes", "", "Show the sounding pipes of the tanks.", false,
     {tbTankDisplay, 1}, TankOption, Shows<&F::ShowSoundingPipes>, P,
     ToggleTanks<&T::ShowSoundingPipes, &T::SetShowSoundingPipes>},
    {"ShowTransparent", "Display", "Transparent tanks", "", "Draw the tanks transparent.", false, {tbTankDisplay, 2},
     TankOption, Shows<&F::ShowTransparent>, P, ToggleTanks<&T::ShowTransparent, &T::SetShowTransparent>},
    {"ShowTankNames", "Display", "Tank names", "", "Show the names of the tanks.", false, {tbTankDisplay, 3},
     TankOption, Shows<&F::ShowTankNames>, P, ToggleTanks<&T::ShowTankNames, &T::SetShowTankNames>},
    {"DecreaseCurvatureScale", "Display", "Decr. curvature scale", "F9", "Draw the curvature smaller.", true, No,
     Always, nullptr, P, [](TMainForm& M) { M.Model().GetDisplay().DecreaseCurvatureScale(); }},
    {"IncreaseCurvatureScale", "Display", "Incr. curvature scale", "F10", "Draw the curvature larger.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.Model().GetDisplay().IncreaseCurvatureScale(); }},

    // --- Tools and Transform ------------------------------------------------------------------
    {"CheckModel", "Tools", "Check model", "", "Look for leaks, double edges and inconsistent normals.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().CheckModel(true); }},
    {"PutAtBaseline", "Tools", "Move to baseline", "", "Move the model so that its lowest point is at z = 0.", false,
     No, HasPoints, nullptr, P, [](TMainForm& M) { M.Edit().PutAtBaseline(); }},
    {"RemoveNegative", "Tools", "Remove negative", "", "Remove the faces on the starboard side.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.Edit().RemoveNegative(); }},
    {"RemoveUnusedPoints", "Tools", "Remove unused points", "", "Remove the points that belong to no face.", false, No,
     [](const F& f) { return f.UnusedPoint; }, nullptr, P, [](TMainForm& M) { M.Edit().RemoveUnusedPoints(); }},
    {"SubdivideControlNet", "Tools", "Subdivide controlnet", "", "Subdivide the control net once.", false, No,
     [](const F& f) { return f.ControlFaces > 0 && f.ShowControlNet; }, nullptr, P,
     [](TMainForm& M) { M.Edit().SubdivideControlNet(); }},
    {"KeelRudderWizard", "Tools", "Keel and rudder wizard", "", "Design a keel or rudder from a wing section.", false,
     No, HasChildren, nullptr, P, [](TMainForm& M) { M.KeelRudderWizard(); }},
    {"ImportMarkers", "Tools/Markers", "Import", "", "Read markers from a file.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.Edit().ImportMarkers(); }},
    {"DeleteMarkers", "Tools/Markers", "Delete all markers", "", "Delete every marker.", false, No,
     HasMarkers, nullptr, P, [](TMainForm& M) { M.Edit().DeleteMarkers(); }},
    {"AddBox", "Tools", "Add box...", "", "Add a box of faces.", true, No,
     Asks, nullptr, P, [](TMainForm& M) { M.Edit().AddBox(); }},
    {"AddCylinder", "Tools", "Add cylinder...", "", "Add a cylinder of faces.", false, No,
     Asks, nullptr, P, [](TMainForm& M) { M.Edit().AddCylinder(); }},
    {"EditCriteria", "Tools", "Edit criteria", "", "Edit the stability criteria.", true, No,
     Always, nullptr, P, [](TMainForm& M) { M.Edit().EditCriteria(); }},
    {"ScaleModel", "Transform", "Scale...", "", "Scale the selected points or the model.", false, No,
     HasPointsAndAsks, nullptr, P, [](TMainForm& M) { M.Edit().ScaleModel(); }},
    {"MoveModel", "Transform", "Move...", "", "Move the selected points or the model.", false, No,
     HasPointsAndAsks, nullptr, P, [](TMainForm& M) { M.Edit().MoveModel(); }},
    {"RotateModel", "Transform", "Rotate...", "", "Rotate the selected points or the model.", false, No,
     HasPointsAndAsks, nullptr, P, [](TMainForm& M) { M.Edit().RotateModel(); }},
    {"MirrorFace", "Transform", "Mirror...", "", "Mirror faces in a plane.", false, No,
     [](const F& f) { return HasFaces(f) && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().MirrorFace(); }},
    {"HullformTransformation", "Transform", "Hullform transformation...", "",
     "Change the coefficients of the hull form.", false, No, HasFaces, nullptr, P,
     [](TMainForm& M) { M.Edit().HullformTransformation(); }},

    // --- View, Selection and Window -------------------------------------------------------------
    {"IntersectionDialog", "View", "Intersections...", "", "Stations, buttocks, waterlines and diagonals.", false,
     {tbView, 0}, [](const F& f) { return HasFaces(f) && f.ParameterDialogs; }, nullptr, P,
     [](TMainForm& M) { M.Edit().IntersectionDialog(); }},
    {"ShowLinesplan", "View", "Linesplan", "", "The lines plan of the hull.", false, {tbView, 1},
     [](const F& f) { return f.ControlFaces > 0 && f.MainParticularsSet; }, nullptr, P,
     [](TMainForm& M) { M.ShowLinesplan(); }},
    {"DesignHydrostatics", "View", "Design hydrostatics", "", "The hydrostatics at the design draft.", false,
     {tbView, 2}, HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().DesignHydrostatics(); }},
    {"HydrostaticsDialog", "View", "Hydrostatics...", "", "Hydrostatics over a range of drafts.", false, {tbView, 3},
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().HydrostaticsDialog(); }},
    {"DevelopLayers", "View", "Plate developments...", "", "Unroll the developable layers into plates.", false, No,
     [](const F& f) { return f.DevelopableLayerWithFaces; }, nullptr, P, [](TMainForm& M) { M.Edit().DevelopLayers(); }},
    {"ViewResistance", "View", "Resistance...", "", "Resistance estimates over a range of speeds.", false, No,
     HasFaces, nullptr, P, [](TMainForm& M) { M.Edit().ViewResistance(); }},
    {"SelectAll", "Selection", "Select all", "Ctrl+A", "Select every visible item.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.Edit().SelectAll(); }},
    {"DeselectAll", "Selection", "Deselect all", "", "Clear the selection.", false, No,
     [](const F& f) { return f.SelectedItems > 0; }, nullptr, P, [](TMainForm& M) { M.Edit().DeselectAll(); }},
    {"NewWindow", "Window", "New window", "", "Open another view of the model.", false, No,
     Always, nullptr, P, [](TMainForm& M) { M.NewWindow(); }},
    {"TileWindow", "Window", "Tile", "", "Tile the windows.", false, No,
     HasChildren, nullptr, P, [](TMainForm& M) { M.TileWindows(); }},
    {"CascadeWindow", "Window", "Cascade", "", "Cascade the windows.", false, No,
     HasChildren, nullptr, P, [](TMainForm& M) { M.CascadeWindows(); }},
};

// Stops the build when a row is added or removed without changing MainActionCount.
// EvaluateMainActions fills one state for each table row, so the declared count and the real
// number of rows must agree.
static_assert(std::size(Table) == MainActionCount);

}  // namespace

// Gives a view of the table, not a copy. The table has static storage, so the span stays valid for
// the whole run, and a position in it equals the result of MainActionIndex for that row.
std::span<const TMainActionSpec> MainActions() { return Table; }

// Searches the rows from the top and returns the position of the first with this name, or -1 when
// there is none. NewModel gives 0 and FileSave gives 2. Callers must test for -1 before using the
// result as an index.
int MainActionIndex(std::string_view Name) {
  // Compares characters, not pointers, and case matters: the row is spelt FileSaveas, so asking
  // for FileSaveAs finds nothing. The search is linear, which a table of this size can bear.
  const auto Found = std::find_if(std::begin(Table), std::end(Table), [&](const TMainActionSpec& A) { return Name == A.Name; });
  // The end has to be tested first. Without that, an unknown name would yield the number of rows,
  // an index one past the last, instead of -1.
  return Found == std::end(Table) ? -1 : static_cast<int>(Found - std::begin(Table));
}

// Looks up a state by action name. For a known name the reference points into this object, so it
// must not be kept longer than the object; with the temporary result of EvaluateMainActions it
// ends with the full expression.
const TMainActionState& TMainActionStates::operator[](std::string_view Name) const {
  // Static because a reference to it is returned; a plain local would be gone by the time the
  // caller reads it. Every unknown name shares this one default state, and const keeps callers
  // from altering it.
  static const TMainActionState None;
  // An unknown name is not reported in any way. The caller simply receives the default state, so a
  // misspelt name shows up only as an action that does not follow the facts.
  const int Index = MainActionIndex(Name);
  // The sign is tested before the cast, since -1 turned into size_t would become a huge index.
  return Index < 0 ? None : Actions[static_cast<size_t>(Index)];
}

// Derives the state of the whole menu from the facts and changes nothing in the model or the form.
// The result is a snapshot, so it has to be computed again after the facts change. As an example
// of the rules, an UndoCount of 3 with UndoPosition 3 enables Undo and disables Redo; at position
// 0 it is the other way round, and in between both are enabled.
TMainActionStates EvaluateMainActions(const TMainActionFacts& Facts) {
  TMainActionStates S;
  // The same i selects the row and its state. This pairing is what lets operator[] use an index
  // from the table on the Actions array.
  for (size_t i = 0; i < std::size(Table); ++i) {
    const TMainActionSpec& A = Table[i];
    // The handler is tested first, so a row without one is disabled and its rule is not even
    // called. For FileSave with 12 control points and no file name set, CanSaveAs holds but
    // FilenameSet does not, so the result is false, while FileSaveas is enabled by the same facts.
    S.Actions[i].Enabled = A.Handler && A.Enabled(Facts);
    // A null rule means the action carries no check mark and gives false. The mark does not depend
    // on Enabled: with ShowControlNet on and no control points, the action is disabled and still
    // checked.
    S.Actions[i].Checked = A.Checked && A.Checked(Facts);
  }
  // The flag decides whether a description is added, not the text itself, so a set flag with an
  // empty description leaves a trailing space. The conditional binds more loosely than the plus
  // signs, so the whole sum is one branch and the bare text the other.
  S.UndoCaption = Facts.HasUndoDescription ? Userstring(290) + " " + Facts.UndoDescription : Userstring(290);
  S.RecentFilesMenu = Facts.RecentFiles > 0;
  // The same test as in the ClearUndo row. UndoPosition plays no part, so the menu stays available
  // after everything has been undone, as long as steps are still stored.
  S.UndoHistoryMenu = Facts.UndoCount > 0;
  S.HelpEntry = Facts.ManualExists;
  // Has to follow the loop, because it reads the state the loop has just written. It copies the
  // row's result instead of repeating its rule, so the two cannot drift apart: one child window
  // with 2 control faces gives true, with 1 face false. If the row were renamed, the lookup would
  // fall back to the default state.
  S.MichletWavesEntry = S["ImportMichletWaves"].Enabled;
  // Passed through unchanged, so that a user of the result needs only this object and not the
  // facts beside it.
  S.Precision = Facts.Precision;
  return S;
}
