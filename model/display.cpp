#include "model/display.h"

#include <cmath>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/read_error.h"
#include "viewport/viewport.h"

TVeskDisplay::TVeskDisplay(TVeskCraft* Model) : FModel(Model) { Clear(); }

void TVeskDisplay::Clear() {
  F = TValues();
  FireCursorIncrement();
}

void TVeskDisplay::FireCursorIncrement() { FModel->FireChangeCursorIncrement(this); }

TVeskDisplay::TValues TVeskDisplay::ReadValues(TVeskFileBuffer& Buffer) {
  TValues V;
  const TVeskFileVersion Version = Buffer.Version();
  int32_t View = 0;
  Buffer.ReadInt32(View);
  const uint8_t ViewOrdinal = static_cast<uint8_t>(View & 0xFF);
  V.ModelView = static_cast<TVeskModelView>(ViewOrdinal);
  for (bool* B : {&V.ShowControlNet, &V.ShowInteriorEdges, &V.ShowStations, &V.ShowButtocks, &V.ShowWaterlines,
                  &V.ShowNormals, &V.ShowGrid, &V.ShowDiagonals, &V.ShowMarkers, &V.ShowCurvature})
    Buffer.ReadBoolean(*B);
  Buffer.ReadSingle(V.CurvatureScale);
  if (Version >= fv195) Buffer.ReadBoolean(V.ShowControlCurves);
  if (Version >= fv210) {
    Buffer.ReadSingle(V.CursorIncrement);
    if (std::fabs(V.CursorIncrement) < 1e-5f) V.CursorIncrement = 0.1f;
  }
  if (Version >= fv220) {
    for (bool* B : {&V.ShowHydrostaticData, &V.ShowHydroDisplacement, &V.ShowHydroLateralArea,
                    &V.ShowHydroSectionalAreas, &V.ShowHydroMetacentricHeight, &V.ShowHydroLCF})
      Buffer.ReadBoolean(*B);
  }
  if (Version >= fv250) Buffer.ReadBoolean(V.ShowFlowlines);
  if (Version >= fv299) Buffer.ReadBoolean(V.ShowCriticalPoints);
  if (Version >= fv311) {
    Buffer.ReadBoolean(V.ShowLeakPointsOnly);
    Buffer.ReadBoolean(V.ShowMarkerPoints);
  }
  CheckRecord(Buffer,
              ViewOrdinal <= mvBoth && IsFiniteValue(V.CurvatureScale) && IsFiniteValue(V.CursorIncrement),
              "display options");
  return V;
}

void TVeskDisplay::LoadBinary(TVeskFileBuffer& Buffer) {
  F = ReadValues(Buffer);
  FireCursorIncrement();
}

void TVeskDisplay::SaveBinary(TVeskFileBuffer& Buffer) const {
  const TVeskFileVersion Version = FModel->GetFileVersion();
  Buffer.WriteInt32(F.ModelView);
  for (bool B : {F.ShowControlNet, F.ShowInteriorEdges, F.ShowStations, F.ShowButtocks, F.ShowWaterlines,
                 F.ShowNormals, F.ShowGrid, F.ShowDiagonals, F.ShowMarkers, F.ShowCurvature})
    Buffer.WriteBoolean(B);
  Buffer.WriteSingle(F.CurvatureScale);
  if (Version >= fv195) Buffer.WriteBoolean(F.ShowControlCurves);
  if (Version >= fv210) Buffer.WriteSingle(F.CursorIncrement);
  if (Version >= fv220) {
    for (bool B : {F.ShowHydrostaticData, F.ShowHydroDisplacement, F.ShowHydroLateralArea, F.ShowHydroSectionalAreas,
                   F.ShowHydroMetacentricHeight, F.ShowHydroLCF})
      Buffer.WriteBoolean(B);
  }
  if (Version >= fv250) Buffer.WriteBoolean(F.ShowFlowlines);
  if (Version >= fv299) Buffer.WriteBoolean(F.ShowCriticalPoints);
  if (Version >= fv311) {
    Buffer.WriteBoolean(F.ShowLeakPointsOnly);
    Buffer.WriteBoolean(F.ShowMarkerPoints);
  }
}

void TVeskDisplay::IncreaseCurvatureScale() { SetCurvatureScale(F.CurvatureScale * 1.1f); }
void TVeskDisplay::DecreaseCurvatureScale() { SetCurvatureScale(F.CurvatureScale / 1.1f); }

