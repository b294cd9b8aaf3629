#pragma once
// TVeskCraft: the model component. One instance holds one hull design and
// everything that belongs to it for the whole run: the subdivision surface, the
// preferences, the project settings, the display options, the critical points and
// background pictures. Every other part of the program reaches the design through
// it and hears about changes through its events.
//
// Observers (the main window, tests) are plain callbacks; they must be detached
// (set empty) before the model is destroyed. The model fires none while it is
// being destroyed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/file_version.h"
#include "foundation/retired_objects.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/base.h"
#include "model/hull_window_layout.h"
#include "model/precision_type.h"
#include "platform/bitmap.h"
#include "viewport/viewport.h"

class TVeskBackgroundImageData;
class TVeskControlPointEditor;
class TVeskCraftAttachment;
class TVeskBackgroundImageLink;
class TVeskCraftBase;
class TVeskCriticalPoint;
class TVeskDisplay;
class TVeskFlowline;
class TVeskFormStorage;
class TVeskIntersection;
class TVeskMarker;
class TVeskSpline;
class TVeskWindSilhouette;
class TVeskHydrostaticCalcBase;
class TVeskPreferences;
class TVeskProjectSettings;
class TVeskSubdivisionControlCurve;
class TVeskSubdivisionControlEdge;
class TVeskSubdivisionControlFace;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionLayer;
class TVeskSubdivisionSurface;
class TVeskViewport;
class TVeskUndoObject;
class TVeskFileBuffer;
class TJpegImage;

// The progress bar of the main window's status bar, as far as the model uses it.
// Long loops drive it through TVeskProgress (model/progress.h).
class TVeskProgressIndicator {
public:
  virtual ~TVeskProgressIndicator() = default;
  // Shows a status text while no progress is shown; an empty text clears it.
  virtual void ShowText(const std::string& Text) = 0;
  // The number of steps of a full bar; the position is lowered to it.
  virtual void SetMax(int Max) = 0;
  // 0 .. Max; 0 shows no progress (the status text instead).
  virtual void SetPosition(int Position) = 0;
};

// Sender: the model, or for the recent-file list and the cursor increment the
// object that changed them (preferences, display options).
using TCraftNotifyEvent = std::function<void(void* Sender)>;

class TVeskCraft {
public:
  TVeskCraft();
  ~TVeskCraft();
  TVeskCraft(const TVeskCraft&) = delete;
  TVeskCraft& operator=(const TVeskCraft&) = delete;

  // --- owned parts --------------------------------------------------------------
  TVeskPreferences& GetPreferences() const { return *FPreferences; }
  TVeskProjectSettings& GetProjectSettings() const { return *FProjectSettings; }
  TVeskDisplay& GetDisplay() const { return *FDisplay; }
  TVeskSubdivisionSurface& GetSurface() const { return *FSurface; }

  // Back to an empty design, unchanged; keeps the viewports, the preferences and
  // the stored window layouts. Fires OnFileChanged and OnUpdateGeometryInfo.
  void Clear();

  // --- properties ---------------------------------------------------------------
  bool GetFileChanged() const { return FFileChanged; }
  // Fires OnFileChanged only when the value flips.
  void SetFileChanged(bool Value);
  // The stored name, "New model" when there is none, with the extension ".vsk".
  std::string GetFilename() const;
  void SetFilename(const std::string& Value);
  TVeskFileVersion GetFileVersion() const { return FFileVersion; }
  void SetFileVersion(TVeskFileVersion Value);
  TVeskPrecisionType GetPrecision() const { return FPrecision; }
  void SetPrecision(TVeskPrecisionType Value);
  uint8_t GetEditMode() const { return FEditMode; }
  void SetEditMode(uint8_t Value);
  TVeskSubdivisionControlPoint* GetActiveControlPoint() const { return FActiveControlPoint; }
  // A new point is handed to the control-point editor, which is shown (without
  // taking the focus) for a point and hidden for none; the same point again only
  // refreshes the editor, as every drag step and arrow nudge does.
  void SetActiveControlPoint(TVeskSubdivisionControlPoint* Point);
  // The floating editor of the active point's coordinates. Not owned (the model
  // cannot own a window); nullptr while none is installed. Undo and redo refresh
  // and show it when they bring back an active point.
  TVeskControlPointEditor* ControlPointEditor = nullptr;
  void ShowActivePointInEditor();
  // The model has a file of its own (opened or saved).
  bool FilenameSet = false;
  // The user refused to save an older file in the current version.
  bool UpgradeDeclined = false;

