#pragma once
// The model's load cases and weight items with the display switches and the
// options of load-case calculations, stored as one section of the model file.

#include <cstdint>

#include "analysis/analysis_host.h"
#include "analysis/load_case.h"
#include "analysis/weight_item.h"
#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/vector_math.h"

class TVeskLoadCaseList;

enum TVeskHydrostaticsHeel : uint8_t { hhAuto = 0, hhPort = 1, hhStarboard = 2 };
enum TVeskReportStyle : uint8_t { rsShort = 0, rsExtensive = 1 };

class TVeskLoadCaseListDisplay {
public:
  explicit TVeskLoadCaseListDisplay(TVeskLoadCaseList* AOwner) : Owner(AOwner) { Clear(); }
  void Clear();
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskLoadCaseList* Owner;
  bool Switch1 = true, Switch2 = true, Switch3 = true, Switch4 = true, Switch5 = true;
};

class TVeskLoadCaseListOptions {
public:
  explicit TVeskLoadCaseListOptions(TVeskLoadCaseList* AOwner) : Owner(AOwner) { Clear(); }
  void Clear();
  // Throws EAnalysisReadError for an impossible count, a heel angle that is not a
  // number, or an unknown heel side or report style.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  bool GetIncludeShiftOfCOG() const { return IncludeShiftOfCOG; }
  void SetIncludeShiftOfCOG(bool Value);
  TVeskHydrostaticsHeel GetHydrostaticsHeel() const { return HydrostaticsHeel; }
  void SetHydrostaticsHeel(TVeskHydrostaticsHeel Value);

  TVeskLoadCaseList* Owner;
  TFloatArray HeelAngles;  // degrees
  int32_t HeelAngleCount = 0;
  bool IncludeShiftOfCOG = true;
  TVeskHydrostaticsHeel HydrostaticsHeel = hhAuto;
  TVeskReportStyle ReportStyle = rsExtensive;

private:
  void Changed();
};

class TVeskLoadCaseList {
public:
  explicit TVeskLoadCaseList(TVeskAnalysisHost* AShip);
  ~TVeskLoadCaseList();
  TVeskLoadCaseList(const TVeskLoadCaseList&) = delete;
  TVeskLoadCaseList& operator=(const TVeskLoadCaseList&) = delete;

  // Destroys every load case and weight item; switches and options to defaults.
  void Clear();

  int32_t GetCount() const { return LoadCases.Count(); }
  TVeskLoadCase* GetLoadCase(int32_t Index) const { return LoadCases.GetItem(Index); }
  int32_t GetWeightItemCount() const { return WeightItems.Count(); }
  TVeskWeightItem* GetWeightItem(int32_t Index) const { return WeightItems.GetItem(Index); }
  int32_t IndexOfWeightItem(const TVeskWeightItem* Item) const { return WeightItems.IndexOf(Item); }
  // Programmatic building (the file reader makes its own).
  TVeskLoadCase* AddLoadCase();
  TVeskWeightItem* AddWeightItem();

  void InvalidateAll();
  // Every load case referring to Silhouette lets go of it (a silhouette about to be deleted).
  void RemoveWindSilhouette(const TVeskWindSilhouette* Silhouette);
  // Every load-case item lets go of a tank that is about to be destroyed.
  void ForgetTank(const TVeskTank* Tank);
  // The project's unit switch: weight items, and the weights of fixed-weight and
  // tank items (the model's scaling, which follows, moves their positions).
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New);
  void Move(const T3DCoordinate& Offset);
  void Scale(const T3DCoordinate& Factors);

  // The load-case section. A damaged section throws EAnalysisReadError and leaves
  // the list, and the model's weight groups, as they were.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer);

  TVeskAnalysisHost* const Ship;
  TVeskLoadCaseListDisplay Display;
  TVeskLoadCaseListOptions Options;

private:
  friend class TVeskWeightItem;
  void ReadSection(TVeskFileBuffer& Buffer, TVeskWeightGroup& Miscellaneous, TVeskWeightGroup& Lightship);
  void TakeContents(TVeskLoadCaseList& Source);
  void DestroyContents();
  TFasterList<TVeskLoadCase> LoadCases;      // owned
  TFasterList<TVeskWeightItem> WeightItems;  // owned
};
