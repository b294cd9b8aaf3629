#pragma once
// TVeskViewport: the view of a model. The owner draws its scene in OnRedraw
// through the projection and the canvas setters below and tells the viewport the
// box to show through OnRequestExtents; the viewport fits that box in one of four
// view types, zooms and pans it, and runs the drawing cycle.
//
// This class holds no widget: everything here (camera, projection, fitting, zoom,
// settings, the frame) works without a window, which is how off-screen rendering
// and the tests use it. On screen a TVeskViewportWidget is its host: the host
// reports the client size and the cursor, repaints, and shows the last frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

class TVeskFileBuffer;
class TVeskViewport;
class TVeskZBuffer;
class TVeskAlphaBuffer;
class TVeskShadingQueue;
struct TShadingCommand;
struct TShadedPrimitive;
struct TShadedCorner;
class TPrinterService;
class TVeskBackgroundImage;

enum TVeskViewType : int32_t { fvBodyplan = 0, fvProfile = 1, fvPlan = 2, fvPerspective = 3 };

enum TVeskViewportmode : int32_t {
  vmWireFrame = 0,
  vmShade = 1,
  vmShadeGauss = 2,
  vmShadeDevelopable = 3,
  vmShadeZebra = 4,
  vmSmooth = 5
};

// The lens of the perspective view.
enum TVeskCameraType : int32_t { ftWide = 0, ftStandard = 1, ftShortTele = 2, ftMediumTele = 3, ftFarTele = 4 };

// The eight corners of a box in the order fitting, zoom limit and printing use.
std::array<T3DCoordinate, 8> BoxCorners(const T3DCoordinate& Min, const T3DCoordinate& Max);

// Focal length in millimetres; an unknown ordinal counts as the 50 mm lens.
float CameraFocalLength(TVeskCameraType Camera);
// Angle of view of a lens in degrees: arctan(35 / focal length).
float CameraFieldOfView(TVeskCameraType Camera);

// One projected triangle corner for the shading renderer.
struct TVeskProjectedVertex {
  int32_t X = 0, Y = 0;   // screen pixel
  float Depth = 0;        // 0 at the box's farthest corner, 1 at its nearest
  T3DCoordinate Point;    // the point in the camera frame
  int32_t R = 0, G = 0, B = 0;  // colour channels × 256
};

struct TVeskLight {
  T3DCoordinate Position;
  T3DCoordinate WorldPosition;  // refreshed by every shaded frame
  uint8_t Intensity = 125;
  bool Normalize = true;
  bool Enabled = true;
};
using TVeskLightsArray = std::vector<TVeskLight>;

// Mouse buttons and the shift state of input events.
enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
enum TShiftFlag : uint16_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = uint16_t;

