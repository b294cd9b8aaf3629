#pragma once
// The question for one line of text (a caption, a prompt and an edit field with OK
// and Cancel). The program installs the Qt dialog at start-up; tests install a
// scripted service. Computing code and the viewport core call PromptInputQuery
// only and never include Qt.

#include <string>

class TInputQueryService {
public:
  virtual ~TInputQueryService() = default;
  // Value holds the proposed text and receives the answer; false when cancelled
  // (Value is then unchanged).
  virtual bool Ask(const std::string& Caption, const std::string& Prompt, std::string& Value) = 0;
};

// nullptr restores the headless default, which cancels every question.
void SetInputQueryService(TInputQueryService* Service);
TInputQueryService* GetInputQueryService();

bool PromptInputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);
