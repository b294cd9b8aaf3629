#include "foundation/html_writer.h"

#include <cmath>
#include <mutex>

#include "foundation/day_clock.h"
#include "foundation/geometry_utils.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

void AppendSection(std::vector<std::string>& List, const char* Open, const THTMLStringArray& Rows,
                   const char* Close) {
  if (Rows.empty()) return;
  List.push_back(Open);
  List.insert(List.end(), Rows.begin(), Rows.end());
  List.push_back(Close);
}

// Picture names are made of the clock's digits at 1e-8 day; two calls never get
// the same value, however fast they follow each other or if the clock goes back.
double NextImageTime() {
  static std::mutex Guard;
  static int64_t Last = -1;
  const std::lock_guard<std::mutex> Lock(Guard);
  const double Now = ReportNow();
  int64_t Units = std::isfinite(Now) && Now > 0 && Now < 1e9 ? std::llround(Now * 1e8) : 0;
  if (Units <= Last) Units = Last + 1;
  Last = Units;
  return double(Units) / 1e8;
}

}  // namespace

std::string HTMLFontFaceTag(const std::string& Face) { return "<font FACE=\"" + Face + "\" size=\"1\">"; }

std::string HTMLFontTag(const std::string& Size, THTMLColor Color, const std::string& Text) {
  std::string Result = "<font";
  if (!Size.empty()) Result += " size=\"" + Size + "\"";
  if (Color >= 0) Result += " color=" + ColorToHTML(static_cast<uint32_t>(Color));
  return Result + ">" + Text + "</font>";
}

std::string ColorToHTML(uint32_t Color) {
  std::string Result = "#";
  for (int Shift : {0, 8, 16}) {
    const unsigned Byte = (Color >> Shift) & 0xFF;
    Result += HexDigits[Byte >> 4];
    Result += HexDigits[Byte & 15];
  }
  return Result;
}

uint32_t HTMLToColor(const std::string& Text) {
  if (Text.size() != 7) return 0xC0C0C0;
  uint32_t Color = 0;
  for (int Pair = 0; Pair < 3; ++Pair) {
    const int High = HexValue(Text[1 + 2 * Pair]), Low = HexValue(Text[2 + 2 * Pair]);
    if (High < 0 || Low < 0) throw EConvertError("'" + Text + "' is not a valid color value");
    Color |= static_cast<uint32_t>(High * 16 + Low) << (8 * Pair);
  }
  return Color;
}

std::string HTMLFrameName(uint8_t Index) {
  static const char* const Names[] = {"Void", "Above", "Below", "HSides", "Lhs", "Rhs", "VSides", "Box"};
  return Index < 8 ? Names[Index] : "border";
}

void HTMLTable(std::vector<std::string>& List, const std::string& Width, int32_t Border, uint8_t Frame,
               const std::string& Rules, int32_t FontSize, const THTMLStringArray& Head,
               const THTMLStringArray& Body, const THTMLStringArray& Foot) {
  std::string Open = "<table";
  if (!Width.empty()) Open += " width=\"" + Width + "\"";
  Open += " border=\"" + std::to_string(Border) + "\"";
  Open += " cellspacing=\"0\"";
  Open += " frame=\"" + HTMLFrameName(Frame) + "\"";
  if (!Rules.empty()) Open += " rules=\"" + Rules + "\"";
  if (FontSize != 0) Open += " STYLE=\"font-size: " + std::to_string(FontSize) + "pt;\"";
  List.push_back(Open + ">");
  AppendSection(List, "<THEAD>", Head, "</THEAD>");
  AppendSection(List, "<TBODY>", Body, "</TBODY>");
  AppendSection(List, "<TFOOT>", Foot, "</TFOOT>");
  List.push_back("</table>");
}

void AddHTMLRow(const std::string& Row, THTMLStringArray& Rows) { Rows.push_back(Row); }

std::string HTMLTableRow(THTMLColor BgColor, const std::vector<std::string>& Cells,
                         const std::vector<int32_t>& Colspans, const std::vector<std::string>& Aligns) {
  const bool OneAlignForAll = Aligns.size() == 1 && Cells.size() > 1;
  std::string Row = "<TR>";
  for (size_t I = 0; I < Cells.size(); ++I) {
    Row += "<td ";
    const std::string& Align = OneAlignForAll ? Aligns[0] : I < Aligns.size() ? Aligns[I] : std::string();
    if (!Align.empty()) Row += "align=\"" + Align + "\"";
    if (BgColor >= 0) Row += " style=\"background: " + ColorToHTML(static_cast<uint32_t>(BgColor)) + ";\"";
    const int32_t Span = I < Colspans.size() ? Colspans[I] : 1;
    if (Span != 1) Row += " colspan=" + std::to_string(Span);
    Row += ">" + (Cells[I].empty() ? std::string("&nbsp") : Cells[I]) + "</td>";
  }
  return Row + "</TR>";
}

std::string HTMLItalic(const std::string& Text) { return "<i>" + Text + "</i>"; }

std::string HTMLBold(const std::string& Text) { return "<b>" + Text + "</b>"; }

std::string ChangeFileExt(const std::string& Name, const std::string& Extension) {
  const size_t Dot = Name.find_last_of(".\\/:");
  if (Dot == std::string::npos || Name[Dot] != '.') return Name + Extension;
  return Name.substr(0, Dot) + Extension;
}

std::string UniqueImageName(const std::string& Prefix) {
  return ChangeFileExt(Prefix + " " + DayCountDigits(NextImageTime()), ".jpg");
}
