#include <gtest/gtest.h>

#include "geometry/subdivision/surface.h"
#include "model/background_image.h"
#include "model/craft_base.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model_fixture.h"
#include "viewport/form_storage.h"
#include "viewport/viewport.h"

namespace {

using CraftTest = ModelTest;

void AddSquareFace(TVeskSubdivisionSurface& Surface, float X0, float Size) {
  TVeskCoordinateArray Points{SetCoordinate(X0, 0, 0), SetCoordinate(X0 + Size, 0, 0),
                              SetCoordinate(X0 + Size, Size, 0), SetCoordinate(X0, Size, 0)};
  ASSERT_NE(Surface.AddControlFace(Points, 4), nullptr);
}

TEST_F(CraftTest, NewModelIsEmptyAndUnchanged) {
  EXPECT_EQ(Model->GetFilename(), "New model.vsk");
  EXPECT_EQ(Model->GetFileVersion(), fv320);
  EXPECT_EQ(Model->GetPrecision(), fpLow);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_FALSE(Model->FilenameSet);
  EXPECT_EQ(Model->GetCriticalPointCount(), 0);
  EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
  EXPECT_EQ(Model->GetLayerCount(), 1);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(CraftTest, FilenameKeepsNameAndTakesModelExtension) {
  Model->SetFilename("/tmp/boats/hull.part");
  EXPECT_EQ(Model->GetFilename(), "/tmp/boats/hull.vsk");
  Model->SetFilename("");
  EXPECT_EQ(Model->GetFilename(), "New model.vsk");
}

TEST_F(CraftTest, FileChangedFiresOnlyWhenItFlips) {
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Model->SetFileChanged(false);
  Model->SetFileChanged(true);
  Model->SetFileChanged(true);
  Model->SetFileChanged(false);
  EXPECT_EQ(Recorder.Events, (std::vector<std::string>{"FileChanged:model", "FileChanged:model"}));
}

TEST_F(CraftTest, ClearFiresItsEventsInOrderEvenWhenUnchanged) {
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Model->Clear();
  EXPECT_EQ(Recorder.Events,
            (std::vector<std::string>{"CursorIncrement:display", "FileChanged:model", "GeometryInfo:model"}));
}

TEST_F(CraftTest, ClearingAChangedDesignLeavesAnUnchangedEmptyModel) {
  Model->GetProjectSettings().SetShellThickness(0.012f);
  Model->GetProjectSettings().SetProjectName("Trawler");
  Model->GetDisplay().SetShowGrid(false);
  Model->SetPrecision(fpHigh);
  Model->SetFileVersion(fv250);
  Model->FilenameSet = true;
  Model->CriticalPoints.Add(TVeskCraftBase::Make<TVeskCriticalPoint>(Model.get()));
  Model->BackgroundImages.Add(new TVeskBackgroundImageData(Model.get()));
  AddSquareFace(Model->GetSurface(), 0, 1);
  ASSERT_TRUE(Model->GetFileChanged());

  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Model->Clear();
  // No change is reported on the way: the flag goes straight back to false.
  EXPECT_EQ(Recorder.Events,
            (std::vector<std::string>{"CursorIncrement:display", "FileChanged:model", "GeometryInfo:model"}));
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetPrecision(), fpLow);
  EXPECT_EQ(Model->GetFileVersion(), fv320);
  EXPECT_FALSE(Model->FilenameSet);
  EXPECT_EQ(Model->GetProjectSettings().GetProjectName(), "");
  EXPECT_FLOAT_EQ(Model->GetProjectSettings().GetShellThickness(), 0.0f);
  EXPECT_TRUE(Model->GetDisplay().GetShowGrid());
  EXPECT_EQ(Model->GetCriticalPointCount(), 0);
  EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
  EXPECT_EQ(Model->GetSurface().FGetNumberOfControlFaces(), 0);
}

TEST_F(CraftTest, DestroyingTheModelFiresNothing) {
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Model->SetFileChanged(true);
  Recorder.Events.clear();
  Model.reset();
  EXPECT_TRUE(Recorder.Events.empty());
}

TEST_F(CraftTest, PrecisionChangeMarksTheModelChangedAndUnbuilt) {
  TFakeHydrostaticCalc Calc;
  Model->RegisterHydrostaticCalc(&Calc);
  Model->SetPrecision(fpLow);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Calc.Invalidations, 0);

  Model->SetPrecision(fpVeryHigh);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_FALSE(Model->GetBuild());
  EXPECT_EQ(Model->GetSurface().FGetDesiredSubdivisionLevel(), 4);
  EXPECT_EQ(Calc.Invalidations, 1);
  Model->UnregisterHydrostaticCalc(&Calc);
}

