// The transformation commands: inverse pairs give the model record back byte for
// byte and undo restores it, the point set and its questions, what a move of the
// whole model carries along, the base line and the hull-form transformation.

#include <cmath>
#include <functional>
#include <string>

#include "analysis/hydrostatic_calc.h"
#include "geometry/curves/spline.h"
#include "transform_fixture.h"

namespace {

using TStep = void (*)(TransformTest&);

struct TInverseCase {
  const char* Name;
  TStep First, Second;
};

class TransformInverseTest : public TransformTest, public testing::WithParamInterface<TInverseCase> {};

}  // namespace

TEST_P(TransformInverseTest, GivesTheRecordBackAndUndoRestoresIt) {
  MakeRichModel();
  const std::vector<uint8_t> Original = SettledRecord();
  GetParam().First(*this);
  const std::vector<uint8_t> Changed = SettledRecord();
  EXPECT_NE(Changed, Original);
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(SettledRecord(), Original);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(SettledRecord(), Changed);
  GetParam().Second(*this);
  EXPECT_EQ(SettledRecord(), Original);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TransformInverseTest,
    testing::Values(TInverseCase{"Move", [](TransformTest& T) { T.MoveAll({3, -2, 1}); },
                                 [](TransformTest& T) { T.MoveAll({-3, 2, -1}); }},
                    TInverseCase{"Scale", [](TransformTest& T) { T.ScaleAll({2, 4, 0.5f}); },
                                 [](TransformTest& T) { T.ScaleAll({0.5f, 0.25f, 2}); }},
                    TInverseCase{"Mirror", [](TransformTest& T) { T.ScaleAll({1, -1, 1}); },
                                 [](TransformTest& T) { T.ScaleAll({1, -1, 1}); }},
                    TInverseCase{"Baseline", [](TransformTest& T) { T.PutAtBaselineAndRemember(); },
                                 [](TransformTest& T) { T.MoveBackFromBaseline(); }}),
    [](const testing::TestParamInfo<TInverseCase>& Info) { return std::string(Info.param.Name); });

namespace {

void ExpectNear(const T3DCoordinate& A, const T3DCoordinate& B, float Tolerance, const std::string& What) {
  EXPECT_NEAR(A.X, B.X, Tolerance) << What;
  EXPECT_NEAR(A.Y, B.Y, Tolerance) << What;
  EXPECT_NEAR(A.Z, B.Z, Tolerance) << What;
}

std::vector<T3DCoordinate> CurvePoints(const TVeskSpline& Curve) {
  std::vector<T3DCoordinate> Points;
  for (int i = 0; i < Curve.FGetNumberOfPoints(); ++i) Points.push_back(Curve.FGetPoint(i));
  return Points;
}

}  // namespace

TEST_F(TransformTest, QuarterTurnsAndATurnBackGiveTheCoordinatesBack) {
  MakeRichModel();
  const std::vector<T3DCoordinate> Original = Coordinates();
  for (int Axis = 0; Axis < 3; ++Axis) {
    T3DCoordinate Quarter{0, 0, 0}, Odd{0, 0, 0};
    (Axis == 0 ? Quarter.X : Axis == 1 ? Quarter.Y : Quarter.Z) = 90;
    (Axis == 0 ? Odd.X : Axis == 1 ? Odd.Y : Odd.Z) = 37;
    for (int i = 0; i < 4; ++i) RotateAll(Quarter);
    const std::vector<T3DCoordinate> AfterQuarters = Coordinates();
    RotateAll(Odd);
    EXPECT_GT(PointDistance(Coordinates()[1], Original[1]), 0.1f);
    RotateAll({-Odd.X, -Odd.Y, -Odd.Z});
    const std::vector<T3DCoordinate> AfterTurnBack = Coordinates();
    for (size_t i = 0; i < Original.size(); ++i) {
      ExpectNear(AfterQuarters[i], Original[i], 1e-5f, "quarters, axis " + std::to_string(Axis));
      ExpectNear(AfterTurnBack[i], Original[i], 1e-5f, "37 degrees, axis " + std::to_string(Axis));
    }
  }
  EXPECT_EQ(Model->GetUndoObject(Model->GetUndoCount() - 1)->GetUndoText(), Userstring(89));
}

