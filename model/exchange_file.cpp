#include "model/exchange_file.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/critical_point.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model/read_error.h"

namespace {

// The version every exchange file is written at.
constexpr TVeskFileVersion ExchangeVersion = fv320;
// Name, type, symmetric flag and position.
constexpr int CriticalPointRecordSize = 4 + 4 + 1 + 12;

// A file of a version this program does not know.
class ELaterVersion : public std::runtime_error {
public:
  ELaterVersion() : std::runtime_error(Userstring(113) + "\r\n" + Userstring(188) + ".") {}
};

// What the file holds besides the net, read in full before the model takes any of it.
struct TExchangeHeader {
  TVeskMainParticulars Particulars;
  TVeskPrecisionType Precision = fpLow;
  std::vector<std::unique_ptr<TVeskCriticalPoint>> CriticalPoints;
};

std::string ReadText(TVeskFileBuffer& Buffer) {
  std::string Text;
  Buffer.ReadString(Text);
  return FileTextToUtf8(Text);
}

float ReadFinite(TVeskFileBuffer& Buffer, const char* What) {
  float Value = 0;
  Buffer.ReadSingle(Value);
  CheckRecord(Buffer, IsFiniteValue(Value), What);
  return Value;
}

int32_t ReadInt(TVeskFileBuffer& Buffer) {
  int32_t Value = 0;
  Buffer.ReadInt32(Value);
  return Value;
}

void ReadHeader(TVeskCraft& Model, TVeskFileBuffer& Buffer, TExchangeHeader& Header) {
  TVeskFileVersion Version = fv100;
  Buffer.ReadVersion(Version);
  CheckRecord(Buffer, true, "exchange file");
  if (Version >= FileVersionCount) throw ELaterVersion();
  Buffer.SetVersion(Version);

  TVeskMainParticulars& P = Header.Particulars;
  P.ProjectName = ReadText(Buffer);
  P.Designer = ReadText(Buffer);
  P.CreatedBy = ReadText(Buffer);
  P.Comment = ReadText(Buffer);
  P.Length = ReadFinite(Buffer, "length");
  P.Beam = ReadFinite(Buffer, "beam");
  P.Draft = ReadFinite(Buffer, "draft");
  P.WaterDensity = ReadFinite(Buffer, "water density");
  P.AppendageCoefficient = ReadFinite(Buffer, "appendage coefficient");
  const int32_t Units = ReadInt(Buffer);
  CheckRecord(Buffer, Units == usMetric || Units == usImperial, "unit system");
  P.Units = static_cast<TVeskUnitSystem>(Units);
  Buffer.ReadBoolean(P.MainParticularsSet);
  const int32_t Precision = ReadInt(Buffer);
  CheckRecord(Buffer, Precision >= fpLow && Precision <= fpVeryHigh, "precision");
  Header.Precision = static_cast<TVeskPrecisionType>(Precision);

  const int32_t Count = ReadInt(Buffer);
  CheckRecord(Buffer, Count >= 0 && int64_t(Count) * CriticalPointRecordSize <= Buffer.BytesLeft(), "critical points");
  Header.CriticalPoints.reserve(Count);
  for (int32_t i = 0; i < Count; ++i) {
    Header.CriticalPoints.emplace_back(TVeskCraftBase::Make<TVeskCriticalPoint>(&Model));
    Header.CriticalPoints.back()->LoadBinary(Buffer);
  }
}

void TakeHeader(TVeskCraft& Model, TExchangeHeader& Header) {
  Model.GetProjectSettings().SetMainParticulars(Header.Particulars);
  TVeskModelFile::SetPrecisionQuietly(Model, Header.Precision);
  for (std::unique_ptr<TVeskCriticalPoint>& Point : Header.CriticalPoints) Model.CriticalPoints.Add(Point.release());
}

void ShowError(const std::string& Text) { ShowMessageDialog(Text, mtError, {mbOK}); }

}  // namespace

void WriteExchangeFile(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  // Refused before the header is written, so that a failed write leaves nothing behind.
  TVeskFileBuffer Net;
  Net.SetVersion(ExchangeVersion);
  Surface.ExportVXE(Net);

  Buffer.SetVersion(ExchangeVersion);
  Buffer.WriteVersion(ExchangeVersion);
  const TVeskMainParticulars P = Model.GetProjectSettings().GetMainParticulars();
  for (const std::string* Text : {&P.ProjectName, &P.Designer, &P.CreatedBy, &P.Comment}) Buffer.WriteString(*Text);
  for (float Value : {P.Length, P.Beam, P.Draft, P.WaterDensity, P.AppendageCoefficient}) Buffer.WriteSingle(Value);
  Buffer.WriteInt32(P.Units);
  Buffer.WriteBoolean(P.MainParticularsSet);
  Buffer.WriteInt32(Model.GetPrecision());
  Buffer.WriteInt32(Model.GetCriticalPointCount());
  for (const TVeskCraftBase* Point : Model.CriticalPoints) Point->SaveBinary(Buffer);
  Buffer.WriteBytes(Net.Data(), Net.Count());
}

bool ReadExchangeFile(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  const bool Reporting = Buffer.ShowErrors();
  TExchangeHeader Header;
  try {
    Buffer.ResetPosition();
    if (Buffer.Compressed()) Buffer.Decompress();
    {
      TVeskQuietReads Quiet(Buffer);
      ReadHeader(Model, Buffer, Header);
    }
    Model.GetSurface().ImportVXE(Buffer);
  } catch (const ESubdivisionReadError&) {
    // The surface reader has told the user.
    return false;
  } catch (const ELaterVersion& Error) {
    if (Reporting) ShowError(Error.what());
    return false;
  } catch (const std::exception& Error) {
    if (Reporting) ShowError(Userstring(192) + "!\r\n" + Error.what());
    return false;
  }
  // The net has been replaced: the active point belonged to the old one.
  Model.SetActiveControlPoint(nullptr);
  TakeHeader(Model, Header);
  Model.SetBuild(false);
  return true;
}

bool SaveExchangeFile(TVeskCraft& Model, const std::filesystem::path& FileName) {
  TVeskFileBuffer Buffer;
  try {
    WriteExchangeFile(Model, Buffer);
    Buffer.Compress();
    Buffer.SaveToFile(std::filesystem::path(FileName).replace_extension(".vxe"));
  } catch (const std::exception& Error) {
    ShowError(Error.what());
    return false;
  }
  return true;
}

bool LoadExchangeFile(TVeskCraft& Model, const std::filesystem::path& FileName) {
  TVeskFileBuffer Buffer;
  try {
    Buffer.LoadFromFile(FileName);
  } catch (const EFileError& Error) {
    ShowError(Error.what());
    return false;
  }
  return ReadExchangeFile(Model, Buffer);
}
