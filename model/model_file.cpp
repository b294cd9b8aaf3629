#include "model/model_file.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

#include "foundation/file_buffer.h"
#include "foundation/jpeg_image.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/hull_window_layout.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "model/wind_silhouette.h"

namespace {

constexpr int ReservedBlock1 = 72;
constexpr int ReservedBlock2 = 40;

// The reserved block sits between the markers and the background pictures.
bool HasReservedBlock(TVeskFileVersion V) { return V >= fv210 && V <= fv312; }

// Silences the buffer's own short-read message while a few values are tried.
class TQuietBuffer {
public:
  explicit TQuietBuffer(TVeskFileBuffer& Buffer) : FBuffer(Buffer), FShow(Buffer.ShowErrors()) {
    Buffer.SetShowErrors(false);
  }
  ~TQuietBuffer() { FBuffer.SetShowErrors(FShow); }
  TQuietBuffer(const TQuietBuffer&) = delete;
  TQuietBuffer& operator=(const TQuietBuffer&) = delete;

private:
  TVeskFileBuffer& FBuffer;
  bool FShow;
};

void ShowError(const std::string& Text) { ShowMessageDialog(Text, mtError, {mbOK}); }

// A count of records read from the file; each record takes at least one byte.
int32_t ReadCount(TVeskFileBuffer& Buffer, const char* What) {
  int32_t n = 0;
  Buffer.ReadInt32(n);
  CheckRecord(Buffer, n >= 0 && n <= Buffer.BytesLeft(), What);
  return n;
}

template <class TList>
void WriteList(TVeskFileBuffer& Buffer, const TList& List) {
  Buffer.WriteInt32(List.Count());
  for (const auto* Item : List) Item->SaveBinary(Buffer);
}

// Appends each new item to its owner list before it reads itself, so that the
// list destroys it whatever happens.
template <class T, class TList, class TMake>
void ReadList(TVeskFileBuffer& Buffer, TList& List, const char* What, TMake Make) {
  const int32_t n = ReadCount(Buffer, What);
  List.SetCapacity(List.Count() + n);
  for (int32_t i = 0; i < n; ++i) {
    T* Item = Make();
    List.Add(Item);
    Item->LoadBinary(Buffer);
    CheckRecord(Buffer, true, What);
  }
}

// The design as it was before a read, to be put back when the read fails. It is
// written with this program's own writer at the current version (the oldest
// versions cannot hold every design, so it falls back to the model's own).
class TCraftSafetyCopy {
public:
  explicit TCraftSafetyCopy(TVeskCraft& Model, TVeskFileVersion Version, bool FileChanged)
      : FVersion(Version), FFileChanged(FileChanged), FFilename(TVeskModelFile::StoredFilename(Model)),
        FFilenameSet(Model.FilenameSet), FUpgradeDeclined(Model.UpgradeDeclined), FEditMode(Model.GetEditMode()),
        FHullWindows(Model.HullWindowRecords) {
    FValid = TryWrite(Model, CurrentVersion) || (Version != CurrentVersion && TryWrite(Model, Version));
  }

  // Without a copy the model stays cleared; it is never left half read.
  void Restore(TVeskCraft& Model) const;
  bool Valid() const { return FValid; }

private:
  bool TryWrite(TVeskCraft& Model, TVeskFileVersion Version);

  TVeskFileBuffer FBuffer;
  bool FValid = false;
  TVeskFileVersion FVersion;
  bool FFileChanged;
  std::string FFilename;
  bool FFilenameSet;
  bool FUpgradeDeclined;
  uint8_t FEditMode;
  std::vector<THullWindowRecord> FHullWindows;
};

}  // namespace

// ---- writing -------------------------------------------------------------------------

void TVeskModelFile::WriteRecord(TVeskCraft& Model, TVeskFileBuffer& Buffer, bool WithPreview) {
  const TVeskFileVersion V = Model.FFileVersion;
  Buffer.WriteString(V < fv299 ? OldModelFileHeader : ModelFileHeader);
  Buffer.WriteVersion(V);
  Buffer.WriteInt32(Model.FPrecision);
  Model.FDisplay->SaveBinary(Buffer);
  std::unique_ptr<TJpegImage> Preview;
  if (WithPreview && Model.FProjectSettings->GetSavePreview()) Preview = Model.CreatePreviewImage();
  Model.FProjectSettings->SaveBinary(Buffer, Preview.get());
  Model.FSurface->SaveBinary(Buffer);
  WriteSections(Model, Buffer);
}

