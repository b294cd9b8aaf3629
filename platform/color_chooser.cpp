#include "platform/color_chooser.h"

namespace {
TColorChooserService* GService = nullptr;
}  // namespace

void SetColorChooserService(TColorChooserService* Service) { GService = Service; }
TColorChooserService* GetColorChooserService() { return GService; }

bool PromptColor(TColor& Color) {
  if (!GService) return false;
  TColor Choice = Color;
  if (!GService->Choose(Choice)) return false;
  Color = Choice & 0xFFFFFF;  // only the three channels are a colour
  return true;
}
