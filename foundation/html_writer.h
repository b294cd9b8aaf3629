#pragma once
// The writing routines of the program's HTML report dialect. Every producer of a
// report (model, analysis, tools) builds its lines with these, so that the viewer
// and a browser read the same small set of tags. The routines take markup: a text
// that comes from a model, a file or the user is passed through HTMLEscape first.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/html_escape.h"

// The rows of one table section, each one complete row made by HTMLTableRow; the
// parser also keeps its end-tag lists and split words in this type.
using THTMLStringArray = std::vector<std::string>;

// A colour as the reports hand it around: 0x00BBGGRR, or -1 for no colour.
using THTMLColor = int32_t;

// `<font FACE="Face" size="1">`; the producer closes it with "</font>".
std::string HTMLFontFaceTag(const std::string& Face);
// Text in a font tag with the size attribute when Size is not empty and the colour
// when Color >= 0.
std::string HTMLFontTag(const std::string& Size, THTMLColor Color, const std::string& Text);
// "#RRGGBB" in upper-case hexadecimal digits.
std::string ColorToHTML(uint32_t Color);
// The inverse of ColorToHTML for any text of seven characters (the first may be
// anything); silver for a text of another length. Throws EConvertError naming the
// text when a digit pair is not hexadecimal.
uint32_t HTMLToColor(const std::string& Text);
// "Void", "Above", "Below", "HSides", "Lhs", "Rhs", "VSides", "Box", else "border".
std::string HTMLFrameName(uint8_t Index);
// Appends the lines of one table: its opening tag, the sections that have rows and
// "</table>". Width and Rules are left out when empty, the font size when 0.
void HTMLTable(std::vector<std::string>& List, const std::string& Width, int32_t Border, uint8_t Frame,
               const std::string& Rules, int32_t FontSize, const THTMLStringArray& Head,
               const THTMLStringArray& Body, const THTMLStringArray& Foot);
void AddHTMLRow(const std::string& Row, THTMLStringArray& Rows);
// One "<TR>...</TR>" row. A single alignment applies to every cell of a row of
// several cells; otherwise alignment i goes to cell i. A missing span is 1 and is
// not written; an empty cell holds "&nbsp".
std::string HTMLTableRow(THTMLColor BgColor, const std::vector<std::string>& Cells,
                         const std::vector<int32_t>& Colspans, const std::vector<std::string>& Aligns);
std::string HTMLItalic(const std::string& Text);
std::string HTMLBold(const std::string& Text);
// Name with its extension replaced by Extension (which includes its full stop):
// everything from the last full stop of the last path part on, or Extension
// appended when that part has none.
std::string ChangeFileExt(const std::string& Name, const std::string& Extension);
// Prefix + " " + the digits of the report clock + ".jpg": the SRC of a picture
// and the name it is saved under beside the page. No two calls of one process give
// the same digits.
std::string UniqueImageName(const std::string& Prefix);
