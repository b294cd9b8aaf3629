#include "reports/html_elements.h"

#include <functional>
#include <map>

#include "reports/html_lexer.h"
#include "reports/html_viewer.h"

using namespace html_lexer;

namespace {

// Sizes and spacings of tags are kept to what a page can show.
constexpr int32_t MaxHTMLExtent = 32767;
constexpr int32_t MaxSpan = 1000;

// Optionally "N%", N followed by "PX" (either case) or "*", else a plain N.
enum TLengthForms : unsigned { lfPercent = 1, lfPx = 2, lfStar = 4 };
THTMLLength ParseLength(const std::string& Text, unsigned Forms) {
  const bool AllowPx = Forms & lfPx;
  if (Text.empty()) return {};
  if ((Forms & lfStar) && Text == "*") return {THTMLLength::Star, 0};
  if ((Forms & lfPercent) && Text.back() == '%')
    return {THTMLLength::Percent, ParseHTMLInteger(Text.substr(0, Text.size() - 1), 0, MaxHTMLExtent)};
  const size_t Px = AllowPx ? UpperCase(Text).find("PX") : std::string::npos;
  if (Px != std::string::npos) return {THTMLLength::Pixels, ParseHTMLInteger(Text.substr(0, Px), 0, MaxHTMLExtent)};
  return {THTMLLength::Pixels, ParseHTMLInteger(Text, 0, MaxHTMLExtent)};
}

std::string LengthText(const THTMLLength& L) {
  switch (L.Kind) {
    case THTMLLength::None: return "none";
    case THTMLLength::Pixels: return std::to_string(L.Value);
    case THTMLLength::Percent: return std::to_string(L.Value) + "%";
    case THTMLLength::Star: return "*";
  }
  return "";
}

// IMG compares its alignment as written, TD in upper case.
THTMLAlign ParseAlign(const std::string& Text) {
  if (Text == "RIGHT") return haRight;
  if (Text == "CENTER") return haCenter;
  return haLeft;
}

std::string ColorText(uint32_t Color) { return ColorToHTML(Color); }

}  // namespace

std::unique_ptr<TVeskHTMLObject> CreateHTMLElement(const std::string& TagName, TVeskHTMLViewer* Viewer) {
  using TMaker = std::function<std::unique_ptr<TVeskHTMLObject>(TVeskHTMLViewer*)>;
  static const std::map<std::string, TMaker> Makers = [] {
    std::map<std::string, TMaker> M;
    const auto Add = [&M]<class T>(const char* Name, T*) {
      M[Name] = [](TVeskHTMLViewer* V) { return std::make_unique<T>(V); };
    };
    Add("BODY", static_cast<TVeskHTML_BODY*>(nullptr));
    Add("A", static_cast<TVeskHTML_A*>(nullptr));
    Add("B", static_cast<TVeskHTML_B*>(nullptr));
    Add("BLOCKQUOTE", static_cast<TVeskHTML_BLOCKQUOTE*>(nullptr));
    Add("BR", static_cast<TVeskHTML_BR*>(nullptr));
    Add("CENTER", static_cast<TVeskHTML_CENTER*>(nullptr));
    Add("DIV", static_cast<TVeskHTML_DIV*>(nullptr));
    Add("FONT", static_cast<TVeskHTML_FONT*>(nullptr));
    Add("HR", static_cast<TVeskHTML_HR*>(nullptr));
    Add("I", static_cast<TVeskHTML_I*>(nullptr));
    Add("IMG", static_cast<TVeskHTML_IMG*>(nullptr));
    Add("P", static_cast<TVeskHTML_P*>(nullptr));
    Add("PRE", static_cast<TVeskHTML_PRE*>(nullptr));
    Add("SCRIPT", static_cast<TVeskHTML_SCRIPT*>(nullptr));
    Add("TABLE", static_cast<TVeskHTML_TABLE*>(nullptr));
    Add("THEAD", static_cast<TVeskHTML_THEAD*>(nullptr));
    Add("TBODY", static_cast<TVeskHTML_TBODY*>(nullptr));
    Add("TFOOT", static_cast<TVeskHTML_TFOOT*>(nullptr));
    Add("TR", static_cast<TVeskHTML_TR*>(nullptr));
    Add("TD", static_cast<TVeskHTML_TD*>(nullptr));
    Add("TT", static_cast<TVeskHTML_TT*>(nullptr));
    Add("U", static_cast<TVeskHTML_U*>(nullptr));
    for (int Level = 0; Level < 6; ++Level)
      M["H" + std::to_string(Level + 1)] = [Level](TVeskHTMLViewer* V) {
        return std::make_unique<TVeskHTML_HEADER>(V, Level);
      };
    return M;
  }();
  const auto Found = Makers.find(TagName);
  return Found == Makers.end() ? nullptr : Found->second(Viewer);
}