TEST_F(CraftTest, SetBuildFalseInvalidatesEveryRegisteredCalculation) {
  TFakeHydrostaticCalc First, Second;
  Model->RegisterHydrostaticCalc(&First);
  Model->RegisterHydrostaticCalc(&Second);
  Model->RegisterHydrostaticCalc(&First);
  EXPECT_EQ(Model->GetHydrostaticCalcCount(), 2);

  Model->SetBuild(true);
  EXPECT_EQ(First.Invalidations, 0);
  Model->SetBuild(false);
  EXPECT_FALSE(First.Calculated);
  EXPECT_FALSE(Second.Calculated);
  EXPECT_EQ(First.Invalidations, 1);

  Model->UnregisterHydrostaticCalc(&First);
  Model->SetBuild(false);
  EXPECT_EQ(First.Invalidations, 1);
  EXPECT_EQ(Second.Invalidations, 2);
  EXPECT_EQ(Model->GetHydrostaticCalc(5), nullptr);
  Model->UnregisterHydrostaticCalc(&Second);
}

TEST_F(CraftTest, IndexedAccessors) {
  EXPECT_THROW(
      {
        try {
          Model->GetViewport(-1);
        } catch (const std::out_of_range& Error) {
          EXPECT_STREQ(Error.what(), "Invalid viewport index!");
          throw;
        }
      },
      std::out_of_range);
  EXPECT_THROW(Model->GetLayer(3), std::out_of_range);
  EXPECT_EQ(Model->GetCriticalPoint(-1), nullptr);
  EXPECT_EQ(Model->GetBackgroundImage(0), nullptr);
}

TEST_F(CraftTest, ExtentsOfEmptyModelPointsAndFaces) {
  T3DCoordinate Min, Max;
  Model->Extents(Min, Max);
  EXPECT_EQ(Min, SetCoordinate(-1, -1, -1));
  EXPECT_EQ(Max, SetCoordinate(1, 1, 1));

  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  Surface.AddControlPoint(SetCoordinate(1, 2, 3));
  Surface.AddControlPoint(SetCoordinate(-4, 5, 0.5f));
  Model->Extents(Min, Max);
  EXPECT_EQ(Min, SetCoordinate(-4, 2, 0.5f));
  EXPECT_EQ(Max, SetCoordinate(1, 5, 3));
}

TEST_F(CraftTest, RegisteringAViewportTwiceKeepsOneEntry) {
  TVeskViewport Viewport;
  Model->GetPreferences().SetViewportColor(0x123456);
  Model->RegisterViewport(&Viewport);
  Model->RegisterViewport(&Viewport);
  EXPECT_EQ(Model->GetViewportCount(), 1);
  EXPECT_EQ(Viewport.GetColor(), 0x123456u);
  Model->GetPreferences().SetViewportColor(0x00FF00);
  EXPECT_EQ(Viewport.GetColor(), 0x00FF00u);
  Model->UnregisterViewport(&Viewport);
  Model->UnregisterViewport(&Viewport);
  EXPECT_EQ(Model->GetViewportCount(), 0);
}

TEST_F(CraftTest, RedrawFitsUntouchedViewsAndKeepsZoomedOnes) {
  AddSquareFace(Model->GetSurface(), 0, 2);
  TVeskViewport Untouched, Zoomed;
  for (TVeskViewport* V : {&Untouched, &Zoomed}) {
    V->SetFrameSize(200, 100);
    V->SetViewType(fvPlan);
    V->OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) { Model->Extents(Min, Max); };
    Model->RegisterViewport(V);
  }
  Zoomed.ZoomIn();
  const float Zoom = Zoomed.GetZoom();
  ASSERT_NE(Zoom, 1.0f);
  AddSquareFace(Model->GetSurface(), 10, 2);
  Model->Redraw();
  EXPECT_FLOAT_EQ(Zoomed.GetZoom(), Zoom);
  // The refined surface lies a little inside its control net.
  EXPECT_GT(Untouched.GetMax().X, 11.0f);
  EXPECT_LT(Zoomed.GetMax().X, 2.5f);
  Model->UnregisterViewport(&Untouched);
  Model->UnregisterViewport(&Zoomed);
}

TEST_F(CraftTest, LinesplanViewIsFittedWithTheModel) {
  AddSquareFace(Model->GetSurface(), 0, 2);
  TVeskViewport Linesplan;
  Linesplan.SetFrameSize(200, 100);
  Linesplan.SetViewType(fvProfile);
  Linesplan.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    Min = SetCoordinate(0, 0, 0);
    Max = SetCoordinate(7, 1, 1);
  };
  Model->LinesplanViewport = &Linesplan;
  Model->ZoomExtents();
  EXPECT_FLOAT_EQ(Linesplan.GetMax().X, 7.0f);
  EXPECT_EQ(Model->GetViewportCount(), 0);
  Model->LinesplanViewport = nullptr;
}

TEST_F(CraftTest, ProgressTextGoesToTheAttachedBar) {
  struct TBar : TVeskProgressIndicator {
    void ShowText(const std::string& Text) override { Texts.push_back(Text); }
    void SetMax(int) override {}
    void SetPosition(int) override {}
    std::vector<std::string> Texts;
  } Bar;
  Model->SetProgressText("ignored without a bar");
  Model->ProgressBar = &Bar;
  Model->SetProgressText("Calculating");
  Model->SetProgressText("");
  EXPECT_EQ(Bar.Texts, (std::vector<std::string>{"Calculating", ""}));
  Model->ProgressBar = nullptr;
}

