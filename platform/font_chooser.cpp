#include "platform/font_chooser.h"

namespace {
TFontChooserService* GService = nullptr;
}  // namespace

void SetFontChooserService(TFontChooserService* Service) { GService = Service; }
TFontChooserService* GetFontChooserService() { return GService; }

bool PromptFont(TFontChoice& Font) {
  if (!GService) return false;
  TFontChoice Choice = Font;
  if (!GService->Choose(Choice)) return false;
  Font = Choice;
  return true;
}
