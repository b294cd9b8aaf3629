#include "analysis/stability/criteria_list.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "analysis/stability/criterion_section.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"
#include "foundation/lzh_compression.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"

namespace {

void ShowError(const std::string& Text) { ShowMessageDialog(Text, mtError, {mbOK}); }

bool HasCriteriaExtension(const std::filesystem::path& Path) {
  std::string Extension = Path.extension().string();
  for (char& C : Extension) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Extension == ".crt";
}

std::filesystem::path WithCriteriaExtension(std::filesystem::path Path) {
  if (!HasCriteriaExtension(Path)) Path.replace_extension(".crt");
  return Path;
}

using TRoots = std::vector<std::unique_ptr<TVeskCriterionSection>>;

// Reads the roots into a tree of their own, so that a damaged file changes nothing.
TVeskFileVersion ReadRoots(TVeskFileBuffer& Buffer, TVeskCriteriaList* List, TRoots& Roots) {
  using namespace CriteriaRecord;
  TVeskFileVersion Version = CurrentVersion;
  Buffer.ReadVersion(Version);
  const int32_t Count = ReadCount(Buffer);
  for (int32_t i = 0; i < Count; ++i) {
    CheckSectionTypeName(ReadTypeName(Buffer));
    Roots.push_back(std::make_unique<TVeskCriterionSection>(List, std::string()));
    Roots.back()->LoadBinary(Buffer);
  }
  return Version;
}

}  // namespace

TVeskCriteriaList::~TVeskCriteriaList() { Clear(); }

void TVeskCriteriaList::Clear() {
  for (TVeskCriterionSection* Section : FSections) delete Section;
  FSections.Clear();
  FFileVersion = CurrentVersion;
  FFileName.clear();
  FExtension = ".crt";
  Modified = false;
}

TVeskCriterionBase* TVeskCriteriaList::Add(TVeskCriterionBase* Parent, std::unique_ptr<TVeskCriterionBase> Criterion) {
  if (Parent) return Parent->AddChild(std::move(Criterion));
  auto* Section = dynamic_cast<TVeskCriterionSection*>(Criterion.get());
  if (!Section) throw std::invalid_argument("Only a section can be a root of a criteria list");
  FSections.Add(Section);
  return Criterion.release();
}

TVeskCriterionSection* TVeskCriteriaList::AddSection(TVeskCriterionBase* Parent) {
  return static_cast<TVeskCriterionSection*>(Add(Parent, std::make_unique<TVeskCriterionSection>(this)));
}

// ---- the file ------------------------------------------------------------------------------

void TVeskCriteriaList::SaveBinary(TVeskFileBuffer& Buffer) {
  Buffer.Clear();
  Buffer.WriteVersion(FFileVersion);
  Buffer.WriteInt32(FSections.Count());
  for (TVeskCriterionSection* Section : FSections) {
    Section->SetFileVersion(FFileVersion);
    Section->SaveBinary(Buffer);
  }
  Buffer.Compress();
}

bool TVeskCriteriaList::LoadBinary(TVeskFileBuffer& Buffer) {
  TRoots Roots;
  TVeskFileVersion Version = CurrentVersion;
  try {
    if (Buffer.Compressed()) Buffer.Decompress();
    Buffer.ResetPosition();
    Version = ReadRoots(Buffer, this, Roots);
  } catch (const ECriteriaReadError& Error) {
    // A file cut short has been told by the buffer.
    if (!Buffer.ReadError()) ShowError(Error.Message());
    return false;
  } catch (const ECompressionError& Error) {
    ShowError(Userstring(192) + "!\r\n" + Error.what());
    return false;
  }
  Clear();
  FFileVersion = Version;
  for (std::unique_ptr<TVeskCriterionSection>& Root : Roots) FSections.Add(Root.release());
  return true;
}

void TVeskCriteriaList::RememberFile(const std::filesystem::path& Path) {
  FFileName = std::filesystem::path(Path).replace_extension().string();
  FExtension = Path.extension().string();
}

bool TVeskCriteriaList::SaveToFile(const std::filesystem::path& FileName) {
  const std::filesystem::path Path = WithCriteriaExtension(FileName);
  TVeskFileBuffer Buffer;
  SaveBinary(Buffer);
  try {
    Buffer.SaveToFile(Path);
  } catch (const EFileError& Error) {
    ShowError(Error.what());
    return false;
  }
  RememberFile(Path);
  Modified = false;
  return true;
}

bool TVeskCriteriaList::LoadFromFile(const std::filesystem::path& FileName) {
  const std::filesystem::path Path = WithCriteriaExtension(FileName);
  std::error_code Missing;
  if (!std::filesystem::exists(Path, Missing)) {
    ShowError(Userstring(106));
    return false;
  }
  TVeskFileBuffer Buffer;
  try {
    Buffer.LoadFromFile(Path);
  } catch (const EFileError& Error) {
    ShowError(Error.what());
    return false;
  }
  if (!LoadBinary(Buffer)) return false;
  RememberFile(Path);
  Modified = false;
  return true;
}

bool TVeskCriteriaList::Edit(const std::function<bool(TVeskCriteriaList&)>& RunEditor) {
  TVeskFileBuffer Backup;
  SaveBinary(Backup);
  const std::string FileName = FFileName, Extension = FExtension;
  const bool WasModified = Modified;
  const auto PutBack = [&] {
    LoadBinary(Backup);
    FFileName = FileName;
    FExtension = Extension;
    Modified = WasModified;
  };
  bool Kept = false;
  try {
    Kept = RunEditor(*this);
  } catch (...) {
    PutBack();
    throw;
  }
  if (!Kept) PutBack();
  return Kept;
}

std::string TVeskCriteriaList::GetFilename() const {
  // The name is kept without its extension, which is added back as it was written.
  return (FFileName.empty() ? std::string("criteria") : FFileName) + FExtension;
}

TVeskCriteriaList& GlobalCriteriaList() {
  struct TGlobalList {
    TGlobalList() { List.LoadDefaults(); }
    TVeskCriteriaList List;
  };
  static TGlobalList Global;
  return Global.List;
}
