#include "editing/reports/design_hydrostatics.h"

#include "foundation/geometry_utils.h"
#include "foundation/html_writer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "reports/graph.h"

namespace {

constexpr uint8_t BoxFrame = 7;
// The white and light grey of alternate rows.
constexpr THTMLColor OddRowColor = 0xFFFFFF, EvenRowColor = 0xF0F0F0;

std::string Auto(double Value) { return FormatFloatFixed(-1, Value); }
std::string Fixed(int32_t Decimals, double Value) { return FormatFloatFixed(Decimals, Value); }
std::string Caption(int Number) { return HTMLBold(Userstring(Number)); }
// The heading of a table: bold, one size larger.
std::string Heading(int Number) { return HTMLFontTag("+1", -1, Caption(Number)); }

void AddTable(std::vector<std::string>& Lines, const TVeskReportTableStyle& Style, const std::string& Width,
              const THTMLStringArray& Head, const THTMLStringArray& Body, const THTMLStringArray& Foot = {}) {
  HTMLTable(Lines, Width, Style.Border, BoxFrame, "groups", Style.FontSize, Head, Body, Foot);
}

// A labelled value with its unit; the label 0 leaves all three cells empty.
struct TCell {
  int Label = 0;
  std::string Value;
  std::string Unit;
};

std::string PairRow(const TCell& Left, const TCell& Right) {
  static const std::vector<std::string> Aligns{"left", "right", "left", "left", "right", "left"};
  const auto Text = [](const TCell& C) { return C.Label ? Userstring(C.Label) : std::string(); };
  return HTMLTableRow(-1, {Text(Left), Left.Value, Left.Unit, Text(Right), Right.Value, Right.Unit}, {}, Aligns);
}

std::string HeadingRow(std::initializer_list<int> Numbers, int32_t Span) {
  std::vector<std::string> Cells;
  for (int Number : Numbers) Cells.push_back(Heading(Number));
  return HTMLTableRow(-1, Cells, std::vector<int32_t>(Cells.size(), Span), {"center"});
}

void WriteVolumeTable(const TVeskCraft& Model, const TVeskHydrostaticsData& D, const TVeskReportTableStyle& Style,
                      std::vector<std::string>& Lines) {
  const TVeskUnitSystem U = Style.Units;
  const std::string Length = LengthUnitHTML(U), Area = AreaUnitHTML(U), Inertia = InertiaUnitHTML(U);
  // Beside the submerged body's length where that is written, else beside the
  // vertical centre of buoyancy: the waterplane area is in every report.
  const bool SubmergedBasis = Model.GetProjectSettings().GetCoefficientBasis() == 1;
  const TCell Waterplane{19, Auto(D.WaterplaneArea), Area};
  THTMLStringArray Body;
  Body.push_back(PairRow({3, Auto(D.Volume), VolumeUnitHTML(U)}, {17, Auto(D.LengthWaterline), Length}));
  Body.push_back(PairRow({4, Auto(D.Displacement), WeightUnitHTML(U)}, {18, Auto(D.BeamWaterline), Length}));
  if (SubmergedBasis) {
    Body.push_back(PairRow({5, Auto(double(D.SubmergedMax.X) - D.SubmergedMin.X), Length}, Waterplane));
    Body.push_back(PairRow({6, Auto(double(D.SubmergedMax.Y) - D.SubmergedMin.Y), Length}, {}));
  }
  Body.push_back(PairRow({7, Fixed(4, D.BlockCoefficient), ""}, {20, Fixed(4, D.WaterplaneCoefficient), ""}));
  Body.push_back(PairRow({8, Fixed(4, D.PrismaticCoefficient), ""}, {21, Auto(D.CenterOfFloatation.X), Length}));
  Body.push_back(
      PairRow({9, Fixed(4, D.VertPrismaticCoefficient), ""}, {22, Auto(D.EntranceAngle), AngleUnitHTML(U)}));
  Body.push_back(PairRow({10, Auto(D.WettedSurface), Area}, {23, Auto(D.TransverseInertia), Inertia}));
  Body.push_back(PairRow({11, Auto(D.CenterOfBuoyancy.X), Length}, {24, Auto(D.LongitudinalInertia), Inertia}));
  Body.push_back(PairRow({11, Fixed(3, D.LCBPercentage), HTMLItalic("%")}, {}));
  Body.push_back(PairRow({12, Auto(D.CenterOfBuoyancy.Z), Length}, SubmergedBasis ? TCell{} : Waterplane));
  AddTable(Lines, Style, "100%", {HeadingRow({2, 16}, 3)}, Body);
  Lines.push_back("<br>");
}

void WriteStabilityTable(const TVeskHydrostaticsData& D, const TVeskReportTableStyle& Style,
                         std::vector<std::string>& Lines) {
  const std::string Length = LengthUnitHTML(Style.Units);
  AddTable(Lines, Style, "100%", {HeadingRow({13, 25}, 3)},
           {PairRow({14, Auto(D.MidshipArea), AreaUnitHTML(Style.Units)}, {26, Auto(D.KMt), Length}),
            PairRow({15, Fixed(4, D.MidshipCoefficient), ""}, {27, Auto(D.KMl), Length})});
  Lines.push_back("<br>");
}

void WriteLateralPlaneTable(const TVeskHydrostaticsData& D, const TVeskReportTableStyle& Style,
                            std::vector<std::string>& Lines) {
  const std::vector<std::string> Aligns{"left", "right", "left"};
  const auto Row = [&Aligns](int Label, double Value, const std::string& Unit) {
    return HTMLTableRow(-1, {Userstring(Label), Auto(Value), Unit}, {}, Aligns);
  };
  const std::string Length = LengthUnitHTML(Style.Units);
  AddTable(Lines, Style, "50%", {HeadingRow({28}, 3)},
           {Row(29, D.LateralArea, AreaUnitHTML(Style.Units)), Row(30, D.LateralCenter.X, Length),
            Row(31, D.LateralCenter.Z, Length)});
  Lines.push_back("<br>");
}

// The curve of sectional areas, a picture of the report: half as high as wide.
std::unique_ptr<Bitmap> SectionalAreaCurve(const std::vector<TVeskSectionalArea>& Areas, TVeskUnitSystem Units) {
  TVeskGraph Graph;
  Graph.SetHeight(Graph.GetWidth() / 2);
  Graph.GetXAxis(0)->Title = Userstring(492) + " " + LengthUnitText(Units);
  Graph.GetYAxis(0)->Title = Userstring(34) + " " + AreaUnitText(Units);
  Graph.GetOptions().SetTitle(Userstring(38));
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->SetColor(clRed);
  Series->MarkerStyle = 4;
  for (const TVeskSectionalArea& Entry : Areas) Series->AddPoint(Entry.Location, Entry.Area);
  return Graph.RenderBitmap();
}

void WriteSectionalAreaCurve(const std::vector<TVeskSectionalArea>& Areas, TVeskUnitSystem Units,
                             TVeskReport& Report) {
  Report.Lines.insert(Report.Lines.end(), {"<center>", "<center>"});
  AddReportPicture(Report, SectionalAreaCurve(Areas, Units), "sectional area curve", 630, 315);
  Report.Lines.insert(Report.Lines.end(), {"</center>", "<br><br>"});
}

void WriteReport(TVeskCraft& Model, const TVeskHydrostaticsData& Data, TVeskReport& Report) {
  const TVeskReportTableStyle Style = ReportTableStyle(Model);
  Report.Title = Userstring(352);
  std::vector<std::string>& Lines = Report.Lines;
  Lines = {"<html>", "<body>", HTMLFontFaceTag(HTMLEscape(Model.GetPreferences().HTMLReportFontName)),
           "<H2>" + Userstring(352) + ".</H2>"};
  Model.GetProjectSettings().WriteReportHeader(Lines);
  WriteVolumeTable(Model, Data, Style, Lines);
  WriteStabilityTable(Data, Style, Lines);
  WriteLateralPlaneTable(Data, Style, Lines);
  WriteLayerTable(Model, Lines);
  if (!Data.SectionalAreas.empty()) {
    WriteSectionalAreaTable(Data.SectionalAreas, Style, Lines);
    WriteSectionalAreaCurve(Data.SectionalAreas, Style.Units, Report);
  }
  Model.WriteHydrostaticsNotes(Lines);
  Lines.insert(Lines.end(), {"</font>", "</body>", "</html>"});
}

}  // namespace

