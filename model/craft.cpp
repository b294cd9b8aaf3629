#include "model/craft.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/background_image.h"
#include "model/control_point_editor.h"
#include "model/craft_attachment.h"
#include "model/craft_base.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/hydrostatic_calc_link.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/wind_silhouette.h"
#include "viewport/form_storage.h"
#include "viewport/viewport.h"

TVeskCraft::TVeskCraft() : FBackgroundImageLink(&ViewportBackgroundLink()) {
  FPreferences = std::make_unique<TVeskPreferences>(this);
  FPreferences->Load();
  FProjectSettings = std::make_unique<TVeskProjectSettings>(this);
  FFileVersion = CurrentVersion;
  FSurface = std::make_unique<TVeskSubdivisionSurface>();
  FSurface->LayerColor = FPreferences->LayerColor;
  FSurface->OnDeleteLayer = [this](void*, TVeskSubdivisionLayer* Layer) { RemoveLayerReferences(Layer); };
  FDisplay = std::make_unique<TVeskDisplay>(this);
  Clear();
}

TVeskCraft::~TVeskCraft() {
  FDestroying = true;
  Clear();
  ClearUndo();
  FAttachments.clear();
}

void TVeskCraft::AddAttachment(std::unique_ptr<TVeskCraftAttachment> Attachment) {
  if (Attachment) FAttachments.push_back(std::move(Attachment));
}

namespace {
template <class T>
void DestroyAll(TFasterList<T>& List) {
  for (T* Item : List) delete Item;
  List.Clear();
}
}  // namespace

void TVeskCraft::DestroyItems() {
  SelectedMarkers.Clear();
  SelectedFlowlines.Clear();
  DestroyAll(Markers);
  DestroyAll(Stations);
  DestroyAll(Buttocks);
  DestroyAll(Waterlines);
  DestroyAll(Diagonals);
  DestroyAll(Flowlines);
  DestroyAll(WindSilhouettes);
  for (TVeskBackgroundImageData* Image : BackgroundImages) delete Image;
  BackgroundImages.Clear();
  for (TVeskCraftBase* Point : CriticalPoints) delete Point;
  CriticalPoints.Clear();
}

void TVeskCraft::Clear() {
  FPrecision = fpLow;
  FFileVersion = CurrentVersion;
  FFileChanged = false;
  FSurface->Clear();
  FStoredFilename = Userstring(179);
  FDisplay->Clear();
  FEditMode = 0;
  SetActiveControlPoint(nullptr);
  InvalidateHydrostatics();
  FProjectSettings->Clear();
  FilenameSet = false;
  UpgradeDeclined = false;
  DestroyItems();
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->Clear();
  HullWindowRecords.clear();
  // Nothing of a new design differs from its (absent) file, whatever the steps
  // above touched on the way.
  FFileChanged = false;
  if (FDestroying) return;
  ResetViewportBackgrounds();
  Fire(OnFileChanged, this);
  Fire(OnUpdateGeometryInfo, this);
}

void TVeskCraft::ResetViewportBackgrounds() {
  if (!FBackgroundImageLink) return;
  const TVeskBackgroundSettings Cleared;
  for (TVeskViewport* Viewport : FViewports) FBackgroundImageLink->AssignData(*Viewport, nullptr, Cleared, true);
}

// ---- properties ----------------------------------------------------------------------

void TVeskCraft::SetFileChanged(bool Value) {
  if (Value == FFileChanged) return;
  FFileChanged = Value;
  Fire(OnFileChanged, this);
}

std::string TVeskCraft::GetFilename() const {
  const std::string Name = FStoredFilename.empty() ? Userstring(179) : FStoredFilename;
  return std::filesystem::path(Name).replace_extension(".vsk").string();
}

void TVeskCraft::SetFilename(const std::string& Value) {
  const std::string Name = Value.empty() ? Userstring(179) : Value;
  if (Name != FStoredFilename) FStoredFilename = Name;
}

void TVeskCraft::SetFileVersion(TVeskFileVersion Value) {
  if (Value == FFileVersion) return;
  FFileVersion = Value;
  SetFileChanged(true);
}

void TVeskCraft::SetPrecision(TVeskPrecisionType Value) {
  if (Value == FPrecision) return;
  FPrecision = Value;
  FSurface->FSetDesiredSubdivisionLevel(FPrecision + 1);
  SetFileChanged(true);
  SetBuild(false);
  Redraw();
}

