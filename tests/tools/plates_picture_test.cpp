// The hard-chine example's bottom and topsides developed by the command and shown
// by the viewer with stations, interior and error edges, against a reference
// picture made by our own code.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include <memory>

#include "hardchine_plates.h"
#include "platform/qt/modal_run.h"
#include "support/picture_compare.h"
#include "tools/plates/expanded_plates_dialog.h"
#include "ui/controls/check_list_box.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PictureW = 640, PictureH = 420;

TEST(PlatesPicture, TheHardChineHullDevelopedWithStationsAndErrorEdges) {
  THardChinePlates Hull;
  ASSERT_NO_FATAL_FAILURE(Hull.Load());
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
  Hull.Edit.DevelopLayers();
  EXPECT_TRUE(Hull.Messages.Shown.empty()) << Hull.Messages.Shown.front().Text;
  EXPECT_EQ(Plates, 4) << "each layer's starboard plate and its port twin";
  ASSERT_EQ(Actual.Width(), PictureW);
  EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, clWhite)), PictureW * PictureH / 20)
      << "the plates hardly show";
  ExpectMatchesReference(Actual, TestDataDir() / "tools" / "plates_hardchine.png", PictureW * PictureH / 400);
}

}  // namespace
