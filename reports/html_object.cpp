#include "reports/html_object.h"

#include <algorithm>

#include "reports/html_elements.h"
#include "reports/html_lexer.h"
#include "reports/html_viewer.h"

using namespace html_lexer;

TVeskHTMLObject::TVeskHTMLObject(TVeskHTMLViewer* AViewer) : FViewer(AViewer) {}

TVeskHTMLObject::~TVeskHTMLObject() = default;

void TVeskHTMLObject::AddChild(std::unique_ptr<TVeskHTMLObject> Child) {
  Child->FParent = this;
  FChildren.push_back(std::move(Child));
}

void TVeskHTMLObject::GetEndTags(THTMLStringArray& Tags) const { Tags.clear(); }

void TVeskHTMLObject::Clear() {
  FChildren.clear();
  FParameters.clear();
  Position = 0;
  AcceptsText = true;
  FStyle.reset();
  FStyleFontSize = 0;
}

const std::string* TVeskHTMLObject::Attribute(std::string_view Name) const {
  for (const THTMLParameter& P : FParameters)
    if (P.Name == Name) return &P.Value;
  return nullptr;
}

int TVeskHTMLObject::Depth() const {
  int Result = 0;
  for (const TVeskHTMLObject* P = FParent; P; P = P->FParent) ++Result;
  return Result;
}

void TVeskHTMLObject::SetAttributes(const THTMLStringArray& TagWords) {
  for (size_t I = 1; I < TagWords.size() && FParameters.size() < MaxHTMLParameters; ++I) {
    std::string Word = TagWords[I];
    std::replace(Word.begin(), Word.end(), '"', ' ');
    const size_t Equals = Word.find('=');
    if (Equals == std::string::npos) continue;
    std::string Name(Trimmed(std::string_view(Word).substr(0, Equals)));
    std::string Value(Trimmed(std::string_view(Word).substr(Equals + 1)));
    if (Name == "STYLE") ReadStyle(Value);
    else FParameters.push_back(THTMLParameter{std::move(Name), std::move(Value)});
  }
}

void TVeskHTMLObject::ReadStyle(const std::string& Value) {
  for (const std::string& Part : SplitOutsideQuotes(Value, ';')) {
    const size_t Colon = Part.find(':');
    if (Colon == std::string::npos) continue;
    if (!FStyle) FStyle = std::make_unique<TVeskHTML_Style>(FViewer);
    const std::string_view Whole(Part);
    FStyle->AddProperty(UpperCase(std::string(Trimmed(Whole.substr(0, Colon)))),
                        std::string(Trimmed(Whole.substr(Colon + 1))));
  }
}

void TVeskHTML_Style::AddProperty(std::string Name, std::string Value) {
  if (FParameters.size() < MaxHTMLParameters) FParameters.push_back(THTMLParameter{std::move(Name), std::move(Value)});
}

void TVeskHTMLObject::Parse(std::string& EndTag) {
  if (const std::string* Size = FStyle ? FStyle->Property("FONT-SIZE") : nullptr) {
    std::string Points = UpperCase(*Size);
    for (size_t At; (At = Points.find("PT")) != std::string::npos;) Points.erase(At, 2);
    FStyleFontSize = ParseHTMLInteger(std::string(Trimmed(Points)), 1, 127);
  }
  ReadAttributes();
  if (IsLeaf()) EndTag.clear();
  else ParseContent(EndTag);
}

bool TVeskHTMLObject::InsidePre() const {
  for (const TVeskHTMLObject* E = this; E; E = E->FParent)
    if (dynamic_cast<const TVeskHTML_PRE*>(E)) return true;
  return false;
}

void TVeskHTMLObject::AddTextRun(const std::string& Run) {
  if (!AcceptsText || Run == "\r\n") return;
  THTMLStringArray Words = InsidePre() ? PreWords(Run) : TextWords(Run);
  if (!Words.empty()) AddChild(std::make_unique<TVeskHTML_TEXT>(FViewer, std::move(Words)));
}

void TVeskHTMLObject::ParseContent(std::string& EndTag) {
  THTMLTagReader& Reader = FViewer->Reader();
  THTMLStringArray EndTags;
  GetEndTags(EndTags);
  const auto IsEndTag = [&EndTags](const std::string& Text) {
    return std::find(EndTags.begin(), EndTags.end(), Text) != EndTags.end();
  };
  while (!Reader.AtEnd()) {
    std::string Run;
    if (Reader.TakeRunBefore(Run)) AddTextRun(Run);
    const THTMLTag Tag = Reader.Current();
    if (Tag.Words.empty()) {
      Reader.Next();
      continue;
    }
    const std::string& Name = Tag.Words.front();
    std::unique_ptr<TVeskHTMLObject> Child = Depth() < MaxHTMLDepth ? CreateHTMLElement(Name, FViewer) : nullptr;
    if (Child) {
      TVeskHTMLObject& Element = *Child;
      Element.Position = Reader.Offset();
      Reader.Next();
      AddChild(std::move(Child));
      Element.SetAttributes(Tag.Words);
      std::string ChildEnd;
      Element.Parse(ChildEnd);
      if (IsEndTag(Name)) {
        EndTag = Name;
        return;
      }
      continue;
    }
    if (IsEndTag(Tag.Text)) {
      EndTag = Tag.Text;
      return;
    }
    Reader.Next();
  }
  EndTag.clear();
}

THTMLSize TVeskHTMLObject::Measure() {
  if (FStyleFontSize <= 0) return MeasureContent();
  FViewer->PushFont();
  FViewer->SetFontSize(FStyleFontSize);
  const THTMLSize Size = MeasureContent();
  FViewer->PopFont();
  return Size;
}

void TVeskHTMLObject::Draw() {
  if (FStyleFontSize <= 0) return DrawContent();
  FViewer->PushFont();
  FViewer->SetFontSize(FStyleFontSize);
  DrawContent();
  FViewer->PopFont();
}

THTMLSize TVeskHTMLObject::MeasureContent() { return MeasureChildren(); }

void TVeskHTMLObject::DrawContent() { DrawChildren(); }

THTMLSize TVeskHTMLObject::MeasureChildren() {
  THTMLSize Size;
  int64_t Height = 0;
  for (const std::unique_ptr<TVeskHTMLObject>& Child : FChildren) {
    const THTMLSize ChildSize = Child->Measure();
    Size.Width = std::max(Size.Width, ChildSize.Width);
    Height += ChildSize.Height;
  }
  Size.Height = ClampCoordinate(Height);
  return Size;
}

void TVeskHTMLObject::DrawChildren() {
  for (const std::unique_ptr<TVeskHTMLObject>& Child : FChildren) Child->Draw();
}

void TVeskHTMLObject::DumpTo(std::string& Out, int Indent) const {
  Out.append(static_cast<size_t>(Indent) * 2, ' ');
  Out += TagName();
  for (const THTMLParameter& P : FParameters) Out += " " + P.Name + "=" + P.Value;
  if (FStyle)
    for (const THTMLParameter& P : FStyle->Parameters()) Out += " style:" + P.Name + "=" + P.Value;
  const std::string Fields = DumpFields();
  if (!Fields.empty()) Out += " {" + Fields + "}";
  Out += "\n";
  for (const std::unique_ptr<TVeskHTMLObject>& Child : FChildren) Child->DumpTo(Out, Indent + 1);
}
