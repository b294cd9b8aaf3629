#include "reports/graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/geometry_utils.h"
#include "platform/canvas_factory.h"

namespace {

// Pixels far outside any bitmap still fit an int; a wild value never overflows.
int RoundPixel(double Value) {
  if (!std::isfinite(Value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(Value, -1e7, 1e7)));
}

int RoundInt(double Value) { return static_cast<int>(std::nearbyint(Value)); }

constexpr TColor AutomaticColors[7] = {RGBColor(255, 0, 0),   RGBColor(0, 180, 192), RGBColor(0, 192, 0),
                                       RGBColor(0, 35, 235),  clBlack,               RGBColor(192, 0, 192),
                                       RGBColor(255, 128, 0)};

constexpr TColor PointLabelColor = RGBColor(90, 90, 0);
constexpr int SplinePointCount = 250;
// More labelled steps than this make an unreadable axis: it gets none.
constexpr double MaxAxisSteps = 250;

void SetPen(Canvas& Target, TColor Color, int Width, TPenStyle Style = psSolid) {
  Target.SetPenStyle(Style);
  Target.SetPenColor(Color);
  Target.SetPenWidth(Width);
}

void Line(Canvas& Target, int X1, int Y1, int X2, int Y2) {
  Target.MoveTo(X1, Y1);
  Target.LineTo(X2, Y2);
}

}  // namespace

int GraphLabelDecimals(double Step) {
  if (Step < 0.01) return 4;
  if (Step < 0.1) return 3;
  if (Step < 1) return 2;
  if (Step < 10) return 1;
  return 0;
}

TColor BlendColor(TColor Source, TColor Target, uint8_t Alpha) {
  const auto Mix = [Alpha](uint8_t S, uint8_t T) {
    return static_cast<uint8_t>((Alpha * S + (255 - Alpha) * T) / 256);
  };
  return RGBColor(Mix(GetRValue(Source), GetRValue(Target)), Mix(GetGValue(Source), GetGValue(Target)),
                  Mix(GetBValue(Source), GetBValue(Target)));
}

// ---- Fonts ---------------------------------------------------------------------------

int TVeskGraphFont::PixelHeight() const { return Height > 0 ? Height : std::max(RoundInt(Size * 96.0 / 72.0), 1); }

void TVeskGraphFont::ApplyTo(Canvas& Target) const {
  Target.SetFontName(Name);
  Target.SetFontHeight(PixelHeight());
  Target.SetFontStyle(Style);
  Target.SetFontColor(Color);
  Target.SetBrushStyle(bsClear);
}

// ---- Axes ----------------------------------------------------------------------------

TVeskGraphAxis::TVeskGraphAxis(TVeskGraph& Owner, int AOrientation)
    : Title(AOrientation == 1 ? "X-axis" : "Y-axis"), Orientation(AOrientation), Graph(Owner) {}

void TVeskGraphAxis::Scale(const TRect& Plot) {
  if (Automatic) {
    double Low = std::numeric_limits<double>::infinity(), High = -Low;
    for (int I = 0; I < Graph.SeriesCount(); ++I) {
      const TVeskGraphSeries& Series = *Graph.GetSeries(I);
      if ((IsXAxis() ? Series.XAxis : Series.YAxis) != this) continue;
      for (const TVeskSeriesPoint& P : Series.GetPoints()) {
        const double V = IsXAxis() ? P.X : P.Y;
        if (!std::isfinite(V)) continue;
        Low = std::min(Low, V);
        High = std::max(High, V);
      }
    }
    if (Low > High) {
      Minimum = 0;
      Maximum = 1;
    } else {
      const double Middle = (Low + High) / 2, Length = High - Low;
      Minimum = static_cast<float>(Middle - 0.515 * Length);
      Maximum = static_cast<float>(Middle + 0.515 * Length);
    }
    Step = static_cast<float>(GridSpacing(static_cast<double>(Maximum) - Minimum));
    Decimals = static_cast<uint8_t>(GraphLabelDecimals(Step));
  }
  const double Range = static_cast<double>(Maximum) - Minimum;
  const int Pixels = (IsXAxis() ? Plot.Width() : Plot.Height()) - 2;
  ScaleFactor = Range <= 1e-6 ? 1e-6f : static_cast<float>(Pixels / Range);
}

