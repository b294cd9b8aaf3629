// The main window's actions of the edge, face, layer, curve, intersection and
// check commands: on the yacht, with what each needs selected, the action is
// enabled and triggering it runs its command.

#include <functional>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/layer.h"
#include "main_form_fixture.h"
#include "model/display.h"
#include "model/undo.h"
#include "support/cancelling_edit_dialogs.h"

namespace {

// Answers the dialogs of these commands and notes which were asked.
class TAnsweringDialogs final : public TCancellingEditDialogs {
public:
  std::vector<std::string> Asked;

  bool ExecuteExtrusionVector(const std::string&, T3DCoordinate& Vector) override {
    Asked.push_back("extrusion");
    Vector = T3DCoordinate{0, 0, 0.1f};
    return true;
  }
  bool ExecuteMirrorPlane(TVeskPlane& Plane, bool& Connect) override {
    Asked.push_back("mirror");
    Plane = PrincipalPlane(ipVertical, 0);
    Connect = true;
    return true;
  }
  bool ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>& Layers, TVeskSubdivisionLayer*& Layer1,
                              TVeskSubdivisionLayer*& Layer2) override {
    Asked.push_back("intersect layers");
    Layer1 = Layers.at(0);
    Layer2 = Layers.at(1);
    return true;
  }
  bool ExecuteIntersections(TVeskCraft&, const TVeskAddIntersection&) override {
    Asked.push_back("intersections");
    return true;
  }
  bool ExecuteDevelopedPlates(TVeskCraft&, TFasterList<TVeskDevelopedPatch>& Plates) override {
    if (Plates.Count() > 0) Asked.push_back("plates");
    return true;
  }
};

TVeskSubdivisionControlEdge* FindEdge(const TVeskSubdivisionSurface& S,
                                      const std::function<bool(const TVeskSubdivisionControlEdge&)>& Test) {
  for (TVeskSubdivisionControlEdge* E : S.ControlEdges())
    if (Test(*E)) return E;
  return nullptr;
}

// An edge between two faces whose ends can spare it.
TVeskSubdivisionControlEdge* InnerEdge(const TVeskSubdivisionSurface& S) {
  return FindEdge(S, [](const TVeskSubdivisionControlEdge& E) {
    return E.FGetNumberOfFaces() == 2 && E.StartPoint->FGetNumberOfEdges() > 2 && E.EndPoint->FGetNumberOfEdges() > 2;
  });
}

TVeskSubdivisionControlEdge* BoundaryEdge(const TVeskSubdivisionSurface& S) {
  return FindEdge(S, [](const TVeskSubdivisionControlEdge& E) { return E.FGetNumberOfFaces() == 1; });
}

void SelectEdge(TVeskSubdivisionControlEdge* Edge) {
  ASSERT_NE(Edge, nullptr);
  Edge->FSetSelected(true);
}

// Two corners of a quad that no edge joins.
void SelectQuadDiagonal(TVeskSubdivisionSurface& S) {
  for (TVeskSubdivisionControlFace* F : S.ControlFaces())
    if (F->FGetNumberOfPoints() == 4) {
      static_cast<TVeskSubdivisionControlPoint*>(F->FGetPoint(0))->FSetSelected(true);
      static_cast<TVeskSubdivisionControlPoint*>(F->FGetPoint(2))->FSetSelected(true);
      return;
    }
  FAIL() << "no quad";
}

void SelectLoosePoints(TVeskSubdivisionSurface& S) {
  for (const T3DCoordinate& P : {T3DCoordinate{50, 50, 50}, T3DCoordinate{51, 50, 50}, T3DCoordinate{51, 50, 51}})
    S.AddControlPoint(P)->FSetSelected(true);
}

// A second layer with one face.
void SplitLayer(TVeskSubdivisionSurface& S) {
  TVeskSubdivisionControlFace* Face = S.FGetControlFace(0);
  S.AddNewLayer()->AddControlFace(Face);
}

struct TActionCase {
  const char* Action;
  std::function<void(TMainForm&)> Prepare;
  // The first undo entry the command leaves (user text); 0 for one that may leave
  // none, which then shows a message or a marker, or asks its dialog.
  int UndoText;
  // The dialog it asks, or nullptr.
  const char* Asks = nullptr;
};

class TMainFormCommands : public TMainFormTest, public testing::WithParamInterface<TActionCase> {};

