#include "reports/report_output.h"

#include <algorithm>

#include "foundation/file_buffer.h"
#include "foundation/jpeg_image.h"
#include "foundation/message_dialog.h"
#include "platform/file_dialogs.h"
#include "platform/printer.h"
#include "reports/html_elements.h"

namespace fs = std::filesystem;

namespace {

constexpr char ReportFilter[] = "HTMl files (*.html)|*.html|";
constexpr int JpegQuality = 95;

bool IsControl(char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; }

// A name that stays in the folder it is written to, for the file system and for
// a browser alike (which reads "\" as a folder separator).
bool IsPlainFileName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  return std::none_of(Name.begin(), Name.end(), [](char C) { return C == '/' || C == '\\' || C == '\0'; });
}

bool HasHtmlExtension(const fs::path& Name) {
  std::string Extension = Name.extension().string();
  std::transform(Extension.begin(), Extension.end(), Extension.begin(), [](unsigned char C) { return std::tolower(C); });
  return Extension == ".html";
}

void WriteFile(const fs::path& FileName, const void* Bytes, size_t Count) {
  TVeskFileBuffer Buffer;
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Bytes, static_cast<int>(Count));
  Buffer.SaveToFile(FileName);
}

// UTF-8 text a browser reads as such: without a byte-order mark it would guess
// another code page for a page with characters beyond ASCII.
std::string PageText(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) Text += Line + "\n";
  const bool Ascii = std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
  return Ascii ? Text : "\xEF\xBB\xBF" + Text;
}

// The chosen name with ".html"; a name that had to get it is asked about when it
// exists, as the dialog asked only about the name as chosen.
bool PageFileName(const std::string& Chosen, fs::path& Page) {
  Page = fs::path(Chosen);
  if (HasHtmlExtension(Page)) return true;
  Page = fs::path(ChangeFileExt(Chosen, ".html"));
  std::error_code Error;
  if (!fs::exists(Page, Error)) return true;
  const std::string Text = "\"" + Page.string() + "\" already exists.\r\nDo you want to replace it?";
  return ShowMessageDialog(Text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

}  // namespace

bool PrintPages(TVeskHTMLViewer& Viewer, const TPageList& Pages, int FromPage, int ToPage) {
  TPrinterService* Printer = InstalledPrinter();
  const int From = std::max(FromPage, 1), To = std::min(ToPage, static_cast<int>(Pages.size()));
  if (!Printer || From > To) return false;
  try {
    const std::unique_ptr<TPrintJob> Job = Printer->BeginJob(Viewer.Title());
    for (int N = From; N <= To; ++N) {
      Canvas& Sheet = Job->PageCanvas();
      Pages[static_cast<size_t>(N - 1)]->Play(Sheet, TRect{0, 0, Sheet.Width(), Sheet.Height()});
      if (N != To) Job->NewPage();
    }
  } catch (const EPrinterError& E) {
    ShowMessageDialog(E.what(), mtError, {mbOK});
    return false;
  }
  return true;
}

std::string ProposedReportFileName(const std::string& Title) {
  std::string Name;
  for (const char C : Title)
    if (C != ':' && C != '/' && C != '\\' && !IsControl(C)) Name += C;
  return Name.empty() ? std::string("report.html") : ChangeFileExt(Name, ".html");
}

void SaveImageAsJPEG(const TVeskHTML_IMG& Element, const fs::path& HtmlFileName) {
  if (!Element.Picture || Element.Picture->Empty()) return;
  const std::string Name = ChangeFileExt(Element.Src, ".jpg");
  if (!IsPlainFileName(Element.Src) || !IsPlainFileName(Name)) return;
  const TJpegImage Jpeg = Element.Picture->EncodeJpeg(JpegQuality);
  WriteFile(HtmlFileName.parent_path() / Name, Jpeg.Stream().data(), Jpeg.Stream().size());
}

bool SaveReportAsHTML(TVeskHTMLViewer& Viewer) {
  TFileDialogRequest Request;
  Request.FileName = ProposedReportFileName(Viewer.Title());
  Request.Filter = ReportFilter;
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return false;
  fs::path Page;
  if (!PageFileName(Chosen, Page)) return false;
  try {
    for (const TVeskHTML_IMG* Element : Viewer.PictureElements()) SaveImageAsJPEG(*Element, Page);
    const std::string Text = PageText(Viewer.Lines());
    WriteFile(Page, Text.data(), Text.size());
  } catch (const std::exception& E) {
    ShowMessageDialog(E.what(), mtError, {mbOK});
    return false;
  }
  return true;
}
