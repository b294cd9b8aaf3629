// Writes the seed inputs of the fuzz targets with our own writers:
//   seed_writer <folder>   ->   <folder>/<target>/<seed>
// Each seed starts with the selector bytes its target reads first (reader, file
// version, dice), then a record as the program writes it. Run it again whenever a
// writer changes and copy the folders over tests/fuzz/seeds/.

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/craft_analysis.h"
#include "analysis/load_case.h"
#include "analysis/load_case_list.h"
#include "analysis/resistance.h"
#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"
#include "analysis/stability/project_criteria.h"
#include "analysis/tank.h"
#include "analysis/tank_compartment.h"
#include "analysis/tank_list.h"
#include "analysis/weight_group.h"
#include "foundation/file_buffer.h"
#include "foundation/html_writer.h"
#include "foundation/lzh_compression.h"
#include "foundation/message_dialog.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "model/craft_base.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/exchange_file.h"
#include "model/flowline.h"
#include "model/hull_window_layout.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/part_file.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/wind_silhouette.h"
#include "platform/bitmap.h"
#include "viewport/viewport.h"

namespace {

namespace fs = std::filesystem;

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest&) override { return mrOk; }
};

// The oldest version, one of each format change of the surface and the header, the current.
constexpr TVeskFileVersion SeedVersions[] = {fv100, fv200, fv260, fv300, fv320};

class TSeedFolder {
public:
  explicit TSeedFolder(fs::path ARoot) : Root(std::move(ARoot)) {}

  void Put(const std::string& Target, const std::string& Name, const std::vector<uint8_t>& Selector,
           std::span<const uint8_t> Bytes) const {
    fs::create_directories(Root / Target);
    std::ofstream File(Root / Target / Name, std::ios::binary | std::ios::trunc);
    File.write(reinterpret_cast<const char*>(Selector.data()), static_cast<std::streamsize>(Selector.size()));
    File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  }
  void Put(const std::string& Target, const std::string& Name, const std::vector<uint8_t>& Selector,
           const TVeskFileBuffer& Buffer) const {
    Put(Target, Name, Selector, std::span(Buffer.Data(), static_cast<size_t>(Buffer.Count())));
  }

private:
  fs::path Root;
};

std::string VersionName(TVeskFileVersion Version) { return "v" + std::to_string(int(Version)); }

TVeskFileBuffer BufferAt(TVeskFileVersion Version) {
  TVeskFileBuffer Buffer;
  Buffer.SetVersion(Version);
  return Buffer;
}

// A grid bent like half a hull section.
void AddGrid(TVeskSubdivisionSurface& Surface, int Rows, int Columns) {
  TVeskCoordinateGrid Grid(Rows, TVeskCoordinateArray(Columns));
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) Grid[i][j] = SetCoordinate(i * 2.0f, j * 0.8f, 0.2f * j * j + 0.05f * i);
  Surface.ImportGrid(Grid, Columns, true, Surface.FGetActiveLayer(), Rows);
}

void AddUnitBox(TVeskPolyMesh& Mesh) {
  TVeskPolyMeshPoint* Corners[8];
  for (int i = 0; i < 8; ++i) Corners[i] = Mesh.AddPoint(SetCoordinate(i & 1 ? 1 : 0, i & 2 ? 1 : 0, i & 4 ? 1 : 0));
  const int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
  for (const auto& Face : Faces) {
    TVeskPolyMeshPoint* Points[4] = {Corners[Face[0]], Corners[Face[1]], Corners[Face[2]], Corners[Face[3]]};
    Mesh.AddFaceFromPointArray(Points, 4);
  }
}

