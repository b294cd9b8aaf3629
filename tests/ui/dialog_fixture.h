#pragma once
// A fresh model with its command object and the Qt dialogs installed, an empty
// configuration folder of its own and scripted messages. Modal runs are scripted:
// Script installs what the "user" does with each dialog that opens (shown, as a
// modal run shows it), and the run answers with the result the dialog closed
// with (none when it is still open; it is then hidden).

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/model_file.h"
#include "platform/qt/modal_run.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "ui/dialogs/qt_edit_dialogs.h"

class DialogTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = FreshTestFolder("ui");
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Edit = std::make_unique<TVeskEdit>(*Model);
    Edit->Dialogs = &Dialogs;
  }
  void TearDown() override {
    Runner.reset();
    Edit.reset();
    Model.reset();
  }

  // Every dialog that opens from now on is handed to Run.
  void Script(std::function<void(QDialog&)> Run) {
    Runner.reset();
    Runner = std::make_unique<TScopedModalRunner>([Run = std::move(Run)](QDialog& Dialog) {
      Dialog.setResult(0);
      Dialog.show();
      Run(Dialog);
      const int Result = Dialog.isVisible() ? 0 : Dialog.result();
      Dialog.hide();
      return Result;
    });
  }

  // Focus moves only inside the active window.
  static void Activate(QDialog& Dialog) {
    Dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
  }

  static void Click(QDialog& Dialog, const char* Button) {
    auto* Found = Dialog.findChild<QToolButton*>(Button);
    ASSERT_NE(Found, nullptr) << Button;
    Found->click();
  }

  TVeskSubdivisionSurface& Surface() const { return Model->GetSurface(); }

  // The model record, to compare whole states.
  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Model, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }

  TVeskSubdivisionControlPoint* PointAt(const T3DCoordinate& P) {
    for (TVeskSubdivisionControlPoint* Point : Surface().ControlPoints())
      if (Point->FGetCoordinate() == P) return Point;
    return Surface().AddControlPoint(P);
  }

  // A unit quad in z = 0 with its lower left corner at (X, Y), on Layer.
  void AddQuad(float X, float Y, TVeskSubdivisionLayer* Layer) {
    TFasterList<TVeskSubdivisionControlPoint> Quad;
    for (const T3DCoordinate& P : {T3DCoordinate{X, Y, 0}, T3DCoordinate{X + 1, Y, 0}, T3DCoordinate{X + 1, Y + 1, 0},
                                   T3DCoordinate{X, Y + 1, 0}})
      Quad.Add(PointAt(P));
    Surface().AddControlFaceFromPointsOnLayer(Quad, false, Layer);
  }

  // Two layers side by side sharing the points at x = 1; a third without faces.
  void MakeTwoLayers() {
    LayerA = Surface().FGetLayer(0);
    LayerA->FSetName("Hull");
    LayerB = Surface().AddNewLayer();
    LayerB->FSetName("Deck");
    Surface().AddNewLayer()->FSetName("Empty");
    AddQuad(0, 0, LayerA);
    AddQuad(1, 0, LayerB);
    Model->SetFileChanged(false);
  }

  // An intersection of Kind at Distance unless one lies within 1e-5, as the
  // command object adds them.
  TVeskIntersection* AddIntersection(uint8_t Kind, float Distance) {
    TFasterList<TVeskIntersection>& List = *Model->IntersectionList(Kind);
    for (TVeskIntersection* Existing : List)
      if (std::abs(Existing->GetDistance() - Distance) < 1e-5f) return nullptr;
    auto* Item = new TVeskIntersection(Model.get());
    Item->IntersectionType = Kind;
    const float C = 0.70710678f;
    switch (Kind) {
      case fiStation: Item->Plane = {1, 0, 0, -Distance}; break;
      case fiButtock: Item->Plane = {0, 1, 0, -Distance}; break;
      case fiWaterline: Item->Plane = {0, 0, 1, -Distance}; break;
      default: Item->Plane = {0, C, C, -C * Distance};
    }
    List.Add(Item);
    return Item;
  }
  TVeskAddIntersection Adder() {
    return [this](uint8_t Kind, float Distance) { return AddIntersection(Kind, Distance); };
  }

  std::filesystem::path Folder;
  TScriptedMessages Messages;
  TQtEditDialogs Dialogs;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskEdit> Edit;
  std::unique_ptr<TScopedModalRunner> Runner;
  TVeskSubdivisionLayer* LayerA = nullptr;
  TVeskSubdivisionLayer* LayerB = nullptr;
};

// The dialog a scripted run was handed, as its class.
template <class T>
T& As(QDialog& Dialog) {
  T* Typed = dynamic_cast<T*>(&Dialog);
  if (!Typed) throw std::logic_error(std::string("unexpected dialog ") + Dialog.metaObject()->className());
  return *Typed;
}
