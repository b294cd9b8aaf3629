/*
 * Turns section curves, intersection curves and mesh points into text lines appended to the
 * caller's vector. The Archimedes and GHS writers work on ready section curves, which they mirror
 * or sample. WriteOffsets instead starts from the model's own waterlines and stations, fills a
 * numeric table first and prints its rows afterwards. The coordinate and STL writers walk the
 * subdivision surface directly. WriteGHS alters the sections it receives, so a caller that uses
 * the same sections for another format afterwards works with the altered curves.
 */
#include "editing/formats/hull_data_export.h"

#include <cmath>
#include <filesystem>

#include "foundation/geometry_utils.h"
#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/project_settings.h"

namespace {

std::string Trimmed4(double Value) { return FormatFloatTrimmed(4, Value); }
// Fixed notation with at most 7 significant digits.
std::string Fixed7(double Value, int Decimals) { return FormatFloatPrecision(Value, 7, Decimals); }

// A name typed by the user stays on its line.
std::string OneLine(std::string Text) {
  // Each line-break character becomes one blank, so a CR LF pair leaves two blanks and the length
  // in bytes stays the same.
  for (char& C : Text)
    if (C == '\r' || C == '\n') C = ' ';
  return Text;
}

// Characters are read from the input and written to a separate result, so the ampersand of an
// entity just added is not escaped a second time. Quotes pass unchanged, which suits text between
// tags but would not do inside an attribute value.
std::string XmlText(const std::string& Text) {
  std::string Result;
  for (const char C : Text) {
    switch (C) {
      case '&': Result += "&amp;"; break;
      case '<': Result += "&lt;"; break;
      case '>': Result += "&gt;"; break;
      default: Result += C;
    }
  }
  return Result;
}

// The first Count characters of UTF-8 Text, never a character cut in two.
std::string FirstCharacters(const std::string& Text, size_t Count) {
  size_t End = 0;
  for (size_t Characters = 0; End < Text.size() && Characters < Count; ++Characters) {
    // The first byte of a character is taken unconditionally, then the continuation bytes (binary
    // 10xxxxxx) that belong to it. A two-byte letter followed by a one-byte letter ends at byte 3
    // for a Count of 2.
    ++End;
    while (End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80) ++End;
  }
  return Text.substr(0, End);
}

// The middle of a section's extents along the ship.
float SectionX(TVeskSpline& Section) {
  // The box starts inverted so that the first point it is widened by sets both of its ends.
  T3DCoordinate Min{1e30f, 1e30f, 1e30f}, Max{-1e30f, -1e30f, -1e30f};
  Section.Extents(Min, Max);
  return (Min.X + Max.X) / 2;
}

// The lower end of the same box instead of its middle. For a section that lies in a plane of
// constant x both give the same value.
float SectionMinX(TVeskSpline& Section) {
  T3DCoordinate Min{1e30f, 1e30f, 1e30f}, Max{-1e30f, -1e30f, -1e30f};
  Section.Extents(Min, Max);
  return Min.X;
}

}  // namespace

std::string HullName(const TVeskCraft& Model) {
  const std::string& Name = Model.GetProjectSettings().GetProjectName();
  if (!Name.empty()) return OneLine(Name);
  // The stem drops the folder and the last extension only, so a file "a.b.c" gives the name "a.b".
  return OneLine(std::filesystem::path(Model.GetFilename()).stem().string());
}

// ---- Archimedes --------------------------------------------------------------------------------

