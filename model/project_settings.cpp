#include "model/project_settings.h"

#include <cmath>
#include <cstring>

#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/html_escape.h"
#include "foundation/jpeg_image.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/preferences.h"
#include "model/read_error.h"

namespace {

// The unit factor the whole model is scaled by when the project changes systems.
constexpr float FeetPerMetre = 3.2808398950131235f;
constexpr float MetresPerFootScale = 0.3048f;

bool Finite(std::initializer_list<float> Values) {
  for (float V : Values)
    if (!IsFiniteValue(V)) return false;
  return true;
}

bool FiniteArray(const TFloatArray& Values) {
  for (float V : Values)
    if (!IsFiniteValue(V)) return false;
  return true;
}

void WriteDraftMark(TVeskFileBuffer& Buffer, const TVeskDraftMark& Mark) {
  uint8_t Bytes[12] = {};
  Bytes[0] = Mark.UseMark ? 1 : 0;
  std::memcpy(Bytes + 4, &Mark.Location, 4);
  std::memcpy(Bytes + 8, &Mark.KeelPlateThickness, 4);
  Buffer.WriteBytes(Bytes, sizeof Bytes);
}

void ReadDraftMark(TVeskFileBuffer& Buffer, TVeskDraftMark& Mark) {
  uint8_t Bytes[12] = {};
  Buffer.ReadBytes(Bytes, sizeof Bytes);
  Mark.UseMark = Bytes[0] != 0;
  std::memcpy(&Mark.Location, Bytes + 4, 4);
  std::memcpy(&Mark.KeelPlateThickness, Bytes + 8, 4);
}

void ReadText(TVeskFileBuffer& Buffer, std::string& Text) {
  Buffer.ReadString(Text);
  Text = FileTextToUtf8(Text);
}

uint8_t ReadLowByte(TVeskFileBuffer& Buffer) {
  int32_t Value = 0;
  Buffer.ReadInt32(Value);
  return static_cast<uint8_t>(Value & 0xFF);
}

void ReadFloats(TVeskFileBuffer& Buffer, std::initializer_list<float*> Targets) {
  for (float* Target : Targets) Buffer.ReadSingle(*Target);
}

void WriteFloats(TVeskFileBuffer& Buffer, std::initializer_list<float> Values) {
  for (float Value : Values) Buffer.WriteSingle(Value);
}

}  // namespace

TVeskProjectSettings::TVeskProjectSettings(TVeskCraft* Owner) : FOwner(Owner) { Clear(); }

void TVeskProjectSettings::MarkChanged() const { FOwner->SetFileChanged(true); }

void TVeskProjectSettings::Clear() {
  // A shell thickness that goes back to zero changes the load cases' weights; the
  // design itself is new, so nothing is marked changed.
  const bool ShellChanged = std::fabs(F.ShellThickness) > 1e-5f;
  F = TValues();
  if (ShellChanged) FOwner->InvalidateLoadCases();
  F.UnderwaterColor = FOwner->GetPreferences().UnderWaterColor;
  AftDraftMark = MidDraftMark = ForwardDraftMark = TVeskDraftMark();
  FCriteria.reset();
}

float TVeskProjectSettings::GetSplitSectionLocation() const {
  return F.DefaultSplitSection ? 0.5f * F.Length : F.SplitSectionLocation;
}

void TVeskProjectSettings::Scale(const T3DCoordinate& Factors) {
  // Dimensions and thicknesses stay sizes in a mirror; positions change sides.
  F.Length *= std::fabs(Factors.X);
  F.Beam *= std::fabs(Factors.Y);
  F.Draft *= std::fabs(Factors.Z);
  if (!F.DefaultSplitSection) F.SplitSectionLocation *= Factors.X;
  for (TVeskDraftMark* Mark : {&AftDraftMark, &MidDraftMark, &ForwardDraftMark}) {
    Mark->Location *= Factors.X;
    Mark->KeelPlateThickness *= std::fabs(Factors.Z);
  }
}