void TVeskGraphAxis::MeasureSpace(Canvas& Target) {
  SpaceWidth = SpaceHeight = 0;
  if (!Visible) return;
  int Space = 2 * Graph.AxisGap() + Graph.TickLength();
  if (ShowLabels) {
    LabelFont.ApplyTo(Target);
    if (IsXAxis())
      Space += Target.TextHeight("0123456789");
    else
      Space += std::max(Target.TextWidth(FormatFloatFixed(Decimals, Minimum)),
                        Target.TextWidth(FormatFloatFixed(Decimals, Maximum)));
  }
  if (ShowTitle) {
    TitleFont.ApplyTo(Target);
    Space += RoundInt(Target.TextHeight(Title) * 0.8);
  }
  (IsXAxis() ? SpaceHeight : SpaceWidth) = Space;
}

int TVeskGraphAxis::Pixel(double Value) const {
  const TRect& Plot = Graph.GetPlotRect();
  const int Offset = RoundPixel((Value - Minimum) * ScaleFactor);
  return IsXAxis() ? Plot.Left + Offset : Plot.Bottom - Offset;
}

void TVeskGraphAxis::Draw(Canvas& Target) const {
  if (!Visible) return;
  const TRect& Plot = Graph.GetPlotRect();
  const int G = Graph.SizeSum();
  SetPen(Target, clBlack, RoundInt(G * 0.00075));
  if (IsXAxis()) {
    const int Y = Plot.Bottom + Graph.AxisGap();
    Line(Target, Plot.Left, Y, Plot.Right, Y);
  } else {
    const int X = Plot.Left - Graph.AxisGap();
    Line(Target, X, Plot.Top, X, Plot.Bottom);
  }
  if (Step != 0 && std::isfinite(Step)) {
    const double First = std::trunc(Minimum / static_cast<double>(Step)) - 1;
    const double Last = std::trunc(Maximum / static_cast<double>(Step)) + 1;
    if (Last - First + 1 <= MaxAxisSteps) {
      DrawLines(Target, static_cast<int>(First), static_cast<int>(Last));
      if (MinorTicks) DrawMinorTicks(Target, static_cast<int>(First), static_cast<int>(Last));
    }
  }
  DrawTitle(Target);
}

// Grid lines, the zero line, ticks and labels at the steps First..Last.
void TVeskGraphAxis::DrawLines(Canvas& Target, int First, int Last) const {
  const TRect& Plot = Graph.GetPlotRect();
  const int G = Graph.SizeSum(), Tick = Graph.TickLength();
  const int Base = IsXAxis() ? Plot.Bottom + Graph.AxisGap() : Plot.Left - Graph.AxisGap();
  const int Low = IsXAxis() ? Plot.Left : Plot.Top, High = IsXAxis() ? Plot.Right : Plot.Bottom;
  const int LabelOffset = RoundInt(Tick * 0.8);
  for (int K = First; K <= Last; ++K) {
    const double V = static_cast<double>(K) * Step;
    const int P = Pixel(V);
    const bool Zero = EmphasizeZero && std::fabs(V) < 1e-6;
    if (P > Low && P < High && (ShowGrid || Zero)) {
      if (Zero)
        SetPen(Target, clBlack, 2);
      else
        SetPen(Target, GridColor, 1, GridStyle);
      if (IsXAxis())
        Line(Target, P, Plot.Top, P, Plot.Bottom);
      else
        Line(Target, Plot.Left, P, Plot.Right, P);
    }
    if (P < Low || P > High) continue;
    SetPen(Target, clBlack, RoundInt(G * 0.0005));
    if (IsXAxis())
      Line(Target, P, Base - Tick / 2, P, Base + Tick / 2);
    else
      Line(Target, Base - Tick / 2, P, Base + Tick / 2, P);
    if (!ShowLabels) continue;
    LabelFont.ApplyTo(Target);
    Target.SetFontColor(clBlack);
    const std::string Text = FormatFloatFixed(Decimals, V);
    const int W = Target.TextWidth(Text), H = Target.TextHeight(Text);
    if (IsXAxis())
      Target.TextOut(P - W / 2, Base + LabelOffset, Text);
    else
      Target.TextOut(Base - LabelOffset - W, P - H / 2, Text);
  }
}