void TVeskCraft::SetEditMode(uint8_t Value) {
  if (Value == FEditMode) return;
  FEditMode = Value;
  Redraw();
}

void TVeskCraft::SetActiveControlPoint(TVeskSubdivisionControlPoint* Point) {
  const bool Changed = Point != FActiveControlPoint;
  if (Changed) {
    DragArmed = false;
    PointDragged = false;
  }
  FActiveControlPoint = Point;
  if (!ControlPointEditor || (!Changed && !Point)) return;
  ControlPointEditor->SetActiveControlPoint(Point);
  if (Point && !ControlPointEditor->IsShown()) ControlPointEditor->ShowInactive();
  if (!Point && ControlPointEditor->IsShown()) ControlPointEditor->HideEditor();
}

void TVeskCraft::ShowActivePointInEditor() {
  if (!ControlPointEditor || !FActiveControlPoint) return;
  ControlPointEditor->SetActiveControlPoint(FActiveControlPoint);
  if (!ControlPointEditor->IsShown()) ControlPointEditor->ShowInactive();
}

void TVeskCraft::FireAllEvents() {
  Fire(OnFileChanged, this);
  Fire(OnUpdateUndoData, this);
  Fire(OnUpdateRecentFileList, FPreferences.get());
  Fire(OnChangeCursorIncrement, FDisplay.get());
  Fire(OnUpdateGeometryInfo, this);
}

void TVeskCraft::SetOnChangeActiveLayer(TSubdivisionLayerEvent Event) { FSurface->OnChangeActiveLayer = std::move(Event); }
void TVeskCraft::SetOnChangeLayerData(TSubdivisionNotifyEvent Event) { FSurface->OnChangeLayerData = std::move(Event); }
TSubdivisionNotifyEvent TVeskCraft::GetOnChangeLayerData() const { return FSurface->OnChangeLayerData; }

void TVeskCraft::SetOnSelectItem(std::function<void(void* Item)> Event) {
  FOnSelectItem = std::move(Event);
  if (!FOnSelectItem) {
    FSurface->OnSelectItem = nullptr;
    return;
  }
  FSurface->OnSelectItem = [this](TVeskSubdivisionBase* Item) { FireSelectItem(Item); };
}

void TVeskCraft::FireSelectItem(void* Item) const {
  if (FOnSelectItem && !FDestroying) FOnSelectItem(Item);
}

// ---- geometry state ----------------------------------------------------------------------

bool TVeskCraft::GetBuild() const { return FSurface->FGetBuild(); }

void TVeskCraft::SetBuild(bool Value) {
  FSurface->FSetBuild(Value);
  if (FSurface->FGetBuild()) return;
  InvalidateIntersections();
  InvalidateHydrostatics();
  InvalidateFlowlines();
  InvalidateTanks();
  InvalidateLoadCases();
}

void TVeskCraft::Rebuild() {
  SetBuild(false);
  FSurface->FSetDesiredSubdivisionLevel(FPrecision + 1);
  FSurface->Rebuild();
  ZoomExtents();
}

void TVeskCraft::Extents(T3DCoordinate& Min, T3DCoordinate& Max) {
  if (FSurface->FGetNumberOfControlFaces() > 0) {
    FSurface->DrawMirror = FDisplay->GetModelView() == mvBoth;
    Min = SetCoordinate(1e6f, 1e6f, 1e6f);
    Max = SetCoordinate(-1e6f, -1e6f, -1e6f);
    FSurface->Extents(Min, Max);
  } else if (FSurface->FGetNumberOfControlPoints() < 2) {
    Min = SetCoordinate(-1, -1, -1);
    Max = SetCoordinate(1, 1, 1);
  } else {
    Min = Max = FSurface->FGetControlPoint(0)->FGetCoordinate();
    for (const TVeskSubdivisionControlPoint* P : FSurface->ControlPoints()) UpdateMinMax(P->FGetCoordinate(), Min, Max);
  }
  if (FDisplay->GetShowMarkers())
    for (const TVeskCraftBase* Marker : Markers) Marker->Extents(Min, Max);
  const std::pair<bool, TFasterList<TVeskIntersection>*> Shown[] = {{FDisplay->GetShowStations(), &Stations},
                                                                   {FDisplay->GetShowButtocks(), &Buttocks},
                                                                   {FDisplay->GetShowWaterlines(), &Waterlines},
                                                                   {FDisplay->GetShowDiagonals(), &Diagonals}};
  for (const auto& [Show, List] : Shown)
    if (Show)
      for (TVeskIntersection* Intersection : *List) Intersection->Extents(Min, Max);
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->Extents(Min, Max);
}

