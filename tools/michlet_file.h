#pragma once
// The input file of the thin-ship wave resistance program Michlet (".mlt"): the
// hull sampled into a table of half-breadths on a grid of stations and waterlines,
// and the text of the file, every value metric. No window here: the Michlet
// output dialog gathers the settings and calls these.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/vector_math.h"

class TVeskCraft;

enum TVeskMichletConfiguration { mcMonohull = 0, mcMonohullAsCatamaran = 1, mcCatamaran = 2 };

// "Monohull, send as catamaran" and "Catamaran" write two hull blocks.
inline bool IsMultiHull(TVeskMichletConfiguration Configuration) { return Configuration != mcMonohull; }

// Half-breadths, one row per station from the foremost end of the submerged body
// (row 0, all zero) to its aftmost end, one column per waterline from its lowest
// point up to the draft.
struct TVeskMichletOffsets {
  std::vector<std::vector<float>> Rows;
  // The box of the hull's refined points at or below the draft.
  T3DCoordinate Min{}, Max{};
  // The volume a hydrostatic calculation finds at the draft.
  float Volume = 0;
  // The length the stations span.
  float Length() const { return Max.X - Min.X; }
};

// The draft is measured from the lowest point of the hull. For a catamaran the
// model holds the port hull, centred at y = Distance / 2, and the offsets are
// measured from that centre outward; the inner side counts nothing. Where several
// points lie on one waterline of a station, the largest half-breadth counts.
TVeskMichletOffsets ComputeMichletOffsets(TVeskCraft& Model, int StationCount, int WaterlineCount, float Draft,
                                          TVeskMichletConfiguration Configuration, float Distance);

// Everything the file states.
struct TVeskMichletFile {
  std::string ProjectName, FileName, Designer;
  TVeskMichletConfiguration Configuration = mcMonohull;
  float Gravity = 9.80665f;
  // Relative to fresh water; the viscosity in 1e-6 m^2/s.
  float WaterDensity = 1.025f;
  float Viscosity = 0;
  float WaterDepth = 10000;
  // Knots.
  float StartSpeed = 1, EndSpeed = 5;
  int32_t SpeedCount = 50;
  // 0 none, 1 ITTC 1957, 2 Grigson.
  int32_t SkinFrictionMethod = 1;
  float R0 = 0, R1 = 0, Beta = 0;
  int32_t Nr = 0, NBeta = 0;
  float X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
  int32_t Nx = 0, Ny = 0;
  // Of the whole configuration; a catamaran's hulls carry half each.
  float Volume = 0;
  float Length = 0;
  float Draft = 0;
  // Between the centres of the two hulls.
  float Distance = 0;
  std::vector<std::vector<float>> Offsets;
};

int MichletHullCount(TVeskMichletConfiguration Configuration);
// The lines of the file, without line ends.
std::vector<std::string> MichletFileLines(const TVeskMichletFile& File);
// Lines ended by CR LF, through a temporary file renamed over the target only
// when the whole write succeeded. Throws EFileError; a previous file then stays.
void SaveMichletFile(const std::filesystem::path& FileName, const std::vector<std::string>& Lines);