// Tenths of the step: half-step ticks across the axis line, the others towards
// the plot.
void TVeskGraphAxis::DrawMinorTicks(Canvas& Target, int First, int Last) const {
  const TRect& Plot = Graph.GetPlotRect();
  const int Base = IsXAxis() ? Plot.Bottom + Graph.AxisGap() : Plot.Left - Graph.AxisGap();
  const int Low = IsXAxis() ? Plot.Left : Plot.Top, High = IsXAxis() ? Plot.Right : Plot.Bottom;
  const int Half = RoundInt(Graph.TickLength() * 0.6) / 2;
  // Towards the plot: up from the X axis, right from the Y axis.
  const int Inward = IsXAxis() ? -Half : Half;
  SetPen(Target, clBlack, RoundInt(Graph.SizeSum() * 0.0005));
  for (int K = 10 * First; K <= 10 * Last; ++K) {
    const int P = Pixel(static_cast<double>(K) * Step / 10);
    if (P < Low || P > High) continue;
    const int From = K % 5 == 0 ? Base - Inward : Base;
    if (IsXAxis())
      Line(Target, P, From, P, Base + Inward);
    else
      Line(Target, From, P, Base + Inward, P);
  }
}

void TVeskGraphAxis::DrawTitle(Canvas& Target) const {
  if (!ShowTitle || Title.empty()) return;
  const TRect& Plot = Graph.GetPlotRect();
  TitleFont.ApplyTo(Target);
  const int W = Target.TextWidth(Title), H = Target.TextHeight(Title);
  if (IsXAxis()) {
    const int SpaceBottom = Plot.Bottom + SpaceHeight;
    Target.TextOut((Plot.Left + Plot.Right) / 2 - W / 2, SpaceBottom - RoundInt(H * 1.2), Title);
  } else {
    const int SpaceLeft = Plot.Left - SpaceWidth;
    Target.TextOutRotated(SpaceLeft + RoundInt(H * 0.2), (Plot.Top + Plot.Bottom) / 2 + W / 2, Title, 90);
  }
}

// ---- Series --------------------------------------------------------------------------

TVeskGraphSeries::TVeskGraphSeries(TVeskGraph& Owner)
    : Graph(Owner), XAxis(Owner.GetXAxis(0)), YAxis(Owner.GetYAxis(0)) {}

TVeskGraphSeries* TVeskGraphSeries::Create(TVeskGraph& Graph) {
  std::unique_ptr<TVeskGraphSeries> Series(new TVeskGraphSeries(Graph));
  TVeskGraphSeries* Result = Series.get();
  Graph.Adopt(std::move(Series));
  Result->MarkerStyle = static_cast<uint8_t>((Graph.SeriesCount() - 1) % 6);
  return Result;
}

void TVeskGraphSeries::Destroy() { Graph.Remove(this); }

void TVeskGraphSeries::AddPoint(float X, float Y) { AddLabeledPoint(X, Y, ""); }

void TVeskGraphSeries::AddLabeledPoint(float X, float Y, const std::string& Label) {
  if (Points.size() == Points.capacity()) Points.reserve(Points.capacity() + 25);
  Points.push_back(TVeskSeriesPoint{X, Y, Label});
  FSplineValid = false;
}

