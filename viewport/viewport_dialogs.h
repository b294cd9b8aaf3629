#pragma once
// The dialogs a viewport opens for its commands: the picture size and file name
// before a view is saved, the blending of the background picture and the lights
// of the shaded modes. The viewport core holds no widget, so the program installs
// the real dialogs at start-up; without them (headless use) every dialog cancels.

#include <string>

class TVeskViewport;

class TVeskViewportDialogs {
public:
  virtual ~TVeskViewportDialogs() = default;
  // Width and Height (the proposed picture size) and FileName (the proposed name)
  // receive the user's choice; false when cancelled.
  virtual bool SaveImage(TVeskViewport& Viewport, int& Width, int& Height, std::string& FileName) = 0;
  // The blending dialog of Viewport's background picture, which it changes while
  // the user moves the slider; true when closed with OK.
  virtual bool BackgroundBlending(TVeskViewport& Viewport) = 0;
  // The lighting dialog, which edits Viewport's lights while it is open and puts
  // them back unless it closes with OK; true for OK.
  virtual bool Lighting(TVeskViewport& Viewport) = 0;
};

// nullptr restores the headless default.
void SetViewportDialogs(TVeskViewportDialogs* Dialogs);
TVeskViewportDialogs& ViewportDialogs();
