// Renders the demo box in the four view types off screen and writes one PNG per
// view into the folder given as the first argument (default: the current one).

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/canvas_factory.h"
#include "viewport/demo/box_scene.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  InstallQtCanvasFactory();
  const std::filesystem::path Folder = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(Folder);
  for (TVeskViewType ViewType : {fvBodyplan, fvProfile, fvPlan, fvPerspective}) {
    const Bitmap Picture = RenderBoxView(ViewType, 240, 160);
    const std::filesystem::path File = Folder / (ViewTypeName(ViewType) + ".png");
    if (!ImageView(Picture).save(QString::fromStdString(File.string()), "PNG")) {
      std::fprintf(stderr, "Unable to write %s\n", File.string().c_str());
      return 1;
    }
    std::printf("%s\n", File.string().c_str());
  }
  return 0;
}