void TVeskGraphSeries::SetCapacity(int N) {
  N = std::max(N, 0);
  if (Count() > N) Points.resize(N);
  Points.shrink_to_fit();
  Points.reserve(N);
  FSplineValid = false;
}

void TVeskGraphSeries::Clear() {
  Points.clear();
  Name.clear();
  FillTransparency = 255;
  FColor = -1;
  PenStyle = psSolid;
  PenWidth = 0;
  BrushStyle = bsSolid;
  LineType = ltSpline;
  ShowMarkers = ShowName = false;
  Visible = true;
  FSplineValid = false;
}

TColor TVeskGraphSeries::GetColor() const {
  if (FColor >= 0) return static_cast<TColor>(FColor);
  int K = -1;
  for (int I = 0; I < Graph.SeriesCount(); ++I) {
    const TVeskGraphSeries* Series = Graph.GetSeries(I);
    if (Series->HasAutomaticColor()) ++K;
    if (Series == this) break;
  }
  return AutomaticColors[std::max(K, 0) % 7];
}

int TVeskGraphSeries::GetPenWidth() const {
  if (PenStyle != psSolid) return 1;
  return PenWidth > 0 ? PenWidth : RoundInt(Graph.SizeSum() * 0.00075);
}

int TVeskGraphSeries::IndexInGraph() const { return Graph.IndexOfSeries(this); }

TPoint TVeskGraphSeries::ToScreen(float X, float Y) const {
  const TRect& Plot = Graph.GetPlotRect();
  return TPoint{RoundPixel((static_cast<double>(X) - XAxis->Minimum) * XAxis->ScaleFactor) + Plot.Left,
                Plot.Bottom - RoundPixel((static_cast<double>(Y) - YAxis->Minimum) * YAxis->ScaleFactor)};
}

// Natural cubic splines X(t) and Y(t), t growing with the square root of the
// distance between points, so sharp turns with close points do not overshoot.
void TVeskGraphSeries::BuildSpline() {
  const int N = Count();
  FParameters.assign(N, 0);
  FSecondDerivatives.assign(N, TVeskSeriesPoint{});
  FTotalLength = 0;
  for (int I = 1; I < N; ++I) {
    FTotalLength += std::sqrt(std::hypot(Points[I].X - Points[I - 1].X, Points[I].Y - Points[I - 1].Y));
    FParameters[I] = FTotalLength;
  }
  for (int I = 0; I < N; ++I)
    FParameters[I] = FTotalLength < 1e-5f ? static_cast<float>(I) / std::max(N - 1, 1) : FParameters[I] / FTotalLength;
  if (N > 0) FParameters[N - 1] = 1;
  const auto Solve = [&](auto Value, auto Store) {
    std::vector<double> D2(N, 0), U(N, 0);
    for (int I = 1; I < N - 1; ++I) {
      const double T0 = FParameters[I - 1], T1 = FParameters[I], T2 = FParameters[I + 1];
      if (T1 - T0 < 1e-5 || T2 - T1 < 1e-5 || T2 - T0 < 1e-5) continue;  // this row decouples: D2 = 0
      const double Sig = (T1 - T0) / (T2 - T0);
      const double P = Sig * D2[I - 1] + 2;
      D2[I] = (Sig - 1) / P;
      const double Slopes = (Value(I + 1) - Value(I)) / (T2 - T1) - (Value(I) - Value(I - 1)) / (T1 - T0);
      U[I] = (6 * Slopes / (T2 - T0) - Sig * U[I - 1]) / P;
    }
    for (int K = N - 2; K >= 0; --K) D2[K] = D2[K] * D2[K + 1] + U[K];
    if (N > 0) D2[N - 1] = 0;
    for (int I = 0; I < N; ++I) Store(I, D2[I]);
  };
  Solve([&](int I) { return static_cast<double>(Points[I].X); },
        [&](int I, double V) { FSecondDerivatives[I].X = static_cast<float>(V); });
  Solve([&](int I) { return static_cast<double>(Points[I].Y); },
        [&](int I, double V) { FSecondDerivatives[I].Y = static_cast<float>(V); });
  FSplineValid = true;
}

