#pragma once
// TVeskProjectSettings: the particulars and calculation settings of one design
// (names, main dimensions, water density, unit system, midship location, draft
// marks, the hydrostatics table range, values kept for stability work and the
// project's own stability criteria). Owned by the model, cleared with it and stored
// in the model file. Setters keep the
// rest of the model consistent: they mark it changed and invalidate what depends
// on the value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "model/project_criteria.h"
#include "platform/canvas.h"

class TVeskCraft;
class TVeskFileBuffer;
class TJpegImage;

// Stored as 12 raw bytes: the flag, 3 zero bytes, then the two Singles.
struct TVeskDraftMark {
  bool UseMark = false;
  float Location = 0;  // x of the mark
  float KeelPlateThickness = 0;
  bool operator==(const TVeskDraftMark&) const = default;
};

class TVeskProjectSettings {
public:
  explicit TVeskProjectSettings(TVeskCraft* Owner);
  TVeskProjectSettings(const TVeskProjectSettings&) = delete;
  TVeskProjectSettings& operator=(const TVeskProjectSettings&) = delete;
  virtual ~TVeskProjectSettings() = default;

  void Clear();
  // Multiplies the dimensions by the factors of their axes (length and positions
  // by x, beam by y, draft and keel plates by z), without the setters; dimensions
  // by the factors' sizes, so that a mirror keeps them positive.
  void Scale(const T3DCoordinate& Factors);

  // Reads the record of the buffer's version (nothing for fv100 and fv110). A stored
  // preview picture goes to PreviewReceiver when one is given; stored criteria are
  // read by the model's analysis attachment. A record cut short, an unknown unit
  // system, a non-finite value, an absurd list count, a picture that is not a JPEG,
  // damaged criteria or criteria without an attachment that reads them throw
  // ECraftReadError and leave the settings as they were.
  virtual void LoadBinary(TVeskFileBuffer& Buffer, TJpegImage* PreviewReceiver = nullptr);
  // Writes the record of the model's file version; the preview picture (when the
  // version holds one and SavePreview is set) is Preview, empty when none is given.
  // Only version 3.20 stores the criteria.
  void SaveBinary(TVeskFileBuffer& Buffer, const TJpegImage* Preview = nullptr) const;

  // The header every report starts with, appended as HTML lines. The texts the user
  // typed are escaped, so they always show as written.
  void WriteReportHeader(std::vector<std::string>& Lines) const;

  // --- values ---------------------------------------------------------------
  bool GetMainParticularsSet() const { return F.MainParticularsSet; }
  bool GetDisableSurfaceCheck() const { return F.DisableSurfaceCheck; }
  float GetAppendageCoefficient() const { return F.AppendageCoefficient; }
  float GetShellThickness() const { return F.ShellThickness; }
  float GetBeam() const { return F.Beam; }
  float GetDraft() const { return F.Draft; }
  float GetLength() const { return F.Length; }
  float GetWaterDensity() const { return F.WaterDensity; }
  // Half the length while DefaultSplitSection is set, else the location given.
  float GetSplitSectionLocation() const;
  float GetStoredSplitSectionLocation() const { return F.SplitSectionLocation; }
  bool GetDefaultSplitSection() const { return F.DefaultSplitSection; }
  const std::string& GetProjectName() const { return F.ProjectName; }
  const std::string& GetDesigner() const { return F.Designer; }
  const std::string& GetComment() const { return F.Comment; }
  const std::string& GetCreatedBy() const { return F.CreatedBy; }
  bool GetShadeUnderwater() const { return F.ShadeUnderwater; }
  bool GetSavePreview() const { return F.SavePreview; }
  TColor GetUnderwaterColor() const { return F.UnderwaterColor; }
  TVeskUnitSystem GetUnits() const { return F.Units; }
  bool GetSimplifyIntersections() const { return F.SimplifyIntersections; }
  uint8_t GetCoefficientBasis() const { return F.CoefficientBasis; }
  float GetStartDraft() const { return F.StartDraft; }
  float GetEndDraft() const { return F.EndDraft; }
  float GetDraftStep() const { return F.DraftStep; }
  float GetTrim() const { return F.Trim; }
  uint8_t GetStabilityMethod() const { return F.StabilityMethod; }
  float GetWindPressure() const { return F.WindPressure; }
  float GetStrengthInterval() const { return F.StrengthInterval; }
  // The project's own stability criteria; nullptr when it has none.
  TVeskProjectCriteria* GetCriteria() const { return FCriteria.get(); }