using TNotifyEvent = std::function<void(TVeskViewport* Sender)>;
using TOnRequestExtentsEvent = std::function<void(TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max)>;
using TOnRequestAllowPanOrZoom = std::function<void(bool& AllowPanOrZoom)>;
using TVeskMouseEvent = std::function<void(TVeskViewport* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TVeskMouseMoveEvent = std::function<void(TVeskViewport* Sender, TShiftState Shift, int X, int Y)>;
// Key is a virtual key code (37 to 40 the arrows, 65 to 90 the letters); a handler
// may set it to 0 to swallow the key.
using TVeskKeyEvent = std::function<void(TVeskViewport* Sender, uint16_t& Key, TShiftState Shift)>;
using TVeskKeyPressEvent = std::function<void(TVeskViewport* Sender, char& Key)>;

// The screen cursor numbers the viewport uses; 0 is the normal crosshair.
enum TVeskViewportCursor {
  crViewportCrosshair = 0,
  crRotateViewport = 1,
  crPanViewport = 2,
  crSetOrigin = 3,
  crSetScale = 4,
  crTransparentColor = 5
};

// What the viewport needs of the window it lives in.
class TVeskViewportHost {
public:
  virtual ~TVeskViewportHost() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Repaint later, respectively now (synchronously).
  virtual void Invalidate() = 0;
  virtual void Refresh() = 0;
  // Only the overlay (coordinate read-out) changed inside R; no new frame is needed.
  virtual void UpdateOverlay(const TRect& R) = 0;
  // The cursor in client coordinates.
  virtual TPoint CursorPosition() const = 0;
  virtual void SetViewportCursor(TVeskViewportCursor Cursor) = 0;
  virtual TVeskViewportCursor GetViewportCursor() const = 0;
  virtual bool Focused() const = 0;
  virtual void SetFocus() = 0;
};

// A scroll bar bound to the angle or the elevation of the perspective view.
class TVeskScrollBar {
public:
  virtual ~TVeskScrollBar() = default;
  virtual void SetRange(int Min, int Max) = 0;
  virtual int GetPosition() const = 0;
  virtual void SetPosition(int Position) = 0;
  virtual void SetVisible(bool Visible) = 0;
  // Fired when the user moves the bar.
  std::function<void()> OnChange;
};

// The passes a shaded frame runs around the owner's drawing: the depth and
// transparency buffers are prepared before OnRedraw and the transparent
// fragments are blended into the frame bitmap after it. Installed by the
// shading renderer; without one a shaded mode draws the frame without shading.
class TVeskShadingPasses {
public:
  virtual ~TVeskShadingPasses() = default;
  virtual void PrepareFrame(TVeskViewport& Viewport) = 0;
  virtual void BlendFragments(TVeskViewport& Viewport) = 0;
};

// The background picture of the view, drawn first in every frame.
class TVeskBackgroundLayer {
public:
  virtual ~TVeskBackgroundLayer() = default;
  virtual bool HasPicture() const = 0;
  // The user may hide a picture without giving it up.
  virtual bool GetVisible() const { return true; }
  virtual void Draw(TVeskViewport& Viewport) = 0;
  // Placement, for the mouse modes that set it. Origin is the picture pixel on
  // the model origin, Scale model units per picture pixel.
  virtual TPoint GetOrigin() const { return TPoint{}; }
  virtual void SetOrigin(const TPoint&) {}
  virtual float GetScale() const { return 1; }
  virtual void SetScale(float) {}
  virtual int PictureWidth() const { return 0; }
  virtual int PictureHeight() const { return 0; }
  virtual TColor PicturePixel(int, int) const { return 0; }
  virtual void SetTransparent(bool) {}
  virtual void SetTransparentColor(TColor) {}
  // The picture pixel under a client pixel.
  virtual TPoint ScreenToPicture(const TVeskViewport&, const TPoint& P) const { return P; }
};

class TVeskViewport {
public:
  TVeskViewport();
  virtual ~TVeskViewport();
  TVeskViewport(const TVeskViewport&) = delete;
  TVeskViewport& operator=(const TVeskViewport&) = delete;

  // --- host -------------------------------------------------------------------
  // Not owned; nullptr for a viewport without a window (off-screen use, tests).
  void SetHost(TVeskViewportHost* Host);
  TVeskViewportHost* GetHost() const { return FHost; }
  // The drawing-surface size: the host's client size, else FrameWidth × FrameHeight.
  int ClientWidth() const;
  int ClientHeight() const;

  // --- properties -------------------------------------------------------------
  float GetAngle() const { return FAngle; }
  void SetAngle(float Angle);
  float GetElevation() const { return FElevation; }
  void SetElevation(float Elevation);
  TVeskViewType GetViewType() const { return FViewType; }
  void SetViewType(TVeskViewType ViewType);
  TVeskCameraType GetCameraType() const { return FCameraType; }
  void SetCameraType(TVeskCameraType CameraType);
  float GetFieldOfView() const { return FFieldOfView; }
  float GetCameraDistance() const { return FCameraDistance; }
  T3DCoordinate GetCameraLocation() const { return FCameraLocation; }
  float GetMargin() const { return FMargin; }
  void SetMargin(float Margin);
  TVeskViewportmode GetViewportMode() const { return FViewportMode; }
  void SetViewportMode(TVeskViewportmode Mode);
  bool GetDoubleBuffer() const { return FDoubleBuffer; }
  void SetDoubleBuffer(bool Value) { FDoubleBuffer = Value; }
  bool GetShowCoordinates() const { return FShowCoordinates; }
  void SetShowCoordinates(bool Value);
  // Background colour of the view.
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Color);

  float GetZoom() const { return FZoom; }
  float GetScale() const { return FScale; }
  TPoint GetPan() const { return FPan; }
  void SetPan(int X, int Y);
  TPoint GetScreenCenter() const { return FScreenCenter; }
  // The box last fitted, exactly as passed in (without margin).
  T3DCoordinate GetMin() const { return FMin; }
  T3DCoordinate GetMax() const { return FMax; }
  T3DCoordinate GetViewCenter() const { return FViewCenter; }

  int GetFrameWidth() const { return FFrameWidth; }
  int GetFrameHeight() const { return FFrameHeight; }
  // The frame size of a viewport without a host, or of an off-screen rendering.
  void SetFrameSize(int Width, int Height);

  bool GetPrinting() const { return FPrinting; }
  void SetPrinting(bool Value) { FPrinting = Value; }
  int GetPrinterDpi() const { return FPrinterDpi; }
  void SetPrinterDpi(int Dpi) { FPrinterDpi = Dpi; }
  void SetPrintLineFactor(float Factor) { FPrintLineFactor = Factor; }
  // Pen widths and symbol sizes on a page of Dpi dots per inch for a drawing whose
  // larger side spans Extent printer pixels.
  static float PrintLineFactorFor(int Dpi, long double Extent);

  uint8_t GetBackgroundEditMode() const { return FBackgroundEditMode; }
  bool GetPanOrZoomActive() const { return FPanOrZoomActive; }

  // --- projection ---------------------------------------------------------------
  void ProjectToScreen(const T3DCoordinate& P, TPoint& Point) const;
  TPoint ProjectToScreen(const T3DCoordinate& P) const;
  virtual void ProjectWithDepth(const T3DCoordinate& P, TVeskProjectedVertex& V) const;
  void ProjectWithDepthOffset(const T3DCoordinate& P, TVeskProjectedVertex& V, float Factor) const;
  void RotateToCamera(const T3DCoordinate& P, T3DCoordinate& Q) const;
  void RotateFromCamera(const T3DCoordinate& Q, T3DCoordinate& P) const;
  // The two model coordinates of the view plane under a screen point.
  void ScreenToModel(const TPoint& Point, float& U, float& V) const;

  // The depth range of the current box, set by the shading renderer when it
  // prepares a frame: Near maps to depth 1, Far to depth 0.
  float DepthNear = 1;
  float DepthFar = 0;

  // --- fitting and zoom -------------------------------------------------------
  void InitializeViewport(const T3DCoordinate& Min, const T3DCoordinate& Max);
  void ZoomExtents();
  void ZoomIn();
  void ZoomOut();
  // Zoom in by Step (above 1), never beyond GetMaxZoom.
  void ZoomInBy(float Step);
  // Zoom out by Step (above 1); no lower limit.
  void ZoomOutBy(float Step);
  // The largest zoom factor at which the box still projects safely inside the
  // integer screen range.
  float GetMaxZoom() const;

  // --- drawing cycle ----------------------------------------------------------
  // The window asks for a frame: renders the panel frame (see GetPanelBitmap).
  void Paint();
  // One frame on the current DrawingCanvas.
  void Redraw();
  // Repaint now, respectively later, through the host (nothing without one).
  void Refresh();
  void Invalidate();
  // The canvas all drawing code must use at this moment; nullptr between frames.
  Canvas* GetDrawingCanvas() const {
    FlushShading();
    return FDrawingCanvas;
  }
  // For printing and off-screen rendering: a foreign canvas to draw on.
  void SetDrawingCanvas(Canvas* Target) { FDrawingCanvas = Target; }
  // The off-screen frame (also the shading renderer's pixel target).
  Bitmap& GetFrameBitmap() {
    FlushShading();
    return FFrameBitmap;
  }
  // The last frame shown in the window; the host paints it and the overlays.
  const Bitmap& GetPanelBitmap() const { return FPanelBitmap; }
  // --- printing and pictures (viewport_print.cpp) ---------------------------------
  // Every one of these gives back the view exactly as it was (projection, canvas,
  // frame size, printer fields), also when it fails or is cancelled.
  //
  // Renders one frame of Width × Height onto Target showing what the window shows:
  // the picture is the window scaled by the smaller of the two size ratios, pan
  // included. Without a window (or with an empty one) the box is fitted to the
  // frame, zoom and pan kept.
  void RenderToCanvas(Canvas& Target, int Width, int Height);
  // The same into a fresh bitmap.
  Bitmap RenderToBitmap(int Width, int Height);
  // Prints the view on the current printer at 1 : n, n proposed so that the
  // drawing fills the page (asked for when AskScale, with lengths in Units); the
  // printer's document is called Title.
  void Print(TVeskUnitSystem Units, bool AskScale, const std::string& Title);
  // Saves the view as a 24-bit BMP file: with the dialog the user picks the size
  // and the name (FileName proposed), else the window's size and FileName.
  void SaveAsBitmap(const std::string& FileName, bool ShowDialog);

  // --- canvas setters: change DrawingCanvas only when the value differs ----------
  void SetPenColor(TColor Color);
  void SetPenWidth(int Width);
  void SetLineWidth(int Width) { SetPenWidth(Width); }
  void SetPenStyle(TPenStyle Style);
  void SetBrushColor(TColor Color);
  void SetBrushStyle(TBrushStyle Style);
  void SetFontColor(TColor Color);
  void SetFontName(const std::string& Name);
  void SetFontSize(int Points);
  TColor GetPenColor() const;
  TColor GetBrushColor() const;
  bool IsPrinting() const;
  float GetPrintLineFactor() const { return FPrintLineFactor; }

  // --- coordinate read-out ------------------------------------------------------
  // Shows the model coordinates under a client pixel at the top right of the
  // window (parallel views with ShowCoordinates only).
  void DrawCoordinateReadout(int X, int Y);
  // Takes the read-out away (the mouse left the window).
  void RemoveCoordinateReadout();
  // The composed read-out box and where it goes; nullptr when none is shown.
  const Bitmap* GetCoordinateReadout() const { return FCoordinateReadout.get(); }
  TRect GetCoordinateReadoutRect() const { return FCoordinateReadoutRect; }
  int CoordinateReadoutDecimals() const;
  std::string CoordinateReadoutText(int X, int Y) const;
  // Font of the read-out (the panel's font).
  std::string ReadoutFontName = "Arial";
  int ReadoutFontSize = 8;

  // --- window events from the host ----------------------------------------------
  // The client size changed: fit the stored box anew, zoom and pan kept.
  void Resize();
  void MouseEnter();
  void MouseLeave();
  // Mouse input in client pixels: takes the focus, keeps the last position, keeps
  // the read-out under the cursor and passes the event to the owner.
  // Left drag zooms, right drag pans, middle drag rotates the perspective view;
  // in a background edit mode the left button places the picture instead.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // A wheel turn at a client point; true when the view zoomed.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
  // Ctrl+A fits the view, Ctrl+I zooms in, Ctrl+O zooms out (after OnKeyPress).
  void KeyPress(char& Key);
  void KeyDown(uint16_t& Key, TShiftState Shift);
  void KeyUp(uint16_t& Key, TShiftState Shift);
  TPoint GetLastMousePosition() const { return FLastMousePosition; }
  // 0 none, 1 drag the picture's origin, 2 set its scale, 3 pick its transparent colour.
  void SetBackgroundEditMode(uint8_t Mode);
  TPoint GetSavedBackgroundOrigin() const { return FSavedBackgroundOrigin; }

  // --- scroll bars (not owned) --------------------------------------------------
  void SetHorScrollbar(TVeskScrollBar* ScrollBar);
  void SetVertScrollbar(TVeskScrollBar* ScrollBar);
  TVeskScrollBar* GetHorScrollbar() const { return FHorScrollbar; }
  TVeskScrollBar* GetVertScrollbar() const { return FVertScrollbar; }

  // --- shading and background seams ------------------------------------------
  TVeskLightsArray Lights;
  int LightCount() const { return static_cast<int>(Lights.size()); }
  void SetShadingPasses(std::unique_ptr<TVeskShadingPasses> Passes);
  TVeskShadingPasses* GetShadingPasses() const { return FShadingPasses.get(); }
  // The software shader (shading.cpp). Drawing code calls these from OnRedraw in
  // the shaded modes; they write the frame bitmap and the depth buffer directly,
  // always clipped to both. On a printer page faces and lines go to the canvas.
  // Shaded frames are drawn by one thread per core (see shading_queue.h), or by
  // Count threads; 1 draws every primitive at once on the calling thread. The
  // buffers and the frame are complete whenever they are asked for.
  void SetShadingThreads(int Count);
  int GetShadingThreads() const;
  TVeskShadingQueue& GetShadingQueue() { return *FShadingQueue; }
  TVeskZBuffer& GetZBuffer() {
    FlushShading();
    return *FZBuffer;
  }
  const TVeskZBuffer& GetZBuffer() const {
    FlushShading();
    return *FZBuffer;
  }
  TVeskAlphaBuffer& GetAlphaBuffer() {
    FlushShading();
    return *FAlphaBuffer;
  }
  // A base colour lit by the enabled lights at camera-frame point P with normal N.
  void ShadeColor(const T3DCoordinate& P, const T3DCoordinate& N, uint8_t R, uint8_t G, uint8_t B, uint8_t& ROut,
                  uint8_t& GOut, uint8_t& BOut) const;
  // One colour over a projected triangle; Alpha 255 is opaque, anything else
  // goes to the transparent fragments.
  virtual void FillTriangle(const TVeskProjectedVertex& V1, const TVeskProjectedVertex& V2,
                            const TVeskProjectedVertex& V3, uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha);
  // A flat-shaded model triangle in (R, G, B) with opacity Alpha (255 opaque).
  void DrawShadedTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3, uint8_t R,
                          uint8_t G, uint8_t B, uint8_t Alpha);
  // As above with the back colour where an opaque face turns away from the eye.
  void DrawTwoSidedTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3, uint8_t R,
                            uint8_t G, uint8_t B, uint8_t BackR, uint8_t BackG, uint8_t BackB, uint8_t Alpha);
  // A colour per corner, lit and interpolated; opaque.
  void DrawGouraudTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3, uint8_t R1,
                           uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2, uint8_t R3, uint8_t G3,
                           uint8_t B3);
  // Green corners where the check value is zero, red elsewhere; opaque.
  void DrawDevelopabilityTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                                  long double V1, long double V2, long double V3);
  // A depth-tested line of Width pixels, drawn in front of the faces it lies on.
  void DrawDepthLine(int32_t Width, const T3DCoordinate& P1, const T3DCoordinate& P2, uint8_t R, uint8_t G,
                     uint8_t B);
  // The lighting dialog: the user edits the lights, seeing each change at once.
  void ShowLightingDialog();
  // The view's own background picture, its background layer unless another one
  // is set.
  TVeskBackgroundImage& GetBackgroundImage() { return *FBackgroundImage; }
  const TVeskBackgroundImage& GetBackgroundImage() const { return *FBackgroundImage; }
  // Not owned.
  void SetBackgroundLayer(TVeskBackgroundLayer* Layer) { FBackgroundLayer = Layer; }
  TVeskBackgroundLayer* GetBackgroundLayer() const { return FBackgroundLayer; }

  // --- settings record --------------------------------------------------------
  // The 52-byte view record: box, view type, angles, mode, pan and zoom.
  void SaveSettings(TVeskFileBuffer& Buffer) const;
  // A record that is not a sound view (bad ordinals, non-finite or absurd values)
  // gives the default view instead; the bytes are consumed either way.
  void LoadSettings(TVeskFileBuffer& Buffer);

  // --- events -------------------------------------------------------------------
  TNotifyEvent OnRedraw;
  TNotifyEvent OnChangeViewType;
  TNotifyEvent OnRequestBackgroundImage;
  TNotifyEvent OnChangeBackground;
  TOnRequestExtentsEvent OnRequestExtents;
  TOnRequestAllowPanOrZoom OnAllowPanOrZoomRequest;
  TVeskMouseEvent OnMouseDown;
  TVeskMouseEvent OnMouseUp;
  TVeskMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TVeskKeyEvent OnKeyDown;
  TVeskKeyEvent OnKeyUp;
  TVeskKeyPressEvent OnKeyPress;