TEST_F(TransformTest, MovingEveryPointCarriesTheWholeModel) {
  MakeRichModel();
  for (TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) P->FSetLocked(false);
  Model->Rebuild();
  TVeskIntersection* Station = Model->GetStation(1);
  ASSERT_FLOAT_EQ(Station->GetDistance(), 5);
  Station->Rebuild();
  ASSERT_GT(Station->GetCount(), 0);
  const std::vector<T3DCoordinate> Curve = CurvePoints(*Station->GetItem(0));
  TVeskHydrostaticCalc& Calc = ModelHydrostaticCalc(*Model);
  Calc.SetDraft(1);
  Calc.Calculate();
  ASSERT_TRUE(Calc.GetCalculated());

  const T3DCoordinate V{1, 0, 0.5f};
  SelectEveryPoint();
  Dialogs.Vectors.push_back(V);
  Messages.Answer(mrYes);  // the markers go too
  Edit->MoveModel();

  ASSERT_EQ(Messages.Shown.size(), 1u);  // no locked points: only the marker question
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(180) + "?");
  EXPECT_EQ(Model->GetUndoObject(Model->GetUndoCount() - 1)->GetUndoText(), Userstring(93));
  EXPECT_EQ(Station->GetDistance(), 6.0f);
  Station->Rebuild();
  ASSERT_EQ(Station->GetItem(0)->FGetNumberOfPoints(), static_cast<int>(Curve.size()));
  for (size_t i = 0; i < Curve.size(); ++i)
    ExpectNear(Station->GetItem(0)->FGetPoint(static_cast<int>(i)), AddVector(Curve[i], V), 1e-5f, "station curve");
  EXPECT_EQ(Model->GetButtock(0)->GetDistance(), 1.0f);
  EXPECT_EQ(Model->GetWaterline(0)->GetDistance(), 1.5f);
  const TVeskProjectSettings& Settings = Model->GetProjectSettings();
  EXPECT_EQ(Settings.GetSplitSectionLocation(), 4.5f);
  EXPECT_EQ(Settings.GetDraft(), 2.0f);
  EXPECT_EQ(Critical()->GetPosition(), (T3DCoordinate{5, 1.5f, 1}));
  EXPECT_EQ(Contour().FGetPoint(0), (T3DCoordinate{1, 0, 3}));
  EXPECT_EQ(Box()->AftX, "2.000");
  EXPECT_EQ(Box()->ForeInsideTopHeight, "2.250");
  EXPECT_EQ(Box()->AftInsideBottomBreadth, "0.500");
  EXPECT_EQ(Tank()->SoundingPipe.Curve.FGetPoint(0), (T3DCoordinate{2.5f, 1, 0.75f}));
  EXPECT_EQ(Weight()->CenterOfGravity, (T3DCoordinate{3, 0.5f, 1.5f}));
  EXPECT_EQ(Weight()->LongitudinalEnd, 4.0f);
  EXPECT_EQ(Marker()->GetCurve().FGetPoint(0), (T3DCoordinate{2, 0.25f, 1.625f}));
  EXPECT_FALSE(Calc.GetCalculated());
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(TransformTest, MarkersStayWhenTheUserSaysNo) {
  MakeRichModel();
  SelectEveryPoint();
  Dialogs.Vectors.push_back(T3DCoordinate{1, 0, 0});
  Messages.Answer(mrYes);  // locked points
  Messages.Answer(mrNo);   // markers
  Edit->MoveModel();
  EXPECT_EQ(Marker()->GetCurve().FGetPoint(0), (T3DCoordinate{1, 0.25f, 1.125f}));
  EXPECT_EQ(Model->GetStation(1)->GetDistance(), 6.0f);
  // The locked points stay where they were.
  EXPECT_EQ(Point(0)->FGetCoordinate(), (T3DCoordinate{0, 0, -0.5f}));
  EXPECT_EQ(Point(1)->FGetCoordinate(), (T3DCoordinate{2, 0, -0.5f}));
}

