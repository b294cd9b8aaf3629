#pragma once
// A folder-chooser service for tests: records every question (title and start
// folder) and answers from a script in order; an empty script, or a scripted
// Cancel, cancels.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_chooser.h"

class TScriptedFolderChooser final : public TFolderChooserService {
public:
  struct TQuestion {
    std::string Title, StartFolder;
  };

  TScriptedFolderChooser() { SetFolderChooserService(this); }
  ~TScriptedFolderChooser() override { SetFolderChooserService(nullptr); }
  TScriptedFolderChooser(const TScriptedFolderChooser&) = delete;
  TScriptedFolderChooser& operator=(const TScriptedFolderChooser&) = delete;

  void Answer(const std::string& Folder) { FAnswers.emplace_back(Folder); }
  void Cancel() { FAnswers.emplace_back(std::nullopt); }

  bool Choose(const std::string& Title, std::string& Folder) override {
    Asked.push_back({Title, Folder});
    if (FAnswers.empty()) return false;
    const std::optional<std::string> Next = FAnswers.front();
    FAnswers.pop_front();
    if (!Next) return false;
    Folder = *Next;
    return true;
  }

  std::vector<TQuestion> Asked;

private:
  std::deque<std::optional<std::string>> FAnswers;
};