TEST_P(TMainFormCommands, TheActionIsEnabledAndRunsItsCommand) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TAnsweringDialogs Dialogs;
  F.SetEditDialogs(&Dialogs);
  TVeskCraft& M = F.Model();
  ASSERT_EQ(M.GetUndoCount(), 0);
  ASSERT_NO_FATAL_FAILURE(GetParam().Prepare(F));
  M.ClearUndo();
  Settle();
  F.UpdateActions();
  const size_t Markers = M.GetMarkerCount(), Shown = Messages.Shown.size();
  ASSERT_TRUE(F.Action(GetParam().Action)->isEnabled());
  Trigger(GetParam().Action);
  if (GetParam().UndoText > 0) {
    ASSERT_GE(M.GetUndoCount(), 1);
    EXPECT_EQ(M.GetUndoObject(0)->GetUndoText(), Userstring(GetParam().UndoText));
  } else if (!GetParam().Asks) {
    // The commands without an entry of their own show what they did.
    EXPECT_TRUE(M.GetMarkerCount() > Markers || Messages.Shown.size() > Shown);
  }
  if (GetParam().Asks)
    EXPECT_EQ(Dialogs.Asked, std::vector<std::string>{GetParam().Asks});
  else
    EXPECT_TRUE(Dialogs.Asked.empty());
  F.SetEditDialogs(nullptr);
}

using S = TVeskSubdivisionSurface;
S& Net(TMainForm& F) { return F.Model().GetSurface(); }

INSTANTIATE_TEST_SUITE_P(
    Commands, TMainFormCommands,
    testing::Values(
        TActionCase{"EdgeCollapse", [](TMainForm& F) { SelectEdge(InnerEdge(Net(F))); }, 73},
        TActionCase{"EdgeSplit", [](TMainForm& F) { SelectEdge(InnerEdge(Net(F))); }, 78},
        TActionCase{"EdgeCrease", [](TMainForm& F) { SelectEdge(InnerEdge(Net(F))); }, 75},
        TActionCase{"EdgeExtrude", [](TMainForm& F) { SelectEdge(BoundaryEdge(Net(F))); }, 76, "extrusion"},
        TActionCase{"NewEdge", [](TMainForm& F) { SelectQuadDiagonal(Net(F)); }, 74},
        TActionCase{"NewFace", [](TMainForm& F) { SelectLoosePoints(Net(F)); }, 94},
        TActionCase{"InvertFace", [](TMainForm& F) { Net(F).FGetControlFace(0)->FSetSelected(true); }, 83},
        TActionCase{"NewCurve", [](TMainForm& F) { SelectEdge(InnerEdge(Net(F))); }, 72},
        TActionCase{"ConvertToMarker",
                    [](TMainForm& F) {
                      SelectEdge(InnerEdge(Net(F)));
                      F.Edit().NewCurve();
                      Net(F).FGetControlCurve(Net(F).FGetNumberOfControlCurves() - 1)->FSetSelected(true);
                    },
                    0},
        TActionCase{"LayerAutoGroup", [](TMainForm& F) { F.Model().GetDisplay().SetShowInteriorEdges(true); }, 139},
        TActionCase{"NewLayer", [](TMainForm&) {}, 142},
        TActionCase{"DeleteEmptyLayers", [](TMainForm& F) { Net(F).AddNewLayer(); }, 140},
        TActionCase{"LayerIntersection", [](TMainForm& F) { SplitLayer(Net(F)); }, 0, "intersect layers"},
        TActionCase{"CheckModel", [](TMainForm&) {}, 0},
        TActionCase{"RemoveNegative", [](TMainForm&) {}, 0},
        TActionCase{"SubdivideControlNet", [](TMainForm&) {}, 448},
        TActionCase{"MirrorFace", [](TMainForm& F) { Net(F).FGetControlFace(0)->FSetSelected(true); }, 84, "mirror"},
        TActionCase{"IntersectionDialog", [](TMainForm&) {}, 370, "intersections"},
        TActionCase{"DevelopLayers", [](TMainForm& F) { Net(F).FGetControlFace(0)->FGetLayer()->FSetDevelopable(true); },
                    0, "plates"}),
    [](const testing::TestParamInfo<TActionCase>& Info) { return std::string(Info.param.Action); });

}  // namespace