void TVeskCraft::HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) {
  Min = FSurface->FGetMin();
  Max = FSurface->FGetMax();
}

void TVeskCraft::SubmergedExtents(const TVeskPlane& Plane, T3DCoordinate& Min, T3DCoordinate& Max) {
  if (!FSurface->FGetBuild()) FSurface->Rebuild();
  bool Found = false;
  bool Mirror = false;
  const auto Add = [&](const T3DCoordinate& P) {
    for (int Side = 0; Side < (Mirror ? 2 : 1); ++Side) {
      const T3DCoordinate Q = Side == 0 ? P : SetCoordinate(P.X, -P.Y, P.Z);
      if (!Found) {
        Min = Max = Q;
        Found = true;
      } else {
        UpdateMinMax(Q, Min, Max);
      }
    }
  };
  const auto Distance = [&Plane](const T3DCoordinate& P) { return Plane.a * P.X + Plane.b * P.Y + Plane.c * P.Z + Plane.d; };
  for (const TVeskSubdivisionLayer* Layer : FSurface->Layers()) {
    if (!Layer->FGetUseForHydrostatics()) continue;
    Mirror = Layer->FGetSymmetric();
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces()) {
      for (const TVeskSubdivisionFace* Child : Face->Children) {
        const int N = Child->Points.Count();
        if (N == 0) continue;
        T3DCoordinate P1 = Child->Points[N - 1]->FGetCoordinate();
        float D1 = Distance(P1);
        for (const TVesksubdivisionPoint* Point : Child->Points) {
          const T3DCoordinate P2 = Point->FGetCoordinate();
          const float D2 = Distance(P2);
          if ((D1 < 0 && D2 > 0) || (D2 < 0 && D1 > 0)) Add(InterpolatePoint(P1, P2, -D1 / (D2 - D1)));
          if (D2 <= 0) Add(P2);
          P1 = P2;
          D1 = D2;
        }
      }
    }
  }
  if (!Found) {
    Min = ZERO;
    Max = SetCoordinate(1, 1, 1);
  }
}

void TVeskCraft::HydrostaticLayerExtents(T3DCoordinate& Min, T3DCoordinate& Max) {
  // A "plane" of constant distance -1 has every point below it.
  SubmergedExtents(SetPlane(0, 0, 0, -1), Min, Max);
}

// ---- viewports --------------------------------------------------------------------------

void TVeskCraft::RegisterViewport(TVeskViewport* Viewport) {
  if (!Viewport || FViewports.IndexOf(Viewport) >= 0) return;
  Viewport->SetColor(FPreferences->GetViewportColor());
  FViewports.Add(Viewport);
  Viewport->ZoomExtents();
  Viewport->Refresh();
}

void TVeskCraft::UnregisterViewport(TVeskViewport* Viewport) {
  const int Index = FViewports.IndexOf(Viewport);
  if (Index >= 0) FViewports.Delete(Index);
}

TVeskViewport* TVeskCraft::GetViewport(int Index) const {
  if (Index < 0 || Index >= FViewports.Count()) throw std::out_of_range("Invalid viewport index!");
  return FViewports[Index];
}

void TVeskCraft::Redraw() {
  for (TVeskViewport* Viewport : FViewports) {
    const TPoint Pan = Viewport->GetPan();
    if (Viewport->GetZoom() == 1.0f && Pan.X == 0 && Pan.Y == 0) Viewport->ZoomExtents();
    Viewport->Refresh();
  }
  if (LinesplanViewport) LinesplanViewport->Refresh();
}

void TVeskCraft::ZoomExtents() {
  for (TVeskViewport* Viewport : FViewports) {
    Viewport->ZoomExtents();
    Viewport->Refresh();
  }
  if (LinesplanViewport) {
    LinesplanViewport->ZoomExtents();
    LinesplanViewport->Refresh();
  }
}

// ---- hydrostatic calculations -----------------------------------------------------------

void TVeskCraft::RegisterHydrostaticCalc(TVeskHydrostaticCalcBase* Calc) {
  if (Calc && FHydrostaticCalcs.IndexOf(Calc) < 0) FHydrostaticCalcs.Add(Calc);
}