TEST_F(CraftTest, SubmergedExtentsBelowAPlane) {
  // A vertical square from z = 0 to z = 2 in the plane y = 1.
  TVeskCoordinateArray Points{SetCoordinate(0, 1, 0), SetCoordinate(4, 1, 0), SetCoordinate(4, 1, 2),
                              SetCoordinate(0, 1, 2)};
  ASSERT_NE(Model->GetSurface().AddControlFace(Points, 4), nullptr);
  T3DCoordinate Min, Max;
  Model->SubmergedExtents(SetPlane(0, 0, 1, -1), Min, Max);  // z = 1
  EXPECT_NEAR(Min.Z, 0.0f, 1e-5f);
  EXPECT_NEAR(Max.Z, 1.0f, 1e-5f);
  EXPECT_NEAR(Min.Y, -1.0f, 1e-5f);  // the symmetric layer counts on both sides
  EXPECT_NEAR(Max.X, 4.0f, 1e-5f);

  Model->SubmergedExtents(SetPlane(0, 0, 1, 5), Min, Max);  // z = -5, below the hull
  EXPECT_EQ(Min, ZERO);
  EXPECT_EQ(Max, SetCoordinate(1, 1, 1));
}

TEST_F(CraftTest, ScaleWholeModelCarriesLockedPointsAndCalculations) {
  TVeskSubdivisionControlPoint* Free = Model->GetSurface().AddControlPoint(SetCoordinate(1, 2, 3));
  TVeskSubdivisionControlPoint* Locked = Model->GetSurface().AddControlPoint(SetCoordinate(4, 5, 6));
  Locked->FSetLocked(true);
  TFakeHydrostaticCalc Calc;
  Calc.Draft = 2;
  Calc.Trim = -0.5f;
  Model->RegisterHydrostaticCalc(&Calc);

  Model->ScaleWholeModel(SetCoordinate(2, 3, -1), false, false);
  EXPECT_EQ(Free->FGetCoordinate(), SetCoordinate(2, 6, -3));
  EXPECT_EQ(Locked->FGetCoordinate(), SetCoordinate(4, 5, 6));
  EXPECT_FLOAT_EQ(Calc.Draft, 2.0f);  // |2 x -1|
  EXPECT_FLOAT_EQ(Calc.Trim, 0.5f);
  EXPECT_FALSE(Calc.Calculated);

  Model->ScaleWholeModel(SetCoordinate(2, 2, 2), true, true);
  EXPECT_EQ(Locked->FGetCoordinate(), SetCoordinate(8, 10, 12));
  EXPECT_TRUE(Locked->FGetLocked());
  EXPECT_TRUE(Model->GetFileChanged());
  Model->UnregisterHydrostaticCalc(&Calc);
}

TEST_F(CraftTest, FormLayoutsAreKeptByClassAndFormName) {
  TVeskFormStorage& First = Model->StoreFormLayout("TVeskLayerDialog", "LayerDialog");
  First.Width = 0.5f;
  EXPECT_EQ(&Model->StoreFormLayout("TVeskLayerDialog", "LayerDialog"), &First);
  EXPECT_EQ(Model->FindFormLayout("TVeskLayerDialog", "layerdialog"), nullptr);
  ASSERT_NE(Model->FindFormLayout("TVeskLayerDialog", "LayerDialog"), nullptr);
  EXPECT_FLOAT_EQ(Model->FindFormLayout("TVeskLayerDialog", "LayerDialog")->Width, 0.5f);
  Model->Clear();
  EXPECT_NE(Model->FindFormLayout("TVeskLayerDialog", "LayerDialog"), nullptr);
}

TEST_F(CraftTest, HydrostaticsDecimalsAndNotes) {
  EXPECT_EQ(Model->GetDecimalsDisplacement(), 3);
  Model->GetProjectSettings().SetLength(100);
  Model->GetProjectSettings().SetBeam(20);
  Model->GetProjectSettings().SetDraft(6);
  EXPECT_GE(Model->GetDecimalsDisplacement(), 1);
  EXPECT_LE(Model->GetDecimalsDisplacement(), 3);

  std::vector<std::string> Lines;
  Model->WriteHydrostaticsNotes(Lines);
  ASSERT_EQ(Lines.size(), 6u);
  EXPECT_EQ(Lines[4], "NOTE 2: All calculated coefficients based on project length, draft and beam.");
  Model->GetProjectSettings().SetCoefficientBasis(1);
  Lines.clear();
  Model->WriteHydrostaticsNotes(Lines);
  EXPECT_EQ(Lines[4], "NOTE 2: All calculated coefficients based on actual dimensions of submerged body.");
}

TEST_F(CraftTest, AllEventsAfterNewPreferences) {
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Model->FireAllEvents();
  EXPECT_EQ(Recorder.Events,
            (std::vector<std::string>{"FileChanged:model", "UndoData:model", "RecentFiles:preferences",
                                      "CursorIncrement:display", "GeometryInfo:model"}));
}

}  // namespace