namespace {

TVeskCraftAttachment* SectionOwner(const std::vector<std::unique_ptr<TVeskCraftAttachment>>& Attachments,
                                   TCraftFileSection Section) {
  for (const auto& Attachment : Attachments)
    if (Attachment->StoresSection(Section)) return Attachment.get();
  return nullptr;
}

int32_t ActivePointIndex(const TVeskCraft& Model) {
  TVeskSubdivisionControlPoint* Active = Model.GetActiveControlPoint();
  return Active ? Model.GetSurface().ControlPoints().IndexOf(Active) : -1;
}

}  // namespace

void TVeskModelFile::WriteSections(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  const TVeskFileVersion V = Model.FFileVersion;
  auto WriteAttached = [&](TCraftFileSection Section) {
    TVeskCraftAttachment* Owner = SectionOwner(Model.FAttachments, Section);
    // Without it the file would lack a section its readers expect.
    if (!Owner) throw std::logic_error("The model has no analysis data to store.");
    Owner->WriteSection(Section, Buffer);
  };
  if (V >= fv300) Buffer.WriteInt32(ActivePointIndex(Model));
  WriteList(Buffer, Model.Stations);
  WriteList(Buffer, Model.Buttocks);
  WriteList(Buffer, Model.Waterlines);
  if (V >= fv180) WriteList(Buffer, Model.Diagonals);
  if (V >= fv191) WriteList(Buffer, Model.Markers);
  if (HasReservedBlock(V)) {
    const uint8_t Zeros[ReservedBlock1] = {};
    Buffer.WriteBytes(Zeros, ReservedBlock1);
    Buffer.WriteBytes(Zeros, ReservedBlock2);
  }
  if (V >= fv250) {
    WriteList(Buffer, Model.BackgroundImages);
    WriteList(Buffer, Model.Flowlines);
  }
  if (V < fv299) return;
  WriteList(Buffer, Model.CriticalPoints);
  if (V >= fv314) WriteAttached(TCraftFileSection::WeightGroups);
  WriteAttached(TCraftFileSection::TankList);
  if (V >= fv310) WriteList(Buffer, Model.WindSilhouettes);
  WriteAttached(TCraftFileSection::LoadCases);
  if (V >= fv312) WriteAttached(TCraftFileSection::Resistance);
}

void TVeskCraft::SaveBinary(TVeskFileBuffer& Buffer) {
  // The changed flag goes also when the writing fails, as the writer always did;
  // the file writer (TVeskModelFile::Save) keeps it until the file is on disk.
  struct TClearChanged {
    TVeskCraft& Model;
    ~TClearChanged() { Model.SetFileChanged(false); }
  } Clearer{*this};
  TVeskModelFile::WriteRecord(*this, Buffer, true);
}

// ---- reading -------------------------------------------------------------------------

bool TVeskModelFile::ReadHeader(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  std::string Header;
  TVeskFileVersion Version = fv100;
  {
    // Random bytes are told once, as not a model file.
    TQuietBuffer Quiet(Buffer);
    Buffer.ReadString(Header);
  }
  const bool Old = Header == OldModelFileHeader;
  if (!Old && Header != ModelFileHeader) {
    ShowError(Userstring(189));
    return false;
  }
  {
    TQuietBuffer Quiet(Buffer);
    Buffer.ReadVersion(Version);
  }
  if (Buffer.ReadError() || (Old && Version > fv299)) {
    ShowError(Userstring(189));
    return false;
  }
  if (Version >= FileVersionCount) {
    ShowError(Userstring(113) + "\r\n" + Userstring(188) + ".");
    return false;
  }
  Model.FFileVersion = Version;
  Buffer.SetVersion(Version);
  return true;
}

