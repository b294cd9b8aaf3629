#include "tools/michlet_file.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <string>

#include "analysis/hydrostatic_calc.h"
#include "foundation/safe_write.h"
#include "foundation/geometry_utils.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"

namespace {

// Every point of every face of the layers used for hydrostatics: the control
// faces' corners, or their refined points.
void ForEachHullPoint(TVeskCraft& Model, bool Refined, const std::function<void(const T3DCoordinate&)>& Visit) {
  for (const TVeskSubdivisionLayer* Layer : Model.GetSurface().Layers()) {
    if (!Layer->FGetUseForHydrostatics()) continue;
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces()) {
      if (!Refined) {
        for (int i = 0; i < Face->FGetNumberOfPoints(); ++i) Visit(Face->FGetPoint(i)->FGetCoordinate());
        continue;
      }
      for (const TVeskSubdivisionFace* Child : Face->Children)
        for (int i = 0; i < Child->FGetNumberOfPoints(); ++i) Visit(Child->FGetPoint(i)->FGetCoordinate());
    }
  }
}

struct TBox {
  T3DCoordinate Min{FLT_MAX, FLT_MAX, FLT_MAX}, Max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  bool Empty() const { return Min.X > Max.X; }
};

// One station's half-breadths on the waterlines into Row.
void SampleStation(TVeskCraft& Model, float X, const TVeskMichletOffsets& Offsets, float Draft, float Centre,
                   bool FromCentre, std::vector<float>& Row) {
  TVeskIntersection Station(&Model);
  Station.IntersectionType = fiStation;
  Station.Plane = SetPlane(1, 0, 0, -X);
  Station.Rebuild();
  const int Waterlines = static_cast<int>(Row.size());
  for (TVeskSpline* Curve : Station.Items)
    for (int j = 0; j < Waterlines; ++j) {
      const float Z = Offsets.Min.Z + static_cast<float>(j) / (Waterlines - 1) * Draft;
      TVeskIntersectionData Crossings;
      if (!Curve->IntersectPlane(SetPlane(0, 0, 1, -Z), Crossings)) continue;
      for (int k = 0; k < Crossings.NumberOfIntersections; ++k) {
        const float Y = Crossings.Points[k].Y;
        if (Y < Centre - 1e-4f) continue;
        Row[j] = std::max(Row[j], FromCentre ? std::max(Y - Centre, 0.0f) : Y);
      }
    }
}

std::string F(double Value, int Decimals) { return FormatFloatPrecision(Value, 7, Decimals); }

// Control characters would break the comment line they stand on.
std::string Printable(std::string Text) {
  for (char& C : Text)
    if (static_cast<unsigned char>(C) < 32 || C == 127) C = ' ';
  return Text;
}

void Add(std::vector<std::string>& Lines, std::initializer_list<std::string> Texts) {
  Lines.insert(Lines.end(), Texts);
}

}  // namespace

TVeskMichletOffsets ComputeMichletOffsets(TVeskCraft& Model, int StationCount, int WaterlineCount, float Draft,
                                          TVeskMichletConfiguration Configuration, float Distance) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  TVeskMichletOffsets Offsets;
  StationCount = std::max(StationCount, 2);
  WaterlineCount = std::max(WaterlineCount, 2);
  Offsets.Rows.assign(StationCount, std::vector<float>(WaterlineCount, 0.0f));

  TBox Net;
  ForEachHullPoint(Model, false, [&](const T3DCoordinate& P) { UpdateMinMax(P, Net.Min, Net.Max); });
  if (Net.Empty()) return Offsets;
  const float Top = Net.Min.Z + Draft;
  TBox Submerged;
  ForEachHullPoint(Model, true, [&](const T3DCoordinate& P) {
    if (P.Z <= Top) UpdateMinMax(P, Submerged.Min, Submerged.Max);
  });
  if (Submerged.Empty()) return Offsets;
  Offsets.Min = Submerged.Min;
  Offsets.Max = Submerged.Max;

  const bool Catamaran = Configuration == mcCatamaran;
  const float Centre = Catamaran ? Distance / 2 : 0;
  // Row 0 stands for the foremost end and stays zero.
  for (int q = StationCount - 1; q >= 1; --q) {
    const float X = Offsets.Min.X + static_cast<float>(q - 1) / (StationCount - 1) * Offsets.Length();
    SampleStation(Model, X, Offsets, Draft, Centre, Catamaran, Offsets.Rows[StationCount - q]);
  }

  TVeskHydrostaticCalc Calc(&Model);
  Calc.SetDraft(Draft);
  Calc.Calculate();
  Offsets.Volume = Calc.Data.Volume;
  return Offsets;
}

int MichletHullCount(TVeskMichletConfiguration Configuration) { return IsMultiHull(Configuration) ? 2 : 1; }

