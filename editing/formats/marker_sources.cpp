#include "editing/formats/marker_sources.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "editing/formats/dxf_reader.h"
#include "editing/formats/iges_reader.h"
#include "editing/formats/reader_input.h"
#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"

namespace {

// A spline record holds at least its curvature flag, its scale and its count.
constexpr int64_t MinimumSplineRecord = 1 + 4 + 4;
constexpr int32_t SamplesPerControlPoint = 4;

std::string TextLine(std::string_view Line) {
  std::string Text(Line);
  for (char& C : Text)
    if (C == '\t') C = ' ';
  MakeUpperCase(Text);
  const size_t First = Text.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

float TextCoordinate(int32_t LineIndex, std::string& Line) {
  const float Value = ReadFloatFromLine(LineIndex, Line);
  if (std::fabs(Value) > MaxImportedCoordinate) throw EConvertError("coordinate out of range");
  return Value;
}

// A curve is kept when it has at least two points.
void EndCurve(std::unique_ptr<TVeskSpline>& Curve, TVeskSplineList& Curves) {
  if (Curve->FGetNumberOfPoints() >= 2) Curves.push_back(std::move(Curve));
  Curve = std::make_unique<TVeskSpline>();
}

[[noreturn]] void RefuseDamagedFile() { throw EImportError(Userstring(192) + "!"); }

}  // namespace

TVeskMarkerSource MarkerSourceOf(const std::string& FileName) {
  const std::string Extension = UpperCase(std::filesystem::path(FileName).extension().string());
  if (Extension == ".TXT") return TVeskMarkerSource::Text;
  if (Extension == ".DXF") return TVeskMarkerSource::DXF;
  if (Extension == ".IGS" || Extension == ".IGES") return TVeskMarkerSource::IGES;
  if (Extension == ".MRK") return TVeskMarkerSource::Marker;
  return TVeskMarkerSource::None;
}

void ReadTextMarkers(std::string_view Bytes, TVeskSplineList& Curves) {
  const std::vector<std::string_view> Lines = SplitLines(Bytes);
  auto Curve = std::make_unique<TVeskSpline>();
  for (size_t i = 1; i < Lines.size(); ++i) {
    std::string Line = TextLine(Lines[i]);
    if (Line.empty()) {
      EndCurve(Curve, Curves);
      continue;
    }
    if (Line == "EOF") break;
    const int32_t Index = static_cast<int32_t>(std::min<size_t>(i, INT32_MAX - 1));
    try {
      T3DCoordinate P;
      P.X = TextCoordinate(Index, Line);
      P.Y = TextCoordinate(Index, Line);
      P.Z = TextCoordinate(Index, Line);
      Curve->Add(P);
    } catch (const EConvertError&) {
      ShowMessageDialog(Userstring(132) + " " + std::to_string(Index + 1), mtError, {mbOK});
      return;
    }
    const std::string Rest = TextLine(Line);
    if (Rest == "1" || Rest == "KNUCKLE") Curve->FSetKnuckle(Curve->FGetNumberOfPoints() - 1, true);
  }
  EndCurve(Curve, Curves);
}

void ReadMarkerFile(std::string_view Bytes, TVeskSplineList& Curves) {
  if (Bytes.size() > static_cast<size_t>(INT32_MAX)) RefuseDamagedFile();
  // One message for a damaged file, not one per record.
  TVeskFileBuffer Buffer;
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  Buffer.ResetPosition();
  TVeskFileVersion Version = fv100;
  Buffer.ReadVersion(Version);
  if (Buffer.ReadError()) RefuseDamagedFile();
  if (Version >= FileVersionCount) throw EImportError(Userstring(113));
  Buffer.SetVersion(Version);
  int32_t Count = 0;
  Buffer.ReadInt32(Count);
  if (Buffer.ReadError() || Count < 0 || Count > Buffer.BytesLeft() / MinimumSplineRecord) RefuseDamagedFile();
  TVeskSplineList Read;
  Read.reserve(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    auto Curve = std::make_unique<TVeskSpline>();
    if (!Curve->ReadRecord(Buffer)) RefuseDamagedFile();
    Read.push_back(std::move(Curve));
  }
  for (std::unique_ptr<TVeskSpline>& Curve : Read) Curves.push_back(std::move(Curve));
}

void SampleIGESCurves(TVeskIGESList& List, TVeskSplineList& Curves) {
  for (int32_t i = 0; i < List.Count(); ++i) {
    auto* Entity = dynamic_cast<TVeskIgesEntity_126*>(List.GetEntity(i));
    if (!Entity) continue;
    if (!Entity->GetNormalized()) Entity->NormalizeKnots();
    auto Curve = std::make_unique<TVeskSpline>();
    if (Entity->GetDegree() == 1) {
      Curve->FSetCapacity(Entity->GetCount());
      for (const T3DCoordinate& P : Entity->GetControlPoints()) {
        Curve->Add(P);
        Curve->FSetKnuckle(Curve->FGetNumberOfPoints() - 1, true);
      }
    } else {
      const int64_t Steps = static_cast<int64_t>(SamplesPerControlPoint) * Entity->GetCount();
      Curve->FSetCapacity(static_cast<int32_t>(Steps + 1));
      for (int64_t Step = 0; Step <= Steps; ++Step)
        Curve->Add(Entity->GetPoint(static_cast<long double>(Step) / Steps));
    }
    Curves.push_back(std::move(Curve));
  }
}

void ReadMarkerCurves(TVeskMarkerSource Source, std::string_view Bytes, TVeskUnitSystem ModelUnits,
                      TVeskSplineList& Curves) {
  TVeskSplineList Read;
  switch (Source) {
    case TVeskMarkerSource::Text:
      ReadTextMarkers(Bytes, Read);
      break;
    case TVeskMarkerSource::DXF: {
      TVeskDXFObject Drawing("");
      Drawing.LoadFromBytes(Bytes);
      Drawing.ExtractCurves(Read);
      break;
    }
    case TVeskMarkerSource::IGES: {
      TVeskIGESList List;
      List.ModelUnits = ModelUnits;
      List.LoadFromBytes(Bytes);
      SampleIGESCurves(List, Read);
      break;
    }
    case TVeskMarkerSource::Marker:
      ReadMarkerFile(Bytes, Read);
      break;
    case TVeskMarkerSource::None:
      break;
  }
  for (std::unique_ptr<TVeskSpline>& Curve : Read) Curves.push_back(std::move(Curve));
}
