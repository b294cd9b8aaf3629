#include "model/preferences.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/language_file.h"
#include "foundation/message_dialog.h"
#include "foundation/safe_write.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "viewport/viewport.h"

namespace fs = std::filesystem;

namespace {

// A preferences file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t MaxFileSize = 1 << 20;
constexpr int32_t MaxColour = 0xFFFFFF;
constexpr int ReportKinds = 20;

std::string Trimmed(const std::string& Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string::npos) return "";
  const size_t Last = Text.find_last_not_of(" \t");
  return Text.substr(First, Last - First + 1);
}

bool ParseInt(const std::string& Text, int32_t& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
  return Error == std::errc() && Ptr == End && !Text.empty();
}

std::vector<std::string> Words(const std::string& Line) {
  std::vector<std::string> Parts;
  std::istringstream Stream(Line);
  for (std::string Word; Stream >> Word;) Parts.push_back(Word);
  return Parts;
}

std::string WithDelimiter(const std::string& Folder) {
  if (Folder.empty() || Folder.back() == '/') return Folder;
  return Folder + '/';
}

bool FolderExists(const std::string& Folder) {
  std::error_code Error;
  return !Folder.empty() && fs::is_directory(Folder, Error);
}

bool ModelFileExists(const std::string& Name) {
  std::error_code Error;
  return !Name.empty() && fs::is_regular_file(Name + ".vsk", Error);
}

std::string Flag(bool Value) { return Value ? "1" : "0"; }

// A text item is one line of the file; a line break inside it would shift every
// item after it.
std::string OneLine(std::string Text) {
  for (char& C : Text)
    if (C == '\r' || C == '\n') C = ' ';
  return Text;
}

}  // namespace

// The lines of a preferences file with the rules of reading them: an item that
// cannot be read keeps the value it has, and the reader remembers the damage.
class TVeskPreferences::TReader {
public:
  explicit TReader(std::vector<std::string> Lines) : FLines(std::move(Lines)) {}

  bool AtEnd() const { return FStopped || FNext >= FLines.size(); }
  bool Damaged() const { return FDamaged; }
  size_t LinesLeft() const { return AtEnd() ? 0 : FLines.size() - FNext; }
  void Stop() {
    FDamaged = true;
    FStopped = true;
  }
  void NoteDamage() { FDamaged = true; }

  // False at the end of the file.
  bool Line(std::string& Text) {
    if (AtEnd()) return false;
    Text = FLines[FNext++];
    return true;
  }
  void Text(std::string& Target) {
    std::string Value;
    if (Line(Value)) Target = FileTextToUtf8(Value);
  }
  void Int(int32_t& Target, int32_t Min, int32_t Max) {
    std::string Value;
    if (!Line(Value)) return;
    int32_t Parsed = 0;
    if (ParseInt(Trimmed(Value), Parsed) && Parsed >= Min && Parsed <= Max) Target = Parsed;
    else NoteDamage();
  }
  void Colour(TColor& Target) {
    int32_t Value = static_cast<int32_t>(Target);
    Int(Value, 0, MaxColour);
    Target = static_cast<TColor>(Value);
  }
  void Bool(bool& Target) {
    int32_t Value = Target ? 1 : 0;
    Int(Value, INT32_MIN, INT32_MAX);
    Target = Value == 1;
  }
  // A count of lines that follow; an unreadable one ends the reading, since the
  // lines after it can no longer be told apart.
  bool Count(int32_t& N) {
    std::string Value;
    if (!Line(Value)) return false;
    if (!ParseInt(Trimmed(Value), N) || N < 0 || static_cast<size_t>(N) > LinesLeft()) {
      Stop();
      return false;
    }
    return true;
  }

private:
  std::vector<std::string> FLines;
  size_t FNext = 0;
  bool FDamaged = false;
  bool FStopped = false;
};

TVeskPreferences::TVeskPreferences(TVeskCraft* Model) : FModel(Model) { Clear(); }

