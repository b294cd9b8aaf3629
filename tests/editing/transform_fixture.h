#pragma once
// A model with one of everything a transformation carries along, every value a
// multiple of 1/64 well below 1000 (so that sums and products by powers of two
// are exact in single precision): a one-sided box hull 8 x 4 x 3 standing 0.5
// below z = 0 with two locked points, a marker, a critical point, a wind
// silhouette, a box tank with a manual sounding pipe, a load case with a fixed
// weight, and a station, buttock, waterline and diagonal each.

#include <vector>

#include "analysis/craft_analysis.h"
#include "analysis/hull_fixtures.h"
#include "analysis/load_case.h"
#include "analysis/tank.h"
#include "analysis/tank_compartment.h"
#include "edit_fixture.h"
#include "model/critical_point.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/wind_silhouette.h"

class TransformTest : public EditTest {
public:
  // The commands with every point selected and the locked warning and the marker
  // question answered Yes; each makes one undo entry.
  void MoveAll(const T3DCoordinate& Vector) { RunOnAll(&TVeskEdit::MoveModel, Vector); }
  void ScaleAll(const T3DCoordinate& Factors) { RunOnAll(&TVeskEdit::ScaleModel, Factors); }
  void RotateAll(const T3DCoordinate& Angles) { RunOnAll(&TVeskEdit::RotateModel, Angles); }
  // The hull put on the base line, and the whole model moved back by as much.
  void PutAtBaselineAndRemember() {
    T3DCoordinate Min, Max;
    Model->HullExtents(Min, Max);
    Lowest = Min.Z;
    Edit->PutAtBaseline();
  }
  void MoveBackFromBaseline() { Edit->MoveWholeModel({0, 0, Lowest}, true, true); }

protected:
  void RunOnAll(void (TVeskEdit::*Command)(), const T3DCoordinate& Values) {
    SelectEveryPoint();
    Dialogs.Vectors.push_back(Values);
    Messages.Answer(mrYes);
    Messages.Answer(mrYes);
    (Edit.get()->*Command)();
  }
  float Lowest = 0;

  TVeskCraftAnalysis& Analysis() const { return *dynamic_cast<TVeskCraftAnalysis*>(Model->GetAttachment(0)); }
  TVeskMarker* Marker() const { return Model->GetMarker(0); }
  TVeskCriticalPoint* Critical() const { return Model->GetCriticalPoint(0); }
  TVeskSpline& Contour() const { return Model->GetWindSilhouette(0)->GetItem(0)->GetContour(); }
  TVeskTank* Tank() const { return Analysis().TankList.GetTank(0); }
  TVeskTankBoxCompartment* Box() const { return dynamic_cast<TVeskTankBoxCompartment*>(Tank()->GetCompartment(0)); }
  TVeskLoadCaseItem* Weight() const { return Analysis().LoadCases.GetLoadCase(0)->GetItem(0); }