TVeskReportTableStyle ReportTableStyle(const TVeskCraft& Model) {
  const TVeskPreferences& Preferences = Model.GetPreferences();
  return {Preferences.HTMLShowTableBorders ? 1 : 0, Preferences.HTMLReportFontSize,
          Model.GetProjectSettings().GetUnits()};
}

TVeskReport DesignHydrostaticsReport(TVeskCraft& Model) {
  TVeskHydrostaticCalc Calculation(&Model);
  Calculation.SetDraft(Model.GetProjectSettings().GetDraft());
  Calculation.SetTrim(0);
  Calculation.SetHeelingAngle(0);
  Calculation.CalculationSet |= hcSectionalAreas | hcLateralPlane;
  Calculation.Calculate();
  TVeskReport Report;
  WriteReport(Model, Calculation.Data, Report);
  return Report;
}

void WriteLayerTable(const TVeskCraft& Model, std::vector<std::string>& Lines) {
  std::vector<const TVeskSubdivisionLayer*> Layers;
  for (const TVeskSubdivisionLayer* Layer : Model.GetSurface().Layers())
    if (Layer->FGetNumberOfFaces() > 0) Layers.push_back(Layer);
  if (Layers.empty()) return;
  const TVeskReportTableStyle Style = ReportTableStyle(Model);
  const std::string Length = LengthUnitHTML(Style.Units);
  // The weights of the plating in tonnes or long tons; an imperial thickness is in
  // inches, hence 12 x 2240.
  const double Divisor = Style.Units == usImperial ? 26880.0 : 1000.0;
  const std::vector<std::string> Aligns{"left", "right", "right", "right", "right", "right", "right"};
  THTMLStringArray Head, Body;
  AddHTMLRow(HTMLTableRow(-1, {Caption(33), Caption(34), Caption(35), Caption(36), Caption(303), Caption(301),
                               Caption(302)},
                          {}, {"center"}),
             Head);
  AddHTMLRow(HTMLTableRow(-1, {"", AreaUnitHTML(Style.Units), "", WeightUnitHTML(Style.Units), Length, Length, Length},
                          {}, {"center"}),
             Head);
  double Area = 0, Weight = 0;
  double Moment[3] = {0, 0, 0};
  for (const TVeskSubdivisionLayer* Layer : Layers) {
    const TVeskLayerProperties P = Layer->CalculateSurfaceProperties();
    const double LayerWeight = P.Weight / Divisor;
    const T3DCoordinate& G = P.CenterOfGravity;
    AddHTMLRow(HTMLTableRow(-1,
                            {HTMLEscape(Layer->FGetName()), Auto(P.Area), Fixed(3, Layer->Thickness), Auto(LayerWeight),
                             Fixed(3, G.Z), Fixed(3, G.X), FormatSideValue(3, G.Y)},
                            {}, Aligns),
               Body);
    Area += P.Area;
    Weight += LayerWeight;
    Moment[0] += LayerWeight * G.X;
    Moment[1] += LayerWeight * G.Y;
    Moment[2] += LayerWeight * G.Z;
  }
  THTMLStringArray Foot;
  if (Layers.size() > 1) {
    const auto Centre = [Weight](double M) { return Weight != 0 ? M / Weight : 0.0; };
    AddHTMLRow(HTMLTableRow(-1,
                            {Caption(37), HTMLBold(Auto(Area)), "", HTMLBold(Auto(Weight)),
                             HTMLBold(Fixed(3, Centre(Moment[2]))), HTMLBold(Fixed(3, Centre(Moment[0]))),
                             HTMLBold(FormatSideValue(3, static_cast<float>(Centre(Moment[1]))))},
                            {}, Aligns),
               Foot);
  }
  Lines.push_back(HTMLBold(Userstring(32)));
  AddTable(Lines, Style, "100%", Head, Body, Foot);
  Lines.push_back("<br>");
}

