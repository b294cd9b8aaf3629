#pragma once
// TVeskDisplay: what the model shows (element kinds, one or both sides, curvature
// scale, the keyboard step of point moves). It belongs to the design: stored in the
// model file and reset with the model.

#include <cstdint>

class TVeskCraft;
class TVeskFileBuffer;

enum TVeskModelView : uint8_t { mvPort = 0, mvBoth = 1 };

class TVeskDisplay {
public:
  explicit TVeskDisplay(TVeskCraft* Model);
  TVeskDisplay(const TVeskDisplay&) = delete;
  TVeskDisplay& operator=(const TVeskDisplay&) = delete;

  // The defaults; reports the cursor increment. The changed flag is left alone.
  void Clear();
  // Reads the record of the buffer's version. A record cut short or holding an
  // unknown model view or a non-finite scale or step throws ECraftReadError and
  // leaves the options as they were.
  void LoadBinary(TVeskFileBuffer& Buffer);
  // Writes the record of the model's file version.
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  void IncreaseCurvatureScale();
  void DecreaseCurvatureScale();

  bool GetShowControlNet() const { return F.ShowControlNet; }
  bool GetShowInteriorEdges() const { return F.ShowInteriorEdges; }
  bool GetShowStations() const { return F.ShowStations; }
  bool GetShowButtocks() const { return F.ShowButtocks; }
  bool GetShowWaterlines() const { return F.ShowWaterlines; }
  bool GetShowDiagonals() const { return F.ShowDiagonals; }
  TVeskModelView GetModelView() const { return F.ModelView; }
  bool GetShowNormals() const { return F.ShowNormals; }
  bool GetShowGrid() const { return F.ShowGrid; }
  bool GetShowMarkers() const { return F.ShowMarkers; }
  bool GetShowMarkerPoints() const { return F.ShowMarkerPoints; }
  bool GetShowControlCurves() const { return F.ShowControlCurves; }
  bool GetShowCurvature() const { return F.ShowCurvature; }
  bool GetShowHydrostaticData() const { return F.ShowHydrostaticData; }
  bool GetShowFlowlines() const { return F.ShowFlowlines; }
  bool GetShowCriticalPoints() const { return F.ShowCriticalPoints; }
  bool GetShowLeakPointsOnly() const { return F.ShowLeakPointsOnly; }
  float GetCurvatureScale() const { return F.CurvatureScale; }
  float GetCursorIncrement() const { return F.CursorIncrement; }

  // Each setter ignores an unchanged value; otherwise it stores it, marks the model
  // changed and redraws or deselects what the option hides.
  void SetShowControlNet(bool Value);
  void SetShowInteriorEdges(bool Value);
  void SetShowStations(bool Value);
  void SetShowButtocks(bool Value);
  void SetShowWaterlines(bool Value);
  void SetShowDiagonals(bool Value);
  void SetModelView(TVeskModelView Value);
  void SetShowNormals(bool Value);
  void SetShowGrid(bool Value);
  void SetShowMarkers(bool Value);
  void SetShowMarkerPoints(bool Value);
  void SetShowControlCurves(bool Value);
  void SetShowCurvature(bool Value);
  void SetShowHydrostaticData(bool Value);
  void SetShowFlowlines(bool Value);
  void SetShowCriticalPoints(bool Value);
  void SetShowLeakPointsOnly(bool Value);
  // A change of 1e-5 or less is none.
  void SetCurvatureScale(float Value);
  // At least 1e-5; always stored and always reported, the changed flag only for a
  // different value.
  void SetCursorIncrement(float Value);

  // Which hydrostatic features the views label; the project settings dialog writes
  // them directly (no changed flag, no redraw of their own).
  bool& ShowHydroDisplacement() { return F.ShowHydroDisplacement; }
  bool& ShowHydroLateralArea() { return F.ShowHydroLateralArea; }
  bool& ShowHydroSectionalAreas() { return F.ShowHydroSectionalAreas; }
  bool& ShowHydroMetacentricHeight() { return F.ShowHydroMetacentricHeight; }
  bool& ShowHydroLCF() { return F.ShowHydroLCF; }

private:
  // Stores Value in Field when it differs and marks the model changed; true then.
  bool Change(bool& Field, bool Value);
  void FireCursorIncrement();

  // Everything the record stores, so a read can be checked before it is taken.
  struct TValues {
    bool ShowControlNet = true;
    bool ShowInteriorEdges = false;
    bool ShowStations = true;
    bool ShowButtocks = true;
    bool ShowWaterlines = true;
    bool ShowDiagonals = true;
    TVeskModelView ModelView = mvPort;
    bool ShowNormals = true;
    bool ShowGrid = true;
    bool ShowMarkers = true;
    bool ShowMarkerPoints = true;
    bool ShowControlCurves = true;
    bool ShowCurvature = true;
    bool ShowHydrostaticData = true;
    bool ShowHydroDisplacement = true;
    bool ShowHydroLateralArea = true;
    bool ShowHydroSectionalAreas = true;
    bool ShowHydroMetacentricHeight = true;
    bool ShowHydroLCF = true;
    bool ShowFlowlines = true;
    bool ShowCriticalPoints = true;
    bool ShowLeakPointsOnly = false;
    float CurvatureScale = 1.0f;
    float CursorIncrement = 0.1f;
  };
  static TValues ReadValues(TVeskFileBuffer& Buffer);

  TVeskCraft* FModel;
  TValues F;
};
