#include "model/background_image.h"

#include "foundation/file_buffer.h"
#include "model/craft.h"
#include "model/read_error.h"

namespace {
bool IsByte(int32_t Value) { return Value >= 0 && Value <= 255; }

class TViewportBackgroundLink final : public TVeskBackgroundImageLink {
public:
  void AssignData(TVeskViewport& Viewport, const TJpegImage* Picture, const TVeskBackgroundSettings& Settings,
                  bool NoRepaint) override {
    Viewport.GetBackgroundImage().AssignData(Picture, Settings, NoRepaint);
  }
  bool GetSettings(const TVeskViewport& Viewport, TVeskBackgroundSettings& Settings) const override {
    Settings = Viewport.GetBackgroundImage().Settings();
    return true;
  }
};

}  // namespace

TVeskBackgroundImageLink& ViewportBackgroundLink() {
  static TViewportBackgroundLink Link;
  return Link;
}

TVeskBackgroundImageData::TVeskBackgroundImageData(TVeskCraft* Owner) : FOwner(Owner) { Clear(); }

void TVeskBackgroundImageData::Clear() {
  ViewType = fvPerspective;
  Image.Clear();
  Quality = 100;
  Origin = TPoint{};
  Scale = 10.0f;
  Transparent = false;
  Alpha = 255;
  TransparentColor = 0;
  Visible = true;
  Tolerance = 3;
}

void TVeskBackgroundImageData::LoadBinary(TVeskFileBuffer& Buffer) {
  int32_t View = 0, NewQuality = 0, X = 0, Y = 0, NewAlpha = 0, NewTolerance = 0;
  bool NewVisible = false, NewTransparent = false;
  float NewScale = 0;
  uint32_t Colour = 0;
  Buffer.ReadInt32(View);
  Buffer.ReadBoolean(NewVisible);
  Buffer.ReadInt32(NewQuality);
  Buffer.ReadInt32(X);
  Buffer.ReadInt32(Y);
  Buffer.ReadSingle(NewScale);
  Buffer.ReadInt32(NewAlpha);
  Buffer.ReadBoolean(NewTransparent);
  Buffer.ReadCardinal(Colour);
  Buffer.ReadInt32(NewTolerance);
  const uint8_t ViewOrdinal = static_cast<uint8_t>(View & 0xFF);
  CheckRecord(Buffer,
              ViewOrdinal <= fvPerspective && NewQuality >= 0 && NewQuality <= 100 && IsByte(NewAlpha) &&
                  IsByte(NewTolerance) && IsFiniteValue(NewScale) && NewScale > 0,
              "background image");
  TJpegImage Picture;
  try {
    Buffer.ReadJpeg(Picture);
  } catch (const EJpegError& Error) {
    throw ECraftReadError(std::string("Invalid background image: ") + Error.what());
  }
  CheckRecord(Buffer, true, "background image");
  ViewType = static_cast<TVeskViewType>(ViewOrdinal);
  Visible = NewVisible;
  Quality = NewQuality;
  Origin = TPoint{X, Y};
  Scale = NewScale;
  Alpha = NewAlpha;
  Transparent = NewTransparent;
  TransparentColor = Colour;
  Tolerance = NewTolerance;
  Image = Picture;
}

void TVeskBackgroundImageData::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteInt32(ViewType);
  Buffer.WriteBoolean(Visible);
  Buffer.WriteInt32(Quality);
  Buffer.WriteInt32(Origin.X);
  Buffer.WriteInt32(Origin.Y);
  Buffer.WriteSingle(Scale);
  Buffer.WriteInt32(Alpha);
  Buffer.WriteBoolean(Transparent);
  Buffer.WriteInt32(static_cast<int32_t>(TransparentColor));
  Buffer.WriteInt32(Tolerance);
  // The picture keeps the stream it was read or made with, so storing it never
  // loses quality; Quality applies when a new picture is encoded.
  Buffer.WriteJpeg(Image);
}

TVeskBackgroundSettings TVeskBackgroundImageData::Settings() const {
  TVeskBackgroundSettings S;
  S.ShowInView = ViewType;
  S.Origin = Origin;
  S.Scale = Scale;
  S.Transparent = Transparent;
  S.TransparentColor = TransparentColor;
  S.Alpha = static_cast<uint8_t>(Alpha & 0xFF);
  S.Quality = static_cast<uint8_t>(Quality & 0xFF);
  S.Tolerance = static_cast<uint8_t>(Tolerance & 0xFF);
  return S;
}

void TVeskBackgroundImageData::AssignTo(TVeskViewport& Viewport) const {
  if (TVeskBackgroundImageLink* Link = FOwner->GetBackgroundImageLink())
    Link->AssignData(Viewport, Image.Empty() ? nullptr : &Image, Settings(), false);
}

void TVeskBackgroundImageData::UpdateFromViewport(TVeskViewport& Viewport) {
  TVeskBackgroundImageLink* Link = FOwner->GetBackgroundImageLink();
  TVeskBackgroundSettings S;
  if (Link && Link->GetSettings(Viewport, S)) {
    Origin = S.Origin;
    Scale = S.Scale;
    Transparent = S.Transparent;
    Alpha = S.Alpha;
    TransparentColor = S.TransparentColor;
    Tolerance = S.Tolerance;
  }
  for (TVeskViewport* Other : FOwner->GetViewports())
    if (Other != &Viewport && Other->GetViewType() == ViewType) AssignTo(*Other);
  FOwner->SetFileChanged(true);
}

void TVeskBackgroundImageData::AssignToViewports() {
  for (TVeskViewport* Viewport : FOwner->GetViewports())
    if (Viewport->GetViewType() == ViewType) AssignTo(*Viewport);
}