  void MakeRichModel() {
    BuildBox(*Model, 8, 4, 3, true, [](const T3DCoordinate& P) { return SetCoordinate(P.X, P.Y, P.Z - 0.5f); });
    Point(0)->FSetLocked(true);
    Point(7)->FSetLocked(true);
    TVeskProjectSettings& Settings = Model->GetProjectSettings();
    Settings.SetLength(8);
    Settings.SetBeam(4);
    Settings.SetDraft(1.5f);
    Settings.SetDefaultSplitSection(false);
    Settings.SetSplitSectionLocation(3.5f);

    auto* M = TVeskCraftBase::Make<TVeskMarker>(Model.get());
    for (const T3DCoordinate& P : {T3DCoordinate{1, 0.25f, 1.125f}, {2, 0.5f, 1.25f}, {3, 1, 0.75f}})
      M->GetCurve().Add(P);
    Edit->AddMarker(M);
    Edit->AddCriticalPoint()->SetPosition({4, 1.5f, 0.5f});
    auto* Silhouette = TVeskCraftBase::Make<TVeskWindSilhouette>(Model.get());
    Model->WindSilhouettes.Add(Silhouette);
    for (const T3DCoordinate& P : {T3DCoordinate{0, 0, 2.5f}, {8, 0, 2.5f}, {8, 0, 3.25f}})
      Silhouette->AddItem()->GetContour().Add(P);

    auto* T = new TVeskTank(&Analysis());
    Analysis().TankList.AddTank(T);
    auto Compartment = std::make_unique<TVeskTankBoxCompartment>(&Analysis());
    Compartment->AftX = "1.000";
    Compartment->ForeX = "3.000";
    for (std::string* Breadth : {&Compartment->AftInsideBottomBreadth, &Compartment->AftInsideTopBreadth,
                                 &Compartment->ForeInsideBottomBreadth, &Compartment->ForeInsideTopBreadth})
      *Breadth = "0.500";
    for (std::string* Breadth : {&Compartment->AftOutsideBottomBreadth, &Compartment->AftOutsideTopBreadth,
                                 &Compartment->ForeOutsideBottomBreadth, &Compartment->ForeOutsideTopBreadth})
      *Breadth = "1.500";
    for (std::string* Height : {&Compartment->AftInsideBottomHeight, &Compartment->AftOutsideBottomHeight,
                                &Compartment->ForeInsideBottomHeight, &Compartment->ForeOutsideBottomHeight})
      *Height = "0.250";
    for (std::string* Height : {&Compartment->AftInsideTopHeight, &Compartment->AftOutsideTopHeight,
                                &Compartment->ForeInsideTopHeight, &Compartment->ForeOutsideTopHeight})
      *Height = "1.750";
    T->AddCompartment(std::move(Compartment));
    T->SoundingPipe.Curve.Add({1.5f, 1, 0.25f});
    T->SoundingPipe.Curve.Add({1.5f, 1, 2.5f});
    TVeskLoadCase* Case = Analysis().LoadCases.AddLoadCase();
    TVeskLoadCaseItem* Item = Case->AddItem(lkFixedWeight);
    Case->AddItem(lkLightship);
    Item->CenterOfGravity = {2, 0.5f, 1};
    Item->Weight = 5;
    Item->LongitudinalStart = 1;
    Item->LongitudinalEnd = 3;
    // In a group of the model and with a lightship item, as a model file gives them.
    for (TVeskWeightGroup* Group : Analysis().WeightGroups)
      if (!Group->Lightship) {
        Item->SetWeightGroup(Group);
        T->SetWeightGroup(Group);
      }

    for (const auto& [Kind, Distance] : {std::pair{fiStation, 2.0f}, {fiStation, 5.0f}, {fiButtock, 1.0f},
                                         {fiWaterline, 1.0f}, {fiDiagonal, 2.0f}})
      ASSERT_NE(Edit->AddIntersection(Kind, Distance), nullptr) << int(Kind) << " " << Distance;
    Model->SetFileChanged(false);
  }

  void SelectEveryPoint() {
    for (TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) P->FSetSelected(true);
  }

  // The record once everything derived is built again, so that states compare
  // whole; the selection (which the record holds too) is dropped first.
  std::vector<uint8_t> SettledRecord() {
    Surface().ClearSelection();
    Model->Rebuild();
    for (TFasterList<TVeskIntersection>* List : {&Model->Stations, &Model->Buttocks, &Model->Waterlines, &Model->Diagonals})
      for (TVeskIntersection* Intersection : *List) Intersection->Rebuild();
    for (int i = 0; i < Analysis().TankList.GetCount(); ++i) Analysis().TankList.GetTank(i)->GetVolume();
    return Record();
  }

  std::vector<T3DCoordinate> Coordinates() const {
    std::vector<T3DCoordinate> All;
    for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) All.push_back(P->FGetCoordinate());
    for (int i = 0; i < Marker()->GetCurve().FGetNumberOfPoints(); ++i) All.push_back(Marker()->GetCurve().FGetPoint(i));
    return All;
  }
};