TEST_F(TransformTest, APartOfTheNetMovesOnlyItsUnlockedPoints) {
  MakeRichModel();
  const T3DCoordinate P0 = Point(0)->FGetCoordinate(), P1 = Point(1)->FGetCoordinate();
  const std::vector<uint8_t> Before = SettledRecord();
  const int Entries = Model->GetUndoCount();
  Select({0, 1, 2});

  // No to the locked warning: nothing happens and the selection goes.
  Dialogs.Vectors.push_back(T3DCoordinate{0, 0, 1});
  Messages.Answer(mrNo);
  Edit->MoveModel();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(86) + "\r\n" + Userstring(87));
  EXPECT_EQ(Messages.Shown[0].DlgType, mtWarning);
  EXPECT_EQ(Model->GetUndoCount(), Entries);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 0);
  EXPECT_EQ(SettledRecord(), Before);
  EXPECT_EQ(Dialogs.VectorQuestions.size(), 0u);

  Select({0, 1, 2});
  Messages.Answer(mrYes);
  Edit->MoveModel();
  EXPECT_EQ(Model->GetUndoCount(), Entries + 1);
  EXPECT_EQ(Point(0)->FGetCoordinate(), P0);
  EXPECT_EQ(Point(1)->FGetCoordinate(), AddVector(P1, {0, 0, 1}));
  EXPECT_EQ(Model->GetProjectSettings().GetDraft(), 1.5f);
  EXPECT_EQ(Model->GetStation(1)->GetDistance(), 5.0f);
  EXPECT_EQ(Marker()->GetCurve().FGetPoint(0), (T3DCoordinate{1, 0.25f, 1.125f}));
  EXPECT_EQ(Messages.Shown.size(), 2u);  // no marker question for a part

  // A scale of a part leaves the project and the items alone too.
  Dialogs.Vectors.push_back(T3DCoordinate{2, 2, 2});
  Messages.Answer(mrYes);
  Edit->ScaleModel();
  EXPECT_EQ(Point(0)->FGetCoordinate(), P0);
  EXPECT_EQ(Model->GetProjectSettings().GetLength(), 8.0f);
  EXPECT_EQ(Critical()->GetPosition(), (T3DCoordinate{4, 1.5f, 0.5f}));
}

TEST_F(TransformTest, PutAtBaselineLiftsEverythingOnceAndNotAgain) {
  MakeRichModel();
  SelectEveryPoint();
  const T3DCoordinate Locked = Point(0)->FGetCoordinate();
  const int Entries = Model->GetUndoCount();
  Edit->PutAtBaseline();
  EXPECT_TRUE(Messages.Shown.empty());
  ASSERT_EQ(Model->GetUndoCount(), Entries + 1);
  EXPECT_EQ(Model->GetUndoObject(Entries)->GetUndoText(), Userstring(93));
  EXPECT_EQ(Point(0)->FGetCoordinate(), AddVector(Locked, {0, 0, 0.5f}));
  EXPECT_TRUE(Point(0)->FGetLocked());
  EXPECT_EQ(Marker()->GetCurve().FGetPoint(0), (T3DCoordinate{1, 0.25f, 1.625f}));
  EXPECT_EQ(Model->GetProjectSettings().GetDraft(), 2.0f);
  T3DCoordinate Min, Max;
  Model->HullExtents(Min, Max);
  EXPECT_EQ(Min.Z, 0.0f);
  Edit->PutAtBaseline();
  EXPECT_EQ(Model->GetUndoCount(), Entries + 1);
}

namespace {

// Writes down the first point's coordinate whenever a question is asked.
class TPointWatcher final : public TMessageDialogService {
public:
  explicit TPointWatcher(TVeskCraft& Model) : FModel(Model) { SetMessageDialogService(this); }
  ~TPointWatcher() override { SetMessageDialogService(nullptr); }
  int Show(const TMessageRequest& Request) override {
    Asked.push_back({Request.Text, FModel.GetSurface().FGetControlPoint(1)->FGetCoordinate()});
    return mrYes;
  }
  std::vector<std::pair<std::string, T3DCoordinate>> Asked;

private:
  TVeskCraft& FModel;
};

}  // namespace