void TVeskPreferences::ResetColors() {
  ButtockColor = WaterlineColor = StationColor = DiagonalColor = RGBColor(64, 128, 128);
  EdgeColor = RGBColor(111, 111, 111);
  CreaseColor = RGBColor(0, 0, 0);
  CreaseEdgeColor = RGBColor(255, 0, 0);
  GridColor = RGBColor(192, 192, 192);
  GridFontColor = RGBColor(255, 255, 255);
  CreasePointColor = RGBColor(128, 64, 0);
  RegularPointColor = RGBColor(225, 225, 225);
  CornerPointColor = RGBColor(0, 92, 185);
  DartPointColor = RGBColor(255, 0, 255);
  SelectColor = RGBColor(255, 255, 0);
  LayerColor = RGBColor(0, 128, 0);
  NormalColor = RGBColor(255, 255, 255);
  UnderWaterColor = RGBColor(240, 240, 240);
  FViewportColor = RGBColor(159, 159, 159);
  LeakPointColor = RGBColor(0, 255, 153);
  MarkerColor = RGBColor(255, 0, 128);
  CurvaturePlotColor = RGBColor(255, 0, 255);
  ControlCurveColor = RGBColor(128, 0, 255);
  HydrostaticsFontColor = RGBColor(128, 0, 0);
  ZebraStripeColor = RGBColor(230, 230, 230);
  AutoSoundingPipes = RGBColor(0, 255, 0);
  ManualSoundingPipes = RGBColor(255, 255, 255);
  TankTransparency = 180;
  LoadCaseHullTransparency = 175;
  LoadCaseTankTransparency = 60;
}

void TVeskPreferences::Clear() {
  ResetColors();
  PointSize = 2;
  const std::string Program = ApplicationDirectory();
  FOpenDirectory = FSaveDirectory = FImportDirectory = FExportDirectory = FPDStripDirectory = FCriteriaDirectory =
      Program;
  LanguageFile = "English";
  MaxUndoMemory = 35;
  HTMLReportZoomIndex = -1;
  HTMLReportFontSize = 8;
  HTMLShowTableBorders = true;
  HTMLReportFontName = "Times New Roman";
  HydrostaticsReport.clear();
  for (int Kind = 0; Kind < ReportKinds; ++Kind)
    HydrostaticsReport.push_back(TVeskReportItem{static_cast<uint8_t>(Kind), true});
  PurgeReportRows(HydrostaticsReport);
}

void TVeskPreferences::PurgeReportRows(TVeskHydrostaticsReport& Rows) {
  std::erase_if(Rows, [](const TVeskReportItem& Item) { return Item.Kind == 6 || (Item.Kind >= 15 && Item.Kind <= 19); });
}

fs::path TVeskPreferences::FileName() {
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  fs::path Folder;
  if (Config && *Config) Folder = Config;
  else if (const char* Home = std::getenv("HOME"); Home && *Home) Folder = fs::path(Home) / ".config";
  else Folder = ".config";
  return Folder / "KORVAline" / "KORVAline.dta";
}

std::string TVeskPreferences::ApplicationDirectory() {
  std::error_code Error;
  const fs::path Program = fs::read_symlink("/proc/self/exe", Error);
  if (Error || Program.empty()) return WithDelimiter(fs::current_path(Error).string());
  return WithDelimiter(Program.parent_path().string());
}

// ---- folders -----------------------------------------------------------------------

std::string TVeskPreferences::FolderOrProgram(std::string& Stored) {
  Stored = WithDelimiter(Stored);
  return FolderExists(Stored) ? Stored : ApplicationDirectory();
}

std::string TVeskPreferences::GetOpenDirectory() { return FolderOrProgram(FOpenDirectory); }
std::string TVeskPreferences::GetSaveDirectory() { return FolderOrProgram(FSaveDirectory); }
std::string TVeskPreferences::GetImportDirectory() { return FolderOrProgram(FImportDirectory); }
std::string TVeskPreferences::GetPDStripDirectory() { return FolderOrProgram(FPDStripDirectory); }
std::string TVeskPreferences::GetCriteriaDirectory() { return FolderOrProgram(FCriteriaDirectory); }
std::string TVeskPreferences::GetExportDirectory() const {
  return FolderExists(FExportDirectory) ? FExportDirectory : ApplicationDirectory();
}

void TVeskPreferences::SetViewportColor(TColor Value) {
  FViewportColor = Value;
  for (TVeskViewport* Viewport : FModel->GetViewports()) Viewport->SetColor(Value);
}

// ---- reading -------------------------------------------------------------------------