TVeskSeriesPoint TVeskGraphSeries::SplinePoint(float T) const {
  const int N = Count();
  T = std::clamp(T, 0.0f, 1.0f);
  int Lo = 0, Hi = N - 1;
  while (Hi - Lo > 1) {
    const int Mid = (Lo + Hi) / 2;
    (FParameters[Mid] > T ? Hi : Lo) = Mid;
  }
  const double H = static_cast<double>(FParameters[Hi]) - FParameters[Lo];
  if (H < 1e-6) return TVeskSeriesPoint{Points[Hi].X, Points[Hi].Y, ""};
  const double A = (FParameters[Hi] - T) / H, B = (T - FParameters[Lo]) / H;
  const auto At = [&](float PLo, float PHi, float DLo, float DHi) {
    return static_cast<float>(A * PLo + B * PHi + ((A * A * A - A) * DLo + (B * B * B - B) * DHi) * H * H / 6);
  };
  return TVeskSeriesPoint{At(Points[Lo].X, Points[Hi].X, FSecondDerivatives[Lo].X, FSecondDerivatives[Hi].X),
                          At(Points[Lo].Y, Points[Hi].Y, FSecondDerivatives[Lo].Y, FSecondDerivatives[Hi].Y), ""};
}

TVeskSeriesPoint TVeskGraphSeries::CurvePoint(float T) {
  const int N = Count();
  if (N == 0) return {};
  T = std::clamp(T, 0.0f, 1.0f);
  if (LineType == ltSpline && N > 1) {
    if (!FSplineValid) BuildSpline();
    return SplinePoint(T);
  }
  const int I = std::min(static_cast<int>(T * (N - 1)), N - 1), J = std::min(I + 1, N - 1);
  const float F = T * (N - 1) - I;
  return TVeskSeriesPoint{Points[I].X + F * (Points[J].X - Points[I].X), Points[I].Y + F * (Points[J].Y - Points[I].Y),
                          ""};
}

std::vector<TPoint> TVeskGraphSeries::ScreenPoints() {
  std::vector<TPoint> Result;
  if (LineType == ltLines || LineType == ltArea) {
    for (const TVeskSeriesPoint& P : Points) Result.push_back(ToScreen(P.X, P.Y));
  } else if (LineType == ltSpline && Count() >= 2) {
    for (int I = 0; I < SplinePointCount; ++I) {
      const TVeskSeriesPoint P = CurvePoint(static_cast<float>(I) / (SplinePointCount - 1));
      Result.push_back(ToScreen(P.X, P.Y));
    }
  }
  return Result;
}

void TVeskGraphSeries::Draw(Canvas& Target) {
  if (!Visible) return;
  const std::vector<TPoint> Screen = ScreenPoints();
  SetPen(Target, GetColor(), GetPenWidth(), static_cast<TPenStyle>(PenStyle));
  if (LineType != ltArea) {
    Target.Polyline(Screen.data(), static_cast<int>(Screen.size()));
  } else if (FillTransparency == 255) {
    Target.SetBrushColor(GetColor());
    Target.SetBrushStyle(static_cast<TBrushStyle>(BrushStyle));
    Target.Polygon(Screen.data(), static_cast<int>(Screen.size()));
  }
  if (ShowMarkers || LineType == ltPoints) DrawMarkers(Target);
  DrawName(Target);
}

