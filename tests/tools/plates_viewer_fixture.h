#pragma once
// A model with developable flat plates and the plates viewer opened on them: the
// modal run shows the window and returns at once, so that a test drives the open
// window with QTest and reads what it did.

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "platform/qt/modal_run.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "tools/plates/expanded_plates_dialog.h"
#include "viewport/widget/viewport_widget.h"

class PlatesViewerTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = FreshTestFolder("tools");
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Layer().FSetSymmetric(false);
  }
  void TearDown() override {
    Dialog.reset();
    Plates.clear();
    Model.reset();
  }

  TVeskSubdivisionSurface& Surface() const { return Model->GetSurface(); }
  TVeskSubdivisionLayer& Layer() const { return *Surface().FGetLayer(0); }

  // A flat Width x Height plate in the plane z = 0 from (0, Y), apart from the others.
  void AddFlatPlate(float Width, float Height, float Y) {
    const TVeskCoordinateGrid Grid = {{SetCoordinate(0, Y, 0), SetCoordinate(Width, Y, 0)},
                                      {SetCoordinate(0, Y + Height, 0), SetCoordinate(Width, Y + Height, 0)}};
    Surface().ImportGrid(Grid, 2, true, &Layer(), 2);
  }
  // Count plates of Width x Height, unrolled at level 1.
  void MakePlates(int Count, float Width = 4, float Height = 3) {
    for (int i = 0; i < Count; ++i) AddFlatPlate(Width, Height, 10.0f * i);
    Unroll();
  }
  void Unroll() {
    Surface().FSetDesiredSubdivisionLevel(1);
    Layer().Unroll(Plates);
    for (const auto& Plate : Plates) List.Add(Plate.get());
    Model->SetFileChanged(false);
  }

  // Opens the viewer on the plates; it stays open and shown.
  void Open() {
    Dialog = std::make_unique<TVeskExpanedplatesDialog>();
    const TScopedModalRunner Runner([](QDialog& Shown) {
      Shown.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&Shown));
      return 0;
    });
    EXPECT_FALSE(Dialog->Execute(*Model, List));
  }

  TVeskViewport& View() const { return Dialog->Viewport->Viewport(); }
  // The plates in the order they were made (the viewer reorders its list).
  TVeskDevelopedPatch* Plate(int Index) const { return Plates.at(static_cast<size_t>(Index)).get(); }
  T3DCoordinate BoxMin(const TVeskDevelopedPatch& P) const {
    T3DCoordinate Min, Max;
    P.Extents(Min, Max);
    return Min;
  }
  T3DCoordinate BoxMax(const TVeskDevelopedPatch& P) const {
    T3DCoordinate Min, Max;
    P.Extents(Min, Max);
    return Max;
  }
  // The screen point of the plate's outline nearest the middle of its right side,
  // away from the plates above and below.
  QPoint OnOutline(const TVeskDevelopedPatch& P) const {
    const T3DCoordinate Min = BoxMin(P), Max = BoxMax(P);
    const T3DCoordinate Aim = SetCoordinate(Max.X, (Min.Y + Max.Y) / 2, 0);
    T3DCoordinate Best = P.FGetPlacedPoint(0);
    for (const TVeskSubdivisionEdge* Edge : P.FGetBoundaryEdges()) {
      const T3DCoordinate Q = P.FGetPlacedPoint(P.FGetPoints().SortedIndexOf(Edge->StartPoint));
      if (SquaredDistance(Q, Aim) < SquaredDistance(Best, Aim)) Best = Q;
    }
    const TPoint S = View().ProjectToScreen(Best);
    return {S.X, S.Y};
  }

  // The model record, to compare whole states.
  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Model, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }

  std::filesystem::path Folder;
  TScriptedMessages Messages;
  TScriptedFileDialogs FileDialogs;
  std::unique_ptr<TVeskCraft> Model;
  std::vector<std::unique_ptr<TVeskDevelopedPatch>> Plates;
  TFasterList<TVeskDevelopedPatch> List;
  std::unique_ptr<TVeskExpanedplatesDialog> Dialog;
};