void TVeskPreferences::ReadItems(TReader& R) {
  // The first eighteen lines are in every preferences file ever written.
  const bool HasFirstItems = R.LinesLeft() >= 18;
  R.Int(PointSize, 1, 100);
  for (TColor* C : {&ButtockColor, &WaterlineColor, &StationColor, &CreaseColor, &CreaseEdgeColor, &GridColor,
                    &GridFontColor, &EdgeColor, &CreasePointColor, &RegularPointColor, &CornerPointColor,
                    &DartPointColor, &SelectColor, &LayerColor, &UnderWaterColor, &NormalColor, &FViewportColor})
    R.Colour(*C);
  if (!HasFirstItems) {
    R.NoteDamage();
    return;
  }
  for (std::string* Folder : {&FOpenDirectory, &FSaveDirectory, &FImportDirectory, &FExportDirectory})
    R.Text(*Folder);
  R.Colour(DiagonalColor);

  int32_t Count = 0;
  if (R.Count(Count)) {
    for (int32_t i = 0; i < Count; ++i) {
      std::string Name;
      R.Text(Name);
      if (ModelFileExists(Name)) RecentFiles.push_back(Name);
    }
  }
  for (TColor* C : {&LeakPointColor, &MarkerColor, &CurvaturePlotColor, &ControlCurveColor, &HydrostaticsFontColor,
                    &ZebraStripeColor})
    R.Colour(*C);

  std::string Line;
  if (R.Line(Line)) {
    const std::vector<std::string> Parts = Words(Line);
    TVeskWindowPlacement P;
    bool Sound = Parts.size() == 5;
    int32_t* Fields[] = {&P.Top, &P.Left, &P.Height, &P.Width, &P.State};
    for (size_t i = 0; Sound && i < 5; ++i) Sound = ParseInt(Parts[i], *Fields[i]);
    if (Sound && P.State >= 0 && P.State <= 2) MainWindow = P;
    else R.NoteDamage();
  }
  R.Text(LanguageFile);
  R.Int(MaxUndoMemory, 1, 1 << 20);
  R.Text(FPDStripDirectory);

  if (R.Count(Count)) {
    ToolBars.clear();
    for (int32_t i = 0; i < Count && R.Line(Line); ++i) {
      const std::vector<std::string> Parts = Words(Line);
      // A name with a blank in it makes more than seven parts; such a line is skipped.
      if (Parts.size() != 7) continue;
      TVeskToolBarPlacement T;
      T.Name = FileTextToUtf8(Parts[0]);
      int32_t Visible = 0, Docked = 0;
      int32_t* Fields[] = {&Visible, &T.Left, &T.Top, &T.Width, &T.Height, &Docked};
      bool Sound = true;
      for (size_t k = 0; Sound && k < 6; ++k) Sound = ParseInt(Parts[k + 1], *Fields[k]);
      if (!Sound) continue;
      T.Visible = Visible == 1;
      T.Docked = Docked == 1;
      ToolBars.push_back(T);
    }
  }
  R.Int(HTMLReportZoomIndex, -1, 1000);
  R.Colour(AutoSoundingPipes);
  R.Colour(ManualSoundingPipes);
  for (int32_t* T : {&TankTransparency, &LoadCaseHullTransparency, &LoadCaseTankTransparency}) R.Int(*T, 0, 255);

  if (R.Line(Line)) {
    const std::vector<std::string> Parts = Words(Line);
    int32_t N = -1;
    if (Parts.empty() || !ParseInt(Parts[0], N)) {
      R.NoteDamage();
    } else if (N == static_cast<int32_t>(HydrostaticsReport.size()) && Parts.size() == 1 + 2 * size_t(N)) {
      TVeskHydrostaticsReport Rows;
      bool Sound = true;
      for (int32_t i = 0; Sound && i < N; ++i) {
        int32_t Kind = 0, Enabled = 0;
        Sound = ParseInt(Parts[1 + 2 * i], Kind) && ParseInt(Parts[2 + 2 * i], Enabled) && Kind >= 0 && Kind < 256;
        Rows.push_back(TVeskReportItem{static_cast<uint8_t>(Kind), Enabled == 1});
      }
      if (Sound) {
        PurgeReportRows(Rows);
        HydrostaticsReport = Rows;
      } else {
        R.NoteDamage();
      }
    }
  }
  R.Line(Line);  // a place holder line, always "0"
  R.Bool(LoadCaseHeader);
  R.Int(HTMLReportFontSize, 1, 200);
  R.Bool(HTMLShowTableBorders);
  std::string Font = HTMLReportFontName;
  R.Text(Font);
  if (!Trimmed(Font).empty()) HTMLReportFontName = Font;
  R.Text(FCriteriaDirectory);
}