void WriteArchimedesMultiBody(const TVeskCraft& Model, const TVeskSections& Sections, TVeskTextLines& Lines) {
  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  // One project draft serves for all three draught marks, which describes a hull floating without
  // trim.
  const std::string Draft = Trimmed4(Project.GetDraft());
  Lines.insert(Lines.end(), {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<HULL>", "<HULL_NAME>",
                             XmlText(HullName(Model)), "</HULL_NAME>",
                             "<DENSITY> " + FormatFloatTrimmed(3, Project.GetWaterDensity()) + " </DENSITY>",
                             "<AP> 0.0 </AP>", "<FP> " + Trimmed4(Project.GetLength()) + " </FP>",
                             "<FWD_DRAUGHT_MARK> " + Draft + " </FWD_DRAUGHT_MARK>",
                             "<MID_DRAUGHT_MARK> " + Draft + " </MID_DRAUGHT_MARK>",
                             "<AFT_DRAUGHT_MARK> " + Draft + " </AFT_DRAUGHT_MARK>",
                             "<APPENDAGE_COUNT> 1 </APPENDAGE_COUNT>", "<APPENDAGE>", "<APPENDAGE_NAME>", "Main Hull",
                             "</APPENDAGE_NAME>", "<ACTIVE> 1 </ACTIVE>", "<FREE_FLOODING> 0 </FREE_FLOODING>",
                             "<APPENDAGE_COLOUR> 0 </APPENDAGE_COLOUR>",
                             "<SECTION_COUNT> " + std::to_string(Sections.size()) + " </SECTION_COUNT>"});
  for (const std::unique_ptr<TVeskSpline>& Section : Sections) {
    const std::string Y = Fixed7(SectionX(*Section), 4);
    // N parameters are sampled on one side, about twice as dense as the section's points. A
    // section of 5 points gives N = 11 and 2 * 11 - 1 = 21 offsets for both sides, because the
    // start point is shared. N - 1 is a divisor below, so a section needs at least one point.
    const int N = 2 * Section->FGetNumberOfPoints() + 1;
    Lines.insert(Lines.end(), {"<SECTION>", "<SECTION_NAME>", Y, "</SECTION_NAME>", "<YCOORD> " + Y + " </YCOORD>",
                               "<OFFSET_COUNT> " + std::to_string(2 * N - 1) + " </OFFSET_COUNT>", "<OFFSETS>"});
    // Maps K = 1 .. N to the parameters 0 .. 1: with N = 11, K = 6 gives 5 / 10 = 0.5. The cast
    // keeps this from being an integer division.
    auto Sample = [&Section, N](int K) { return Section->Value(static_cast<long double>(K - 1) / (N - 1)); };
    // The mirrored side comes first, from the end of the curve back to its start, so that the two
    // loops together trace one continuous outline.
    for (int K = N; K >= 1; --K) {
      const T3DCoordinate P = Sample(K);
      Lines.push_back(Trimmed4(-P.Y) + " " + Trimmed4(P.Z));
    }
    // Starts at 2 because the loop above has already written K = 1. Writing it twice would break
    // the announced offset count.
    for (int K = 2; K <= N; ++K) {
      const T3DCoordinate P = Sample(K);
      Lines.push_back(Trimmed4(P.Y) + " " + Trimmed4(P.Z));
    }
    Lines.insert(Lines.end(), {"</OFFSETS>", "</SECTION>"});
  }
  Lines.insert(Lines.end(), {"</APPENDAGE>", "</HULL>"});
}

