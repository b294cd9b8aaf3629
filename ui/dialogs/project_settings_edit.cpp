/*
 * Takes the project settings, the hydrostatic display flags and the load case options through the
 * dialog and back. EditProjectSettings opens a provisional undo, Fill copies the current values
 * into the controls and the dialog runs. On OK, Read gathers all answers into a TAnswer before
 * Apply writes them, and the undo is settled; on cancel it is restored. Small arrays pair model
 * fields with controls by index, so a setting added to one side has to be added to Fill, Read and
 * Apply alike.
 */
#include "ui/dialogs/project_settings_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <array>
#include <string>

#include "analysis/hydrostatic_calc.h"
#include "analysis/load_case_list.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/qt/form_translation.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/project_settings_dialog.h"

namespace {

// The five hydrostatic features of the display, in the order of their check boxes.
std::array<bool*, 5> HydrostaticFeatures(TVeskDisplay& Display) {
  // Pointers to the display's own flags, so that Fill can read and Apply can write through the
  // same list.
  return {&Display.ShowHydroDisplacement(), &Display.ShowHydroSectionalAreas(), &Display.ShowHydroMetacentricHeight(),
          &Display.ShowHydroLCF(), &Display.ShowHydroLateralArea()};
}

// Entry i must match entry i of HydrostaticFeatures, since Fill, Read and Apply join the two by
// index alone.
std::array<QCheckBox*, 5> FeatureBoxes(const TVeskProjectSettingsDialog& D) {
  return {D.CheckBox5, D.CheckBox6, D.CheckBox7, D.CheckBox8, D.CheckBox9};
}

// Aft, mid, forward: the same order as in MarkInputs. Swapping two entries in one list would store
// a mark's values under another mark.
std::array<TVeskDraftMark*, 3> DraftMarks(TVeskProjectSettings& P) {
  return {&P.AftDraftMark, &P.MidDraftMark, &P.ForwardDraftMark};
}

// The three controls of one draft mark, grouped so that Fill and Read can loop over the marks.
struct TMarkInputs {
  QCheckBox* UseMark;
  TVeskNumInput *Location, *Thickness;
};
std::array<TMarkInputs, 3> MarkInputs(const TVeskProjectSettingsDialog& D) {
  return {TMarkInputs{D.CheckBox11, D.VeskNumInput1, D.VeskNumInput2},
          TMarkInputs{D.CheckBox12, D.VeskNumInput3, D.VeskNumInput4},
          TMarkInputs{D.CheckBox13, D.VeskNumInput6, D.VeskNumInput7}};
}

std::string TextOf(const TVeskLineEdit* Edit) { return Edit->text().toStdString(); }

// Copies the model's values into the controls without changing the model.
void Fill(TVeskProjectSettingsDialog& D, TVeskCraft& Model, const TVeskLoadCaseListOptions& Options) {
  TVeskProjectSettings& P = Model.GetProjectSettings();
  D.Edit1->setText(QString::fromStdString(P.GetProjectName()));
  D.Edit7->setText(QString::fromStdString(P.GetDesigner()));
  D.Edit9->setText(QString::fromStdString(P.GetComment()));
  D.Edit10->setText(QString::fromStdString(P.GetCreatedBy()));
  // The lengths below go in as the project holds them, in the unit selected here. Setting the
  // index from code does not emit activated, so UnitboxClick does not run and nothing is
  // converted.
  D.Unitbox->setCurrentIndex(P.GetUnits() == usImperial ? 1 : 0);
  D.SetLength(P.GetLength());
  D.SetBeam(P.GetBeam());
  D.SetDraft(P.GetDraft());
  D.SetWaterDensity(P.GetWaterDensity());
  D.SetAppendageCoefficient(P.GetAppendageCoefficient());
  D.SetShellThickness(P.GetShellThickness());
  D.CheckBox1->setChecked(P.GetShadeUnderwater());
  D.Panel4->SetColor(P.GetUnderwaterColor());
  // Comes after SetLength, which can write the midship itself, so that the stored location is what
  // remains in the box.
  D.SetMidshipLocation(P.GetSplitSectionLocation());
  D.CheckBox2->setChecked(P.GetDefaultSplitSection());
  // Called directly because setChecked emits no signal when the state stays the same, and the
  // midship controls still have to match the box.
  D.CheckBox2Click();
  D.CheckBox3->setChecked(P.GetDisableSurfaceCheck());
  D.CheckBox4->setChecked(P.GetSavePreview());
  // A stored basis other than 0 or 1 is shown as the first entry and becomes 0 on OK. The
  // stability method is treated the same way.
  D.ComboBox1->setCurrentIndex(P.GetCoefficientBasis() == 1 ? 1 : 0);
  const std::array<bool*, 5> Features = HydrostaticFeatures(Model.GetDisplay());
  const std::array<QCheckBox*, 5> Boxes = FeatureBoxes(D);
  for (size_t i = 0; i < Features.size(); ++i) Boxes[i]->setChecked(*Features[i]);
  D.CheckBox10->setChecked(P.GetSimplifyIntersections());
  D.ComboBox3->setCurrentIndex(P.GetStabilityMethod() == 1 ? 1 : 0);
  (Options.HydrostaticsHeel == hhPort       ? D.RadioButton2
   : Options.HydrostaticsHeel == hhStarboard ? D.RadioButton3
                                             : D.RadioButton1)
      ->setChecked(true);
  // The box shows the normalised angles; the options keep their own list until Apply.
  D.SetHeelAngles(Options.HeelAngles, Options.HeelAngleCount);
  D.ComboBox2->setCurrentIndex(Options.ReportStyle == rsShort ? 0 : 1);
  D.CheckBox14->setChecked(Options.IncludeShiftOfCOG);
  const std::array<TVeskDraftMark*, 3> Marks = DraftMarks(P);
  const std::array<TMarkInputs, 3> Inputs = MarkInputs(D);
  for (size_t i = 0; i < Marks.size(); ++i) {
    Inputs[i].UseMark->setChecked(Marks[i]->UseMark);
    Inputs[i].Location->SetValue(Marks[i]->Location);
    Inputs[i].Thickness->SetValue(Marks[i]->KeelPlateThickness);
  }
  // For the same reason as CheckBox2Click: a mark that is not in use may give no signal, yet its
  // inputs have to be disabled.
  D.CheckBox11Click();
  D.CheckBox12Click();
  D.CheckBox13Click();
  D.VeskNumInput8->SetValue(P.GetStrengthInterval());
}

// Everything the dialog hands back, read before anything is applied, so that a
// value that cannot be read leaves the model as it was.
struct TAnswer {
  // Read assigns every member; the initial values merely keep a fresh answer well defined.
  std::string ProjectName, Designer, Comment, CreatedBy;
  TVeskUnitSystem Units = usMetric;
  // The lengths among these are in the unit given by Units, as the dialog showed them on OK.
  float Length = 0, Beam = 0, Draft = 0, WaterDensity = 0, AppendageCoefficient = 0, ShellThickness = 0;
  bool ShadeUnderwater = false;
  TColor UnderwaterColor = 0;
  float Midship = 0;
  bool DefaultSplitSection = false, DisableSurfaceCheck = false, SavePreview = false;
  uint8_t CoefficientBasis = 0;
  std::array<bool, 5> Features{};
  bool SimplifyIntersections = false;
  uint8_t StabilityMethod = 0;
  TVeskHydrostaticsHeel Heel = hhAuto;
  TFloatArray HeelAngles;
  int32_t HeelAngleCount = 0;
  TVeskReportStyle ReportStyle = rsExtensive;
  bool IncludeShiftOfCOG = false;
  std::array<TVeskDraftMark, 3> Marks{};
  float StrengthInterval = 1;
};

// Narrows to single precision, the form in which the answer keeps its numbers.
float ValueOf(TVeskNumInput* Input) { return static_cast<float>(Input->GetValue()); }

// Only reads the controls and fills a local answer, so an exception on the way discards it without
// a trace in the model.
TAnswer Read(TVeskProjectSettingsDialog& D) {
  TAnswer A;
  A.ProjectName = TextOf(D.Edit1);
  A.Designer = TextOf(D.Edit7);
  A.Comment = TextOf(D.Edit9);
  A.CreatedBy = TextOf(D.Edit10);
  A.Units = D.Unitbox->currentIndex() == 1 ? usImperial : usMetric;
  A.Length = static_cast<float>(D.GetLength());
  A.Beam = static_cast<float>(D.GetBeam());
  A.Draft = static_cast<float>(D.GetDraft());
  A.WaterDensity = static_cast<float>(D.GetWaterDensity());
  A.AppendageCoefficient = static_cast<float>(D.GetAppendageCoefficient());
  A.ShellThickness = static_cast<float>(D.GetShellThickness());
  A.ShadeUnderwater = D.CheckBox1->isChecked();
  A.UnderwaterColor = D.Panel4->GetColor();
  A.Midship = static_cast<float>(D.GetMidshipLocation());
  A.DefaultSplitSection = D.CheckBox2->isChecked();
  A.DisableSurfaceCheck = D.CheckBox3->isChecked();
  A.SavePreview = D.CheckBox4->isChecked();
  A.CoefficientBasis = static_cast<uint8_t>(D.ComboBox1->currentIndex() == 1 ? 1 : 0);
  const std::array<QCheckBox*, 5> Boxes = FeatureBoxes(D);
  for (size_t i = 0; i < Boxes.size(); ++i) A.Features[i] = Boxes[i]->isChecked();
  A.SimplifyIntersections = D.CheckBox10->isChecked();
  A.StabilityMethod = static_cast<uint8_t>(D.ComboBox3->currentIndex() == 1 ? 1 : 0);
  // With neither side checked the answer is automatic.
  A.Heel = D.RadioButton2->isChecked() ? hhPort : D.RadioButton3->isChecked() ? hhStarboard : hhAuto;
  // Throws when a line of the heel box is no number. The angles come back normalised, with the
  // count equal to the array's size.
  D.GetHeelAngles(A.HeelAngles, A.HeelAngleCount);
  A.ReportStyle = D.ComboBox2->currentIndex() == 0 ? rsShort : rsExtensive;
  A.IncludeShiftOfCOG = D.CheckBox14->isChecked();
  const std::array<TMarkInputs, 3> Inputs = MarkInputs(D);
  for (size_t i = 0; i < Inputs.size(); ++i)
    A.Marks[i] = {Inputs[i].UseMark->isChecked(), ValueOf(Inputs[i].Location), ValueOf(Inputs[i].Thickness)};
  A.StrengthInterval = ValueOf(D.VeskNumInput8);
  return A;
}

// Writes a complete answer into the settings, the display and the load case options.
void Apply(const TAnswer& A, TVeskCraft& Model, TVeskLoadCaseListOptions& Options) {
  TVeskProjectSettings& P = Model.GetProjectSettings();
  P.SetProjectName(A.ProjectName);
  P.SetDesigner(A.Designer);
  P.SetComment(A.Comment);
  P.SetCreatedBy(A.CreatedBy);
  P.SetUnits(A.Units);
  // The lengths in A already are in the unit just set, so they are stored after it and as they
  // are, without conversion.
  P.SetLength(A.Length);
  P.SetBeam(A.Beam);
  P.SetDraft(A.Draft);
  P.SetWaterDensity(A.WaterDensity);
  P.SetAppendageCoefficient(A.AppendageCoefficient);
  P.SetShellThickness(A.ShellThickness);
  P.SetShadeUnderwater(A.ShadeUnderwater);
  P.SetUnderwaterColor(A.UnderwaterColor);
  P.SetSplitSectionLocation(A.Midship);
  P.SetDefaultSplitSection(A.DefaultSplitSection);
  P.SetDisableSurfaceCheck(A.DisableSurfaceCheck);
  P.SetSavePreview(A.SavePreview);
  P.SetCoefficientBasis(A.CoefficientBasis);
  const std::array<bool*, 5> Features = HydrostaticFeatures(Model.GetDisplay());
  // Written straight into the display's flags; no setter runs for them.
  for (size_t i = 0; i < Features.size(); ++i) *Features[i] = A.Features[i];
  // The hydrostatics are marked as not calculated, because the water density, the appendage
  // coefficient and other values set above may have changed.
  ModelHydrostaticCalc(Model).SetCalculated(false);
  P.SetSimplifyIntersections(A.SimplifyIntersections);
  P.SetStabilityMethod(A.StabilityMethod);
  Options.SetHydrostaticsHeel(A.Heel);
  // Array and count belong together and are replaced as a pair.
  Options.HeelAngles = A.HeelAngles;
  Options.HeelAngleCount = A.HeelAngleCount;
  Options.ReportStyle = A.ReportStyle;
  Options.SetIncludeShiftOfCOG(A.IncludeShiftOfCOG);
  const std::array<TVeskDraftMark*, 3> Marks = DraftMarks(P);
  for (size_t i = 0; i < Marks.size(); ++i) *Marks[i] = A.Marks[i];
  P.SetStrengthInterval(A.StrengthInterval);
  // Set on every OK, even if no value differs, since nothing here compares the old values with the
  // new.
  Model.SetFileChanged(true);
  Model.Redraw();
}

}  // namespace

bool EditProjectSettings(TVeskCraft& Model, TVeskLoadCaseListOptions& Options, int PageIndex, QWidget* Owner) {
  // Created before the dialog is filled, so that it covers the state before any change.
  TVeskProvisionalUndo Undo(Model, Userstring(178));
  TVeskProjectSettingsDialog Dialog(Owner);
  Fill(Dialog, Model, Options);
  TranslateForm(&Dialog);
  if (!Dialog.Execute(Model, PageIndex)) {
    Undo.Restore();
    return false;
  }
  // Applied before the entry goes into the list, so that a failure half way puts
  // the model back instead of leaving an entry for a change that never completed.
  Apply(Read(Dialog), Model, Options);
  // Reached only after Read and Apply have both finished.
  Undo.Settle(true);
  return true;
}