  // --- events -------------------------------------------------------------------
  TCraftNotifyEvent OnFileChanged;
  TCraftNotifyEvent OnUpdateGeometryInfo;
  TCraftNotifyEvent OnUpdateUndoData;
  TCraftNotifyEvent OnUpdateRecentFileList;
  TCraftNotifyEvent OnChangeCursorIncrement;
  void FireUpdateGeometryInfo() { Fire(OnUpdateGeometryInfo, this); }
  void FireUpdateUndoData() { Fire(OnUpdateUndoData, this); }
  void FireUpdateRecentFileList(void* Sender) { Fire(OnUpdateRecentFileList, Sender); }
  void FireChangeCursorIncrement(void* Sender) { Fire(OnChangeCursorIncrement, Sender); }
  // All five, as after new preferences were applied.
  void FireAllEvents();

  // The main window's callbacks, installed into the surface. The selection
  // callback also hears about model items (critical points have no selection, so
  // today only surface elements report).
  void SetOnChangeActiveLayer(TSubdivisionLayerEvent Event);
  void SetOnChangeLayerData(TSubdivisionNotifyEvent Event);
  TSubdivisionNotifyEvent GetOnChangeLayerData() const;
  void SetOnSelectItem(std::function<void(void* Item)> Event);
  void FireSelectItem(void* Item) const;

  // --- geometry state -------------------------------------------------------------
  bool GetBuild() const;
  // False (the geometry changed) also makes everything derived from the hull stale.
  void SetBuild(bool Value);
  void Rebuild();
  // The box viewports fit: the surface (both sides when shown so), else the
  // control points, else (-1, -1, -1) .. (1, 1, 1); widened by the shown markers,
  // intersections and attachment items (tanks).
  void Extents(T3DCoordinate& Min, T3DCoordinate& Max);
  void HullExtents(T3DCoordinate& Min, T3DCoordinate& Max);
  // The box of the hydrostatic layers' refined faces below the plane; (0, 0, 0) ..
  // (1, 1, 1) when nothing lies below it.
  void SubmergedExtents(const TVeskPlane& Plane, T3DCoordinate& Min, T3DCoordinate& Max);
  // The box of the whole hydrostatic layers (both sides of symmetric ones).
  void HydrostaticLayerExtents(T3DCoordinate& Min, T3DCoordinate& Max);

  // --- the whole model moved or scaled (craft_transform.cpp) ---------------------
  // Both carry every control point (locked ones with IncludeLocked), the project
  // values, the critical points, wind silhouettes, the attachments' items (tanks,
  // load cases), the markers with AdjustMarkers, and the planes of the stations,
  // buttocks, waterlines and diagonals, so that the sections keep their place on
  // the hull. Scaling also carries the hydrostatic calculations' draft and trim,
  // and a mirror (a negative product of the factors) turns every control face, so
  // that the normals keep pointing outward. Throws std::invalid_argument "Scale
  // factors can not be zero." for a factor of 0 or one that is not finite, with the
  // model untouched.
  void MoveWholeModel(const T3DCoordinate& Vector, bool IncludeLocked, bool AdjustMarkers);
  void ScaleWholeModel(const T3DCoordinate& Factors, bool IncludeLocked, bool AdjustMarkers);
  // With markers: asks whether they go along with a change of the whole model
  // (true for Yes); false without markers.
  bool AskAdjustMarkers();

  // --- drawing and picking (craft_drawing.cpp, craft_picking.cpp) ------------------
  // Paints the whole model into one viewport; every model view calls it from its
  // OnRedraw.
  void Draw(TVeskViewport& Viewport);
  // The hull window's mouse and key events. Picked tells whether the press hit
  // anything; a handled key is left as it was.
  void MouseDown(TVeskViewport& Viewport, TMouseButton Button, bool& Picked, int X, int Y, TShiftState Shift);
  void MouseMove(TVeskViewport& Viewport, TShiftState Shift, int X, int Y);
  void MouseUp(TVeskViewport& Viewport, TMouseButton Button, TShiftState Shift, int X, int Y);
  void KeyUp(TVeskViewport& Viewport, uint16_t& Key, TShiftState Shift);
  // The drag of the active control point: armed by a press on a point, dragged
  // once it has moved (its one undo snapshot then exists), and the last mouse
  // position. A change of the active point ends it.
  bool DragArmed = false;
  bool PointDragged = false;
  intptr_t DragX = 0;
  int32_t DragY = 0;