void WriteArchimedesSingleBody(const TVeskCraft& Model, const TVeskSections& Sections, TVeskTextLines& Lines) {
  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  const std::string Stars(63, '*');
  // 2 + 59 + 2 characters, as wide as the row of stars.
  const std::string Empty = "**" + std::string(59, ' ') + "**";
  Lines.insert(Lines.end(), {Stars, Empty, "**     Appendage Hydrostatics Generator                      **",
                             "**     Version 1.0.1                                         **", Empty,
                             "**     Please visit the website for updates and new versions **", Empty, Empty,
                             "** File generated with VESK!hull                             **", Stars});
  // Labels and values stand on separate lines, so a line break inside the name would shift
  // everything after it. HullName returns a single line. The name is not escaped here as it is in
  // the XML format.
  Lines.insert(Lines.end(), {"APPENDAGE_NAME", HullName(Model), "AP", "0.0", "FP", Trimmed4(Project.GetLength()),
                             "DENSITY", FormatFloatTrimmed(3, Project.GetWaterDensity()), "NUMBER_OF_FRAMES",
                             std::to_string(Sections.size()), "***START_OF_FRAME_INFORMATION***"});
  for (size_t I = 0; I < Sections.size(); ++I) {
    TVeskSpline& Section = *Sections[I];
    const std::string Y = Fixed7(SectionX(Section), 4);
    // The curve is not sampled in this format. Four points are written with the indexes 3, 2, 1, 0
    // mirrored and then 1, 2, 3, which makes the 2 * 4 - 1 = 7 coordinates announced, each on two
    // lines.
    const int32_t Count = Section.FGetNumberOfPoints();
    Lines.insert(Lines.end(), {"FRAME_INDEX: " + std::to_string(I), "FRAME_NAME", "Frame @ Y= " + Y, "FRAME_Y", Y,
                               "NUMBER_OF_COORDINATES", std::to_string(2 * Count - 1), "***START_OF_ORDINATES***"});
    for (int32_t K = Count - 1; K >= 0; --K) {
      const T3DCoordinate P = Section.FGetPoint(K);
      Lines.insert(Lines.end(), {Trimmed4(-P.Y), Trimmed4(P.Z)});
    }
    for (int32_t K = 1; K < Count; ++K) {
      const T3DCoordinate P = Section.FGetPoint(K);
      Lines.insert(Lines.end(), {Trimmed4(P.Y), Trimmed4(P.Z)});
    }
    Lines.push_back("***END_OF_ORDINATES***");
  }
  Lines.push_back("***END_OF_FILE***");
}

// ---- GHS ------------------------------------------------------------------------------------------

namespace {

// Serves both as the limit and as the sample count: a section of 100 points keeps its own points,
// one of 101 points is resampled at 100 parameters.
constexpr int GHSSamples = 100;

// Where a GHS section is sampled: at its interior knuckles and at its own points,
// or at evenly spaced parameters when it has many.
TFloatArray GHSParameters(TVeskSpline& Section) {
  const int32_t Count = Section.FGetNumberOfPoints();
  TFloatArray Parameters;
  // The end points are left out because both branches below add the two ends of the curve anyway.
  // Interior knuckles must be listed separately for the resampled case, where even steps would cut
  // the corners off.
  for (int32_t I = 1; I + 1 < Count; ++I)
    if (Section.FGetKnuckle(I)) Parameters.push_back(Section.FGetParameter(I));
  if (Count < GHSSamples + 1) {
    for (int32_t I = 0; I < Count; ++I) Parameters.push_back(Section.FGetParameter(I));
  } else {
    // This setting is made on the caller's section, not on a copy.
    Section.FSetFragments(GHSSamples);
    // Dividing by 99 makes K = 1 give 0 and K = 100 give exactly 1, so both ends are sampled.
    for (int K = 1; K <= GHSSamples; ++K) Parameters.push_back(static_cast<float>(K - 1) / (GHSSamples - 1));
  }
  // When the section keeps its own points, an interior knuckle has been entered twice by now. The
  // array is cut to the count as it stands after the sort, and the caller announces the size of
  // that cut array.
  int32_t Kept = static_cast<int32_t>(Parameters.size());
  SortFloatArray(Parameters, Kept);
  Parameters.resize(static_cast<size_t>(Kept));
  return Parameters;
}

}  // namespace

