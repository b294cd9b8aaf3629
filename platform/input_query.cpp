#include "platform/input_query.h"

namespace {
TInputQueryService* GService = nullptr;
}  // namespace

void SetInputQueryService(TInputQueryService* Service) { GService = Service; }
TInputQueryService* GetInputQueryService() { return GService; }

bool PromptInputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  if (!GService) return false;
  std::string Answer = Value;
  if (!GService->Ask(Caption, Prompt, Answer)) return false;
  Value = Answer;
  return true;
}
