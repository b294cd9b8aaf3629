#include "tools/tool_windows.h"

#include <memory>

#include "platform/qt/form_translation.h"
#include "tools/lackenby_dialog.h"
#include "tools/linesplan/form.h"
#include "tools/linesplan/frame.h"
#include "tools/michlet_output_dialog.h"
#include "tools/plates/expanded_plates_dialog.h"

namespace {

template <class T>
std::unique_ptr<T> MakeTranslated(QWidget* Owner) {
  auto Dialog = std::make_unique<T>(Owner);
  TranslateForm(Dialog.get());
  return Dialog;
}

// In the order the command presets them: the wave cuts are held to the length
// set before them.
void Preset(TVeskMichletOutputDialog& Dialog, const TVeskMichletValues& V) {
  Dialog.SetStationCount(V.StationCount);
  Dialog.SetWaterlineCount(V.WaterlineCount);
  Dialog.SetDraft(V.Draft);
  Dialog.SetLength(V.Length);
  Dialog.SetStartSpeed(V.StartSpeed);
  Dialog.SetEndSpeed(V.EndSpeed);
  Dialog.SetSpeedCount(V.SpeedCount);
  Dialog.SetGravity(V.Gravity);
  Dialog.SetWaterDensity(V.WaterDensity);
  Dialog.SetWaterDepth(V.WaterDepth);
  Dialog.SetR0(V.R0);
  Dialog.SetR1(V.R1);
  Dialog.SetBeta(V.Beta);
  Dialog.SetNr(V.Nr);
  Dialog.SetNBeta(V.NBeta);
  Dialog.SetX0(V.X0);
  Dialog.SetX1(V.X1);
  Dialog.SetY0(V.Y0);
  Dialog.SetY1(V.Y1);
  Dialog.SetNx(V.Nx);
  Dialog.SetNy(V.Ny);
}

}  // namespace

bool TQtToolWindows::ExecuteHullformTransformation(QWidget* Owner, TVeskCraft& Model, bool& Transformed) {
  return MakeTranslated<TVeskLackenbyDialog>(Owner)->Execute(Model, Transformed);
}

bool TQtToolWindows::ExecuteMichletOutput(QWidget* Owner, TVeskCraft& Model, const TVeskMichletValues& Values,
                                          const TVeskAskFileName& AskFileName) {
  const std::unique_ptr<TVeskMichletOutputDialog> Dialog = MakeTranslated<TVeskMichletOutputDialog>(Owner);
  Preset(*Dialog, Values);
  if (!Dialog->Execute(Model)) return false;
  const std::string FileName = AskFileName ? AskFileName() : std::string();
  if (!FileName.empty()) Dialog->SaveToFile(FileName);
  return true;
}

bool TQtToolWindows::ExecuteDevelopedPlates(QWidget* Owner, TVeskCraft& Model,
                                            TFasterList<TVeskDevelopedPatch>& Plates) {
  return MakeTranslated<TVeskExpanedplatesDialog>(Owner)->Execute(Model, Plates);
}

bool TQtToolWindows::ExecuteKeelWizard(QWidget* Owner, TVeskCraft& Model) {
  if (!FKeelWizard) FKeelWizard = new TVeskKeelWizardDialog(Owner);
  TranslateForm(FKeelWizard);
  return FKeelWizard->Execute(Model);
}

void TQtToolWindows::CreateStartupWindows(QWidget* MainWindow) { FKeelWizard = new TVeskKeelWizardDialog(MainWindow); }

QWidget* TQtToolWindows::CreateLinesplanWindow(TVeskCraft& Model) {
  auto Form = std::make_unique<TVeskLinesplanForm>();
  TranslateForm(Form->LinesplanFrame);
  TranslateForm(Form.get());
  Form->LinesplanFrame->SetShip(&Model);
  Form->LinesplanFrame->View().ZoomExtents();
  return Form.release();
}

void InstallToolWindows() {
  static TQtToolWindows Windows;
  SetToolWindows(&Windows);
}