bool TVeskDisplay::Change(bool& Field, bool Value) {
  if (Field == Value) return false;
  Field = Value;
  FModel->SetFileChanged(true);
  return true;
}

void TVeskDisplay::SetShowControlNet(bool Value) {
  if (!Change(F.ShowControlNet, Value)) return;
  if (!Value) {
    TVeskSubdivisionSurface& Surface = FModel->GetSurface();
    for (int i = Surface.FGetNumberOfSelectedControlEdges() - 1; i >= 0; --i)
      Surface.FGetSelectedControlEdge(i)->FSetSelected(false);
    for (int i = Surface.FGetNumberOfSelectedControlPoints() - 1; i >= 0; --i)
      Surface.FGetSelectedControlPoint(i)->FSetSelected(false);
  }
  FModel->Redraw();
}

void TVeskDisplay::SetShowInteriorEdges(bool Value) {
  if (!Change(F.ShowInteriorEdges, Value)) return;
  if (!Value) {
    TVeskSubdivisionSurface& Surface = FModel->GetSurface();
    for (int i = Surface.FGetNumberOfSelectedControlFaces() - 1; i >= 0; --i)
      Surface.FGetSelectedControlFace(i)->FSetSelected(false);
  }
  FModel->Redraw();
}

void TVeskDisplay::SetShowStations(bool Value) {
  if (Change(F.ShowStations, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowButtocks(bool Value) {
  if (Change(F.ShowButtocks, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowWaterlines(bool Value) {
  if (Change(F.ShowWaterlines, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowDiagonals(bool Value) {
  if (Change(F.ShowDiagonals, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowGrid(bool Value) {
  if (Change(F.ShowGrid, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowCurvature(bool Value) {
  if (Change(F.ShowCurvature, Value)) FModel->Redraw();
}
void TVeskDisplay::SetShowHydrostaticData(bool Value) {
  if (Change(F.ShowHydrostaticData, Value)) FModel->Redraw();
}

void TVeskDisplay::SetModelView(TVeskModelView Value) {
  if (F.ModelView == Value) return;
  F.ModelView = Value;
  FModel->SetFileChanged(true);
  FModel->ZoomExtents();
}

void TVeskDisplay::SetShowNormals(bool Value) {
  if (Change(F.ShowNormals, Value) && FModel->GetSelectedControlFaceCount() > 0) FModel->Redraw();
}

// Markers and flow lines join the model with their own classes; until then the
// model holds none, so these switches have no views to refit or selections to empty.
void TVeskDisplay::SetShowMarkers(bool Value) { Change(F.ShowMarkers, Value); }
void TVeskDisplay::SetShowMarkerPoints(bool Value) { Change(F.ShowMarkerPoints, Value); }
void TVeskDisplay::SetShowFlowlines(bool Value) { Change(F.ShowFlowlines, Value); }

void TVeskDisplay::SetShowControlCurves(bool Value) {
  if (!Change(F.ShowControlCurves, Value)) return;
  TVeskSubdivisionSurface& Surface = FModel->GetSurface();
  if (!Value) {
    for (int i = Surface.FGetNumberOfSelectedControlCurves() - 1; i >= 0; --i)
      Surface.FGetSelectedControlCurve(i)->FSetSelected(false);
  }
  if (Surface.FGetNumberOfControlCurves() > 0) FModel->Redraw();
}

void TVeskDisplay::SetShowCriticalPoints(bool Value) {
  if (Change(F.ShowCriticalPoints, Value) && FModel->GetCriticalPointCount() > 0) FModel->Redraw();
}

void TVeskDisplay::SetShowLeakPointsOnly(bool Value) {
  if (Change(F.ShowLeakPointsOnly, Value) && F.ShowControlNet) FModel->Redraw();
}

void TVeskDisplay::SetCurvatureScale(float Value) {
  if (!(std::fabs(Value - F.CurvatureScale) > 1e-5f)) return;
  F.CurvatureScale = Value;
  FModel->SetFileChanged(true);
  for (TVeskViewport* Viewport : FModel->GetViewports())
    if (Viewport->GetViewportMode() == vmWireFrame) Viewport->Refresh();
}

void TVeskDisplay::SetCursorIncrement(float Value) {
  if (!(Value >= 1e-5f)) Value = 1e-5f;
  if (Value != F.CursorIncrement) FModel->SetFileChanged(true);
  F.CursorIncrement = Value;
  FireCursorIncrement();
}
