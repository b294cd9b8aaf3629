#pragma once
// The model file (".vsk"): the model record that TVeskCraft::LoadBinary and
// SaveBinary handle, and the file around it (compression, the hull-window layout
// that follows the record in newer files).
//
// Reading never leaves a half-read design behind: before a record is read the
// current design is kept as a snapshot of itself, and whatever goes wrong (a file
// of another program or of a later version, a damaged or truncated section) the
// design is put back from that snapshot with its name, version and changed flag.

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/file_version.h"
#include "model/precision_type.h"

class TVeskCraft;
class TVeskFileBuffer;

// The first string of a model record; the older spelling is read up to version
// 2.99 only.
inline constexpr char ModelFileHeader[] = "KORVAline";
inline constexpr char OldModelFileHeader[] = "VESK!hull";

class TVeskModelFile {
public:
  // The record at the model's FileVersion, without touching FileChanged. The
  // preview picture is captured only with WithPreview (undo snapshots and the
  // reader's own safety copy do without).
  static void WriteRecord(TVeskCraft& Model, TVeskFileBuffer& Buffer, bool WithPreview);
  static bool ReadRecord(TVeskCraft& Model, TVeskFileBuffer& Buffer);

  // Opens a model file: the record and, from 3.11, the hull-window layout. True
  // when the model was read; otherwise the user has been told why and the model
  // is as it was. A file that cannot be opened is told as well.
  static bool Load(TVeskCraft& Model, const std::filesystem::path& FileName);
  // Writes the model to FileName (compressed from 3.10, the hull-window layout
  // from 3.11), keeping the previous file as ".Bak". The target is replaced only
  // when the whole file was written; otherwise the user is told, the previous file
  // stays as it was, the model keeps its changed flag and the result is false.
  static bool Save(TVeskCraft& Model, const std::filesystem::path& FileName);

  // Fields the snapshots put back without marking the model changed.
  static void SetVersionQuietly(TVeskCraft& Model, TVeskFileVersion Version);
  static void SetEditModeQuietly(TVeskCraft& Model, uint8_t EditMode);
  // The precision and the surface's refinement level that goes with it.
  static void SetPrecisionQuietly(TVeskCraft& Model, TVeskPrecisionType Precision);
  static const std::string& StoredFilename(const TVeskCraft& Model);
  static void SetStoredFilename(TVeskCraft& Model, const std::string& Name);

private:
  static void ReadSections(TVeskCraft& Model, TVeskFileBuffer& Buffer);
  static void WriteSections(TVeskCraft& Model, TVeskFileBuffer& Buffer);
  static bool ReadHeader(TVeskCraft& Model, TVeskFileBuffer& Buffer);
  static void ReadHullWindows(TVeskCraft& Model, TVeskFileBuffer& Buffer);
  static void WriteHullWindows(const TVeskCraft& Model, TVeskFileBuffer& Buffer);
  friend class TVeskCraft;
  static void Finish(TVeskCraft& Model);
};
