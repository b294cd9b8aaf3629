#pragma once
// A message service for tests: records every message and answers from a script
// (in order), falling back to the escape button's result when the script is empty.

#include <deque>
#include <vector>

#include "foundation/message_dialog.h"

class TScriptedMessages final : public TMessageDialogService {
public:
  TScriptedMessages() { SetMessageDialogService(this); }
  ~TScriptedMessages() override { SetMessageDialogService(nullptr); }
  TScriptedMessages(const TScriptedMessages&) = delete;
  TScriptedMessages& operator=(const TScriptedMessages&) = delete;

  void Answer(int ModalResult) { FAnswers.push_back(ModalResult); }

  int Show(const TMessageRequest& Request) override {
    Shown.push_back(Request);
    if (FAnswers.empty()) return EscapeResult(Request.Buttons);
    int answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
  }

  std::vector<TMessageRequest> Shown;

private:
  std::deque<int> FAnswers;
};