TEST_F(TransformTest, ARotationOfEveryPointAsksAboutTheMarkersOnceTheHullHasTurned) {
  MakeRichModel();
  SelectEveryPoint();
  const T3DCoordinate Before = Point(1)->FGetCoordinate();
  const T3DCoordinate MarkerPoint = Marker()->GetCurve().FGetPoint(0);
  // A quarter turn about the vertical axis, as the points are turned.
  const auto Turned = [](const T3DCoordinate& P) { return RotatePoint(P, 0, 1, 0, 1, 1, 0); };
  Dialogs.Vectors.push_back(T3DCoordinate{0, 0, 90});
  {
    TPointWatcher Watcher(*Model);
    Edit->RotateModel();
    ASSERT_EQ(Watcher.Asked.size(), 2u);
    EXPECT_EQ(Watcher.Asked[0].first, Userstring(86) + "\r\n" + Userstring(87));
    EXPECT_EQ(Watcher.Asked[0].second, Before);
    EXPECT_EQ(Watcher.Asked[1].first, Userstring(180) + "?");
    ExpectNear(Watcher.Asked[1].second, Turned(Before), 1e-6f, "turned before the question");
  }
  ExpectNear(Marker()->GetCurve().FGetPoint(0), Turned(MarkerPoint), 1e-6f, "marker");
  EXPECT_GT(PointDistance(Turned(Before), Before), 1);
  // Nothing but points and markers turns.
  EXPECT_EQ(Critical()->GetPosition(), (T3DCoordinate{4, 1.5f, 0.5f}));
  EXPECT_EQ(Model->GetStation(1)->GetDistance(), 5.0f);
}

TEST_F(TransformTest, WithNothingSelectedTheLayersChooseThePoints) {
  MakeRichModel();
  TVeskLayerSelection Chosen;
  Chosen.Points.Add(Point(1));
  Chosen.Points.Add(Point(2));
  Dialogs.LayerSelections.push_back({Chosen, true});
  Dialogs.Vectors.push_back(T3DCoordinate{0, 1, 0});
  const T3DCoordinate P2 = Point(2)->FGetCoordinate(), P3 = Point(3)->FGetCoordinate();
  Edit->MoveModel();
  ASSERT_EQ(Dialogs.LayerSelectionModes, std::vector<TVeskSelectLayersMode>{slmPoints});
  EXPECT_EQ(Point(2)->FGetCoordinate(), AddVector(P2, {0, 1, 0}));
  EXPECT_EQ(Point(3)->FGetCoordinate(), P3);

  // Cancelled there, after the ticks selected points: nothing moves, no entry is
  // made and nothing stays selected.
  Surface().ClearSelection();
  const int Entries = Model->GetUndoCount();
  Dialogs.LayerSelections.push_back({Chosen, false});
  Edit->MoveModel();
  EXPECT_EQ(Model->GetUndoCount(), Entries);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 0);
  EXPECT_EQ(Point(2)->FGetCoordinate(), AddVector(P2, {0, 1, 0}));
  EXPECT_EQ(Dialogs.VectorQuestions.size(), 1u);
}

TEST_F(TransformTest, TheActivePointTakesPartAndIsActiveAgainAfterwards) {
  MakeRichModel();
  Model->SetActiveControlPoint(Point(3));
  Select({4});
  const T3DCoordinate P3 = Point(3)->FGetCoordinate();
  Dialogs.Vectors.push_back(T3DCoordinate{0, 0, 2});
  Edit->MoveModel();
  EXPECT_EQ(Point(3)->FGetCoordinate(), AddVector(P3, {0, 0, 2}));
  EXPECT_EQ(Model->GetActiveControlPoint(), Point(3));
}