// ---- setters -------------------------------------------------------------------

void TVeskProjectSettings::SetProjectName(const std::string& Value) {
  if (Value == F.ProjectName) return;
  F.ProjectName = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetDesigner(const std::string& Value) {
  if (Value == F.Designer) return;
  F.Designer = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetComment(const std::string& Value) {
  if (Value == F.Comment) return;
  F.Comment = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetCreatedBy(const std::string& Value) {
  if (Value == F.CreatedBy) return;
  F.CreatedBy = Value;
  MarkChanged();
}

bool TVeskProjectSettings::ChangeDimension(float& Field, float Value, float Tolerance) {
  // A value that is not a number is never taken.
  if (!(std::fabs(Value - Field) > Tolerance)) return false;
  Field = Value;
  MarkChanged();
  return true;
}

bool TVeskProjectSettings::ChangeMainDimension(float& Field, float Value) {
  if (!(std::fabs(Value - Field) > 1e-5f)) return false;
  Field = Value;
  F.MainParticularsSet = true;
  MarkChanged();
  return true;
}

void TVeskProjectSettings::SetLength(float Value) {
  if (ChangeMainDimension(F.Length, Value)) FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetBeam(float Value) {
  if (ChangeMainDimension(F.Beam, Value)) FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetDraft(float Value) {
  if (ChangeMainDimension(F.Draft, Value)) FOwner->InvalidateFlowlines();
}

void TVeskProjectSettings::SetAppendageCoefficient(float Value) {
  if (ChangeDimension(F.AppendageCoefficient, Value, 1e-5f)) FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetShellThickness(float Value) {
  if (ChangeDimension(F.ShellThickness, Value, 1e-5f)) FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetWaterDensity(float Value) {
  if (ChangeDimension(F.WaterDensity, Value, 1e-6f)) FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetSplitSectionLocation(float Value) {
  if (Value == F.SplitSectionLocation || !IsFiniteValue(Value)) return;
  F.SplitSectionLocation = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetStartDraft(float Value) {
  if (Value == F.StartDraft || !IsFiniteValue(Value)) return;
  F.StartDraft = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetEndDraft(float Value) {
  if (Value == F.EndDraft || !IsFiniteValue(Value)) return;
  F.EndDraft = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetDraftStep(float Value) {
  if (Value == F.DraftStep || !IsFiniteValue(Value)) return;
  F.DraftStep = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetTrim(float Value) {
  if (Value == F.Trim || !IsFiniteValue(Value)) return;
  F.Trim = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetDefaultSplitSection(bool Value) {
  if (Value == F.DefaultSplitSection) return;
  F.DefaultSplitSection = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetDisableSurfaceCheck(bool Value) {
  if (Value == F.DisableSurfaceCheck) return;
  F.DisableSurfaceCheck = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetSavePreview(bool Value) {
  if (Value == F.SavePreview) return;
  F.SavePreview = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetShadeUnderwater(bool Value) {
  if (Value == F.ShadeUnderwater) return;
  F.ShadeUnderwater = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetUnderwaterColor(TColor Value) {
  if (Value == F.UnderwaterColor) return;
  F.UnderwaterColor = Value;
  MarkChanged();
}

void TVeskProjectSettings::SetCoefficientBasis(uint8_t Value) {
  if (Value == F.CoefficientBasis) return;
  F.CoefficientBasis = Value;
  MarkChanged();
  FOwner->InvalidateHydrostatics();
}

void TVeskProjectSettings::SetStabilityMethod(uint8_t Value) {
  if (Value == F.StabilityMethod) return;
  F.StabilityMethod = Value;
  MarkChanged();
  FOwner->InvalidateLoadCases();
}

void TVeskProjectSettings::SetSimplifyIntersections(bool Value) {
  if (Value == F.SimplifyIntersections) return;
  F.SimplifyIntersections = Value;
  FOwner->InvalidateIntersections();
  FOwner->InvalidateHydrostatics();
}

void TVeskProjectSettings::SetCriteria(std::unique_ptr<TVeskProjectCriteria> Criteria) {
  if (!Criteria && !FCriteria) return;
  FCriteria = std::move(Criteria);
  MarkChanged();
}

void TVeskProjectSettings::SetStrengthInterval(float Value) {
  const float Interval = std::fabs(Value);
  F.StrengthInterval = (Interval == 0.0f || !IsFiniteValue(Interval)) ? 1.0f : Interval;
}

void TVeskProjectSettings::SetUnits(TVeskUnitSystem Value) {
  if (Value == F.Units) return;
  if (Value != usMetric && Value != usImperial) throw EUnitConversionError("Unknown output unit type");
  const TVeskUnitSystem Old = F.Units;
  F.Units = Value;
  for (float* Length : {&F.StartDraft, &F.EndDraft, &F.DraftStep, &F.Trim, &F.WindStartDraft, &F.WindEndDraft,
                        &F.WindDraftStep, &F.VCGStartDraft, &F.VCGEndDraft, &F.VCGDraftStep, &F.VCGStartTrim,
                        &F.VCGEndTrim, &F.VCGTrimStep})
    *Length = ConvertLength(Old, Value, *Length);
  F.WindPressure = ConvertAreaDensity(Old, Value, F.WindPressure);
  // Plating: specific weight as a density, thickness between millimetres and inches.
  const float ThicknessFactor = Value == usImperial ? 0.03937008f : 25.4f;
  for (TVeskSubdivisionLayer* Layer : FOwner->GetSurface().Layers()) {
    Layer->SpecificWeight = ConvertDensity(Old, Value, Layer->SpecificWeight);
    Layer->Thickness *= ThicknessFactor;
  }
  FOwner->ConvertSubsystemUnits(Old, Value);
  const float F3 = Value == usImperial ? FeetPerMetre : MetresPerFootScale;
  FOwner->ScaleWholeModel(SetCoordinate(F3, F3, F3), true, true);
}

// ---- file record -----------------------------------------------------------------

void TVeskProjectSettings::ReadRecord(TVeskFileBuffer& Buffer, TRecord& R, TJpegImage* PreviewReceiver) const {
  TValues& V = R.Values;
  const TVeskFileVersion Version = Buffer.Version();
  if (Version < fv120) return;
  ReadText(Buffer, V.ProjectName);
  ReadText(Buffer, V.Designer);
  ReadFloats(Buffer, {&V.Length, &V.Beam, &V.Draft});
  Buffer.ReadBoolean(V.MainParticularsSet);
  float StoredDensity = 0;
  Buffer.ReadSingle(StoredDensity);
  Buffer.ReadSingle(V.AppendageCoefficient);
  Buffer.ReadBoolean(V.ShadeUnderwater);
  int32_t Colour = 0;
  Buffer.ReadInt32(Colour);
  V.UnderwaterColor = static_cast<TColor>(Colour);
  const uint8_t Units = ReadLowByte(Buffer);
  CheckRecord(Buffer, Units == usMetric || Units == usImperial, "project settings");
  V.Units = static_cast<TVeskUnitSystem>(Units);
  const float UnitDensity = DensityInUnits(V.Units, 1.0f);
  V.WaterDensity = UnitDensity == 0.0f ? 1.0f : StoredDensity / UnitDensity;
  if (Version >= fv160) {
    Buffer.ReadBoolean(V.DefaultSplitSection);
    Buffer.ReadSingle(V.SplitSectionLocation);
  }
  if (Version >= fv165) Buffer.ReadBoolean(V.DisableSurfaceCheck);
  ReadText(Buffer, V.Comment);
  ReadText(Buffer, V.CreatedBy);
  if (Version >= fv210) {
    V.CoefficientBasis = ReadLowByte(Buffer);
    Buffer.ReadBoolean(V.SavePreview);
    if (V.SavePreview) {
      TJpegImage Preview;
      try {
        Buffer.ReadJpeg(Preview);
      } catch (const EJpegError& Error) {
        throw ECraftReadError(std::string("Invalid preview picture: ") + Error.what());
      }
      if (PreviewReceiver) *PreviewReceiver = Preview;
    }
  }
  if (Version >= fv230) Buffer.ReadBoolean(V.SimplifyIntersections);
  if (Version >= fv250) {
    ReadFloats(Buffer, {&V.StartDraft, &V.EndDraft, &V.DraftStep, &V.Trim});
    Buffer.ReadFloatArray(V.CrossCurveDisplacements);
    ReadFloats(Buffer, {&V.CrossCurveStartDisplacement, &V.CrossCurveEndDisplacement, &V.CrossCurveDisplacementStep});
    Buffer.ReadBoolean(V.CrossCurveIncremental);
    Buffer.ReadFloatArray(V.CrossCurveHeelAngles);
    Buffer.ReadFloatArray(V.ReservedList);
    Buffer.ReadBoolean(V.ReservedFlag1);
    Buffer.ReadSingle(V.ReservedValue1);
  }
  if (Version >= fv299)
    for (TVeskDraftMark& Mark : R.Marks) ReadDraftMark(Buffer, Mark);
  if (Version >= fv311) {
    Buffer.ReadBoolean(V.ReservedFlag2);
    Buffer.ReadBoolean(V.ReservedFlag3);
    V.StabilityMethod = ReadLowByte(Buffer);
    Buffer.ReadSingle(V.ReservedValue2);
    V.ReservedSelector = ReadLowByte(Buffer);
    if (V.ReservedSelector == 0) V.ReservedSelector = 1;
    Buffer.ReadSingle(V.ShellThickness);
    Buffer.ReadSingle(V.StrengthInterval);
  }
  if (Version >= fv313) ReadFloats(Buffer, {&V.WindPressure, &V.WindStartDraft, &V.WindEndDraft, &V.WindDraftStep});
  bool HasCriteria = false;
  if (Version >= fv320) {
    ReadFloats(Buffer, {&V.VCGStartDraft, &V.VCGEndDraft, &V.VCGDraftStep, &V.VCGStartTrim, &V.VCGEndTrim,
                        &V.VCGTrimStep});
    V.VCGHeelSide = ReadLowByte(Buffer);
    Buffer.ReadBoolean(V.VCGPlotPoints);
    Buffer.ReadBoolean(HasCriteria);
  }
  if (HasCriteria) R.Criteria = ReadCriteria(Buffer);
  bool Sound = Finite({V.Length, V.Beam, V.Draft, V.WaterDensity, V.AppendageCoefficient, V.SplitSectionLocation,
                       V.StartDraft, V.EndDraft, V.DraftStep, V.Trim, V.CrossCurveStartDisplacement,
                       V.CrossCurveEndDisplacement, V.CrossCurveDisplacementStep, V.ReservedValue1, V.ReservedValue2,
                       V.ShellThickness, V.StrengthInterval, V.WindPressure, V.WindStartDraft, V.WindEndDraft,
                       V.WindDraftStep, V.VCGStartDraft, V.VCGEndDraft, V.VCGDraftStep, V.VCGStartTrim, V.VCGEndTrim,
                       V.VCGTrimStep});
  Sound = Sound && FiniteArray(V.CrossCurveDisplacements) && FiniteArray(V.CrossCurveHeelAngles) &&
          FiniteArray(V.ReservedList);
  for (const TVeskDraftMark& Mark : R.Marks) Sound = Sound && Finite({Mark.Location, Mark.KeelPlateThickness});
  CheckRecord(Buffer, Sound, "project settings");
}

std::unique_ptr<TVeskProjectCriteria> TVeskProjectSettings::ReadCriteria(TVeskFileBuffer& Buffer) const {
  for (int i = 0; i < FOwner->GetAttachmentCount(); ++i)
    if (std::unique_ptr<TVeskProjectCriteria> Criteria = FOwner->GetAttachment(i)->ReadProjectCriteria(Buffer))
      return Criteria;
  // The criteria record has no length of its own, so nothing after it could be read.
  throw ECraftReadError("This program cannot read the stability criteria of the project");
}

void TVeskProjectSettings::LoadBinary(TVeskFileBuffer& Buffer, TJpegImage* PreviewReceiver) {
  TRecord R;
  R.Values.UnderwaterColor = FOwner->GetPreferences().UnderWaterColor;
  ReadRecord(Buffer, R, PreviewReceiver);
  Clear();
  F = R.Values;
  AftDraftMark = R.Marks[0];
  MidDraftMark = R.Marks[1];
  ForwardDraftMark = R.Marks[2];
  FCriteria = std::move(R.Criteria);
}

void TVeskProjectSettings::SaveBinary(TVeskFileBuffer& Buffer, const TJpegImage* Preview) const {
  const TVeskFileVersion Version = FOwner->GetFileVersion();
  if (Version < fv120) return;
  Buffer.WriteString(F.ProjectName);
  Buffer.WriteString(F.Designer);
  WriteFloats(Buffer, {F.Length, F.Beam, F.Draft});
  Buffer.WriteBoolean(F.MainParticularsSet);
  Buffer.WriteSingle(DensityInUnits(F.Units, F.WaterDensity));
  Buffer.WriteSingle(F.AppendageCoefficient);
  Buffer.WriteBoolean(F.ShadeUnderwater);
  Buffer.WriteInt32(static_cast<int32_t>(F.UnderwaterColor));
  Buffer.WriteInt32(F.Units);
  if (Version >= fv160) {
    Buffer.WriteBoolean(F.DefaultSplitSection);
    Buffer.WriteSingle(F.SplitSectionLocation);
  }
  if (Version >= fv165) Buffer.WriteBoolean(F.DisableSurfaceCheck);
  Buffer.WriteString(F.Comment);
  Buffer.WriteString(F.CreatedBy);
  if (Version >= fv210) {
    Buffer.WriteInt32(F.CoefficientBasis);
    Buffer.WriteBoolean(F.SavePreview);
    if (F.SavePreview) Buffer.WriteJpeg(Preview ? *Preview : TJpegImage());
  }
  if (Version >= fv230) Buffer.WriteBoolean(F.SimplifyIntersections);
  if (Version >= fv250) {
    WriteFloats(Buffer, {F.StartDraft, F.EndDraft, F.DraftStep, F.Trim});
    Buffer.WriteFloatArray(F.CrossCurveDisplacements);
    WriteFloats(Buffer, {F.CrossCurveStartDisplacement, F.CrossCurveEndDisplacement, F.CrossCurveDisplacementStep});
    Buffer.WriteBoolean(F.CrossCurveIncremental);
    Buffer.WriteFloatArray(F.CrossCurveHeelAngles);
    Buffer.WriteFloatArray(F.ReservedList);
    Buffer.WriteBoolean(F.ReservedFlag1);
    Buffer.WriteSingle(F.ReservedValue1);
  }
  if (Version >= fv299)
    for (const TVeskDraftMark* Mark : {&AftDraftMark, &MidDraftMark, &ForwardDraftMark}) WriteDraftMark(Buffer, *Mark);
  if (Version >= fv311) {
    Buffer.WriteBoolean(F.ReservedFlag2);
    Buffer.WriteBoolean(F.ReservedFlag3);
    Buffer.WriteInt32(F.StabilityMethod);
    Buffer.WriteSingle(F.ReservedValue2);
    Buffer.WriteInt32(F.ReservedSelector);
    Buffer.WriteSingle(F.ShellThickness);
    Buffer.WriteSingle(F.StrengthInterval);
  }
  if (Version >= fv313) WriteFloats(Buffer, {F.WindPressure, F.WindStartDraft, F.WindEndDraft, F.WindDraftStep});
  if (Version >= fv320) {
    WriteFloats(Buffer, {F.VCGStartDraft, F.VCGEndDraft, F.VCGDraftStep, F.VCGStartTrim, F.VCGEndTrim, F.VCGTrimStep});
    Buffer.WriteInt32(F.VCGHeelSide);
    Buffer.WriteBoolean(F.VCGPlotPoints);
    Buffer.WriteBoolean(FCriteria != nullptr);
    if (FCriteria) FCriteria->SaveBinary(Buffer, Version);
  }
}

// ---- report header ---------------------------------------------------------------

namespace {

std::string Bold(const std::string& Text) { return "<b>" + Text + "</b>"; }

std::string Cell(const std::string& Text, const char* Align) {
  std::string Result = "<TD";
  if (Align) Result += std::string(" align=\"") + Align + "\"";
  return Result + ">" + (Text.empty() ? std::string("&nbsp") : Text) + "</TD>";
}

std::string Row(const std::vector<std::string>& Cells, const std::vector<const char*>& Aligns) {
  std::string Result = "<TR>";
  for (size_t i = 0; i < Cells.size(); ++i) Result += Cell(Cells[i], Aligns.empty() ? nullptr : Aligns[i]);
  return Result + "</TR>";
}

void Table(std::vector<std::string>& Lines, const std::string& Width, int FontSize,
           const std::vector<std::string>& Rows) {
  std::string Open = "<table";
  if (!Width.empty()) Open += " width=\"" + Width + "\"";
  Open += " border=\"0\" cellspacing=\"0\" frame=\"Box\" rules=\"none\" style=\"font-size: " +
          std::to_string(FontSize) + "pt\">";
  Lines.push_back(Open);
  Lines.push_back("<TBODY>");
  Lines.insert(Lines.end(), Rows.begin(), Rows.end());
  Lines.push_back("</TBODY>");
  Lines.push_back("</table>");
}

std::string Value(double V, int Decimals = -1) { return FormatFloatFixed(Decimals, V); }

}  // namespace

void TVeskProjectSettings::WriteReportHeader(std::vector<std::string>& Lines) const {
  const TVeskPreferences& Prefs = FOwner->GetPreferences();
  T3DCoordinate Min, Max;
  FOwner->HydrostaticLayerExtents(Min, Max);
  const std::string Unit = LengthUnitHTML(F.Units);
  const int FontSize = Prefs.HTMLReportFontSize;

  Lines.push_back("");
  if (!F.ProjectName.empty()) Lines.push_back("<h3><u>" + HTMLEscape(F.ProjectName) + "</u></h3>");
  Lines.push_back("<font face=\"" + HTMLEscape(Prefs.HTMLReportFontName) + "\" size=1>");
  Table(Lines, "", FontSize,
        {Row({Bold(Userstring(40)), HTMLEscape(F.Designer)}, {}),
         Row({Bold(Userstring(41)), HTMLEscape(F.CreatedBy)}, {}),
         Row({Bold(Userstring(42)), HTMLEscape(F.Comment)}, {}),
         Row({Bold(Userstring(43)), HTMLEscape(FOwner->GetFilename())}, {})});
  const std::vector<const char*> Aligns{"left", "right", "left", "left", "right", "left"};
  Table(Lines, "100%", FontSize,
        {Row({Userstring(44), Value(F.Length), Unit, Userstring(49), Value(GetSplitSectionLocation()), Unit}, Aligns),
         Row({Userstring(45), Value(double(Max.X) - Min.X), Unit, Userstring(50), Value(F.WaterDensity), ""}, Aligns),
         Row({Userstring(46), Value(F.Beam), Unit, Userstring(494), Value(F.ShellThickness, 4), Unit}, Aligns),
         Row({Userstring(47), Value(2.0 * Max.Y), Unit, Userstring(51), Value(F.AppendageCoefficient, 4), ""}, Aligns),
         Row({Userstring(48), Value(F.Draft), Unit, "", "", ""}, Aligns)});
  Lines.push_back("</font>");
  Lines.push_back("<hr STYLE=\"color: #000000;\">");
}
