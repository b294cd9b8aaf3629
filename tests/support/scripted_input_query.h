#pragma once
// An input-query service for tests: records every question (with the text it
// proposed) and answers from a script in order; an empty script, or a scripted
// Cancel, cancels.

#include <string>
#include <vector>

#include "platform/input_query.h"
#include "support/scripted_answers.h"

class TScriptedInputQuery final : public TInputQueryService, public TScriptedAnswers<std::string> {
public:
  struct TQuestion {
    std::string Caption, Prompt, Proposed;
  };

  TScriptedInputQuery() { SetInputQueryService(this); }
  ~TScriptedInputQuery() override { SetInputQueryService(nullptr); }
  TScriptedInputQuery(const TScriptedInputQuery&) = delete;
  TScriptedInputQuery& operator=(const TScriptedInputQuery&) = delete;

  bool Ask(const std::string& Caption, const std::string& Prompt, std::string& Value) override {
    Asked.push_back({Caption, Prompt, Value});
    return Next(Value);
  }

  std::vector<TQuestion> Asked;
};