void TVeskHTMLPlainElement::GetEndTags(THTMLStringArray& Tags) const { Tags = {std::string("/") + FTag}; }

void TVeskHTML_BODY::ReadAttributes() {
  if (const std::string* V = Attribute("TEXT")) TextColor = HTMLToColor(*V);
  if (const std::string* V = Attribute("BGCOLOR")) BgColor = HTMLToColor(*V);
  if (const std::string* V = Attribute("LINK")) LinkColor = HTMLToColor(*V);
  FViewer->SetBody(this);
}

std::string TVeskHTML_BODY::DumpFields() const {
  return "text " + ColorText(TextColor) + " bg " + ColorText(BgColor) + " link " + ColorText(LinkColor);
}

void TVeskHTML_SCRIPT::Clear() {
  TVeskHTMLPlainElement::Clear();
  AcceptsText = false;
}

void TVeskHTML_FONT::ReadAttributes() {
  if (const std::string* V = Attribute("FACE")) Face = *V;
  if (const std::string* V = Attribute("COLOR")) Color = static_cast<THTMLColor>(HTMLToColor(*V));
  const std::string* V = Attribute("SIZE");
  if (!V) return;
  std::string Text = UpperCase(*V);
  if (Text.find("PT") != std::string::npos) {
    for (size_t At; (At = Text.find("PT")) != std::string::npos;) Text.erase(At, 2);
    SizeKind = skPoints;
    Size = static_cast<int8_t>(ParseHTMLInteger(std::string(Trimmed(Text)), 1, 127));
  } else {
    SizeKind = Text.find_first_of("+-") != std::string::npos ? skRelative : skAbsolute;
    Size = static_cast<int8_t>(ParseHTMLInteger(Text, -128, 127));
  }
}

std::string TVeskHTML_FONT::DumpFields() const {
  static const char* const Kinds[] = {"none", "points", "absolute", "relative"};
  std::string Result = "size " + std::string(Kinds[SizeKind]) + " " + std::to_string(Size);
  if (Color >= 0) Result += " color " + ColorText(static_cast<uint32_t>(Color));
  return Result;
}

TVeskHTML_HEADER::TVeskHTML_HEADER(TVeskHTMLViewer* AViewer, int ALevel)
    : TVeskHTMLObject(AViewer), Level(ALevel), FTag("H" + std::to_string(ALevel + 1)) {}

void TVeskHTML_HR::ReadAttributes() {
  if (const std::string* V = Attribute("WIDTH")) Width = ParseLength(*V, lfPercent);
  if (const std::string* V = Attribute("SIZE")) Size = ParseHTMLInteger(*V, 0, MaxHTMLExtent);
  if (const std::string* V = FStyle ? FStyle->Property("COLOR") : nullptr) Color = HTMLToColor(*V);
}

void TVeskHTML_IMG::ReadAttributes() {
  if (const std::string* V = Attribute("BORDER")) Border = ParseHTMLInteger(*V, 0, MaxHTMLExtent);
  if (const std::string* V = Attribute("WIDTH")) Width = ParseLength(*V, lfPx).Value;
  if (const std::string* V = Attribute("HEIGHT")) Height = ParseLength(*V, lfPx).Value;
  if (const std::string* V = Attribute("ALIGN")) Align = ParseAlign(*V);
  if (const std::string* V = Attribute("ALT")) Alt = *V;
  if (const std::string* V = Attribute("SRC")) {
    Src = *V;
    Picture = FViewer->TakePicture(*this);
  }
}