void TVeskModelFile::ReadSections(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  const TVeskFileVersion V = Model.FFileVersion;
  auto ReadAttached = [&](TCraftFileSection Section) {
    TVeskCraftAttachment* Owner = SectionOwner(Model.FAttachments, Section);
    if (!Owner) throw ECraftReadError("This program cannot read the analysis data of the model");
    Owner->ReadSection(Section, Buffer);
    CheckRecord(Buffer, true, "analysis data");
  };
  TVeskCraft* Owner = &Model;

  int32_t Precision = 0;
  Buffer.ReadInt32(Precision);
  CheckRecord(Buffer, Precision >= fpLow && Precision <= fpVeryHigh, "precision");
  Model.FPrecision = static_cast<TVeskPrecisionType>(Precision);
  Model.FDisplay->LoadBinary(Buffer);
  Model.FProjectSettings->LoadBinary(Buffer);
  Model.FSurface->LoadBinary(Buffer);
  if (V >= fv300) {
    int32_t Active = -1;
    Buffer.ReadInt32(Active);
    const TFasterList<TVeskSubdivisionControlPoint>& Points = Model.FSurface->ControlPoints();
    CheckRecord(Buffer, Active >= -1 && Active < Points.Count(), "active control point");
    Model.FActiveControlPoint = Active >= 0 ? Points[Active] : nullptr;
  }
  auto NewIntersection = [Owner] { return new TVeskIntersection(Owner); };
  ReadList<TVeskIntersection>(Buffer, Model.Stations, "stations", NewIntersection);
  ReadList<TVeskIntersection>(Buffer, Model.Buttocks, "buttocks", NewIntersection);
  ReadList<TVeskIntersection>(Buffer, Model.Waterlines, "waterlines", NewIntersection);
  if (V >= fv180) ReadList<TVeskIntersection>(Buffer, Model.Diagonals, "diagonals", NewIntersection);
  if (V >= fv191)
    ReadList<TVeskMarker>(Buffer, Model.Markers, "markers", [Owner] { return TVeskCraftBase::Make<TVeskMarker>(Owner); });
  if (HasReservedBlock(V)) {
    uint8_t Skipped[ReservedBlock1];
    Buffer.ReadBytes(Skipped, ReservedBlock1);
    Buffer.ReadBytes(Skipped, ReservedBlock2);
    CheckRecord(Buffer, true, "reserved block");
  }
  if (V >= fv250) {
    ReadList<TVeskBackgroundImageData>(Buffer, Model.BackgroundImages, "background images",
                                       [Owner] { return new TVeskBackgroundImageData(Owner); });
    ReadList<TVeskFlowline>(Buffer, Model.Flowlines, "flow lines",
                            [Owner] { return TVeskCraftBase::Make<TVeskFlowline>(Owner); });
  }
  if (V >= fv299) {
    ReadList<TVeskCriticalPoint>(Buffer, Model.CriticalPoints, "critical points",
                                 [Owner] { return TVeskCraftBase::Make<TVeskCriticalPoint>(Owner); });
    for (const auto& Attachment : Model.FAttachments) Attachment->BeginFileRead();
    if (V >= fv314) ReadAttached(TCraftFileSection::WeightGroups);
    ReadAttached(TCraftFileSection::TankList);
    if (V >= fv310)
      ReadList<TVeskWindSilhouette>(Buffer, Model.WindSilhouettes, "wind silhouettes",
                                    [Owner] { return TVeskCraftBase::Make<TVeskWindSilhouette>(Owner); });
    ReadAttached(TCraftFileSection::LoadCases);
    if (V >= fv312) ReadAttached(TCraftFileSection::Resistance);
  }
  for (const auto& Attachment : Model.FAttachments) Attachment->EndFileRead();
  CheckRecord(Buffer, true, "model");
}

bool TVeskModelFile::ReadRecord(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  Buffer.ResetPosition();
  if (Buffer.Compressed()) Buffer.Decompress();
  if (!ReadHeader(Model, Buffer)) return false;
  ReadSections(Model, Buffer);
  return true;
}

void TVeskModelFile::Finish(TVeskCraft& Model) {
  Model.FSurface->FSetDesiredSubdivisionLevel(Model.FPrecision + 1);
  Model.FSurface->FSetBuild(false);
  for (TVeskBackgroundImageData* Image : Model.BackgroundImages) Image->AssignToViewports();
  Model.FireUpdateGeometryInfo();
}

namespace {

// Tells why a read failed, unless the reader that failed has told it already.
void ReportReadFailure(const TVeskFileBuffer& Buffer, const std::string& Detail) {
  if (!Buffer.ShowErrors() || Buffer.ReadError()) return;
  ShowError(Userstring(192) + "!\r\n" + Detail);
}

}  // namespace

bool TCraftSafetyCopy::TryWrite(TVeskCraft& Model, TVeskFileVersion Version) {
  FBuffer.Clear();
  const TVeskFileVersion Kept = Model.GetFileVersion();
  TVeskModelFile::SetVersionQuietly(Model, Version);
  try {
    TVeskModelFile::WriteRecord(Model, FBuffer, false);
  } catch (const std::exception&) {
    TVeskModelFile::SetVersionQuietly(Model, Kept);
    return false;
  }
  TVeskModelFile::SetVersionQuietly(Model, Kept);
  return true;
}

void TCraftSafetyCopy::Restore(TVeskCraft& Model) const {
  if (FValid) {
    TVeskFileBuffer Copy;
    Copy.SetShowErrors(false);
    Copy.WriteBytes(FBuffer.Data(), FBuffer.Count());
    try {
      Model.Clear();
      TVeskModelFile::ReadRecord(Model, Copy);
    } catch (const std::exception&) {
      Model.Clear();
    }
  }
  TVeskModelFile::SetVersionQuietly(Model, FVersion);
  TVeskModelFile::SetStoredFilename(Model, FFilename);
  Model.FilenameSet = FFilenameSet;
  Model.UpgradeDeclined = FUpgradeDeclined;
  Model.HullWindowRecords = FHullWindows;
  TVeskModelFile::SetEditModeQuietly(Model, FEditMode);
  Model.SetFileChanged(FFileChanged);
}