  // --- viewports ------------------------------------------------------------------
  // Adds a viewport once, gives it the preferences' colour and fits it.
  void RegisterViewport(TVeskViewport* Viewport);
  void UnregisterViewport(TVeskViewport* Viewport);
  const TFasterList<TVeskViewport>& GetViewports() const { return FViewports; }
  int GetViewportCount() const { return FViewports.Count(); }
  // Throws std::out_of_range "Invalid viewport index!".
  TVeskViewport* GetViewport(int Index) const;
  // Fits views the user has not zoomed or panned, repaints the others.
  void Redraw();
  void ZoomExtents();
  // The viewport of the open lines-plan window (not owned, nullptr when none is
  // open); redrawn and fitted with the model's own viewports.
  TVeskViewport* LinesplanViewport = nullptr;
  // Not owned; nullptr while no viewport has a background layer.
  void SetBackgroundImageLink(TVeskBackgroundImageLink* Link) { FBackgroundImageLink = Link; }
  TVeskBackgroundImageLink* GetBackgroundImageLink() const { return FBackgroundImageLink; }

  // Not owned; nullptr while none is attached.
  TVeskProgressIndicator* ProgressBar = nullptr;
  void SetProgressText(const std::string& Text) const {
    if (ProgressBar) ProgressBar->ShowText(Text);
  }

  // --- hydrostatic calculations (registered, not owned) -----------------------------
  void RegisterHydrostaticCalc(TVeskHydrostaticCalcBase* Calc);
  void UnregisterHydrostaticCalc(TVeskHydrostaticCalcBase* Calc);
  int GetHydrostaticCalcCount() const { return FHydrostaticCalcs.Count(); }
  TVeskHydrostaticCalcBase* GetHydrostaticCalc(int Index) const { return FHydrostaticCalcs.GetItem(Index); }
  void InvalidateHydrostatics();

  // --- what later subsystems hang on the model ---------------------------------------
  // Takes ownership; the attachment hears of clearing, invalidation, unit switches
  // and scaling until the model is destroyed (it goes before the surface does).
  void AddAttachment(std::unique_ptr<TVeskCraftAttachment> Attachment);
  int GetAttachmentCount() const { return static_cast<int>(FAttachments.size()); }
  // nullptr outside the list.
  TVeskCraftAttachment* GetAttachment(int Index) const {
    return Index >= 0 && Index < GetAttachmentCount() ? FAttachments[Index].get() : nullptr;
  }
  // The stations, buttocks, waterlines and diagonals and the flow lines come with
  // their own classes; until then the model holds none and these have nothing to
  // act on.
  void InvalidateIntersections();
  void InvalidateFlowlines();
  // Forwarded to the attachments.
  void InvalidateTanks();
  // Every load case unsolved, its tank fillings reset.
  void InvalidateLoadCases();
  // A layer is about to be deleted: the attachments drop what refers to it (the
  // tank compartments that list it).
  void RemoveLayerReferences(const TVeskSubdivisionLayer* Layer);
  void ConvertSubsystemUnits(TVeskUnitSystem Old, TVeskUnitSystem New);

  // --- items ------------------------------------------------------------------------
  // Owned: the items are destroyed by Clear, by their Delete and by the destructor.
  TFasterList<TVeskCraftBase> CriticalPoints;
  TFasterList<TVeskBackgroundImageData> BackgroundImages;
  int GetCriticalPointCount() const { return CriticalPoints.Count(); }
  // nullptr outside the list.
  TVeskCriticalPoint* GetCriticalPoint(int Index) const;
  int GetBackgroundImageCount() const { return BackgroundImages.Count(); }
  TVeskBackgroundImageData* GetBackgroundImage(int Index) const { return BackgroundImages.GetItem(Index); }