void WriteFoundationSeeds(const TSeedFolder& Seeds) {
  TVeskFileBuffer Mixed;
  Mixed.WriteInt32(7);
  Mixed.WriteString("hull");
  Mixed.WriteBoolean(true);
  Mixed.WriteSingle(1.5f);
  Mixed.WriteCoordinate(SetCoordinate(1, 2, 3));
  Mixed.WritePlane(TVeskPlane{1, 0, 0, -2});
  Seeds.Put("file_buffer", "plain", {0}, Mixed);
  Seeds.Put("file_buffer", "plain7", {7}, Mixed);
  Mixed.Compress();
  Seeds.Put("file_buffer", "packed", {0}, Mixed);

  const std::string Notes = "hull notes: stations 0 1 2 3 4 5, waterlines 0.5 1.0 1.5 "
                            "stations 0 1 2 3 4 5, waterlines 0.5 1.0 1.5";
  Seeds.Put("lzh", "text", {}, CompressStream(std::span(reinterpret_cast<const uint8_t*>(Notes.data()), Notes.size())));
  Seeds.Put("lzh", "zeros", {}, CompressStream(std::vector<uint8_t>(300, 0)));

  TVeskFileBuffer Language;
  Language.WriteInt32(2);
  Language.WriteString("User");
  Language.WriteInt32(2);
  for (const char* Item : {"User0192", "", "Lesefehler"}) Language.WriteString(Item);
  Language.WriteBoolean(false);
  for (const char* Item : {"User0001", "x", "Kentering"}) Language.WriteString(Item);
  Language.WriteBoolean(true);
  Language.WriteString("Translation");
  Language.WriteInt32(1);
  for (const char* Item : {"Author", "", "A. Translator"}) Language.WriteString(Item);
  Language.WriteBoolean(false);
  Seeds.Put("language_file", "plain", {}, Language);
  const std::vector<uint8_t> Marker(CompressionMarker, CompressionMarker + 5);
  Seeds.Put("language_file", "packed", Marker,
            CompressStream(std::span(Language.Data(), static_cast<size_t>(Language.Count()))));
}

void WriteGeometrySeeds(const TSeedFolder& Seeds) {
  for (TVeskFileVersion Version : {fv100, fv260, fv320}) {
    TVeskFileBuffer Buffer = BufferAt(Version);
    TVeskSpline Curve, Line;
    for (int i = 0; i < 5; ++i) Curve.Add(SetCoordinate(i, i * 0.5f, 0.1f * i * i));
    Line.Add(SetCoordinate(0, 0, 0));
    Line.Add(SetCoordinate(1, 1, 1));
    Curve.SaveBinary(Buffer);
    Line.SaveBinary(Buffer);
    Seeds.Put("spline_record", VersionName(Version), {uint8_t(Version)}, Buffer);
    // The marker file of the marker export; the import's reader byte 3 picks it.
    TVeskFileBuffer Markers;
    Markers.WriteVersion(Version);
    Markers.WriteInt32(2);
    Curve.SaveBinary(Markers);
    Line.SaveBinary(Markers);
    Seeds.Put("marker_import", "markers_" + VersionName(Version), {3}, Markers);
  }
  for (TVeskFileVersion Version : SeedVersions) {
    TVeskSubdivisionSurface Surface;
    AddGrid(Surface, 3, 3);
    Surface.FGetControlEdge(0)->FSetCrease(true);
    Surface.AddNewLayer();
    Surface.AddControlFace({SetCoordinate(0, 0, 3), SetCoordinate(1, 0, 3), SetCoordinate(1, 1, 3)}, 3);
    TVeskFileBuffer Buffer = BufferAt(Version);
    Surface.SaveBinary(Buffer);
    Seeds.Put("subdivision_section", VersionName(Version), {uint8_t(Version)}, Buffer);
    if (Version != CurrentVersion) continue;
    Seeds.Put("refine", "grid", {0, 1, 2, 3, 4, 5, 6, 7}, Buffer);
    Seeds.Put("refine", "grid_b", {3, 1, 0, 2, 1, 1, 0, 4}, Buffer);
  }
  TVeskPolyMesh Box, Triangle;
  AddUnitBox(Box);
  TVeskPolyMeshPoint* Corners[3] = {Triangle.AddPoint(SetCoordinate(0, 0, 0)), Triangle.AddPoint(SetCoordinate(1, 0, 0)),
                                    Triangle.AddPoint(SetCoordinate(0, 1, 0))};
  Triangle.AddFaceFromPointArray(Corners, 3);
  for (auto [Name, Mesh] : {std::pair{"box", &Box}, std::pair{"triangle", &Triangle}}) {
    TVeskFileBuffer Buffer;
    Mesh->SaveBinary(Buffer);
    Seeds.Put("mesh_record", Name, {}, Buffer);
  }
}

