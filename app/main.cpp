// Until the main window exists, the program shows the smallest real thing there
// is: four live viewports (body plan, profile, plan, perspective) on a test box.
#include <QApplication>
#include <QGridLayout>
#include <QWidget>

#include "platform/qt_startup.h"
#include "viewport/demo/box_scene.h"
#include "viewport/viewport_widget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtServices();
  QWidget window;
  window.setWindowTitle("KORVAline (viewport preview; the main window is not built yet)");
  auto* grid = new QGridLayout(&window);
  const TVeskViewType views[] = {fvBodyplan, fvProfile, fvPlan, fvPerspective};
  for (int i = 0; i < 4; ++i) {
    auto* widget = new TVeskViewportWidget(&window);
    AttachBoxScene(widget->Viewport());
    widget->Viewport().SetViewType(views[i]);
    widget->Viewport().ZoomExtents();
    grid->addWidget(widget, i / 2, i % 2);
  }
  window.resize(1000, 800);
  window.show();
  return app.exec();
}
