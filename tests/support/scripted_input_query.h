#pragma once
// An input-query service for tests: records every question (with the text it
// proposed) and answers from a script in order; an empty script, or a scripted
// Cancel, cancels.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_query.h"

class TScriptedInputQuery final : public TInputQueryService {
public:
  struct TQuestion {
    std::string Caption, Prompt, Proposed;
  };

  TScriptedInputQuery() { SetInputQueryService(this); }
  ~TScriptedInputQuery() override { SetInputQueryService(nullptr); }
  TScriptedInputQuery(const TScriptedInputQuery&) = delete;
  TScriptedInputQuery& operator=(const TScriptedInputQuery&) = delete;

  void Answer(const std::string& Text) { FAnswers.emplace_back(Text); }
  void Cancel() { FAnswers.emplace_back(std::nullopt); }

  bool Ask(const std::string& Caption, const std::string& Prompt, std::string& Value) override {
    Asked.push_back({Caption, Prompt, Value});
    if (FAnswers.empty()) return false;
    const std::optional<std::string> Next = FAnswers.front();
    FAnswers.pop_front();
    if (!Next) return false;
    Value = *Next;
    return true;
  }

  std::vector<TQuestion> Asked;

private:
  std::deque<std::optional<std::string>> FAnswers;
};