// A tank of one box compartment in the tanks' group, and a load case that holds it.
// Pictures as the program saves them: odd widths pad their rows.
void WritePictureSeeds(const TSeedFolder& Seeds) {
  for (const auto& [Name, Width, Height] : {std::tuple{"pixel", 1, 1}, {"odd_rows", 5, 3}, {"wide", 17, 2}}) {
    Bitmap Picture(Width, Height, RGBColor(40, 120, 200));
    Picture.SetPixel(0, 0, clRed);
    Picture.SetPixel(Width - 1, Height - 1, clLime);
    const std::vector<uint8_t> Bytes = Picture.EncodeBmp();
    Seeds.Put("bmp", Name, {}, Bytes);
  }
}

void AddTankAndLoadCase(TVeskCraftAnalysis& Analysis) {
  auto* Tank = new TVeskTank(&Analysis);
  Analysis.TankList.AddTank(Tank);
  if (Analysis.WeightGroups.Count() > 1) Tank->SetWeightGroup(Analysis.WeightGroups[1]);
  auto Compartment = std::make_unique<TVeskTankBoxCompartment>(&Analysis);
  Compartment->AftX = "1";
  Compartment->ForeX = "2.5";
  Compartment->AftInsideBottomBreadth = "0";
  Compartment->AftInsideBottomHeight = "0.2";
  Compartment->AftOutsideBottomBreadth = "SHELL";
  Compartment->AftOutsideBottomHeight = "0.2";
  Compartment->AftInsideTopBreadth = "0";
  Compartment->AftInsideTopHeight = "1";
  Compartment->AftOutsideTopBreadth = "0.5";
  Compartment->AftOutsideTopHeight = "1";
  Compartment->Mesh = std::make_unique<TVeskPolyMesh>();
  AddUnitBox(*Compartment->Mesh);
  Tank->AddCompartment(std::move(Compartment));
  TVeskLoadCase* LoadCase = Analysis.LoadCases.AddLoadCase();
  LoadCase->Name = "Arrival";
  LoadCase->AddItem(lkTanks)->AddMember(Tank);
  LoadCase->AddItem(lkFixedWeight);
}

// One criterion of each kind, each away from its defaults somewhere.
std::vector<std::unique_ptr<TVeskCriterionBase>> OneOfEachKind(TVeskCriteriaList* Owner) {
  std::vector<std::unique_ptr<TVeskCriterionBase>> Kinds;
  auto Area = std::make_unique<TVeskAreaUnderGZCurve>(Owner);
  Area->UpperAngle = 30;
  Area->RequiredArea = 0.055f;
  Area->Color = 0x00808080;
  Kinds.push_back(std::move(Area));
  auto GZ = std::make_unique<TVeskValueOfMaxGZ>(Owner);
  GZ->RequiredGZ = 0.2f;
  Kinds.push_back(std::move(GZ));
  auto Angle = std::make_unique<TVeskAngleOfMaxGZ>(Owner);
  Angle->RequiredAngle = 25;
  Kinds.push_back(std::move(Angle));
  auto GM = std::make_unique<TVeskValueOfGMtAt>(Owner);
  GM->RequiredGMt = 0.15f;
  Kinds.push_back(std::move(GM));
  auto Wind = std::make_unique<TVeskWindMoment>(Owner);
  Wind->GustMultiplier = 1.5f;
  Kinds.push_back(std::move(Wind));
  auto Crowding = std::make_unique<TVeskPassengerCrowdingHeelingAngle>(Owner);
  Crowding->PassengerWeight = 75;
  Kinds.push_back(std::move(Crowding));
  auto Turning = std::make_unique<TVeskHighSpeedTurningHeelingAngle>(Owner);
  Turning->LengthFraction = 5.1f;
  Kinds.push_back(std::move(Turning));
  for (const auto& Kind : Kinds) Kind->Description = std::string("Kind \xC2\xBA ") + Kind->TypeName();
  return Kinds;
}