void TVeskPreferences::Load() {
  const fs::path Name = FileName();
  std::error_code Error;
  if (!fs::exists(Name, Error)) return;
  Clear();
  RecentFiles.clear();
  std::vector<std::string> Lines;
  bool Readable = false;
  std::ifstream File(Name, std::ios::binary);
  const std::uintmax_t Size = fs::file_size(Name, Error);
  if (File && !Error && Size <= MaxFileSize) {
    for (std::string Line; std::getline(File, Line);) {
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      Lines.push_back(Line);
    }
    Readable = !File.bad();
  }
  TReader Reader(Readable ? std::move(Lines) : std::vector<std::string>());
  // The language is English unless the file names one that can be loaded.
  LanguageFile.clear();
  if (Readable) ReadItems(Reader);
  if (LanguageFile.empty() || !IsSafeLanguageName(LanguageFile) || !LanguageFileExists(LanguageFile))
    LanguageFile = "English";
  if (!Readable || Reader.Damaged())
    ShowMessageDialog(Userstring(176) + ":\r\n" + Name.string(), mtError, {mbOK});
  if (OnRead) OnRead();
  FModel->FireUpdateRecentFileList(this);
}

// ---- writing ---------------------------------------------------------------------------

std::vector<std::string> TVeskPreferences::ItemLines() {
  std::vector<std::string> L;
  const auto Int = [&L](int64_t Value) { L.push_back(std::to_string(Value)); };
  Int(PointSize);
  for (TColor C : {ButtockColor, WaterlineColor, StationColor, CreaseColor, CreaseEdgeColor, GridColor, GridFontColor,
                   EdgeColor, CreasePointColor, RegularPointColor, CornerPointColor, DartPointColor, SelectColor,
                   LayerColor, UnderWaterColor, NormalColor, FViewportColor})
    Int(C);
  for (const std::string* Folder : {&FOpenDirectory, &FSaveDirectory, &FImportDirectory, &FExportDirectory})
    L.push_back(OneLine(*Folder));
  Int(DiagonalColor);
  Int(static_cast<int64_t>(RecentFiles.size()));
  for (const std::string& Recent : RecentFiles) L.push_back(OneLine(Recent));
  for (TColor C : {LeakPointColor, MarkerColor, CurvaturePlotColor, ControlCurveColor, HydrostaticsFontColor,
                   ZebraStripeColor})
    Int(C);
  L.push_back(std::to_string(MainWindow.Top) + " " + std::to_string(MainWindow.Left) + " " +
              std::to_string(MainWindow.Height) + " " + std::to_string(MainWindow.Width) + " " +
              std::to_string(MainWindow.State));
  L.push_back(OneLine(LanguageFile));
  Int(MaxUndoMemory);
  L.push_back(OneLine(FPDStripDirectory));
  Int(static_cast<int64_t>(ToolBars.size()));
  for (const TVeskToolBarPlacement& T : ToolBars)
    L.push_back(OneLine(T.Name) + " " + Flag(T.Visible) + " " + std::to_string(T.Left) + " " + std::to_string(T.Top) + " " +
                std::to_string(T.Width) + " " + std::to_string(T.Height) + " " + Flag(T.Docked));
  Int(HTMLReportZoomIndex);
  Int(AutoSoundingPipes);
  Int(ManualSoundingPipes);
  for (int32_t T : {TankTransparency, LoadCaseHullTransparency, LoadCaseTankTransparency}) Int(T);
  std::string Rows = std::to_string(HydrostaticsReport.size());
  for (const TVeskReportItem& Item : HydrostaticsReport)
    Rows += " " + std::to_string(Item.Kind) + " " + Flag(Item.Enabled);
  L.push_back(Rows);
  L.push_back("0");
  L.push_back(Flag(LoadCaseHeader));
  Int(HTMLReportFontSize);
  L.push_back(Flag(HTMLShowTableBorders));
  L.push_back(OneLine(HTMLReportFontName));
  L.push_back(OneLine(GetCriteriaDirectory()));
  return L;
}

void TVeskPreferences::Save() {
  if (OnBeforeSave) OnBeforeSave();
  const fs::path Name = FileName();
  std::error_code Error;
  bool Written = false;
  fs::create_directories(Name.parent_path(), Error);
  try {
    SafeWriteLines(Name, ItemLines());
    Written = true;
  } catch (const EFileError&) {
  }
  if (!Written) ShowMessageDialog(Userstring(177) + ":\r\n" + Name.string(), mtError, {mbOK});
}
