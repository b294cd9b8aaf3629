#pragma once
// A model with a progress bar that records what it is told, one line a call:
// "max 3", "pos 1", "text Rebuilding".

#include <string>
#include <vector>

#include "model/craft.h"
#include "model_fixture.h"

struct TRecordingBar : TVeskProgressIndicator {
  void ShowText(const std::string& Text) override { Calls.push_back("text " + Text); }
  void SetMax(int Max) override { Calls.push_back("max " + std::to_string(Max)); }
  void SetPosition(int Position) override { Calls.push_back("pos " + std::to_string(Position)); }
  std::vector<std::string> Calls;
};

class ProgressTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    Model->ProgressBar = &Bar;
  }
  void TearDown() override {
    Model->ProgressBar = nullptr;
    ModelTest::TearDown();
  }
  TRecordingBar Bar;
};