// Criteria files: the defaults compressed and plain, and a section of each kind.
void WriteCriteriaSeeds(const TSeedFolder& Seeds) {
  TVeskCriteriaList Defaults;
  Defaults.LoadDefaults();
  TVeskFileBuffer Buffer;
  Defaults.SaveBinary(Buffer);
  Seeds.Put("criteria_file", "defaults_packed", std::vector<uint8_t>(CompressionMarker, CompressionMarker + 5), Buffer);
  Buffer.Decompress();
  Seeds.Put("criteria_file", "defaults_plain", {}, Buffer);
  for (size_t i = 0; i < OneOfEachKind(nullptr).size(); ++i) {
    TVeskCriteriaList List;
    std::unique_ptr<TVeskCriterionBase> Kind = std::move(OneOfEachKind(&List)[i]);
    std::string Name = Kind->TypeName();
    for (char& C : Name) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    TVeskCriterionSection* Section = List.AddSection(nullptr);
    Section->Description = "Section of " + Name;
    List.Add(Section, std::move(Kind));
    List.SaveBinary(Buffer);
    Buffer.Decompress();
    Seeds.Put("criteria_file", "kind_" + Name, {}, Buffer);
  }
}

// The project's own criteria: a section holding one of each kind.
void GiveProjectCriteria(TVeskCraft& Model) {
  auto Section = std::make_unique<TVeskCriterionSection>(nullptr);
  Section->Description = "Project criteria";
  for (std::unique_ptr<TVeskCriterionBase>& Kind : OneOfEachKind(nullptr)) Section->AddChild(std::move(Kind));
  SetProjectCriteriaSection(Model, std::move(Section));
}

void AddContour(TVeskSpline& Curve) {
  for (int i = 0; i < 4; ++i) Curve.Add(SetCoordinate(i, 1, i * 0.3f));
}

void WriteRecordSeeds(const TSeedFolder& Seeds, TVeskCraft& Model, TVeskCraftAnalysis& Analysis) {
  Model.GetProjectSettings().SetProjectName("Seed");
  for (TVeskFileVersion Version : SeedVersions) {
    const std::string Name = VersionName(Version);
    const uint8_t V = uint8_t(Version);
    auto Put = [&](const char* Target, const std::string& Kind, uint8_t Reader, auto Write) {
      TVeskFileBuffer Buffer = BufferAt(Version);
      Write(Buffer);
      Seeds.Put(Target, Kind + "_" + Name, {Reader, V}, Buffer);
    };
    Put("model_records", "display", 0, [&](TVeskFileBuffer& B) { Model.GetDisplay().SaveBinary(B); });
    Put("model_records", "settings", 1, [&](TVeskFileBuffer& B) { Model.GetProjectSettings().SaveBinary(B); });
    if (Version == CurrentVersion) {
      GiveProjectCriteria(Model);
      Put("model_records", "settings_criteria", 1,
          [&](TVeskFileBuffer& B) { Model.GetProjectSettings().SaveBinary(B); });
      Model.GetProjectSettings().SetCriteria(nullptr);
    }
    Put("model_records", "critical", 2, [&](TVeskFileBuffer& B) {
      std::unique_ptr<TVeskCriticalPoint> Point(TVeskCraftBase::Make<TVeskCriticalPoint>(&Model));
      Point->SetPosition(SetCoordinate(1, 2, 3));
      Point->SaveBinary(B);
    });
    Put("model_records", "background", 3, [&](TVeskFileBuffer& B) { TVeskBackgroundImageData(&Model).SaveBinary(B); });

    Put("model_items", "station", 0, [&](TVeskFileBuffer& B) {
      TVeskIntersection Station(&Model);
      Station.IntersectionType = fiStation;
      Station.Plane = TVeskPlane{1, 0, 0, -3};
      Station.SaveBinary(B);
    });
    Put("model_items", "marker", 1, [&](TVeskFileBuffer& B) {
      auto* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
      AddContour(Marker->GetCurve());
      Marker->SaveBinary(B);
      Marker->Delete();
    });
    Put("model_items", "flowline", 2, [&](TVeskFileBuffer& B) {
      auto* Flowline = TVeskCraftBase::Make<TVeskFlowline>(&Model);
      Flowline->SaveBinary(B);
      Flowline->Delete();
    });
    Put("model_items", "wind", 3, [&](TVeskFileBuffer& B) {
      auto* Silhouette = TVeskCraftBase::Make<TVeskWindSilhouette>(&Model);
      AddContour(Silhouette->AddItem()->GetContour());
      Silhouette->SaveBinary(B);
      Silhouette->Delete();
    });

    Put("analysis_sections", "weights", 0, [&](TVeskFileBuffer& B) { SaveWeightGroupSection(Analysis, B); });
    Put("analysis_sections", "tanks", 1, [&](TVeskFileBuffer& B) { Analysis.TankList.SaveBinary(B); });
    Put("analysis_sections", "loadcases", 2, [&](TVeskFileBuffer& B) { Analysis.LoadCases.SaveBinary(B); });
    Put("analysis_sections", "resistance", 3, [&](TVeskFileBuffer& B) { Analysis.ResistanceComponent.SaveBinary(B); });
  }
}

