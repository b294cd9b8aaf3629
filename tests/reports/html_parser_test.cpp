// The element tree the viewer builds from report text, as short dumps: one line
// per element, its attributes as the parser keeps them and {what it made of them}.

#include <gtest/gtest.h>

#include "reports/html_elements.h"
#include "reports/html_viewer.h"
#include "support/scripted_messages.h"

namespace {

std::string Dump(const std::vector<std::string>& Lines, int Pictures = 0) {
  std::vector<std::unique_ptr<Bitmap>> List;
  for (int I = 0; I < Pictures; ++I) List.push_back(std::make_unique<Bitmap>(10 + I, 5));
  TVeskHTMLViewer Viewer;
  EXPECT_TRUE(Viewer.LoadFromStrings("T", Lines, std::move(List)));
  return Viewer.dumpTree();
}

std::string Dump(const std::string& Line) { return Dump(std::vector<std::string>{Line}); }

TEST(HtmlParser, TextAfterAnEndedChildBelongsToTheCellOnce) {
  EXPECT_EQ(Dump("<table><tr><td><b>x</b> y</td></tr></table>"),
            "TABLE {border 1 spacing 1 padding 1 frame 8 rules  width none}\n"
            "  TR\n"
            "    TD {align 0 span 1x1}\n"
            "      B\n"
            "        TEXT {\"x\"}\n"
            "      TEXT {\"y\"}\n");
}

TEST(HtmlParser, UnknownTagsAreSkippedAndTheirTextStays) {
  EXPECT_EQ(Dump("<p>Hello <span>world</span> there</p>"),
            "P\n  TEXT {\"Hello\"}\n  TEXT {\"world\"}\n  TEXT {\"there\"}\n");
}

TEST(HtmlParser, ATableEndsTheParagraph) {
  EXPECT_EQ(Dump("<body><p>a<table><tr><td>c</td></tr></table>b</body>"),
            "BODY {text #000000 bg #FFFFFF link #0000FF}\n"
            "  P\n"
            "    TEXT {\"a\"}\n"
            "    TABLE {border 1 spacing 1 padding 1 frame 8 rules  width none}\n"
            "      TR\n"
            "        TD {align 0 span 1x1}\n"
            "          TEXT {\"c\"}\n"
            "  TEXT {\"b\"}\n");
}

TEST(HtmlParser, LineBreaksNeedABlankBeforeTheSlash) {
  EXPECT_EQ(Dump("<body>a<br/>b<br />c</body>"),
            "BODY {text #000000 bg #FFFFFF link #0000FF}\n  TEXT {\"a\"}\n  TEXT {\"b\"}\n  BR\n  TEXT {\"c\"}\n");
}

TEST(HtmlParser, ALessThanInsideQuotesStartsATagOfItsOwn) {
  EXPECT_EQ(Dump(R"(<body><img src="a<b.jpg">x</body>)"),
            "BODY {text #000000 bg #FFFFFF link #0000FF}\n"
            "  IMG SRC=a<b.jpg {align 0 no picture}\n"
            "  TEXT {\"x\"}\n");
}

TEST(HtmlParser, CellsCompareTheirAlignmentInUpperCasePicturesAsWritten) {
  const std::string Tree = Dump(
      R"(<table><tr><td align=center>a</td><td ALIGN=CENTER>b</td><td align="center">c</td></tr></table>)"
      R"(<img align="center"><img align=center><img align="CENTER">)");
  EXPECT_EQ(Tree,
            "TABLE {border 1 spacing 1 padding 1 frame 8 rules  width none}\n"
            "  TR\n"
            "    TD ALIGN=CENTER {align 2 span 1x1}\n      TEXT {\"a\"}\n"
            "    TD ALIGN=CENTER {align 2 span 1x1}\n      TEXT {\"b\"}\n"
            "    TD ALIGN=center {align 2 span 1x1}\n      TEXT {\"c\"}\n"
            "IMG ALIGN=center {align 0 no picture}\n"
            "IMG ALIGN=CENTER {align 2 no picture}\n"
            "IMG ALIGN=CENTER {align 2 no picture}\n");
}

TEST(HtmlParser, PicturesGoToTheImagesWithASourceInOrder) {
  TVeskHTMLViewer Viewer;
  std::vector<std::unique_ptr<Bitmap>> Pictures;
  Pictures.push_back(std::make_unique<Bitmap>(10, 5));
  Pictures.push_back(std::make_unique<Bitmap>(11, 5));
  ASSERT_TRUE(Viewer.LoadFromStrings(
      "T", {R"(<img alt="none"><img src="a.jpg"><img src="b.jpg"><img src="c.jpg" alt="third">)"}, std::move(Pictures)));
  EXPECT_EQ(Viewer.dumpTree(),
            "IMG ALT=none {align 0 no picture}\n"
            "IMG SRC=a.jpg {align 0 picture 10x5}\n"
            "IMG SRC=b.jpg {align 0 picture 11x5}\n"
            "IMG SRC=c.jpg ALT=third {align 0 no picture}\n");
  ASSERT_EQ(Viewer.PictureElements().size(), 2u);
  EXPECT_EQ(Viewer.PictureElements()[1]->Src, "b.jpg");
}

TEST(HtmlParser, PreKeepsBlanksAndLineBreaksAndNoEntities) {
  EXPECT_EQ(Dump(std::vector<std::string>{"<pre>  a  b", "  c &lt; d</pre>"}),
            "PRE\n  TEXT {\"  a  b\" \"\\r\" \"  c &lt; d\"}\n");
  EXPECT_EQ(Dump("<pre>x\ny</pre>"), "PRE\n  TEXT {\"x\\r\" \"y\"}\n");
}

TEST(HtmlParser, Entities) {
  EXPECT_EQ(Dump("<p>&lt;= &nbsp a&ltb &#176 &amp;lt; &deg;C &quot;q&quot; &copy;&eacute;&ocirc;&gt;</p>"),
            "P\n  TEXT {\"<=\" \" \" \"a&ltb\" \"\xC2\xB0\" \"&lt;\" \"\xC2\xB0" "C\" \"\"q\"\" "
            "\"\xC2\xA9\xC3\xA9\xC3\xB4>\"}\n");
  EXPECT_EQ(Dump("<p>&#65;&#321;x &#-1</p>"), "P\n  TEXT {\"AAx\" \"\xC3\xBF\"}\n") << "codes modulo 256";
}

TEST(HtmlParser, RunsOfOnlyLineEndsOrBlanksMakeNothing) {
  EXPECT_EQ(Dump(std::vector<std::string>{"<body>", "<p>", " ", "x</p>", "</body>"}),
            "BODY {text #000000 bg #FFFFFF link #0000FF}\n  P\n    TEXT {\"x\"}\n");
  EXPECT_EQ(Dump("<script>var a = 1;</script>"), "SCRIPT\n");
  EXPECT_EQ(Dump("< >a<  \t>b"), "") << "text at the root is no content";
  EXPECT_EQ(Dump("<p>< >a<  \t>b</p>"), "P\n  TEXT {\"a\"}\n  TEXT {\"b\"}\n") << "empty tags are skipped";
}

TEST(HtmlParser, StylesAndFonts) {
  EXPECT_EQ(Dump(R"(<td style="background: #FF0000; color:red;junk">x</td>)"),
            "TD style:BACKGROUND=#FF0000 style:COLOR=red {align 0 span 1x1 background #FF0000}\n  TEXT {\"x\"}\n");
  EXPECT_EQ(Dump(R"(<font face="Arial" size="+1" color=#00FF80>a</font><font size=8pt>b</font><font size=300>c</font>)"),
            "FONT FACE=Arial SIZE=+1 COLOR=#00FF80 {size relative 1 color #00FF80}\n  TEXT {\"a\"}\n"
            "FONT SIZE=8PT {size points 8}\n  TEXT {\"b\"}\n"
            "FONT SIZE=300 {size absolute 127}\n  TEXT {\"c\"}\n");
  EXPECT_EQ(Dump(R"(<table frame="Box" rules="groups" width="100%" cellspacing="0" STYLE="font-size: 8pt;"></table>)"),
            "TABLE FRAME=Box RULES=groups WIDTH=100% CELLSPACING=0 style:FONT-SIZE=8pt "
            "{border 1 spacing 0 padding 1 frame 8 rules GROUPS width 100%}\n");
}

TEST(HtmlParser, ValuesAreKeptInTheirRanges) {
  EXPECT_EQ(Dump("<table border=99999 cellpadding=-5><tr><td colspan=0 rowspan=5000 width=*>x</td></tr></table>"),
            "TABLE BORDER=99999 CELLPADDING=-5 {border 32767 spacing 1 padding 0 frame 8 rules  width none}\n"
            "  TR\n    TD COLSPAN=0 ROWSPAN=5000 WIDTH=* {align 0 span 1x1000 width *}\n      TEXT {\"x\"}\n");
  std::string Deep;
  for (int I = 0; I < 300; ++I) Deep += "<b>";
  const std::string Tree = Dump(Deep + "x</b>");
  EXPECT_EQ(std::count(Tree.begin(), Tree.end(), '\n'), MaxHTMLDepth + 1) << "256 B and the text";
  std::string Many = "<td";
  for (int I = 0; I < 300; ++I) Many += " a" + std::to_string(I) + "=1";
  TVeskHTMLViewer Viewer;
  ASSERT_TRUE(Viewer.LoadFromStrings("T", {Many + ">"}));
  EXPECT_EQ(Viewer.Children().front()->Parameters().size(), MaxHTMLParameters);
}

TEST(HtmlParser, AValueThatIsNoNumberFailsTheLoadWithOneMessage) {
  const char* Cases[][2] = {{"<table border=x>", "'X'"},
                            {"<td colspan=\"1.5\">", "'1.5'"},
                            {"<p>&#x41;</p>", "'x41'"},
                            {"<font size=big>", "'BIG'"},
                            {"<td background=#zz0000>", "'#ZZ0000'"},
                            {"<td width=10px>", "'10PX'"},
                            {"<td style=\"font-size: large\">", "'LARGE'"}};
  for (const auto& C : Cases) {
    TScriptedMessages Messages;
    TVeskHTMLViewer Viewer;
    EXPECT_FALSE(Viewer.LoadFromStrings("T", {std::string("<body>") + C[0] + "x</body>"})) << C[0];
    ASSERT_EQ(Messages.Shown.size(), 1u) << C[0];
    EXPECT_NE(Messages.Shown[0].Text.find(C[1]), std::string::npos) << Messages.Shown[0].Text;
    EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
    EXPECT_TRUE(Viewer.Children().empty());
    EXPECT_EQ(Viewer.Body(), nullptr);
  }
}

}  // namespace