void WriteSectionalAreaTable(const std::vector<TVeskSectionalArea>& Areas, const TVeskReportTableStyle& Style,
                             std::vector<std::string>& Lines) {
  if (Areas.empty()) return;
  constexpr int Pairs = 5;
  std::vector<std::string> Captions, Units;
  for (int K = 0; K < Pairs; ++K) {
    Captions.insert(Captions.end(), {Caption(57), Caption(34)});
    Units.insert(Units.end(), {LengthUnitHTML(Style.Units), AreaUnitHTML(Style.Units)});
  }
  const THTMLStringArray Head{HeadingRow({38}, 2 * Pairs), HTMLTableRow(-1, Captions, {}, {"center"}),
                              HTMLTableRow(-1, Units, {}, {"center"})};
  const size_t Count = Areas.size(), Rows = (Count + Pairs - 1) / Pairs;
  THTMLStringArray Body;
  for (size_t Row = 0; Row < Rows; ++Row) {
    std::vector<std::string> Cells;
    for (size_t K = 0; K < Pairs; ++K) {
      const size_t Entry = K * Rows + Row;
      if (Entry < Count)
        Cells.insert(Cells.end(), {Fixed(3, Areas[Entry].Location), Fixed(3, Areas[Entry].Area)});
      else
        Cells.insert(Cells.end(), {"", ""});
    }
    AddHTMLRow(HTMLTableRow(Row % 2 == 0 ? OddRowColor : EvenRowColor, Cells, {}, {"right"}), Body);
  }
  AddTable(Lines, Style, "100%", Head, Body);
  Lines.insert(Lines.end(), {"</center>", "<br>"});
}