  // --- setters (each ignores a value that its test calls unchanged) -------------
  void SetProjectName(const std::string& Value);
  void SetDesigner(const std::string& Value);
  void SetComment(const std::string& Value);
  void SetCreatedBy(const std::string& Value);
  void SetLength(float Value);
  void SetBeam(float Value);
  void SetDraft(float Value);
  void SetAppendageCoefficient(float Value);
  void SetShellThickness(float Value);
  void SetWaterDensity(float Value);
  void SetSplitSectionLocation(float Value);
  void SetStartDraft(float Value);
  void SetEndDraft(float Value);
  void SetDraftStep(float Value);
  void SetTrim(float Value);
  void SetDefaultSplitSection(bool Value);
  void SetDisableSurfaceCheck(bool Value);
  void SetSavePreview(bool Value);
  void SetShadeUnderwater(bool Value);
  void SetUnderwaterColor(TColor Value);
  void SetCoefficientBasis(uint8_t Value);
  void SetStabilityMethod(uint8_t Value);
  // Rebuilds the intersections; the design itself is unchanged.
  void SetSimplifyIntersections(bool Value);
  // Converts the whole model to the other unit system and scales it.
  void SetUnits(TVeskUnitSystem Value);
  // Takes the criteria (nullptr drops them); the design has changed.
  void SetCriteria(std::unique_ptr<TVeskProjectCriteria> Criteria);

  // Stored with the design for calculations elsewhere; written directly.
  TVeskDraftMark AftDraftMark, MidDraftMark, ForwardDraftMark;
  // Must be above zero; the settings dialog writes it directly.
  void SetStrengthInterval(float Value);

  // Everything in the record other than the draft marks, so that a read can be
  // checked before it replaces the settings.
  struct TValues {
    bool MainParticularsSet = false;
    bool DisableSurfaceCheck = false;
    float AppendageCoefficient = 1.0f;
    float ShellThickness = 0;
    float Beam = 1.0f;
    float Draft = 1.0f;
    float Length = 1.0f;
    float WaterDensity = 1.025f;
    float SplitSectionLocation = 0;
    bool DefaultSplitSection = true;
    std::string ProjectName, Designer, Comment, CreatedBy;
    bool ShadeUnderwater = true;
    bool SavePreview = true;
    bool ReservedFlag3 = false;
    TColor UnderwaterColor = 0;
    TVeskUnitSystem Units = usMetric;
    bool SimplifyIntersections = false;
    uint8_t CoefficientBasis = 0;
    float StartDraft = 0, EndDraft = 1.0f, DraftStep = 0.1f, Trim = 0;
    uint8_t StabilityMethod = 0;
    TFloatArray CrossCurveDisplacements;
    float CrossCurveStartDisplacement = 0.1f, CrossCurveEndDisplacement = 1.0f, CrossCurveDisplacementStep = 0.1f;
    bool CrossCurveIncremental = true;
    TFloatArray CrossCurveHeelAngles{0, 2, 5, 10, 15, 20, 30, 40, 50, 60};
    float ReservedValue2 = 0;
    TFloatArray ReservedList{0};
    bool ReservedFlag1 = true;
    bool ReservedFlag2 = false;
    float ReservedValue1 = 1.0f;
    uint8_t ReservedSelector = 1;
    float WindPressure = 51.4f;
    float WindStartDraft = 0, WindEndDraft = 1.0f, WindDraftStep = 0.1f;
    float StrengthInterval = 1.0f;
    float VCGStartDraft = 0, VCGEndDraft = 1.0f, VCGDraftStep = 1.0f;
    float VCGStartTrim = 0, VCGEndTrim = 0, VCGTrimStep = 1.0f;
    uint8_t VCGHeelSide = 1;
    bool VCGPlotPoints = true;
  };
  // Read access to the values that only the file and the unit conversion touch.
  const TValues& Values() const { return F; }

private:
  struct TRecord {
    TValues Values;
    TVeskDraftMark Marks[3];
    std::unique_ptr<TVeskProjectCriteria> Criteria;
  };
  void ReadRecord(TVeskFileBuffer& Buffer, TRecord& Record, TJpegImage* PreviewReceiver) const;
  // The criteria record, read by the first attachment of the model that knows it.
  std::unique_ptr<TVeskProjectCriteria> ReadCriteria(TVeskFileBuffer& Buffer) const;
  void MarkChanged() const;
  // Stores a length-like value changed by more than 1e-5; true when it changed.
  bool ChangeDimension(float& Field, float Value, float Tolerance);
  // The same for length, beam and draft, which also count as the main particulars set.
  bool ChangeMainDimension(float& Field, float Value);

  TVeskCraft* FOwner;
  TValues F;
  std::unique_ptr<TVeskProjectCriteria> FCriteria;
};
