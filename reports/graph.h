#pragma once
// TVeskGraph: the x-y graphs of the reports (sectional areas, righting levers,
// resistance curves). A producer sets the size and the titles, adds series of
// points and takes a copy of the finished picture with RenderBitmap. The graph
// scales its axes to the data, picks round steps, and draws series as markers,
// polylines, smooth splines or (translucent) filled areas. It paints through the
// platform's canvas on a bitmap of its own, so its picture prints and saves like
// any other.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

class TVeskGraph;

// A font of the graph: its size in points at the 96 dots per inch of a report
// picture, drawn by its pixel height so the picture looks the same on every
// screen. Height, when not 0, gives the pixel height directly.
struct TVeskGraphFont {
  std::string Name = "Arial";
  int Size = 10;
  int Height = 0;
  TColor Color = clBlack;
  TFontStyles Style = 0;

  int PixelHeight() const;
  void ApplyTo(Canvas& Target) const;
};

class TVeskGraphAxis {
public:
  // Orientation: 1 the X axis along the bottom of the plot, 0 the Y axis along
  // its left side.
  TVeskGraphAxis(TVeskGraph& Owner, int Orientation);

  bool IsXAxis() const { return Orientation == 1; }
  // Range, step and decimals from the data of the series bound to this axis
  // (automatic axes only); the scale for the plot rectangle always.
  void Scale(const TRect& Plot);
  // The width (Y axis) or height (X axis) the axis needs beside the plot.
  void MeasureSpace(Canvas& Target);
  void Draw(Canvas& Target) const;

  bool ShowGrid = true;
  bool Automatic = true;
  bool ShowLabels = true;
  bool Visible = true;
  bool ShowTitle = true;
  bool EmphasizeZero = false;
  bool MinorTicks = true;
  float Step = 25;
  float Minimum = 0;
  float Maximum = 100;
  float ScaleFactor = 1;  // pixels per unit
  std::string Title;
  uint8_t Decimals = 0;
  TPenStyle GridStyle = psDot;
  TColor GridColor = RGBColor(128, 128, 128);
  TVeskGraphFont LabelFont;
  TVeskGraphFont TitleFont{"Arial", 12, 0, clBlack, fsBold};
  const int Orientation;
  TVeskGraph& Graph;
  int SpaceWidth = 0;
  int SpaceHeight = 0;

private:
  // The pixel of the value along the axis.
  int Pixel(double Value) const;
  void DrawLines(Canvas& Target, int First, int Last) const;
  void DrawMinorTicks(Canvas& Target, int First, int Last) const;
  void DrawTitle(Canvas& Target) const;
};

struct TVeskGraphOptions {
  bool TitleVisible = true;
  std::string Title = "Graph title";
  // Its colour is not used: the graph title is always black.
  TVeskGraphFont TitleFont{"Arial", 16, 0, clBlack, fsBold};

  void SetTitle(const std::string& Text) { Title = Text; }
};

// The frame of the plot area.
struct TVeskGraphBorder {
  bool Visible = true;
  TPenStyle PenStyle = psSolid;
  TColor Color = clBlack;
  TColor FillColor = clWhite;
  int Width = 0;  // 0: from the graph's size
};

struct TVeskSeriesPoint {
  float X = 0;
  float Y = 0;
  std::string Label;
};
using TVeskSeriesPoints = std::vector<TVeskSeriesPoint>;

// Line types of a series.
enum : uint8_t { ltPoints = 0, ltLines = 1, ltSpline = 2, ltArea = 3 };

class TVeskGraphSeries {
public:
  // A new series joins the graph, which owns it from then on.
  static TVeskGraphSeries* Create(TVeskGraph& Graph);
  virtual ~TVeskGraphSeries() = default;
  TVeskGraphSeries(const TVeskGraphSeries&) = delete;
  TVeskGraphSeries& operator=(const TVeskGraphSeries&) = delete;
  // Leaves the graph and is destroyed: the pointer is invalid afterwards.
  void Destroy();

  virtual void AddPoint(float X, float Y);
  void AddLabeledPoint(float X, float Y, const std::string& Label);
  // Room for N points; more points than that are cut off.
  void SetCapacity(int N);
  int Capacity() const { return static_cast<int>(Points.capacity()); }
  int Count() const { return static_cast<int>(Points.size()); }
  const TVeskSeriesPoints& GetPoints() const { return Points; }
  // The defaults of a new series, without points and name (the marker style it
  // got when it joined stays).
  void Clear();