void TVeskGraphSeries::DrawMarker(Canvas& Target, const TPoint& P) const {
  const int A = std::max(1, RoundInt(Graph.SizeSum() * 0.00225));
  const int X = P.X, Y = P.Y;
  if (MarkerStyle == 4 || MarkerStyle == 5) {
    SetPen(Target, GetColor(), GetPenWidth());
    if (MarkerStyle == 4) {
      Line(Target, X - A, Y, X + A, Y);
      Line(Target, X, Y - A, X, Y + A);
    } else {
      Line(Target, X - A, Y - A, X + A, Y + A);
      Line(Target, X - A, Y + A, X + A, Y - A);
    }
    return;
  }
  SetPen(Target, clBlack, 1);
  Target.SetBrushStyle(bsSolid);
  Target.SetBrushColor(GetColor());
  switch (MarkerStyle) {
    case 1: Target.Ellipse(X - A, Y - A, X + A, Y + A); break;
    case 2: {
      const TPoint Corners[3] = {{X - A, Y + A}, {X + A, Y + A}, {X, Y - A}};
      Target.Polygon(Corners, 3);
      break;
    }
    case 3: {
      const TPoint Corners[3] = {{X - A, Y - A}, {X + A, Y - A}, {X, Y + A}};
      Target.Polygon(Corners, 3);
      break;
    }
    case 6: {
      const TPoint Corners[4] = {{X - A, Y}, {X, Y + A}, {X + A, Y}, {X, Y - A}};
      Target.Polygon(Corners, 4);
      break;
    }
    default: Target.Rectangle(X - A, Y - A, X + A, Y + A); break;
  }
}

void TVeskGraphSeries::DrawMarkers(Canvas& Target) const {
  const bool Above = IndexInGraph() % 2 == 1;
  for (const TVeskSeriesPoint& Point : Points) {
    const TPoint P = ToScreen(Point.X, Point.Y);
    DrawMarker(Target, P);
    if (Point.Label.empty()) continue;
    TVeskGraphFont{"Arial", 0, std::max(RoundInt(Graph.SizeSum() * 0.00625), 7), PointLabelColor}.ApplyTo(Target);
    const int W = Target.TextWidth(Point.Label), H = Target.TextHeight(Point.Label);
    Target.TextOut(P.X - W / 2, Above ? P.Y - RoundInt(H * 1.2) : P.Y, Point.Label);
  }
}

// The name sits on the curve, each series at its own fraction of the curve so
// that names of neighbouring curves do not meet.
void TVeskGraphSeries::DrawName(Canvas& Target) {
  if (!ShowName || Name.empty() || Points.empty()) return;
  TPoint Anchor;
  if (LineType == ltPoints || LineType == ltArea) {
    std::vector<TPoint> Screen = ScreenPoints();
    if (LineType == ltPoints)
      for (const TVeskSeriesPoint& P : Points) Screen.push_back(ToScreen(P.X, P.Y));
    const size_t N = Screen.size();
    const TPoint A = Screen[(N - 1) / 2], B = Screen[N / 2];
    Anchor = TPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
  } else {
    if (ScreenPoints().empty()) return;
    const TVeskSeriesPoint P =
        CurvePoint(static_cast<float>(IndexInGraph() + 1) / static_cast<float>(Graph.SeriesCount() + 1));
    Anchor = ToScreen(P.X, P.Y);
  }
  TVeskGraphFont{"Arial", 0, std::max(RoundInt(Graph.SizeSum() * 0.0085), 7)}.ApplyTo(Target);
  const int W = Target.TextWidth(Name), H = Target.TextHeight(Name);
  Target.TextOut(Anchor.X - W / 2, Anchor.Y - H, Name);
}

// ---- Graph ---------------------------------------------------------------------------

TVeskGraph::TVeskGraph() {
  FXAxes.push_back(std::make_unique<TVeskGraphAxis>(*this, 1));
  FYAxes.push_back(std::make_unique<TVeskGraphAxis>(*this, 0));
  FHeight = 0;
  SetHeight(920);
  Clear();
}

TVeskGraph::~TVeskGraph() { Clear(); }

void TVeskGraph::SetWidth(int Pixels) { FWidth = std::clamp(Pixels, 1, Bitmap::MaxSide); }