  // Owned, in user order; the commands keep the intersections sorted by distance.
  TFasterList<TVeskIntersection> Stations, Buttocks, Waterlines, Diagonals;
  TFasterList<TVeskCraftBase> Markers, Flowlines, WindSilhouettes;
  // Not owning, in creation order.
  TFasterList<TVeskCraftBase> SelectedMarkers, SelectedFlowlines;
  int GetStationCount() const { return Stations.Count(); }
  int GetButtockCount() const { return Buttocks.Count(); }
  int GetWaterlineCount() const { return Waterlines.Count(); }
  int GetDiagonalCount() const { return Diagonals.Count(); }
  int GetMarkerCount() const { return Markers.Count(); }
  int GetFlowlineCount() const { return Flowlines.Count(); }
  int GetWindSilhouetteCount() const { return WindSilhouettes.Count(); }
  int GetSelectedMarkerCount() const { return SelectedMarkers.Count(); }
  int GetSelectedFlowlineCount() const { return SelectedFlowlines.Count(); }
  // These throw std::out_of_range outside the list ("Invalid station-index", ...).
  TVeskIntersection* GetStation(int Index) const;
  TVeskIntersection* GetButtock(int Index) const;
  TVeskIntersection* GetWaterline(int Index) const;
  TVeskIntersection* GetDiagonal(int Index) const;
  TVeskMarker* GetMarker(int Index) const;
  TVeskWindSilhouette* GetWindSilhouette(int Index) const;
  // nullptr outside the list.
  TVeskFlowline* GetFlowline(int Index) const;
  TVeskFlowline* GetSelectedFlowline(int Index) const;
  TVeskMarker* GetSelectedMarker(int Index) const;
  // The list of one intersection kind (1 station .. 4 diagonal); nullptr for others.
  TFasterList<TVeskIntersection>* IntersectionList(uint8_t Kind);
  // A silhouette's bilge keel area changed (Removed false) or it is about to be
  // deleted: the load cases that use it hear of it through the attachments.
  void WindSilhouetteChanged(TVeskWindSilhouette* Silhouette, bool Removed);

  // --- hull from curves ---------------------------------------------------------------
  // Lofts a new hull through Curves (all in one direction, ordered across the hull)
  // with N points per curve into a cleared model: one developable strake per gap, a
  // "Close hull" layer down to the centre plane, a marker and a control curve per
  // curve. Destroys the curves (the list object stays the caller's), also when it
  // fails; fewer than two usable curves or N below 3 are told to the user.
  void LoftStations(int32_t N, TFasterList<TVeskSpline>& Curves);
  // Copies of the station curves for the exports that describe the hull by its
  // sections: a station's pieces joined end to end, each running up from its lower
  // end, no point below y = 0 (points moved up become knuckles). CloseAtCentreline
  // closes each down to the centre plane at its upper end. Appended to List.
  void CollectStationCurves(std::vector<std::unique_ptr<TVeskSpline>>& List, bool CloseAtCentreline);

  // --- the surface's elements ---------------------------------------------------------
  int GetLayerCount() const;
  // Throws std::out_of_range "Invalid layer index!".
  TVeskSubdivisionLayer* GetLayer(int Index) const;
  TVeskSubdivisionLayer* GetActiveLayer() const;
  void SetActiveLayer(TVeskSubdivisionLayer* Layer);
  int GetControlCurveCount() const;
  TVeskSubdivisionControlCurve* GetControlCurve(int Index) const;
  int GetLockedPointCount() const;
  int GetSelectedControlPointCount() const;
  int GetSelectedControlEdgeCount() const;
  int GetSelectedControlFaceCount() const;
  int GetSelectedControlCurveCount() const;
  int GetSelectedLockedPointCount() const;
  TVeskSubdivisionControlPoint* GetSelectedControlPoint(int Index) const;
  TVeskSubdivisionControlEdge* GetSelectedControlEdge(int Index) const;
  TVeskSubdivisionControlFace* GetSelectedControlFace(int Index) const;
  TVeskSubdivisionControlCurve* GetSelectedControlCurve(int Index) const;
  // Control points, edges, faces and curves, markers, flow lines and the
  // attachments' items (tanks).
  int GetSelectedItemCount() const;
  int GetSelectedAttachmentItemCount() const;

  // --- window layouts kept for the run ------------------------------------------------
  // The layout stored under class and form name (exact, case-sensitive), made when
  // there is none; the window fills it.
  TVeskFormStorage& StoreFormLayout(const std::string& ClassName, const std::string& FormName);
  // nullptr when none is stored.
  const TVeskFormStorage* FindFormLayout(const std::string& ClassName, const std::string& FormName) const;

  // --- reports ----------------------------------------------------------------------
  int GetDecimalsDisplacement() const;
  int GetDecimalsArea() const;
  int GetDecimalsMomentOfInertia() const;
  // Appends the note on what the hydrostatic coefficients are based on.
  void WriteHydrostaticsNotes(std::vector<std::string>& Lines) const;