bool TVeskCraft::LoadBinary(TVeskFileBuffer& Buffer) {
  const TCraftSafetyCopy Previous(*this, FFileVersion, FFileChanged);
  const std::string Name = FStoredFilename;
  bool Read = false;
  try {
    Clear();
    FStoredFilename = Name;
    Read = TVeskModelFile::ReadRecord(*this, Buffer);
  } catch (const ESubdivisionReadError&) {
    // The surface reader has told the user.
  } catch (const std::exception& Error) {
    ReportReadFailure(Buffer, Error.what());
  }
  if (Read) SetFileChanged(false);
  else Previous.Restore(*this);
  TVeskModelFile::Finish(*this);
  return Read;
}

// ---- the pieces the undo snapshots and the file writer share -------------------------

void TVeskModelFile::SetVersionQuietly(TVeskCraft& Model, TVeskFileVersion Version) { Model.FFileVersion = Version; }
void TVeskModelFile::SetEditModeQuietly(TVeskCraft& Model, uint8_t EditMode) { Model.FEditMode = EditMode; }
const std::string& TVeskModelFile::StoredFilename(const TVeskCraft& Model) { return Model.FStoredFilename; }
void TVeskModelFile::SetStoredFilename(TVeskCraft& Model, const std::string& Name) { Model.FStoredFilename = Name; }

// ---- files -----------------------------------------------------------------------------

namespace {

std::filesystem::path BackupName(const std::filesystem::path& FileName) {
  return std::filesystem::path(FileName).replace_extension(".Bak");
}

// The previous file is copied, not moved, so that it stays in place until the new
// one replaces it in one step; a failed write keeps the old backup too.
void KeepBackup(const std::filesystem::path& FileName) {
  std::error_code Error;
  if (!std::filesystem::is_regular_file(FileName, Error)) return;
  const std::filesystem::path Backup = BackupName(FileName);
  if (std::filesystem::exists(Backup, Error) && !std::filesystem::remove(Backup, Error)) {
    ShowError(Userstring(128));
    return;
  }
  if (!std::filesystem::copy_file(FileName, Backup, Error)) ShowError(Userstring(129));
}

}  // namespace

void TVeskModelFile::ReadHullWindows(TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  Model.HullWindowRecords.clear();
  if (Model.FFileVersion < fv311) return;
  // A layout that does not fit is cut to what is there; the design itself has been read.
  Model.HullWindowRecords = ReadHullWindowSection(Buffer);
}

void TVeskModelFile::WriteHullWindows(const TVeskCraft& Model, TVeskFileBuffer& Buffer) {
  WriteHullWindowSection(Buffer, Model.HullWindowRecords);
}

bool TVeskModelFile::Load(TVeskCraft& Model, const std::filesystem::path& FileName) {
  TVeskFileBuffer Buffer;
  try {
    Buffer.LoadFromFile(FileName);
  } catch (const EFileError& Error) {
    ShowError(Error.what());
    return false;
  }
  if (!Model.LoadBinary(Buffer)) return false;
  ReadHullWindows(Model, Buffer);
  Model.SetFilename(FileName.string());
  Model.FilenameSet = true;
  Model.UpgradeDeclined = false;
  if (Model.OnApplyHullWindowLayout) Model.OnApplyHullWindowLayout();
  Model.SetFileChanged(false);
  return true;
}

bool TVeskModelFile::Save(TVeskCraft& Model, const std::filesystem::path& FileName) {
  if (Model.OnStoreHullWindowLayout && Model.FFileVersion >= fv311) Model.OnStoreHullWindowLayout();
  TVeskFileBuffer Buffer;
  try {
    WriteRecord(Model, Buffer, true);
    if (Model.FFileVersion >= fv311) WriteHullWindows(Model, Buffer);
    if (Model.FFileVersion >= fv310) Buffer.Compress();
  } catch (const std::exception& Error) {
    ShowError(Error.what());
    return false;
  }
  // Through a link the file it points to is replaced, and backed up beside itself.
  std::error_code LinkError;
  const std::filesystem::path Target =
      std::filesystem::is_symlink(FileName, LinkError) ? std::filesystem::weakly_canonical(FileName, LinkError) : FileName;
  try {
    Buffer.SaveToFile(Target, [&Target] { KeepBackup(Target); });
  } catch (const EFileError& Error) {
    ShowError(Error.what());
    return false;
  }
  Model.FilenameSet = true;
  Model.SetFileChanged(false);
  return true;
}
