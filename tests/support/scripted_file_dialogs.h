#pragma once
// A file-dialog service for tests: records every question (as asked) and answers
// from a script in order; an empty script, or an empty scripted name, cancels. A
// scripted answer may choose a filter; otherwise the preselected one stays.

#include <deque>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

class TScriptedFileDialogs final : public TFileDialogService {
public:
  TScriptedFileDialogs() { SetFileDialogService(this); }
  ~TScriptedFileDialogs() override { SetFileDialogService(nullptr); }
  TScriptedFileDialogs(const TScriptedFileDialogs&) = delete;
  TScriptedFileDialogs& operator=(const TScriptedFileDialogs&) = delete;

  void Answer(const std::string& FileName, int FilterIndex = -1) { FAnswers.push_back({FileName, FilterIndex}); }
  void Cancel() { FAnswers.emplace_back(); }

  bool Open(TFileDialogRequest& Request, std::string& FileName) override {
    Opened.push_back(Request);
    return Next(Request, FileName);
  }
  bool Save(TFileDialogRequest& Request, std::string& FileName) override {
    Saved.push_back(Request);
    return Next(Request, FileName);
  }

  std::vector<TFileDialogRequest> Opened, Saved;

private:
  struct TAnswer {
    std::string FileName;
    int FilterIndex = -1;
  };
  bool Next(TFileDialogRequest& Request, std::string& FileName) {
    if (FAnswers.empty()) return false;
    const TAnswer Answer = FAnswers.front();
    FAnswers.pop_front();
    if (Answer.FileName.empty()) return false;
    FileName = Answer.FileName;
    if (Answer.FilterIndex >= 0) Request.FilterIndex = Answer.FilterIndex;
    return true;
  }
  std::deque<TAnswer> FAnswers;
};
