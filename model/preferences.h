#pragma once
// TVeskPreferences: the program-wide settings of one user (point size, the colours
// of every drawn element, transparencies, working folders, language, undo memory,
// report font and report rows, recent files, window and tool-bar placement). They
// live in a text file in the user's configuration folder, one value per line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"

class TVeskCraft;

// One column kind of a report table and whether it is shown; the order is the
// column order.
struct TVeskReportItem {
  uint8_t Kind = 0;
  bool Enabled = true;
  bool operator==(const TVeskReportItem&) const = default;
};
using TVeskHydrostaticsReport = std::vector<TVeskReportItem>;
using TVeskLoadCaseReport = std::vector<TVeskReportItem>;

// The main window as it was when the preferences were saved (window state 0
// normal, 1 minimised, 2 maximised); the main window applies it.
struct TVeskWindowPlacement {
  int32_t Top = 0, Left = 0, Height = 0, Width = 0, State = 0;
  bool operator==(const TVeskWindowPlacement&) const = default;
};

// A tool bar by name; Left and Top are the screen position of a floating one.
struct TVeskToolBarPlacement {
  std::string Name;
  bool Visible = true;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Docked = true;
  bool operator==(const TVeskToolBarPlacement&) const = default;
};

class TVeskPreferences {
public:
  explicit TVeskPreferences(TVeskCraft* Model);
  TVeskPreferences(const TVeskPreferences&) = delete;
  TVeskPreferences& operator=(const TVeskPreferences&) = delete;

  void Clear();
  // Every colour and the three transparencies back to their defaults.
  void ResetColors();

  // The preferences file: "KORVAline.dta" in $XDG_CONFIG_HOME/KORVAline/, or in
  // ~/.config/KORVAline/ when the variable is not set.
  static std::filesystem::path FileName();
  // The folder of the program file, with a trailing separator.
  static std::string ApplicationDirectory();

  // Nothing happens when the file does not exist. Every item that cannot be read
  // keeps its default; the others are taken. A damaged count ends the reading there.
  // Damage is reported once ("Could not load program preferences ..."). Fires the
  // model's OnUpdateRecentFileList.
  void Load();
  // Writes every item; a failure is reported ("Could not save program preferences
  // ...") and leaves the previous file as it was.
  void Save();

  // Folders: the stored folder (given a trailing separator, kept) when it exists,
  // else the program's folder. The export folder gets no separator added.
  std::string GetOpenDirectory();
  std::string GetSaveDirectory();
  std::string GetImportDirectory();
  std::string GetExportDirectory() const;
  std::string GetPDStripDirectory();
  std::string GetCriteriaDirectory();
  void SetOpenDirectory(const std::string& Value) { FOpenDirectory = Value; }
  void SetSaveDirectory(const std::string& Value) { FSaveDirectory = Value; }
  void SetImportDirectory(const std::string& Value) { FImportDirectory = Value; }
  void SetExportDirectory(const std::string& Value) { FExportDirectory = Value; }
  void SetPDStripDirectory(const std::string& Value) { FPDStripDirectory = Value; }
  void SetCriteriaDirectory(const std::string& Value) { FCriteriaDirectory = Value; }

  TColor GetViewportColor() const { return FViewportColor; }
  // Also the background of every viewport registered with the model.
  void SetViewportColor(TColor Value);

  int32_t PointSize = 2;
  TColor ButtockColor = 0, WaterlineColor = 0, StationColor = 0, DiagonalColor = 0;
  TColor EdgeColor = 0, CreaseColor = 0, CreaseEdgeColor = 0, GridColor = 0, GridFontColor = 0;
  TColor CreasePointColor = 0, RegularPointColor = 0, CornerPointColor = 0, DartPointColor = 0;
  TColor SelectColor = 0, LayerColor = 0, NormalColor = 0, UnderWaterColor = 0;
  TColor LeakPointColor = 0, MarkerColor = 0, CurvaturePlotColor = 0, ControlCurveColor = 0;
  TColor HydrostaticsFontColor = 0, ZebraStripeColor = 0, AutoSoundingPipes = 0, ManualSoundingPipes = 0;
  std::string LanguageFile = "English";
  int32_t MaxUndoMemory = 35;  // megabytes
  int32_t HTMLReportZoomIndex = -1;
  int32_t TankTransparency = 180, LoadCaseHullTransparency = 175, LoadCaseTankTransparency = 60;
  TVeskHydrostaticsReport HydrostaticsReport;
  TVeskLoadCaseReport LoadCaseReport;
  bool LoadCaseHeader = false;
  std::string HTMLReportFontName = "Times New Roman";
  int32_t HTMLReportFontSize = 8;
  bool HTMLShowTableBorders = true;

  // Model files most recent first, without extension; the file commands keep it.
  std::vector<std::string> RecentFiles;
  TVeskWindowPlacement MainWindow;
  std::vector<TVeskToolBarPlacement> ToolBars;
  // The main window's side of MainWindow and ToolBars: applied after every read of
  // the file, taken from the windows just before every write.
  std::function<void()> OnRead;
  std::function<void()> OnBeforeSave;

  // Removes the report rows this program does not show (kinds 6 and 15 .. 19).
  static void PurgeReportRows(TVeskHydrostaticsReport& Rows);

private:
  class TReader;
  void ReadItems(TReader& Reader);
  std::string FolderOrProgram(std::string& Stored);
  std::vector<std::string> ItemLines();

  TVeskCraft* FModel;
  TColor FViewportColor = 0;
  std::string FOpenDirectory, FSaveDirectory, FImportDirectory, FExportDirectory, FPDStripDirectory,
      FCriteriaDirectory;
};
