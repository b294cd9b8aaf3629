#pragma once
// The viewport's dialogs as Qt windows (save image, background blending,
// lighting), installed by the program at start-up. Each opens on the viewport's
// window, translated, and is destroyed when it closes.

#include "viewport/viewport_dialogs.h"

class TQtViewportDialogs final : public TVeskViewportDialogs {
public:
  bool SaveImage(TVeskViewport& Viewport, int& Width, int& Height, std::string& FileName) override;
  bool BackgroundBlending(TVeskViewport& Viewport) override;
  bool Lighting(TVeskViewport& Viewport) override;
};

// Installs one TQtViewportDialogs for the whole run.
void InstallViewportDialogs();