TVeskIntersection* AddIntersection(TVeskCraft& Model, TFasterList<TVeskIntersection>& List, uint8_t Type,
                                   const TVeskPlane& Plane) {
  auto* Intersection = new TVeskIntersection(&Model);
  Intersection->IntersectionType = Type;
  Intersection->Plane = Plane;
  List.Add(Intersection);
  return Intersection;
}

// A little of everything a model file holds.
void FillModel(TVeskCraft& Model, TVeskCraftAnalysis& Analysis) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  AddGrid(Surface, 4, 3);
  Surface.AddNewLayer();
  TVeskSubdivisionControlEdge* Edge = Surface.FGetControlEdge(0);
  auto* Curve = new TVeskSubdivisionControlCurve(&Surface);
  Curve->AddPoint(static_cast<TVeskSubdivisionControlPoint*>(Edge->StartPoint));
  Curve->AddPoint(static_cast<TVeskSubdivisionControlPoint*>(Edge->EndPoint));
  Surface.AddControlCurve(Curve);
  Curve->AttachToEdges();
  AddIntersection(Model, Model.Stations, fiStation, TVeskPlane{1, 0, 0, -3});
  AddIntersection(Model, Model.Buttocks, fiButtock, TVeskPlane{0, 1, 0, -0.5f});
  AddIntersection(Model, Model.Waterlines, fiWaterline, TVeskPlane{0, 0, 1, -0.5f});
  AddIntersection(Model, Model.Diagonals, fiDiagonal, TVeskPlane{0, 0.7071f, 0.7071f, -1});
  Model.GetProjectSettings().SetLength(6.0f);
  Analysis.LoadCases.AddWeightItem()->Name = "Engine";
  auto* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
  AddContour(Marker->GetCurve());
  Model.Markers.Add(Marker);
  auto* Silhouette = TVeskCraftBase::Make<TVeskWindSilhouette>(&Model);
  AddContour(Silhouette->AddItem()->GetContour());
  Model.WindSilhouettes.Add(Silhouette);
  Model.Flowlines.Add(TVeskCraftBase::Make<TVeskFlowline>(&Model));
  auto* Critical = TVeskCraftBase::Make<TVeskCriticalPoint>(&Model);
  Model.CriticalPoints.Add(Critical);
  Critical->SetName("Downflooding");
  Critical->SetPosition(SetCoordinate(2, 0.5f, 1.2f));
}

void PutReport(const TSeedFolder& Seeds, const std::string& Name, const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) Text += Line + "\n";
  Seeds.Put("html_report", Name, {}, std::span(reinterpret_cast<const uint8_t*>(Text.data()), Text.size()));
}