private:
  void RefreshRotation();
  void SyncScrollBar(TVeskScrollBar* ScrollBar, float Value);
  void BindScrollBar(TVeskScrollBar*& Slot, TVeskScrollBar* ScrollBar, float Value, bool Horizontal);
  void ProjectCamera(const T3DCoordinate& Q, float Factor, TVeskProjectedVertex& V) const;
  void UpdateLightPositions();
  void ClearFrame();
  bool ReadoutAllowed() const;
  void ResetView();
  void TakeFocus();
  // Mouse input (viewport_input.cpp).
  TPoint PicturePixelDistance(int X, int Y) const;
  void AskBackgroundScale(int X, int Y);
  void PickTransparentColor(int X, int Y);
  void DragBackgroundOrigin(int X, int Y);
  void PanOrZoomStep(TShiftState Shift, int X, int Y);
  void RotateStep(int X, int Y);
  // Printing (viewport_print.cpp).
  class TSavedView;
  void PrintPage(TPrinterService& Printer, TVeskUnitSystem Units, bool AskScale, const std::string& Title);
  // Shaded drawing on a printer page (shading.cpp).
  void PrintTriangle(const TShadedCorner* V, uint8_t R, uint8_t G, uint8_t B);
  // Draws the primitives written down for the other threads (shading.cpp).
  void FlushShading() const;
  // Writes a primitive down when the frame is shaded by several threads.
  // Projected: a command that comes projected, ready to draw.
  bool Deferred(const TShadingCommand& Command, const TShadedPrimitive* Projected = nullptr);
  void DrawAtOnce(const TShadedPrimitive& Primitive);

  TVeskViewportHost* FHost = nullptr;
  float FAngle = 20;
  float FCameraDistance = 10000;
  float FElevation = 20;
  float FFieldOfView;
  bool FDoubleBuffer = true;
  bool FPrinting = false;
  int FPrinterDpi = 1;
  int FFrameWidth = 10;
  int FFrameHeight = 10;
  bool FShowCoordinates = false;
  T3DCoordinate FMin, FMax, FViewCenter;
  float FMargin = 0;
  TVeskViewType FViewType = fvPerspective;
  T3DCoordinate FCameraLocation;
  TVeskCameraType FCameraType = ftStandard;
  float FCosAngle = 1, FSinAngle = 0, FCosElevation = 1, FSinElevation = 0;
  float FScale = 0;
  float FPrintLineFactor = 1;
  float FZoom = 1;
  TVeskViewportmode FViewportMode = vmWireFrame;
  TColor FColor = clWhite;
  Canvas* FDrawingCanvas = nullptr;
  Bitmap FFrameBitmap;
  Bitmap FPanelBitmap;
  TPoint FScreenCenter;
  TPoint FPan;
  TVeskScrollBar* FHorScrollbar = nullptr;
  TVeskScrollBar* FVertScrollbar = nullptr;
  std::unique_ptr<TVeskShadingPasses> FShadingPasses;
  std::unique_ptr<TVeskZBuffer> FZBuffer;
  std::unique_ptr<TVeskAlphaBuffer> FAlphaBuffer;
  std::unique_ptr<TVeskShadingQueue> FShadingQueue;
  std::unique_ptr<TVeskBackgroundImage> FBackgroundImage;
  TVeskBackgroundLayer* FBackgroundLayer = nullptr;
  std::unique_ptr<Bitmap> FCoordinateReadout;
  TRect FCoordinateReadoutRect;
  uint8_t FBackgroundEditMode = 0;
  bool FPanOrZoomActive = false;
  TPoint FLastMousePosition;
  TPoint FSavedBackgroundOrigin;
};
