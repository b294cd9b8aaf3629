// Writes the example designs as model files:
//   make_examples [output folder] [--pictures folder]
// The output folder defaults to the examples folder of the source tree. With
// --pictures each design is also drawn in every view type into that folder.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "analysis/craft_analysis.h"
#include "analysis/hydrostatic_calc.h"
#include "analysis/weight_group.h"
#include "examples/example_hulls.h"
#include "examples/example_pictures.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "platform/qt/canvas_factory.h"

#ifndef KORVA_EXAMPLES_DIR
#define KORVA_EXAMPLES_DIR "."
#endif

namespace {

struct TOptions {
  std::filesystem::path Output = KORVA_EXAMPLES_DIR;
  std::optional<std::filesystem::path> Pictures;
};

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  TOptions Options;
  bool OutputGiven = false;
  for (int I = 1; I < argc; ++I) {
    const std::string Argument = argv[I];
    if (Argument == "--pictures" && I + 1 < argc) {
      Options.Pictures = argv[++I];
    } else if (!OutputGiven && !Argument.starts_with("-")) {
      Options.Output = Argument;
      OutputGiven = true;
    } else {
      return std::nullopt;
    }
  }
  return Options;
}

// The preferences of whoever runs the tool must not colour the files.
void UseOwnConfigFolder() {
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "korvaline-make-examples";
  std::filesystem::create_directories(Folder);
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
}

// New weight groups take random colours; fixed ones keep the files the same from
// run to run.
void FixWeightGroupColors(TVeskCraftAnalysis& Analysis) {
  static constexpr uint32_t Colors[] = {0xC0E0FF, 0xC0FFC0, 0xFFE0C0, 0xE0C0FF};
  int Index = 0;
  for (TVeskWeightGroup* Group : Analysis.WeightGroups) Group->SetColor(Colors[Index++ % 4]);
}

void PrintHydrostatics(TVeskCraft& Model, const std::string& File) {
  TVeskHydrostaticCalc Calc(&Model);
  Calc.SetDraft(Model.GetProjectSettings().GetDraft());
  Calc.Calculate();
  const TVeskHydrostaticsData& D = Calc.Data;
  std::printf("%s: %s, %d control points, %d faces; at draft %.2f: displacement %.2f t, LWL %.2f, BWL %.2f, "
              "Cb %.3f, Cp %.3f, LCB %.1f %%\n",
              File.c_str(), Model.GetProjectSettings().GetProjectName().c_str(),
              Model.GetSurface().FGetNumberOfControlPoints(), Model.GetSurface().FGetNumberOfControlFaces(),
              Calc.GetDraft(), D.Displacement, D.LengthWaterline, D.BeamWaterline, D.BlockCoefficient,
              D.PrismaticCoefficient, D.LCBPercentage);
}

}  // namespace


int main(int argc, char** argv) {
  const std::optional<TOptions> Options = ParseOptions(argc, argv);
  if (!Options) {
    std::fprintf(stderr, "usage: make_examples [output folder] [--pictures folder]\n");
    return 2;
  }
  UseOwnConfigFolder();
  std::unique_ptr<QGuiApplication> Application;
  if (Options->Pictures) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application = std::make_unique<QGuiApplication>(argc, argv);
    InstallQtCanvasFactory();
  }
  try {
    std::filesystem::create_directories(Options->Output);
    for (const TExampleDesign& Design : ExampleDesigns()) {
      TVeskCraft Model;
      FixWeightGroupColors(AttachAnalysis(Model));
      Design.Build(Model);
      const std::filesystem::path File = Options->Output / (Design.FileStem + ".vsk");
      // A fresh file, without the backup a save over the old one would leave.
      std::filesystem::remove(File);
      if (!TVeskModelFile::Save(Model, File)) return 1;
      PrintHydrostatics(Model, File.string());
      if (Options->Pictures) SaveExamplePictures(Model, *Options->Pictures, Design.FileStem);
    }
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "make_examples: %s\n", Error.what());
    return 1;
  }
  return 0;
}