std::string TVeskHTML_IMG::DumpFields() const {
  std::string Result = "align " + std::to_string(Align);
  if (Picture) Result += " picture " + std::to_string(Picture->Width()) + "x" + std::to_string(Picture->Height());
  else Result += " no picture";
  return Result;
}

void TVeskHTML_TABLE::AddChild(std::unique_ptr<TVeskHTMLObject> Child) {
  if (auto* Section = dynamic_cast<TVeskHTML_THEAD*>(Child.get())) Head = Section;
  else if (auto* Section = dynamic_cast<TVeskHTML_TBODY*>(Child.get())) Bodies.push_back(Section);
  else if (auto* Section = dynamic_cast<TVeskHTML_TFOOT*>(Child.get())) Foot = Section;
  TVeskHTMLPlainElement::AddChild(std::move(Child));
}

void TVeskHTML_TABLE::Clear() {
  Head = nullptr;
  Bodies.clear();
  Foot = nullptr;
  ReleaseGrid();
  TVeskHTMLPlainElement::Clear();
}

void TVeskHTML_TABLE::ReadAttributes() {
  if (const std::string* V = Attribute("BGCOLOR")) BgColor = static_cast<THTMLColor>(HTMLToColor(*V));
  if (const std::string* V = Attribute("WIDTH")) Width = ParseLength(*V, lfPercent | lfPx);
  if (const std::string* V = Attribute("BORDER")) Border = ParseHTMLInteger(*V, 0, MaxHTMLExtent);
  if (const std::string* V = Attribute("CELLSPACING")) CellSpacing = ParseHTMLInteger(*V, 0, MaxHTMLExtent);
  if (const std::string* V = Attribute("CELLPADDING")) CellPadding = ParseHTMLInteger(*V, 0, MaxHTMLExtent);
  if (const std::string* V = Attribute("RULES")) Rules = UpperCase(*V);
  if (const std::string* V = Attribute("FRAME")) {
    static const char* const Frames[] = {"VOID", "ABOVE", "BELOW", "HSIDES", "LHS", "RHS", "VSIDES", "BOX", "BORDER"};
    for (uint8_t I = 0; I < 9; ++I)
      if (*V == Frames[I]) Frame = I;
  }
}

std::string TVeskHTML_TABLE::DumpFields() const {
  return "border " + std::to_string(Border) + " spacing " + std::to_string(CellSpacing) + " padding " +
         std::to_string(CellPadding) + " frame " + std::to_string(Frame) + " rules " + Rules + " width " +
         LengthText(Width);
}

void TVeskHTML_TD::ReadAttributes() {
  if (const std::string* V = Attribute("BACKGROUND")) Background = static_cast<THTMLColor>(HTMLToColor(*V));
  if (const std::string* V = Attribute("COLSPAN")) Colspan = ParseHTMLInteger(*V, 1, MaxSpan);
  if (const std::string* V = Attribute("ROWSPAN")) Rowspan = ParseHTMLInteger(*V, 1, MaxSpan);
  if (const std::string* V = Attribute("HEIGHT")) Height = ParseLength(*V, 0);
  if (const std::string* V = Attribute("WIDTH")) Width = ParseLength(*V, lfPercent | lfStar);
  if (const std::string* V = Attribute("ALIGN")) Align = ParseAlign(UpperCase(*V));
  if (const std::string* V = FStyle ? FStyle->Property("BACKGROUND") : nullptr) {
    StyleBackground = static_cast<THTMLColor>(HTMLToColor(*V));
    HasStyleBackground = true;
  }
}

std::string TVeskHTML_TD::DumpFields() const {
  std::string Result = "align " + std::to_string(Align) + " span " + std::to_string(Colspan) + "x" +
                       std::to_string(Rowspan);
  if (Width.Kind != THTMLLength::None) Result += " width " + LengthText(Width);
  if (HasStyleBackground) Result += " background " + ColorText(static_cast<uint32_t>(StyleBackground));
  return Result;
}

std::string TVeskHTML_TEXT::DumpFields() const {
  std::string Result;
  for (const std::string& Word : Words) {
    if (!Result.empty()) Result += ' ';
    Result += '"';
    for (const char C : Word) Result += C == '\r' ? std::string("\\r") : std::string(1, C);
    Result += '"';
  }
  return Result;
}