TEST_F(TransformTest, TheVectorDialogShowsTheCommandsCaptionUnitAndPreset) {
  MakeRichModel();
  Model->GetProjectSettings().SetUnits(usImperial);
  for (void (TVeskEdit::*Command)() : {&TVeskEdit::RotateModel, &TVeskEdit::ScaleModel, &TVeskEdit::MoveModel}) {
    Select({1, 2});
    (Edit.get()->*Command)();  // cancelled: the selection goes
    EXPECT_EQ(Model->GetSelectedControlPointCount(), 0);
  }
  ASSERT_EQ(Dialogs.VectorQuestions.size(), 3u);
  EXPECT_EQ(Dialogs.VectorQuestions[0].Caption, Userstring(88));
  EXPECT_EQ(Dialogs.VectorQuestions[0].UnitText, "Degr.");
  EXPECT_EQ(Dialogs.VectorQuestions[0].Preset, (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Dialogs.VectorQuestions[1].Caption, Userstring(90));
  EXPECT_EQ(Dialogs.VectorQuestions[1].UnitText, "");
  EXPECT_EQ(Dialogs.VectorQuestions[1].Preset, (T3DCoordinate{1, 1, 1}));
  EXPECT_EQ(Dialogs.VectorQuestions[2].Caption, Userstring(92));
  EXPECT_EQ(Dialogs.VectorQuestions[2].UnitText, "ft");
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(TransformTest, AScaleFactorOfZeroOrNoNumberIsRefusedBeforeTheSnapshot) {
  MakeRichModel();
  const std::vector<uint8_t> Before = SettledRecord();
  for (const T3DCoordinate& Factors : {T3DCoordinate{1, 0, 1}, T3DCoordinate{NAN, 1, 1}, T3DCoordinate{1, 1, INFINITY}}) {
    Messages.Shown.clear();
    SelectEveryPoint();
    Dialogs.Vectors.push_back(Factors);
    Messages.Answer(mrYes);
    Edit->ScaleModel();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "Scale factors can not be zero.");
    EXPECT_EQ(Messages.Shown[1].DlgType, mtError);
  }
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_EQ(SettledRecord(), Before);
}

// ---- the hull-form transformation ------------------------------------------------------

namespace {

// What the transformation window does when it changes the hull: two steps of its
// own, each an undo entry.
bool TransformHull(TVeskCraft& Model, bool& Modified) {
  for (int Step = 0; Step < 2; ++Step) {
    CreateUndoObject(Model, "step", true);
    TVeskSubdivisionControlPoint* P = Model.GetSurface().FGetControlPoint(3);
    P->FSetCoordinate(AddVector(P->FGetCoordinate(), {0, 0.25f, 0}));
  }
  Model.SetBuild(false);
  Modified = true;
  return true;
}

}  // namespace

TEST_F(TransformTest, TheHullformTransformationIsOneEntryWhenItChangedTheModel) {
  MakeRichModel();
  CreateUndoObject(*Model, "earlier", true);
  const int Entries = Model->GetUndoCount();
  const std::vector<uint8_t> Before = SettledRecord();

  // Cancelled after changing the hull: the model and the undo list as they were.
  Dialogs.HullformRuns.push_back([](TVeskCraft& M, bool& Modified) { return !TransformHull(M, Modified); });
  Edit->HullformTransformation();
  EXPECT_EQ(SettledRecord(), Before);
  EXPECT_EQ(Model->GetUndoCount(), Entries);
  EXPECT_EQ(Model->UndoPosition, Entries);
  EXPECT_FALSE(Model->GetFileChanged());

  // OK without a change: no entry.
  Dialogs.HullformRuns.push_back([](TVeskCraft&, bool& Modified) {
    Modified = false;
    return true;
  });
  Edit->HullformTransformation();
  EXPECT_EQ(Model->GetUndoCount(), Entries);

  // OK after a change: one entry, which undo takes back.
  Dialogs.HullformRuns.push_back(TransformHull);
  Edit->HullformTransformation();
  const std::vector<uint8_t> Transformed = SettledRecord();
  EXPECT_NE(Transformed, Before);
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Model->GetUndoCount(), Entries + 1);
  EXPECT_EQ(Model->GetUndoObject(Entries)->GetUndoText(), "Hullform tranformation");
  EXPECT_EQ(Model->GetUndoObject(Entries - 1)->GetUndoText(), "earlier");
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(SettledRecord(), Before);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TransformTest, TheHullformTransformationNeedsTheMainParticulars) {
  Dialogs.HullformRuns.push_back(TransformHull);
  Edit->HullformTransformation();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(96) + "!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(Dialogs.HullformRuns.size(), 1u);  // never opened
  EXPECT_EQ(Model->GetUndoCount(), 0);
}
