#pragma once
// A printer service for tests: a page of chosen metrics, set-up and print dialogs
// answered from scripts, and jobs whose sheets are recorded, one list of canvas
// calls per sheet.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"
#include "platform/recording_canvas.h"
#include "support/scripted_answers.h"

class TScriptedPrinter final : public TPrinterService {
public:
  TScriptedPrinter() { SetPrinterService(this); }
  ~TScriptedPrinter() override { SetPrinterService(nullptr); }
  TScriptedPrinter(const TScriptedPrinter&) = delete;
  TScriptedPrinter& operator=(const TScriptedPrinter&) = delete;

  bool Installed() const override { return IsInstalled; }
  TPrinterMetrics Metrics() const override { return Page; }
  TPrinterOrientation GetOrientation() const override { return Orientation; }
  void SetOrientation(TPrinterOrientation Value) override { Orientation = Value; }
  void SetOutputFile(const std::string& FileName) override { OutputFile = FileName; }
  // Each answer is the page the user set up.
  bool SetupDialog() override {
    ++SetupsShown;
    return Setups.Next(Page);
  }
  // Each answer is the range the user chose.
  bool PrintDialog(TPrintRange& Range) override {
    Asked.push_back(Range);
    std::pair<int, int> Chosen;
    if (!Ranges.Next(Chosen)) return false;
    Range.FromPage = Chosen.first;
    Range.ToPage = Chosen.second;
    return true;
  }
  std::unique_ptr<TPrintJob> BeginJob(const std::string& Title) override {
    JobTitles.push_back(Title);
    return std::make_unique<TJob>(*this);
  }

  bool IsInstalled = true;
  TPrinterMetrics Page{300, 300, 2399, 3349};
  TPrinterOrientation Orientation = TPrinterOrientation::Portrait;
  std::string OutputFile;
  TScriptedAnswers<TPrinterMetrics> Setups;
  TScriptedAnswers<std::pair<int, int>> Ranges;
  int SetupsShown = 0;
  std::vector<TPrintRange> Asked;
  std::vector<std::string> JobTitles;
  // The calls of every finished sheet, in order.
  std::vector<std::vector<std::string>> Sheets;

private:
  class TJob final : public TPrintJob {
  public:
    explicit TJob(TScriptedPrinter& Owner)
        : FOwner(Owner), FSheet(Owner.Page.PageWidth, Owner.Page.PageHeight, true) {}
    ~TJob() override {
      if (!FAborted) FOwner.Sheets.push_back(FSheet.Calls);
    }
    Canvas& PageCanvas() override { return FSheet; }
    void NewPage() override {
      FOwner.Sheets.push_back(FSheet.Calls);
      FSheet.ClearCalls();
    }
    void Abort() override { FAborted = true; }

  private:
    TScriptedPrinter& FOwner;
    RecordingCanvas FSheet;
    bool FAborted = false;
  };
};