void TVeskGraph::SetHeight(int Pixels) {
  Pixels = std::clamp(Pixels, 1, Bitmap::MaxSide);
  if (Pixels == FHeight) return;
  FHeight = Pixels;
  for (auto* Axes : {&FXAxes, &FYAxes})
    for (auto& Axis : *Axes) {
      Axis->LabelFont.Size = std::max(FHeight / 70, 6);
      Axis->TitleFont.Size = std::max(FHeight / 60, 7);
    }
  FOptions.TitleFont.Size = std::max(FHeight / 50, 8);
}

TVeskGraphAxis* TVeskGraph::GetXAxis(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FXAxes.size()) ? FXAxes[Index].get() : nullptr;
}

TVeskGraphAxis* TVeskGraph::GetYAxis(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FYAxes.size()) ? FYAxes[Index].get() : nullptr;
}

TVeskGraphSeries* TVeskGraph::GetSeries(int Index) const {
  return Index >= 0 && Index < SeriesCount() ? FSeries[Index].get() : nullptr;
}

int TVeskGraph::IndexOfSeries(const TVeskGraphSeries* Series) const {
  for (int I = 0; I < SeriesCount(); ++I)
    if (FSeries[I].get() == Series) return I;
  return -1;
}

void TVeskGraph::Adopt(std::unique_ptr<TVeskGraphSeries> Series) { FSeries.push_back(std::move(Series)); }

void TVeskGraph::Remove(TVeskGraphSeries* Series) {
  const int Index = IndexOfSeries(Series);
  if (Index >= 0) FSeries.erase(FSeries.begin() + Index);
}

void TVeskGraph::Clear() {
  BackgroundColor = clWhite;
  while (!FSeries.empty()) FSeries.pop_back();
}

// Twice: the axes' space depends on their labels, which depend on the range and
// the plot size.
void TVeskGraph::Layout(Canvas& Target) {
  FPlot = TRect{5, 5, FWidth - 5, FHeight - 5};
  if (FOptions.TitleVisible) {
    FOptions.TitleFont.ApplyTo(Target);
    FPlot.Top += RoundInt(Target.TextHeight(FOptions.Title) * 1.1);
  }
  TVeskGraphAxis& X = *FXAxes[0];
  TVeskGraphAxis& Y = *FYAxes[0];
  for (TVeskGraphAxis* Axis : {&X, &Y}) {
    Axis->Scale(FPlot);
    Axis->MeasureSpace(Target);
  }
  if (X.Visible) FPlot.Bottom -= X.SpaceHeight;
  if (Y.Visible) FPlot.Left += Y.SpaceWidth;
  X.Scale(FPlot);
  Y.Scale(FPlot);
}

void TVeskGraph::DrawFrame(Canvas& Target) const {
  if (!FBorder.Visible && FBorder.FillColor == BackgroundColor) return;
  const int Width = FBorder.Width > 0 ? FBorder.Width : std::max(1, RoundInt(SizeSum() * 0.000375));
  if (FBorder.Visible)
    SetPen(Target, FBorder.Color, Width, FBorder.PenStyle);
  else
    SetPen(Target, BackgroundColor, Width);
  Target.SetBrushColor(FBorder.FillColor);
  Target.SetBrushStyle(FBorder.FillColor != BackgroundColor ? bsSolid : bsClear);
  Target.Rectangle(FPlot.Left - 1, FPlot.Top - 1, FPlot.Right + 1, FPlot.Bottom + 1);
}

void TVeskGraph::DrawTitle(Canvas& Target) const {
  if (!FOptions.TitleVisible || FOptions.Title.empty()) return;
  FOptions.TitleFont.ApplyTo(Target);
  Target.SetFontColor(clBlack);
  const int W = Target.TextWidth(FOptions.Title), H = Target.TextHeight(FOptions.Title);
  Target.TextOut((FPlot.Left + FPlot.Right) / 2 - W / 2, RoundInt(H * 0.1), FOptions.Title);
}