  // --- the model file -----------------------------------------------------------------
  // Replaces the design by the model record in Buffer (compressed or not). True when
  // the record was read whole; a refused or damaged record has been told to the
  // user, and the design, its name and its version are then as they were.
  bool LoadBinary(TVeskFileBuffer& Buffer);
  // Appends the model record at FileVersion and clears FileChanged. Throws when the
  // design cannot be stored at that version (the buffer then holds a partial record).
  void SaveBinary(TVeskFileBuffer& Buffer);
  // The placement of the hull windows that followed the model in the last file
  // opened, kept as stored until hull windows exist to take them; written after
  // the model by the file writer from version 3.11.
  std::vector<THullWindowRecord> HullWindowRecords;
  // The open hull windows' side of it (empty while none exist): the file writer
  // asks them for their records before every save, and the reader hands them the
  // records after every open, whichever command saves or opens.
  std::function<void()> OnStoreHullWindowLayout;
  std::function<void()> OnApplyHullWindowLayout;

  // --- preview picture ------------------------------------------------------------------
  // The picture of the program's own main window; none installed, or an empty
  // picture, means no preview. The window processes its pending paints first.
  std::function<Bitmap()> CapturePreview;
  // The preview stored with the model file (the caller owns it; empty without a
  // capture).
  std::unique_ptr<TJpegImage> CreatePreviewImage();

  // --- undo -----------------------------------------------------------------------------
  // Owned snapshots, oldest first.
  TFasterList<TVeskUndoObject> UndoList;
  int32_t UndoPosition = 0;
  int32_t PreviousUndoPosition = -1;
  void ClearUndo();
  int GetUndoCount() const { return UndoList.Count(); }
  // nullptr outside the list.
  TVeskUndoObject* GetUndoObject(int Index) const { return UndoList.GetItem(Index); }
  // Bytes held by all snapshots.
  int64_t GetUndoMemory() const;

  // Items (markers, flow lines, intersections, undo snapshots, ...) that are deleted
  // leave their lists at once and are handed here: freed at once, or inside a
  // TVeskCraftOperation when the outermost one returns, so that a command walking a
  // copied list can still read an item that a neighbouring deletion removed.
  void RetireItem(TSerialObject* Item) { FRetiredItems.Retire(Item); }

private:
  friend class TVeskModelFile;
  friend class TVeskCraftOperation;
  void Fire(const TCraftNotifyEvent& Event, void* Sender) const {
    if (Event && !FDestroying) Event(Sender);
  }
  void DestroyItems();
  void ResetViewportBackgrounds();
  // craft_transform.cpp: what a change of the whole model carries along besides the
  // control points and the project values, and how every such change ends.
  void CarryItems(bool AdjustMarkers, const std::function<void(TVeskCraftBase&)>& Item,
                  const std::function<void(TVeskCraftAttachment&)>& Attachment,
                  const std::function<void(TVeskIntersection&)>& Section);
  void FinishWholeModelChange();

  TRetiredObjects FRetiredItems;
  bool FDestroying = false;
  TFasterList<TVeskViewport> FViewports;
  TVeskPrecisionType FPrecision = fpLow;
  TVeskFileVersion FFileVersion = CurrentVersion;
  uint8_t FEditMode = 0;
  TVeskSubdivisionControlPoint* FActiveControlPoint = nullptr;
  bool FFileChanged = false;
  std::string FStoredFilename;
  std::unique_ptr<TVeskPreferences> FPreferences;
  std::unique_ptr<TVeskProjectSettings> FProjectSettings;
  std::unique_ptr<TVeskSubdivisionSurface> FSurface;
  std::unique_ptr<TVeskDisplay> FDisplay;
  TFasterList<TVeskHydrostaticCalcBase> FHydrostaticCalcs;
  std::vector<std::unique_ptr<TVeskFormStorage>> FFormLayouts;
  TVeskBackgroundImageLink* FBackgroundImageLink = nullptr;
  std::function<void(void* Item)> FOnSelectItem;
  std::vector<std::unique_ptr<TVeskCraftAttachment>> FAttachments;
};

// Keeps the model's retired items alive until the outermost operation returns.
class TVeskCraftOperation : public TRetiredObjects::TScope {
public:
  explicit TVeskCraftOperation(TVeskCraft& Model) : TScope(Model.FRetiredItems) {}
};

// The factors a whole-model scale takes: each finite and not 0 (an empty field of
// a dialog reads as 0, and a zero factor flattens the hull for good).
bool ScaleFactorsValid(const T3DCoordinate& Factors);
inline constexpr char ScaleFactorsZeroText[] = "Scale factors can not be zero.";
