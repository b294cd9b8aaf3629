#pragma once
// TVeskBackgroundImage: the picture a viewport draws behind the model in one view
// type, for instance a scanned drawing the designer traces. A chosen picture pixel
// lies on the model origin and the picture is scaled in model units per picture
// pixel; one colour (within a tolerance) may be left out and the whole picture
// blended toward the background. The model keeps the picture and its settings per
// view type and hands them over (AssignData); every change the user makes here is
// reported through the owner's OnChangeBackground so that the model can keep it.

#include <cstdint>
#include <memory>

#include "foundation/jpeg_image.h"
#include "platform/bitmap.h"
#include "viewport/viewport.h"

// The placement and blending of a picture, as a viewport holds it.
struct TVeskBackgroundSettings {
  TVeskViewType ShowInView = fvPerspective;
  TPoint Origin;  // the picture pixel that lies on the model origin
  float Scale = 1.0f;
  bool Transparent = false;
  TColor TransparentColor = 0;
  uint8_t Alpha = 255;
  uint8_t Quality = 100;
  uint8_t Tolerance = 3;
  bool operator==(const TVeskBackgroundSettings&) const = default;
};

// The screen rectangle of a Width × Height picture whose pixel Origin lies on the
// screen point O, at K screen pixels per picture pixel.
TRect BackgroundPictureRect(const TPoint& O, long double K, int Width, int Height, const TPoint& Origin);
// One channel of a picture pixel blended toward the background: Alpha 255 keeps
// the pixel, 0 gives the background.
inline uint8_t BlendChannel(uint8_t Background, uint8_t Channel, uint8_t Alpha) {
  return static_cast<uint8_t>((Background * (255 - Alpha) + Channel * Alpha + 127) / 255);
}

class TVeskBackgroundImage final : public TVeskBackgroundLayer {
public:
  explicit TVeskBackgroundImage(TVeskViewport& Owner);
  ~TVeskBackgroundImage() override;
  TVeskBackgroundImage(const TVeskBackgroundImage&) = delete;
  TVeskBackgroundImage& operator=(const TVeskBackgroundImage&) = delete;

  TVeskViewport& GetOwner() const { return FOwner; }
  // The picture; nullptr when there is none.
  const Bitmap* GetBitmap() const { return FBitmap.get(); }

  // No picture and the default settings; tells the owner (OnChangeBackground).
  void Clear();
  // The picture (nullptr: none) and all settings of the model's record of a view
  // type, without events; Visible stays. The owner repaints when the picture
  // changed, unless NoRepaint.
  void AssignData(const TJpegImage* Picture, const TVeskBackgroundSettings& Settings, bool NoRepaint);
  TVeskBackgroundSettings Settings() const;

  // Written directly, as the mouse modes and the model do.
  TPoint Origin;
  float Scale = 1;
  TVeskViewType ShowInView = fvBodyplan;
  uint8_t Quality = 100;

  uint8_t GetAlpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value);
  uint8_t GetTolerance() const { return FTolerance; }
  void SetTolerance(uint8_t Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) override;
  TColor GetTransparentColor() const { return FTransparentColor; }
  // A colour equal to the view's background switches Transparent off.
  void SetTransparentColor(TColor Value) override;
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool Value);

  TRect PictureRect() const;
  TPoint ScreenToPicture(int X, int Y) const;

  // Asks for a file name and writes the picture as a JPEG file of Quality.
  void SaveImage();
  // Lets the user choose Alpha; Cancel brings the previous one back.
  void ShowBlendingDialog();

  // TVeskBackgroundLayer
  bool HasPicture() const override { return FBitmap != nullptr; }
  void Draw(TVeskViewport& Viewport) override;
  TPoint GetOrigin() const override { return Origin; }
  void SetOrigin(const TPoint& Value) override { Origin = Value; }
  float GetScale() const override { return Scale; }
  void SetScale(float Value) override { Scale = Value; }
  int PictureWidth() const override { return FBitmap ? FBitmap->Width() : 0; }
  int PictureHeight() const override { return FBitmap ? FBitmap->Height() : 0; }
  TColor PicturePixel(int X, int Y) const override { return FBitmap ? FBitmap->GetPixel(X, Y) : 0; }
  TPoint ScreenToPicture(const TVeskViewport&, const TPoint& P) const override { return ScreenToPicture(P.X, P.Y); }

  // How many times the picture was processed for drawing (for tests: the
  // processed picture is kept while nothing it depends on changes).
  int ProcessedCount() const { return FProcessedCount; }

private:
  struct TProcessKey {
    uint64_t Picture = 0;
    bool Transparent = false;
    TColor TransparentColor = 0;
    uint8_t Tolerance = 0, Alpha = 0;
    TColor Background = 0;
    bool operator==(const TProcessKey&) const = default;
  };
  void Changed();
  void Repaint();
  bool Repaintable() const { return FVisible && FBitmap; }
  // The picture with the transparent colour and the blending applied.
  const Bitmap& Processed(TColor Background);

  TVeskViewport& FOwner;
  std::unique_ptr<Bitmap> FBitmap;
  TJpegImage FSource;  // what FBitmap was decoded from, so a repeated hand-over decodes nothing
  uint64_t FGeneration = 0;
  bool FTransparent = false;
  TColor FTransparentColor = 0;
  bool FVisible = true;
  uint8_t FAlpha = 255;
  uint8_t FTolerance = 5;
  Bitmap FProcessed;
  TProcessKey FProcessedKey;
  bool FProcessedValid = false;
  int FProcessedCount = 0;
};
