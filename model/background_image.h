#pragma once
// TVeskBackgroundImageData: the model's record of the background picture of one
// view type (for instance a scanned lines plan to trace), with its placement. The
// record is stored in the model file and handed to every viewport of its view type.

#include <cstdint>

#include "foundation/jpeg_image.h"
#include "platform/canvas.h"
#include "viewport/background_image.h"
#include "viewport/viewport.h"

class TVeskCraft;
class TVeskFileBuffer;

// How the model reaches the background picture of a viewport. The model starts
// with ViewportBackgroundLink; tests may install another.
class TVeskBackgroundImageLink {
public:
  virtual ~TVeskBackgroundImageLink() = default;
  // Gives the viewport this picture (nullptr: none) and these settings.
  virtual void AssignData(TVeskViewport& Viewport, const TJpegImage* Picture, const TVeskBackgroundSettings& Settings,
                          bool NoRepaint) = 0;
  // The viewport's current settings; false when it has no background layer.
  virtual bool GetSettings(const TVeskViewport& Viewport, TVeskBackgroundSettings& Settings) const = 0;
};

// The link over each viewport's own TVeskBackgroundImage.
TVeskBackgroundImageLink& ViewportBackgroundLink();

class TVeskBackgroundImageData {
public:
  explicit TVeskBackgroundImageData(TVeskCraft* Owner);
  TVeskBackgroundImageData(const TVeskBackgroundImageData&) = delete;
  TVeskBackgroundImageData& operator=(const TVeskBackgroundImageData&) = delete;

  void Clear();
  // A record cut short, an unknown view type, an alpha or tolerance outside 0..255,
  // a quality outside 0..100, a scale that is not a positive number or a stream that
  // is not a JPEG picture throws ECraftReadError; the record is then unchanged.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  // Takes the placement the user changed in Viewport and passes it on to the
  // model's other viewports of this view type; marks the model changed.
  void UpdateFromViewport(TVeskViewport& Viewport);
  // Gives picture and settings to every viewport of the model of this view type.
  void AssignToViewports();

  TVeskBackgroundSettings Settings() const;

  TVeskViewType ViewType = fvPerspective;
  TJpegImage Image;
  int32_t Quality = 100;
  TPoint Origin;
  float Scale = 10.0f;
  bool Transparent = false;
  int32_t Alpha = 255;
  TColor TransparentColor = 0;
  bool Visible = true;
  int32_t Tolerance = 3;

private:
  void AssignTo(TVeskViewport& Viewport) const;
  TVeskCraft* FOwner;
};
