// Until the main window exists, the program shows the smallest real thing there
// is: one hull model (the file named on the command line) in four live viewports
// (body plan, profile, plan, perspective) where control points can be picked and
// dragged. Without a file it starts with an empty model.
#include <QApplication>
#include <QGridLayout>
#include <QWidget>

#include <filesystem>

#include "analysis/craft_analysis.h"
#include "analysis/stability/criteria_list.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "platform/qt/guard_ui.h"
#include "platform/qt/startup.h"
#include "reports/viewer/report_viewer.h"
#include "viewport/widget/viewport_widget.h"

namespace {

// The hull window's viewport events, as the model expects them; each runs guarded,
// so that a failing model operation is told and the window goes on.
void ConnectViewport(TVeskViewport& Viewport, TVeskCraft& Model) {
  Viewport.OnRedraw = [&Model](TVeskViewport* Sender) { GuardUi([&] { Model.Draw(*Sender); }); };
  Viewport.OnRequestExtents = [&Model](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] {
      Model.Extents(Min, Max);
      if (Sender->GetViewType() == fvBodyplan) Min.Y = -Max.Y;  // both sides fit
    });
  };
  Viewport.OnMouseDown = [&Model](TVeskViewport* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    GuardUi([&] {
      bool picked = false;
      if (Sender->GetViewportMode() == vmWireFrame) Model.MouseDown(*Sender, Button, picked, X, Y, Shift);
    });
  };
  Viewport.OnMouseMove = [&Model](TVeskViewport* Sender, TShiftState Shift, int X, int Y) {
    GuardUi([&] { Model.MouseMove(*Sender, Shift, X, Y); });
  };
  Viewport.OnMouseUp = [&Model](TVeskViewport* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    GuardUi([&] { Model.MouseUp(*Sender, Button, Shift, X, Y); });
  };
  Viewport.OnKeyUp = [&Model](TVeskViewport* Sender, uint16_t& Key, TShiftState Shift) {
    GuardUi([&] { Model.KeyUp(*Sender, Key, Shift); });
  };
  Model.RegisterViewport(&Viewport);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtServices();
  InstallReportViewer();
  // The program's one list of stability criteria, with the built-in sets, for the whole run.
  GlobalCriteriaList();
  TVeskCraft model;
  AttachAnalysis(model);
  model.Clear();
  if (argc > 1) TVeskModelFile::Load(model, std::filesystem::path(argv[1]));

  QWidget window;
  window.setWindowTitle(QString::fromStdString("KORVAline - " + model.GetFilename()));
  auto* grid = new QGridLayout(&window);
  const TVeskViewType views[] = {fvBodyplan, fvProfile, fvPlan, fvPerspective};
  std::vector<TVeskViewportWidget*> widgets;
  for (int i = 0; i < 4; ++i) {
    auto* widget = new TVeskViewportWidget(&window);
    ConnectViewport(widget->Viewport(), model);
    widget->Viewport().SetViewType(views[i]);
    grid->addWidget(widget, i / 2, i % 2);
    widgets.push_back(widget);
  }
  window.resize(1200, 900);
  window.show();
  for (TVeskViewportWidget* widget : widgets) widget->Viewport().ZoomExtents();
  const int result = app.exec();
  for (TVeskViewportWidget* widget : widgets) model.UnregisterViewport(&widget->Viewport());
  return result;
}
