#pragma once
// A folder-chooser service for tests: records every question (title and start
// folder) and answers from a script in order; an empty script, or a scripted
// Cancel, cancels.

#include <string>
#include <vector>

#include "platform/folder_chooser.h"
#include "support/scripted_answers.h"

class TScriptedFolderChooser final : public TFolderChooserService, public TScriptedAnswers<std::string> {
public:
  struct TQuestion {
    std::string Title, StartFolder;
  };

  TScriptedFolderChooser() { SetFolderChooserService(this); }
  ~TScriptedFolderChooser() override { SetFolderChooserService(nullptr); }
  TScriptedFolderChooser(const TScriptedFolderChooser&) = delete;
  TScriptedFolderChooser& operator=(const TScriptedFolderChooser&) = delete;

  bool Choose(const std::string& Title, std::string& Folder) override {
    Asked.push_back({Title, Folder});
    return Next(Folder);
  }

  std::vector<TQuestion> Asked;
};