std::vector<std::string> MichletFileLines(const TVeskMichletFile& File) {
  const auto Whole = [](int32_t Value) { return std::to_string(Value); };
  const double MetresPerSecond = 1852.0 / 3600.0;
  const int Hulls = MichletHullCount(File.Configuration);
  std::vector<std::string> L;
  Add(L, {"# ======================================================================", "#",
          "# Project  : " + Printable(File.ProjectName), "# File     : " + Printable(File.FileName),
          "# Designer : " + Printable(File.Designer), "#"});
  Add(L, {"# =================== INPUT FILE TYPE AND SUBTYPE ======================", "# Input File Type (0=Standard)",
          "0", "# Input File Subtype (0=Standard)", "0"});
  Add(L, {"# =================== OUTPUT FILE TYPE AND SUBTYPE =====================",
          "# Output File Type (0=Standard)", "0", "# Output File Subtype (0=Standard)", "0"});
  Add(L, {"# ====================== COURSE AND VESSEL TYPE ========================", "# Course Particulars (0=None)",
          "0", "# Number of Hulls (1, 2,..., or 5)", Whole(Hulls)});
  Add(L, {"# ======================== PHYSICAL QUANTITIES =========================",
          "# Gravitational Acceleration (m/sec/sec) (min 9.6, max 9.9)", F(File.Gravity, 6)});
  Add(L, {"# ========================= WATER PROPERTIES ===========================",
          "# Water Density (kg/cubic metre) (min 995.0, max 1030.0)", F(double(File.WaterDensity) * 1000, 2),
          "# Water Kin. Viscosity (sq. m/sec * 10^-6) (min 0.8, max 1.31)", F(File.Viscosity, 5),
          "# Base Eddy Kin. Viscosity (non-dimensional, min 1.0)", "10.0", "# Water Depth (metres) (max=10000.0)",
          FormatFloatTrimmed(3, File.WaterDepth)});
  Add(L, {"# ========================== AIR PROPERTIES ============================",
          "# Air Density (kg/cubic metre) (min 0.9, max 2.0)", "1.26",
          "# Air Kin. Viscosity (sq. m/sec * 10^-6) (min 10.0, max 20.0)", "14.4", "# Wind Speed (m/sec)", "0.0",
          "# Wind Direction (degrees)", "0.0"});
  Add(L, {"# ======================= CALCULATION PARMETERS ========================",
          "# Minimum Speed (m/sec) (min 0.01, max 39.9)", F(File.StartSpeed * MetresPerSecond, 3),
          "# Maximum Speed (m/sec) (max 40.0)", F(File.EndSpeed * MetresPerSecond, 3),
          "# Number of Speeds (min 2, max 50)", Whole(File.SpeedCount), "# Leeway Parameters (0=None)", "0",
          "# Wave Drag Ntheta", "1024", "# Skin Friction Method (0=None, 1=ITTC1957, 2=Grigson)",
          Whole(File.SkinFrictionMethod), "# Viscous Drag Form Factor", "1.0", "# Wave Drag Form Factor", "1.0",
          "# Pressure Signature Method (0=None,1=Slender body)", "1"});
  const int Stations = static_cast<int>(File.Offsets.size());
  const int Waterlines = Stations > 0 ? static_cast<int>(File.Offsets.front().size()) : 0;
  Add(L, {"# ==================== SHIP CALCULATION PARAMETERS =====================",
          "# Number of Offset Stations (rows) (odd integer: min 5, max 81)", Whole(Stations),
          "# Number of Offset Waterlines (columns) (odd integer: min 5, max 81)", Whole(Waterlines),
          "# Ship Loading Type", "3", "# Ship Loading Formula Parameters", "1.0,0.0,0.0"});
  Add(L, {"# ===================== WAVE ELEVATION PARAMETERS ======================", "# Sectorial Cuts and Patches",
          "# R0", F(File.R0, 3), "# R1", F(File.R1, 3), "# Beta", F(File.Beta, 3), "# Nr", Whole(File.Nr), "# Nbeta",
          Whole(File.NBeta)});
  Add(L, {"# Rectangular Cuts and Patches", "# x0", F(File.X0, 3), "# x1", F(File.X1, 3), "# y0", F(File.Y0, 3),
          "# y1", F(File.Y1, 3), "# Nwx", Whole(File.Nx), "# Nwy", Whole(File.Ny)});
  Add(L, {"# Beaches and Walls", "# x0", "200.0", "# x1", "2200.0", "# y0", "500.0", "# z0", "-1.0", "# z1", "0.0",
          "# Slope", "90.0", "# Nbx", "11", "# Nbz", "11"});
  const float HullVolume = File.Configuration == mcCatamaran ? File.Volume / 2 : File.Volume;
  for (int Hull = 1; Hull <= Hulls; ++Hull) {
    Add(L, {Hull == 1 ? "# ============================ FIRST HULL =============================="
                      : "# ============================ SECOND HULL =============================",
            "# Offsets"});
    for (const std::vector<float>& Row : File.Offsets) {
      std::string Line;
      for (size_t j = 0; j < Row.size(); ++j) Line += (j ? "," : "") + F(Row[j], 3);
      L.push_back(Line);
    }
    // The first hull carries the distance between the two; the second lies
    // where that puts it.
    Add(L, {"# Displacement Volume (cubic metres)", F(HullVolume, 4), "# Length (metres)", F(File.Length, 4),
            "# Draft (metres)", F(File.Draft, 4), "# Longitudinal Separation (metres) (0.0 for a monohull)", "0.0",
            "# Lateral Separation Distance (metres) (0.0 for a monohull)", Hull == 1 ? F(File.Distance, 3) : "0.0",
            "# Loading Type for this hull", "3", "# Loading Formula Parameters", "1.0,0.0,0.0"});
    Add(L, {"# Trim Method", "0", "# Trim: Number of speeds ( >= 2)", "2", "# Trim: speed, angle", "0.0,0.0",
            "10.0,0.0"});
    Add(L, {"# Sinkage Method", "0", "# Sinkage: Number of speeds ( >= 2)", "2", "# Sinkage: speed, amount",
            "0.0,0.0", "10.0,0.0"});
    Add(L, {"# Heel Method", "0", "# Heel: Number of speeds ( >= 2)", "2", "# Heel: speed, angle", "0.0,0.0",
            "10.0,0.0"});
    Add(L, {"# Appendages (0=None)", "0", "# Other Particulars (0=None)", "0"});
  }
  return L;
}

void SaveMichletFile(const std::filesystem::path& FileName, const std::vector<std::string>& Lines) {
  SafeWriteLines(FileName, Lines);
}
