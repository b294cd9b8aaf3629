#pragma once
// A file-dialog service for tests: records every question and answers from a
// script in order; an empty script, or an empty scripted name, cancels.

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

  void Answer(const std::string& FileName) { FAnswers.push_back(FileName); }
  void Cancel() { FAnswers.emplace_back(); }

  bool Open(const TFileDialogRequest& Request, std::string& FileName) override {
    Opened.push_back(Request);
    return Next(FileName);
  }
  bool Save(const TFileDialogRequest& Request, std::string& FileName) override {
    Saved.push_back(Request);
    return Next(FileName);
  }

  std::vector<TFileDialogRequest> Opened, Saved;

private:
  bool Next(std::string& FileName) {
    if (FAnswers.empty()) return false;
    const std::string Answer = FAnswers.front();
    FAnswers.pop_front();
    if (Answer.empty()) return false;
    FileName = Answer;
    return true;
  }
  std::deque<std::string> FAnswers;
};