void WriteGHS(const TVeskCraft& Model, TVeskSections& Sections, TVeskTextLines& Lines) {
  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  const bool Imperial = Project.GetUnits() == usImperial;
  // The factor from model lengths to feet, 1 when the project is imperial. A metric length of 100
  // becomes 100 / 0.304801 = 328.083. The line "P:F" or "P:M" follows the project's units, but the
  // numbers are scaled to feet in both cases.
  const double F = Imperial ? 1.0 : 1 / 0.304801;
  // The project name is used directly instead of HullName, so an unnamed project starts with an
  // empty line and not with the file name. The limit of 58 counts characters, not bytes.
  Lines.insert(Lines.end(), {FirstCharacters(OneLine(Project.GetProjectName()), 58),
                             "L:" + Fixed7(Project.GetLength() * F, 3), "W:" + Fixed7(Project.GetBeam() * F, 3),
                             "OL:Frame 0", "OT:Centerplane", "OV:Baseline", Imperial ? "P:F" : "P:M",
                             "\\Generated with KORVAline", "\\", "*", "HULL", std::to_string(Sections.size())});
  for (auto Section = Sections.rbegin(); Section != Sections.rend(); ++Section) {
    TVeskSpline& S = **Section;
    const int32_t Last = S.FGetNumberOfPoints() - 1;
    // The test for Last keeps an empty section from being indexed. The knuckle is set before the
    // copy is added: the old end then becomes an interior point, and GHSParameters looks for
    // knuckles among interior points only.
    if (Last >= 0 && S.FGetPoint(Last).Y > 0) {
      S.FSetKnuckle(Last, true);
      S.Add(S.FGetPoint(Last));
    }
    // Taken after the extra point is in place, since adding it changes the number of points. The
    // size has to be known before the first point line because it is part of the section's
    // heading.
    const TFloatArray Parameters = GHSParameters(S);
    // The position is written with its sign reversed: x = 10 in a metric project gives -32.8083.
    Lines.push_back(Trimmed4(-SectionMinX(S) * F) + "," + std::to_string(Parameters.size()));
    for (const float T : Parameters) {
      const T3DCoordinate P = S.Value(T);
      Lines.push_back(Trimmed4(P.Y * F) + "," + Trimmed4(P.Z * F));
    }
  }
  // The closing block is fixed text except for the density, which is written as the project stores
  // it. The factor F applies to lengths only.
  Lines.insert(Lines.end(), {"0,0,0", "**", "HULL.C", "0", "1.0", "0,0,0", "HULL", "***", "HULL", "WATER", "1",
                             Fixed7(Project.GetWaterDensity(), 3), "0,0,0", "1", "HULL.C", "****"});
}

// ---- offsets ---------------------------------------------------------------------------------------

