#pragma once
// A canvas factory whose bitmap canvases are recording canvases: drawing code that
// makes its own canvas (a graph on its bitmap) can be checked call by call, with
// the fixed text metrics of the blank canvas. Installed for the lifetime of the
// object; the previous factory comes back afterwards.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas_factory.h"
#include "platform/recording_canvas.h"

class TRecordingCanvasFactory final : public TCanvasFactory {
public:
  TRecordingCanvasFactory() : FPrevious(GetCanvasFactory()) { SetCanvasFactory(this); }
  ~TRecordingCanvasFactory() override { SetCanvasFactory(FPrevious); }
  TRecordingCanvasFactory(const TRecordingCanvasFactory&) = delete;
  TRecordingCanvasFactory& operator=(const TRecordingCanvasFactory&) = delete;

  // The calls of every bitmap canvas once it is gone, in the order they were made.
  std::vector<std::string> Calls;
  int Count(const std::string& Prefix) const {
    int Result = 0;
    for (const std::string& Line : Calls) Result += Line.compare(0, Prefix.size(), Prefix) == 0;
    return Result;
  }
  bool Has(const std::string& Line) const {
    for (const std::string& Call : Calls)
      if (Call == Line) return true;
    return false;
  }

  std::unique_ptr<Canvas> ForBitmap(Bitmap& Target) override {
    return std::make_unique<LoggingCanvas>(Target.Width(), Target.Height(), Calls);
  }
  std::unique_ptr<Canvas> ForPrinterPage(TPrinterPage&) override { throw std::logic_error("no printer in this test"); }
  std::unique_ptr<Canvas> ForWindow(TWindowSurface&) override { throw std::logic_error("no window in this test"); }

private:
  class LoggingCanvas final : public RecordingCanvas {
  public:
    LoggingCanvas(int Width, int Height, std::vector<std::string>& Log) : RecordingCanvas(Width, Height), FLog(Log) {}
    ~LoggingCanvas() override { FLog.insert(FLog.end(), Calls.begin(), Calls.end()); }

  private:
    std::vector<std::string>& FLog;
  };

  TCanvasFactory* const FPrevious;
};
