#pragma once
// The colour chooser (fully opened, preset with the current colour). The program
// installs the Qt dialog at start-up; tests install a scripted service.

#include "platform/canvas.h"

class TColorChooserService {
public:
  virtual ~TColorChooserService() = default;
  // Color holds the preset colour and receives the choice; false when cancelled
  // (Color is then unchanged).
  virtual bool Choose(TColor& Color) = 0;
};

// nullptr restores the headless default, which cancels every choice.
void SetColorChooserService(TColorChooserService* Service);
TColorChooserService* GetColorChooserService();

bool PromptColor(TColor& Color);