namespace {

// The intersections of a list that have a curve, each built first.
std::vector<TVeskIntersection*> WithCurves(const TFasterList<TVeskIntersection>& List) {
  std::vector<TVeskIntersection*> Result;
  for (TVeskIntersection* Item : List) {
    // An intersection is built before its curves are counted, so that one not yet calculated is
    // not mistaken for an empty one. The result holds pointers into the model's list and owns
    // nothing.
    if (!Item->GetBuild()) Item->Rebuild();
    if (Item->GetCount() > 0) Result.push_back(Item);
  }
  return Result;
}

// Found tells a missing end from one that happens to lie at the origin.
struct TEnd {
  T3DCoordinate Point;
  bool Found = false;
};

// The X of a waterline's end on the centre line, aft (smaller X) or forward.
float ContourEnd(const TVeskIntersection& Waterline, bool Forward) {
  TEnd Best;
  for (TVeskSpline* Curve : Waterline.Items) {
    const int32_t Count = Curve->FGetNumberOfPoints();
    if (Count < 2) continue;
    const T3DCoordinate A = Curve->FGetPoint(0), B = Curve->FGetPoint(Count - 1);
    // Picks the end with the smaller x for aft and the other one for forward. With A.X = 2 and B.X
    // = 30, aft gives A and forward gives B.
    const T3DCoordinate End = (B.X < A.X) != Forward ? B : A;
    // An end more than 1e-4 off the centre plane, such as a waterline stopping at a transom, does
    // not count as a contour end.
    if (std::fabs(End.Y) >= 1e-4f) continue;
    // Compared with the stored value as it stands, sign and all.
    if (!Best.Found || std::fabs(End.Y) < Best.Point.Y) Best = {End, true};
  }
  // A waterline without an end on the centre line yields 0, which reads the same in the table as
  // an end at x = 0.
  return Best.Found ? Best.Point.X : 0;
}

// The largest offset of a station at a waterline, the first one on a tie.
float OffsetAt(const TVeskIntersection& Station, const TVeskPlane& Waterplane) {
  // Sizes are compared without sign but the value keeps its own. Crossings at 1.5, -2 and 2 give
  // -2, because the later 2 is not larger. A station that does not reach the waterplane gives 0.
  float Offset = 0;
  for (TVeskSpline* Curve : Station.Items) {
    TVeskIntersectionData Data;
    if (!Curve->IntersectPlane(Waterplane, Data)) continue;
    for (int32_t I = 0; I < Data.NumberOfIntersections; ++I)
      if (std::fabs(Data.Points[I].Y) > std::fabs(Offset)) Offset = Data.Points[I].Y;
  }
  return Offset;
}

struct TDeckAndKeel {
  TEnd Deck, Keel;
};

// Looks at the two ends of each curve and never at the points between them. The upper end is a
// candidate for the deck wherever it lies, while the lower end must be on the centre plane to
// count as keel. A single curve from y = 0, z = 0 to y = 4, z = 6 gives a deck at height 6 and a
// keel at 0.
TDeckAndKeel DeckAndKeel(const TVeskIntersection& Station) {
  TDeckAndKeel Result;
  for (TVeskSpline* Curve : Station.Items) {
    const int32_t Count = Curve->FGetNumberOfPoints();
    if (Count < 2) continue;
    const T3DCoordinate A = Curve->FGetPoint(0), B = Curve->FGetPoint(Count - 1);
    // At equal heights the start of the curve counts as the upper end and its last point as the
    // lower one.
    const T3DCoordinate Upper = B.Z > A.Z ? B : A, Lower = B.Z > A.Z ? A : B;
    // Compared with the stored values as they stand, sign and all.
    if (!Result.Deck.Found || std::fabs(Upper.Z) > Result.Deck.Point.Z) Result.Deck = {Upper, true};
    if (std::fabs(Lower.Y) < 1e-4f && (!Result.Keel.Found || std::fabs(Lower.Z) < Result.Keel.Point.Z))
      Result.Keel = {Lower, true};
  }
  return Result;
}

// The width of 8 matches the blanks that open a waterline row, which keeps the columns of both
// kinds of row aligned.
std::string Field(double Value) { return PadRight(FormatFloatFixed(3, Value), 8); }

}  // namespace

