#pragma once
// TVeskHTMLObject: one element of a parsed report, the base of every element
// class. An element owns its children, keeps its tag's attributes (and, when the
// tag has a STYLE attribute, its style properties) and knows how to read its
// content from the report text, measure itself and draw itself onto the page
// being built (html_layout.cpp, html_table.cpp).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/html_writer.h"

class TVeskHTMLViewer;
class TVeskHTML_Style;

struct THTMLParameter {
  std::string Name;
  std::string Value;
};
using THTMLParameterList = std::vector<THTMLParameter>;

// Width and height in printer pixels.
struct THTMLSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

class TVeskHTMLObject {
public:
  explicit TVeskHTMLObject(TVeskHTMLViewer* AViewer);
  virtual ~TVeskHTMLObject();
  TVeskHTMLObject(const TVeskHTMLObject&) = delete;
  TVeskHTMLObject& operator=(const TVeskHTMLObject&) = delete;

  // The tag name as the parser compares it ("TD", "H2"), or "TEXT".
  virtual const char* TagName() const = 0;

  // Appends the child and becomes its parent.
  virtual void AddChild(std::unique_ptr<TVeskHTMLObject> Child);
  // The tags that end this element's content.
  virtual void GetEndTags(THTMLStringArray& Tags) const;
  // Reads the attributes into the element's fields, then its content from the
  // current tag on; EndTag receives the tag at which the content ended (empty at
  // the end of the text). Throws EConvertError for a value that is no number.
  virtual void Parse(std::string& EndTag);
  // Children, attributes, style and position go; AcceptsText is true again.
  virtual void Clear();

  // The size in printer pixels, and drawing at the viewer's cursor, which moves
  // on. A style with a font size sets that size around both.
  THTMLSize Measure();
  void Draw();

  TVeskHTMLViewer* Viewer() const { return FViewer; }
  TVeskHTMLObject* Parent() const { return FParent; }
  const std::vector<std::unique_ptr<TVeskHTMLObject>>& Children() const { return FChildren; }
  const THTMLParameterList& Parameters() const { return FParameters; }
  const TVeskHTML_Style* Style() const { return FStyle.get(); }
  // The value of the attribute Name (as the parser keeps names: upper case), or
  // nullptr when the tag has none.
  const std::string* Attribute(std::string_view Name) const;
  // Steps from the root: the viewer is 0.
  int Depth() const;
  // The nearest element above this one of type T, or nullptr.
  template <class T>
  T* FindAncestor() const {
    for (TVeskHTMLObject* P = FParent; P; P = P->FParent)
      if (T* Found = dynamic_cast<T*>(P)) return Found;
    return nullptr;
  }

  // The words of the tag after its name become attributes and style properties.
  void SetAttributes(const THTMLStringArray& TagWords);

  // One line per element, two blanks of indent per level: the tag name, its
  // attributes and what the element made of them.
  void DumpTo(std::string& Out, int Indent) const;

  // The offset of the element's tag in the report text.
  int32_t Position = 0;
  // Whether runs of text inside become children.
  bool AcceptsText = true;

protected:
  // Element classes read their attribute fields here.
  virtual void ReadAttributes() {}
  // Leaves (BR, HR, IMG, text) read no content.
  virtual bool IsLeaf() const { return false; }
  // Without an own rule: the widest child and the children's heights added up.
  virtual THTMLSize MeasureContent();
  // Without an own rule: the children in order.
  virtual void DrawContent();
  // What the dump shows beyond the attributes.
  virtual std::string DumpFields() const { return std::string(); }

  THTMLSize MeasureChildren();
  void DrawChildren();
  // The content loop: tag by tag until an end tag of this element.
  void ParseContent(std::string& EndTag);

  TVeskHTMLViewer* FViewer;
  TVeskHTMLObject* FParent = nullptr;
  std::vector<std::unique_ptr<TVeskHTMLObject>> FChildren;
  THTMLParameterList FParameters;
  std::unique_ptr<TVeskHTML_Style> FStyle;
  // The style's FONT-SIZE in points; 0 without one.
  int32_t FStyleFontSize = 0;

private:
  void AddTextRun(const std::string& Run);
  bool InsidePre() const;
  void ReadStyle(const std::string& Value);
};

// The style properties of an element, names in upper case.
class TVeskHTML_Style final : public TVeskHTMLObject {
public:
  explicit TVeskHTML_Style(TVeskHTMLViewer* AViewer) : TVeskHTMLObject(AViewer) {}
  const char* TagName() const override { return "STYLE"; }
  void AddProperty(std::string Name, std::string Value);
  const std::string* Property(std::string_view Name) const { return Attribute(Name); }
};

// Layout coordinates and sums stay within this size, however large a hostile
// report makes its tables and pictures.
inline constexpr int32_t MaxLayoutCoordinate = 1 << 28;
inline int32_t ClampCoordinate(int64_t Value) {
  return static_cast<int32_t>(Value < -MaxLayoutCoordinate  ? -MaxLayoutCoordinate
                              : Value > MaxLayoutCoordinate ? MaxLayoutCoordinate
                                                            : Value);
}

// The layout's rounding: halves to even.
inline int32_t Round(double Value) {
  if (!(Value > -MaxLayoutCoordinate)) return -MaxLayoutCoordinate;
  if (!(Value < MaxLayoutCoordinate)) return MaxLayoutCoordinate;
  return static_cast<int32_t>(std::nearbyint(Value));
}

// The most attributes (and style properties) one tag keeps.
inline constexpr size_t MaxHTMLParameters = 255;
// Start tags nested deeper than this are skipped.
inline constexpr int MaxHTMLDepth = 256;
