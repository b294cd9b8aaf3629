#pragma once
// What the tests of the design tools share: the hull they work on and a scripted
// user for the windows they open.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

#include "analysis/hull_fixtures.h"
#include "platform/qt/modal_run.h"

// The Wigley hull of the tools' tests: 10 long, 1 wide, 0.6 deep, its midship
// section at half the length.
inline constexpr float WigleyLength = 10, WigleyBeam = 1, WigleyDraft = 0.6f;

inline std::unique_ptr<TVeskCraft> MakeToolCraft() {
  auto Craft = MakeHullCraft();
  SetMainDimensions(*Craft, WigleyLength, WigleyBeam, WigleyDraft);
  return Craft;
}

// Every window that opens while it lives is shown, made active and handed to Run
// as the user; the run answers with the result the window closed with (0 while
// it is still open; it is then hidden).
class TScriptedUser {
public:
  explicit TScriptedUser(std::function<void(QDialog&)> Run)
      : FRunner([Run = std::move(Run)](QDialog& Dialog) {
          Dialog.setResult(0);
          Dialog.show();
          Dialog.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&Dialog));
          Run(Dialog);
          const int Result = Dialog.isVisible() ? 0 : Dialog.result();
          Dialog.hide();
          return Result;
        }) {}

private:
  TScopedModalRunner FRunner;
};