  void SetColor(TColor Color) { FColor = static_cast<int32_t>(Color); }
  // The set colour, or the next one of the graph's automatic colours.
  TColor GetColor() const;
  bool HasAutomaticColor() const { return FColor < 0; }
  int GetPenWidth() const;

  // The curve point at parameter T (0..1) in data units: along the spline for
  // line type 2, along the straight segments otherwise.
  TVeskSeriesPoint CurvePoint(float T);
  void Draw(Canvas& Target);
  // The markers and point labels of the series.
  void DrawMarkers(Canvas& Target) const;
  void DrawName(Canvas& Target);
  // The points where the curve or area runs on the bitmap.
  std::vector<TPoint> ScreenPoints();

  TVeskGraph& Graph;
  std::string Name;
  uint8_t FillTransparency = 255;  // 255 opaque
  uint8_t PenStyle = psSolid;
  uint8_t PenWidth = 0;  // 0: from the graph's size
  uint8_t BrushStyle = bsSolid;
  uint8_t LineType = ltSpline;
  uint8_t MarkerStyle = 0;  // 0 square, 1 circle, 2 and 3 triangles, 4 and 5 crosses, 6 diamond
  bool ShowMarkers = false;
  bool ShowName = false;
  bool Visible = true;
  TVeskGraphAxis* XAxis;
  TVeskGraphAxis* YAxis;

protected:
  explicit TVeskGraphSeries(TVeskGraph& Owner);

private:
  TPoint ToScreen(float X, float Y) const;
  void BuildSpline();
  TVeskSeriesPoint SplinePoint(float T) const;
  void DrawMarker(Canvas& Target, const TPoint& P) const;
  int IndexInGraph() const;

  TVeskSeriesPoints Points;
  int32_t FColor = -1;
  // Sum of the square roots of the distances between consecutive points.
  float FTotalLength = 0;
  bool FSplineValid = false;
  std::vector<float> FParameters;
  std::vector<TVeskSeriesPoint> FSecondDerivatives;
};

class TVeskGraph {
public:
  TVeskGraph();
  ~TVeskGraph();
  TVeskGraph(const TVeskGraph&) = delete;
  TVeskGraph& operator=(const TVeskGraph&) = delete;

  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetWidth(int Pixels);
  // Also sizes the fonts to the height.
  void SetHeight(int Pixels);

  // nullptr outside the lists.
  TVeskGraphAxis* GetXAxis(int Index) const;
  TVeskGraphAxis* GetYAxis(int Index) const;
  TVeskGraphSeries* GetSeries(int Index) const;
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  int IndexOfSeries(const TVeskGraphSeries* Series) const;

  TVeskGraphOptions& GetOptions() { return FOptions; }
  TVeskGraphBorder& GetBorder() { return FBorder; }
  // The plot area of the last layout, in bitmap pixels.
  const TRect& GetPlotRect() const { return FPlot; }
  const Bitmap& GetBitmap() const { return FBitmap; }

  // Destroys every series, the last first.
  void Clear();
  // Paints the picture into the graph's bitmap.
  void Draw();
  // Draw, then a copy of the picture for the caller.
  std::unique_ptr<Bitmap> RenderBitmap();

  // Width + height: the sizes of the drawing follow it.
  int SizeSum() const { return FWidth + FHeight; }
  int AxisGap() const { return SizeSum() / 150; }
  int TickLength() const { return SizeSum() / 125; }

  TColor BackgroundColor = clWhite;

private:
  friend class TVeskGraphSeries;
  void Adopt(std::unique_ptr<TVeskGraphSeries> Series);
  void Remove(TVeskGraphSeries* Series);
  void Layout(Canvas& Target);
  void DrawFrame(Canvas& Target) const;
  void DrawTitle(Canvas& Target) const;
  void DrawSeries(std::unique_ptr<Canvas>& Target);
  // Blends a translucent area into the bitmap; the canvas is closed meanwhile.
  void BlendArea(std::unique_ptr<Canvas>& Target, TVeskGraphSeries& Series);

  int FWidth = 1260;
  int FHeight = 920;
  TVeskGraphOptions FOptions;
  TVeskGraphBorder FBorder;
  std::vector<std::unique_ptr<TVeskGraphAxis>> FXAxes;
  std::vector<std::unique_ptr<TVeskGraphAxis>> FYAxes;
  std::vector<std::unique_ptr<TVeskGraphSeries>> FSeries;
  TRect FPlot;
  Bitmap FBitmap;
};

// The decimals of axis labels for a step.
int GraphLabelDecimals(double Step);
// Each colour byte of Target := (Alpha x Source + (255 - Alpha) x Target) div 256.
TColor BlendColor(TColor Source, TColor Target, uint8_t Alpha);
