// The hard-chine example's bottom and topsides developed by the command and shown
// by the viewer with stations, interior and error edges, against a reference
// picture made by our own code.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include <memory>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "hardchine_plates.h"
#include "platform/qt/modal_run.h"
#include "support/picture_compare.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "tools/plates/expanded_plates_dialog.h"
#include "ui/controls/check_list_box.h"
#include "ui/dialogs/qt_edit_dialogs.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PictureW = 640, PictureH = 420;

TEST(PlatesPicture, TheHardChineHullDevelopedWithStationsAndErrorEdges) {
  FreshTestFolder("tools");
  TScriptedMessages Messages;
  TVeskCraft Model;
  AttachAnalysis(Model);
  ASSERT_NO_FATAL_FAILURE(LoadDevelopableHardChine(Model));

  TVeskEdit Edit(Model);
  const TInstalledToolWindows Windows;
  TQtEditDialogs Dialogs;
  Edit.Dialogs = &Dialogs;
  Bitmap Actual;
  int Plates = 0;
  const TScopedModalRunner Runner([&](QDialog& Shown) {
    auto& Viewer = dynamic_cast<TVeskExpanedplatesDialog&>(Shown);
    Plates = Viewer.ListBox->count();
    for (QAction* Switch : {Viewer.ShowInteriorEdges, Viewer.ShowErrorEdges, Viewer.ShowStations})
      if (!Switch->isChecked()) Switch->trigger();
    // Drawn at a size of its own, whatever the window's layout gives the view.
    TVeskViewport& View = Viewer.Viewport->Viewport();
    View.SetHost(nullptr);
    View.SetFrameSize(PictureW, PictureH);
    View.ZoomExtents();
    Actual = View.RenderToBitmap(PictureW, PictureH);
    View.SetHost(Viewer.Viewport);
    return static_cast<int>(mrCancel);
  });
  Edit.DevelopLayers();
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
  EXPECT_EQ(Plates, 4) << "each layer's starboard plate and its port twin";
  ASSERT_EQ(Actual.Width(), PictureW);
  EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, clWhite)), PictureW * PictureH / 20)
      << "the plates hardly show";
  ExpectMatchesReference(Actual, TestDataDir() / "tools" / "plates_hardchine.png", PictureW * PictureH / 400);
}

}  // namespace