void WriteOffsets(TVeskCraft& Model, TVeskTextLines& Lines) {
  const std::vector<TVeskIntersection*> W = WithCurves(Model.Waterlines), S = WithCurves(Model.Stations);
  // Rows: waterline heights, aft ends, one per station, forward ends. Columns: station position,
  // one per waterline, deck height, deck half breadth, keel height. Three waterlines and ten
  // stations give 7 columns and 13 rows. Even without stations there are 3 rows, so the aft and
  // forward rows never coincide.
  const size_t Columns = W.size() + 4, Rows = S.size() + 3;
  std::vector<std::vector<double>> Table(Rows, std::vector<double>(Columns, 0.0));
  for (size_t J = 0; J < W.size(); ++J) {
    // A plane's position along its axis is minus its d, so a waterline at height 2 has d = -2. The
    // stations below follow the same rule.
    Table[0][J + 1] = -W[J]->GetPlane().d;
    Table[1][J + 1] = ContourEnd(*W[J], false);
    Table[Rows - 1][J + 1] = ContourEnd(*W[J], true);
  }
  for (size_t I = 0; I < S.size(); ++I) {
    std::vector<double>& Row = Table[I + 2];
    Row[0] = -S[I]->GetPlane().d;
    for (size_t J = 0; J < W.size(); ++J) Row[J + 1] = OffsetAt(*S[I], W[J]->GetPlane());
    const TDeckAndKeel Ends = DeckAndKeel(*S[I]);
    // Ends that were not found leave their cells at the 0 the table was filled with.
    if (Ends.Deck.Found) {
      Row[W.size() + 1] = Ends.Deck.Point.Z;
      Row[W.size() + 2] = Ends.Deck.Point.Y;
    }
    if (Ends.Keel.Found) Row[W.size() + 3] = Ends.Keel.Point.Z;
  }

  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  // The counts are those of the filtered lists, so they match the rows and columns that follow.
  // The switches must agree with the table too: deck line and both contours are announced and
  // written, the flat of bottom is neither.
  Lines.insert(Lines.end(), {std::to_string(W.size()) + " // Number of waterlines",
                             std::to_string(S.size()) + " // Number of stations", "1 // Read deckline",
                             "1 // Read contour", "1 // Read aft contour", "1 // Read forward contour",
                             "0 // Read flat of bottom", FormatFloatFixed(3, Project.GetLength()) + " // Length",
                             FormatFloatFixed(3, Project.GetBeam()) + " // Beam",
                             FormatFloatFixed(3, Project.GetDraft()) + " // Draft"});
  // Prints the waterline columns only. The station position is replaced by blanks and the three
  // deck and keel cells are left out, because they have no meaning in these rows.
  auto WaterlineRow = [&](const std::vector<double>& Row) {
    std::string Line(8, ' ');
    for (size_t J = 1; J <= W.size(); ++J) Line += " " + Field(Row[J]);
    return Line;
  };
  Lines.push_back(WaterlineRow(Table[0]));
  Lines.push_back(WaterlineRow(Table[1]));
  for (size_t I = 0; I < S.size(); ++I) {
    std::string Line = Field(Table[I + 2][0]);
    for (size_t J = 1; J < Columns; ++J) Line += " " + Field(Table[I + 2][J]);
    Lines.push_back(Line);
  }
  // The forward contour follows the last station, as the aft contour precedes the first one.
  Lines.push_back(WaterlineRow(Table[Rows - 1]));
}

// ---- points and facets -----------------------------------------------------------------------------

void WriteCoordinates(const TVeskSubdivisionSurface& Surface, TVeskTextLines& Lines) {
  // Declared outside the loop as buffers that FormatFloatRight fills anew for each point.
  std::string X, Y, Z;
  for (int I = 0; I < Surface.FGetNumberOfPoints(); ++I) {
    const T3DCoordinate& P = Surface.FGetPoint(I)->FGetCoordinate();
    FormatFloatRight(6, 12, X, P.X);
    FormatFloatRight(6, 12, Y, P.Y);
    FormatFloatRight(6, 12, Z, P.Z);
    Lines.push_back(X + " " + Y + " " + Z);
  }
}

namespace {

std::string Triple(const T3DCoordinate& P) { return Trimmed4(P.X) + " " + Trimmed4(P.Y) + " " + Trimmed4(P.Z); }

// The normal is derived from the corners in the order in which they are listed, so reversing a
// face changes both together.
void Facet(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3, TVeskTextLines& Lines) {
  Lines.insert(Lines.end(), {"  facet normal " + Triple(TriangleNormal(P1, P2, P3)), "    outer loop",
                             "      vertex " + Triple(P1), "      vertex " + Triple(P2), "      vertex " + Triple(P3),
                             "    endloop", "  endfacet"});
}

}  // namespace

void WriteSTL(const TVeskSubdivisionSurface& Surface, TVeskTextLines& Lines) {
  Lines.push_back("solid");
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetVisible()) continue;
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces())
      for (const TVeskSubdivisionFace* Child : Face->Children) {
        const TFasterList<TVesksubdivisionPoint>& P = Child->Points;
        // The polygon is split into a fan around its first point: corners 0 to 3 give the
        // triangles 0, 1, 2 and 0, 2, 3. A face of n points makes n - 2 facets, and one with fewer
        // than three makes none.
        for (int K = 2; K < P.Count(); ++K)
          Facet(P[0]->FGetCoordinate(), P[K - 1]->FGetCoordinate(), P[K]->FGetCoordinate(), Lines);
      }
  }
  Lines.push_back("endsolid");
}