void TVeskGraph::Draw() {
  if (FBitmap.Width() != FWidth || FBitmap.Height() != FHeight) FBitmap.SetSize(FWidth, FHeight, BackgroundColor);
  std::unique_ptr<Canvas> Target = CreateBitmapCanvas(FBitmap);
  Layout(*Target);
  Target->SetBrushStyle(bsSolid);
  Target->SetBrushColor(BackgroundColor);
  Target->FillRect(TRect{0, 0, FWidth, FHeight});
  DrawFrame(*Target);
  FXAxes[0]->Draw(*Target);
  FYAxes[0]->Draw(*Target);
  DrawTitle(*Target);
  DrawSeries(Target);
}

// Areas first, so that lines and markers stay on top of them.
void TVeskGraph::DrawSeries(std::unique_ptr<Canvas>& Target) {
  Target->SetClipRect(FPlot);
  for (const bool Areas : {true, false})
    for (int I = 0; I < SeriesCount(); ++I) {
      TVeskGraphSeries& Series = *FSeries[I];
      if ((Series.LineType == ltArea) != Areas || !Series.Visible) continue;
      if (Areas && Series.FillTransparency != 255) BlendArea(Target, Series);
      Series.Draw(*Target);
    }
  Target->RemoveClip();
}

// The area is painted opaque on a white scratch picture, whose painted pixels are
// then mixed into the graph's pixels; the scratch covers only the area's box
// within the plot, so an area far outside costs nothing.
void TVeskGraph::BlendArea(std::unique_ptr<Canvas>& Target, TVeskGraphSeries& Series) {
  const std::vector<TPoint> Screen = Series.ScreenPoints();
  if (Screen.size() < 3) return;
  TRect Box{FPlot.Right, FPlot.Bottom, FPlot.Left, FPlot.Top};
  for (const TPoint& P : Screen) {
    Box.Left = std::min(Box.Left, P.X);
    Box.Top = std::min(Box.Top, P.Y);
    Box.Right = std::max(Box.Right, P.X + 1);
    Box.Bottom = std::max(Box.Bottom, P.Y + 1);
  }
  Box = TRect{std::max(Box.Left, FPlot.Left), std::max(Box.Top, FPlot.Top), std::min(Box.Right, FPlot.Right),
              std::min(Box.Bottom, FPlot.Bottom)};
  if (Box.Width() <= 0 || Box.Height() <= 0) return;
  Bitmap Scratch(Box.Width(), Box.Height(), clWhite);
  {
    std::unique_ptr<Canvas> Paint = CreateBitmapCanvas(Scratch);
    std::vector<TPoint> Shifted = Screen;
    for (TPoint& P : Shifted) P = TPoint{P.X - Box.Left, P.Y - Box.Top};
    SetPen(*Paint, Series.GetColor(), Series.GetPenWidth(), static_cast<TPenStyle>(Series.PenStyle));
    Paint->SetBrushColor(Series.GetColor());
    Paint->SetBrushStyle(static_cast<TBrushStyle>(Series.BrushStyle));
    Paint->Polygon(Shifted.data(), static_cast<int>(Shifted.size()));
  }
  Target.reset();  // the graph's pixels are complete only once its canvas is gone
  for (int Row = 0; Row < Scratch.Height(); ++Row) {
    const uint32_t* Source = Scratch.ScanLine(Row);
    uint32_t* Dest = FBitmap.ScanLine(Row + Box.Top) + Box.Left;
    for (int Col = 0; Col < Scratch.Width(); ++Col) {
      const TColor Painted = PixelToColor(Source[Col]);
      if (Painted != clWhite)
        Dest[Col] = ColorToPixel(BlendColor(Painted, PixelToColor(Dest[Col]), Series.FillTransparency));
    }
  }
  Target = CreateBitmapCanvas(FBitmap);
  Target->SetClipRect(FPlot);
}

std::unique_ptr<Bitmap> TVeskGraph::RenderBitmap() {
  Draw();
  return std::make_unique<Bitmap>(FBitmap);
}