// Reports as the producers write them, and the dialect's corner cases.
void WriteReportSeeds(const TSeedFolder& Seeds, TVeskCraft& Model) {
  std::vector<std::string> Lines{"<html>", "<body>", "<H2>Design hydrostatics.</H2>"};
  Model.GetProjectSettings().WriteReportHeader(Lines);
  Lines.push_back(HTMLFontFaceTag("Times New Roman"));
  THTMLStringArray Head, Body, Foot;
  AddHTMLRow(HTMLTableRow(0x00DDDDDD, {HTMLBold("Draft"), HTMLItalic("m")}, {2}, {"center"}), Head);
  for (int Row = 0; Row < 12; ++Row)
    AddHTMLRow(HTMLTableRow(-1, {std::to_string(Row), "1.25" + std::to_string(Row), ""}, {}, {"right"}), Body);
  AddHTMLRow(HTMLTableRow(RGBColor(0, 149, 0), {"&lt;=", "&gt;="}, {}, {"left", "right"}), Foot);
  HTMLTable(Lines, "100%", 1, 7, "groups", 8, Head, Body, Foot);
  Lines.push_back("<br><center>");
  Lines.push_back(R"(<img border=0 src=")" + std::string("sectional area curve 450005.jpg") +
                  R"(" alt="sectional area curve" width="630" height="315">)");
  Lines.push_back("</center><br><br>" + HTMLFontTag("+1", -1, "Total"));
  Lines.push_back(R"(<img border=0 src="Resistance curve 4500051.jpg" alt="Resistance curve" width="630" height="460">)");
  Lines.insert(Lines.end(), {"</font>", "</body>", "</html>"});
  PutReport(Seeds, "producer", Lines);
  PutReport(Seeds, "corners",
            {"<body><table><tr><td><b>x</b> y</td></tr></table>", "<p>Hello <span>world</span> there</p>",
             "<p>a<table><tr><td colspan=2 rowspan=3 width=*>c</td><td width=\"50%\">d</td></tr></table>b",
             "<br/><br /><img src=\"a<b.jpg\"><img align=center><img align=\"center\" src=x>",
             "<pre>  a  b", "  c &lt; d</pre>", "&lt;= &nbsp a&ltb &#176 &deg;",
             "<blockquote><div><h1>A</h1><h1>B</h1><hr width=50% size=3 style=\"color: #FF0000\"></div></blockquote>",
             "<a><u><i><tt>link</tt></i></u></a><script>x</script><font size=-2 face=Arial color=#00FF80>f</font>",
             "</body>"});
}

void WriteModelFileSeeds(const TSeedFolder& Seeds, TVeskCraft& Model, TVeskCraftAnalysis& Analysis) {
  FillModel(Model, Analysis);
  for (TVeskFileVersion Version : SeedVersions) {
    Model.SetFileVersion(Version);
    TVeskFileBuffer Whole, Part;
    Model.SaveBinary(Whole);
    WritePartFile(Model, Model.GetSurface().ControlFaces(), Part);
    // An even first byte picks the model reader, an odd one the part reader.
    Seeds.Put("model_file", "model_" + VersionName(Version), {0}, Whole);
    Seeds.Put("model_file", "part_" + VersionName(Version), {1}, Part);
  }
}

// Hull-window layouts as the main window writes them, placed in a client area of
// 993 x 497 (the two selector bytes).
void WriteLayoutSeeds(const TSeedFolder& Seeds) {
  const auto Window = [](TVeskViewType View, const THullWindowPlacement& Placement) {
    TVeskFileBuffer Buffer;
    WriteHullWindowPlacement(Buffer, Placement);
    TVeskViewport Viewport;
    Viewport.SetFrameSize(400, 200);
    Viewport.SetViewType(View);
    Viewport.InitializeViewport(SetCoordinate(0, -1, 0), SetCoordinate(10, 1, 2));
    Viewport.SaveSettings(Buffer);
    THullWindowRecord Record{};
    BufferToRecord(Buffer, Record);
    return Record;
  };
  const std::vector<uint8_t> Client = {62, 31};
  const auto Put = [&](const std::string& Name, const std::vector<THullWindowRecord>& Records) {
    TVeskFileBuffer Section;
    WriteHullWindowSection(Section, Records);
    Seeds.Put("hull_window_layout", Name, Client, Section);
  };
  Put("empty", {});
  Put("tiled_four", {Window(fvBodyplan, {hwsNormal, 0, 0, 0.5f, 0.5f}), Window(fvProfile, {hwsNormal, 0, 0.5f, 0.5f, 0.5f}),
                     Window(fvPlan, {hwsNormal, 0.5f, 0, 0.5f, 0.5f}),
                     Window(fvPerspective, {hwsNormal, 0.5f, 0.5f, 0.5f, 0.5f})});
  Put("maximized_last", {Window(fvPlan, {hwsMinimized, 0.1f, 0.1f, 0.3f, 0.3f}),
                         Window(fvProfile, {hwsMaximized, 0.2f, 0.25f, 0.5f, 0.5f})});
}

