#pragma once
// The geometry part file (".part"): control faces with their layers, points, edges
// and the control curves that run along those edges, carried from one design to
// another. Always written uncompressed; every reference is an index into the
// lists written before it.

#include <filesystem>
#include <memory>

#include "foundation/faster_list.h"
#include "foundation/file_version.h"
#include "foundation/unit_conversion.h"
#include "geometry/subdivision/surface.h"

class TVeskCraft;
class TVeskFileBuffer;
class TVeskSubdivisionControlFace;

inline constexpr char PartFileHeader[] = "KORVAline partfile";
inline constexpr char OldPartFileHeader[] = "VESK!hull partfile";

// Appends the part of Faces (all of Model's surface) at the model's file version.
void WritePartFile(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces, TVeskFileBuffer& Buffer);
// Writes the part to FileName with the extension ".part"; nothing for an empty
// list. Throws EFileError when the file cannot be written (a previous file stays).
void ExportPart(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces,
                const std::filesystem::path& FileName);

// A part read from a file, held in a surface of its own for the import command.
struct TVeskPartFile {
  TVeskFileVersion Version = CurrentVersion;
  TVeskUnitSystem Units = usMetric;
  // The layers of the file: the first Layers of the surface (which always holds one).
  int32_t Layers = 0;
  std::unique_ptr<TVeskSubdivisionSurface> Surface;
};

// True when the whole part was read into Part; a file of another kind, of a later
// version or damaged is told to the user and leaves Part as it was.
bool ReadPartFile(TVeskFileBuffer& Buffer, TVeskPartFile& Part);