void TVeskCraft::UnregisterHydrostaticCalc(TVeskHydrostaticCalcBase* Calc) {
  const int Index = FHydrostaticCalcs.IndexOf(Calc);
  if (Index >= 0) FHydrostaticCalcs.Delete(Index);
}

void TVeskCraft::InvalidateHydrostatics() {
  for (TVeskHydrostaticCalcBase* Calc : FHydrostaticCalcs) Calc->SetCalculated(false);
}

// ---- seams of later subsystems ----------------------------------------------------------

void TVeskCraft::InvalidateIntersections() {
  for (TFasterList<TVeskIntersection>* List : {&Stations, &Buttocks, &Waterlines, &Diagonals})
    for (TVeskIntersection* Intersection : *List) Intersection->SetBuild(false);
}

void TVeskCraft::InvalidateFlowlines() {
  for (TVeskCraftBase* Item : Flowlines) static_cast<TVeskFlowline*>(Item)->SetBuild(false);
}

void TVeskCraft::WindSilhouetteChanged(TVeskWindSilhouette* Silhouette, bool Removed) {
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments)
    Attachment->WindSilhouetteChanged(Silhouette, Removed);
}

void TVeskCraft::InvalidateTanks() {
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->InvalidateTanks();
}

void TVeskCraft::InvalidateLoadCases() {
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->InvalidateLoadCases();
}

void TVeskCraft::RemoveLayerReferences(const TVeskSubdivisionLayer* Layer) {
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->RemoveLayer(Layer);
}

void TVeskCraft::ConvertSubsystemUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->ConvertUnits(Old, New);
}

// ---- items ----------------------------------------------------------------------------------

TVeskCriticalPoint* TVeskCraft::GetCriticalPoint(int Index) const {
  return static_cast<TVeskCriticalPoint*>(CriticalPoints.GetItem(Index));
}

namespace {
template <class T, class L>
T* CheckedItem(const TFasterList<L>& List, int Index, const char* Text) {
  if (Index < 0 || Index >= List.Count()) throw std::out_of_range(Text);
  return static_cast<T*>(List[Index]);
}
}  // namespace

TVeskIntersection* TVeskCraft::GetStation(int Index) const {
  return CheckedItem<TVeskIntersection>(Stations, Index, "Invalid station-index");
}
TVeskIntersection* TVeskCraft::GetButtock(int Index) const {
  return CheckedItem<TVeskIntersection>(Buttocks, Index, "Invalid Buttock-index");
}
TVeskIntersection* TVeskCraft::GetWaterline(int Index) const {
  return CheckedItem<TVeskIntersection>(Waterlines, Index, "Invalid Waterline-index");
}
TVeskIntersection* TVeskCraft::GetDiagonal(int Index) const {
  return CheckedItem<TVeskIntersection>(Diagonals, Index, "Invalid Diagonal-index");
}
TVeskMarker* TVeskCraft::GetMarker(int Index) const {
  return CheckedItem<TVeskMarker>(Markers, Index, "Invalid marker-index");
}
TVeskWindSilhouette* TVeskCraft::GetWindSilhouette(int Index) const {
  return CheckedItem<TVeskWindSilhouette>(WindSilhouettes, Index, "Invalid WindSilhouette index!");
}
TVeskFlowline* TVeskCraft::GetFlowline(int Index) const { return static_cast<TVeskFlowline*>(Flowlines.GetItem(Index)); }
TVeskFlowline* TVeskCraft::GetSelectedFlowline(int Index) const {
  return static_cast<TVeskFlowline*>(SelectedFlowlines.GetItem(Index));
}
TVeskMarker* TVeskCraft::GetSelectedMarker(int Index) const {
  return static_cast<TVeskMarker*>(SelectedMarkers.GetItem(Index));
}

TFasterList<TVeskIntersection>* TVeskCraft::IntersectionList(uint8_t Kind) {
  switch (Kind) {
    case fiStation: return &Stations;
    case fiButtock: return &Buttocks;
    case fiWaterline: return &Waterlines;
    case fiDiagonal: return &Diagonals;
    default: return nullptr;
  }
}

// ---- surface forwarding ----------------------------------------------------------------------