// The exchange file of the filled model and of an empty one, as the file holds it
// after decompression.
void WriteExchangeSeeds(const TSeedFolder& Seeds, TVeskCraft& Model) {
  TVeskFileBuffer Filled;
  WriteExchangeFile(Model, Filled);
  Seeds.Put("vxe_file", "model", {}, Filled);
  TVeskCraft Empty;
  AttachAnalysis(Empty);
  TVeskFileBuffer Nothing;
  WriteExchangeFile(Empty, Nothing);
  Seeds.Put("vxe_file", "empty", {}, Nothing);
}

// The hull imports' binary formats: the exchange file (selector 3) and a part of a
// grid with its layer (selector 5), as the import reads them.
void WriteHullImportSeeds(const TSeedFolder& Seeds, TVeskCraft& Model) {
  TVeskFileBuffer Exchange;
  WriteExchangeFile(Model, Exchange);
  Seeds.Put("hull_imports", "exchange", {3}, Exchange);
  TVeskCraft Grid;
  AttachAnalysis(Grid);
  AddGrid(Grid.GetSurface(), 3, 4);
  TVeskFileBuffer Part;
  WritePartFile(Grid, Grid.GetSurface().ControlFaces(), Part);
  Seeds.Put("hull_imports", "part", {5}, Part);
}

}  // namespace

// The preferences file as the program writes it: the defaults, and one with tool
// bars, a window placement, a reordered report list and a font of its own.
void WritePreferencesSeeds(const TSeedFolder& Seeds, TVeskCraft& Model) {
  const fs::path Folder = fs::temp_directory_path() / ("korva_seed_preferences_" + std::to_string(getpid()));
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
  fs::create_directories(TVeskPreferences::FileName().parent_path());
  const auto Write = [&](const std::string& Name) {
    Model.GetPreferences().Save();
    std::ifstream File(TVeskPreferences::FileName(), std::ios::binary);
    const std::vector<uint8_t> Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    Seeds.Put("preferences", Name, {}, Bytes);
  };
  TVeskPreferences& Preferences = Model.GetPreferences();
  Write("defaults");
  Preferences.MainWindow = {10, 20, 600, 800, 2};
  Preferences.ToolBars = {{"File", true, 0, 0, 120, 24, true}, {"Layer", false, 300, 200, 90, 24, false}};
  std::swap(Preferences.HydrostaticsReport.front(), Preferences.HydrostaticsReport.back());
  Preferences.HydrostaticsReport[3].Enabled = false;
  Preferences.HTMLReportFontName = "Liberation Serif";
  Preferences.HTMLReportFontSize = 9;
  Preferences.MaxUndoMemory = 12;
  Write("changed");
  Preferences.Clear();
  fs::remove_all(Folder);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  static TSilentMessages Messages;
  SetMessageDialogService(&Messages);
  setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
  const TSeedFolder Seeds{fs::path(argv[1])};
  // Section identities from a fixed clock, so that the seeds are the same every run.
  SetSectionClock([] { return 45000.5; });
  WriteFoundationSeeds(Seeds);
  WriteGeometrySeeds(Seeds);
  WriteLayoutSeeds(Seeds);
  WriteCriteriaSeeds(Seeds);
  WritePictureSeeds(Seeds);
  auto Model = std::make_unique<TVeskCraft>();
  TVeskCraftAnalysis& Analysis = AttachAnalysis(*Model);
  AddTankAndLoadCase(Analysis);
  WriteRecordSeeds(Seeds, *Model, Analysis);
  WriteModelFileSeeds(Seeds, *Model, Analysis);
  WriteExchangeSeeds(Seeds, *Model);
  WriteHullImportSeeds(Seeds, *Model);
  WriteReportSeeds(Seeds, *Model);
  WritePreferencesSeeds(Seeds, *Model);
  return 0;
}