int TVeskCraft::GetLayerCount() const { return FSurface->FGetNumberOfLayers(); }
TVeskSubdivisionLayer* TVeskCraft::GetLayer(int Index) const { return FSurface->FGetLayer(Index); }
TVeskSubdivisionLayer* TVeskCraft::GetActiveLayer() const { return FSurface->FGetActiveLayer(); }
void TVeskCraft::SetActiveLayer(TVeskSubdivisionLayer* Layer) { FSurface->FSetActiveLayer(Layer); }
int TVeskCraft::GetControlCurveCount() const { return FSurface->FGetNumberOfControlCurves(); }
TVeskSubdivisionControlCurve* TVeskCraft::GetControlCurve(int Index) const { return FSurface->FGetControlCurve(Index); }
int TVeskCraft::GetLockedPointCount() const { return FSurface->FGetNumberOfLockedPoints(); }
int TVeskCraft::GetSelectedControlPointCount() const { return FSurface->FGetNumberOfSelectedControlPoints(); }
int TVeskCraft::GetSelectedControlEdgeCount() const { return FSurface->FGetNumberOfSelectedControlEdges(); }
int TVeskCraft::GetSelectedControlFaceCount() const { return FSurface->FGetNumberOfSelectedControlFaces(); }
int TVeskCraft::GetSelectedControlCurveCount() const { return FSurface->FGetNumberOfSelectedControlCurves(); }
int TVeskCraft::GetSelectedLockedPointCount() const { return FSurface->FGetNumberOfSelectedLockedPoints(); }
TVeskSubdivisionControlPoint* TVeskCraft::GetSelectedControlPoint(int Index) const {
  return FSurface->FGetSelectedControlPoint(Index);
}
TVeskSubdivisionControlEdge* TVeskCraft::GetSelectedControlEdge(int Index) const {
  return FSurface->FGetSelectedControlEdge(Index);
}
TVeskSubdivisionControlFace* TVeskCraft::GetSelectedControlFace(int Index) const {
  return FSurface->FGetSelectedControlFace(Index);
}
TVeskSubdivisionControlCurve* TVeskCraft::GetSelectedControlCurve(int Index) const {
  return FSurface->FGetSelectedControlCurve(Index);
}

int TVeskCraft::GetSelectedItemCount() const {
  return GetSelectedControlPointCount() + GetSelectedControlEdgeCount() + GetSelectedControlFaceCount() +
         GetSelectedControlCurveCount() + GetSelectedFlowlineCount() + GetSelectedMarkerCount() +
         GetSelectedAttachmentItemCount();
}

int TVeskCraft::GetSelectedAttachmentItemCount() const {
  int Count = 0;
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Count += Attachment->GetSelectedItemCount();
  return Count;
}

// ---- window layouts -----------------------------------------------------------------------------

const TVeskFormStorage* TVeskCraft::FindFormLayout(const std::string& ClassName, const std::string& FormName) const {
  for (const std::unique_ptr<TVeskFormStorage>& Layout : FFormLayouts)
    if (Layout->ClassName == ClassName && Layout->FormName == FormName) return Layout.get();
  return nullptr;
}

TVeskFormStorage& TVeskCraft::StoreFormLayout(const std::string& ClassName, const std::string& FormName) {
  if (const TVeskFormStorage* Found = FindFormLayout(ClassName, FormName)) return const_cast<TVeskFormStorage&>(*Found);
  auto Layout = std::make_unique<TVeskFormStorage>();
  Layout->ClassName = ClassName;
  Layout->FormName = FormName;
  FFormLayouts.push_back(std::move(Layout));
  return *FFormLayouts.back();
}

// ---- reports --------------------------------------------------------------------------------------

int TVeskCraft::GetDecimalsDisplacement() const {
  const TVeskProjectSettings& P = *FProjectSettings;
  if (!P.GetMainParticularsSet()) return 3;
  const double Volume = 0.75 * double(P.GetLength()) * P.GetBeam() * P.GetDraft();
  return std::clamp(AutoDecimals(Volume) + 1, 1, 3);
}

int TVeskCraft::GetDecimalsArea() const {
  return AutoDecimals(double(FProjectSettings->GetLength()) * FProjectSettings->GetBeam());
}

int TVeskCraft::GetDecimalsMomentOfInertia() const {
  const double B = FProjectSettings->GetBeam();
  return AutoDecimals(double(FProjectSettings->GetLength()) * B * B * B / 12.0);
}

void TVeskCraft::WriteHydrostaticsNotes(std::vector<std::string>& Lines) const {
  Lines.push_back("<br>");
  Lines.push_back("<i>");
  Lines.push_back(Userstring(52));
  Lines.push_back("<br>");
  Lines.push_back(Userstring(FProjectSettings->GetCoefficientBasis() == 1 ? 53 : 54));
  Lines.push_back("</i>");
}
