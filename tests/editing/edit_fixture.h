#pragma once
// A fresh model and its command object per test, with an empty configuration
// folder of its own, scripted messages, file names and parameter dialogs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/undo.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

// Answers the parameter dialogs in order; an empty script cancels. Each answer
// may change the values the command preset; the presets are recorded.
class TScriptedEditDialogs final : public TVeskEditDialogs {
public:
  std::deque<std::optional<TVeskAxisTicks>> Ticks;
  std::deque<std::optional<TVeskInsertPlaneValues>> Planes;
  std::vector<TVeskAxisTicks> PresetTicks;
  std::vector<T3DCoordinate> ExtentsShown;

  bool ExecuteCopyValues(TVeskAxisTicks& Values) override { return NextTicks(Values); }
  bool ExecutePointAlign(TVeskAxisTicks& Values) override { return NextTicks(Values); }
  bool ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max,
                          TVeskInsertPlaneValues& Values) override {
    ExtentsShown = {Min, Max};
    if (Planes.empty() || !Planes.front()) return Pop(Planes), false;
    Values = *Planes.front();
    Pop(Planes);
    return true;
  }

private:
  template <class T>
  static void Pop(std::deque<T>& Script) {
    if (!Script.empty()) Script.pop_front();
  }
  bool NextTicks(TVeskAxisTicks& Values) {
    PresetTicks.push_back(Values);
    if (Ticks.empty() || !Ticks.front()) return Pop(Ticks), false;
    Values = *Ticks.front();
    Pop(Ticks);
    return true;
  }
};

class EditTest : public testing::Test {
protected:
  void SetUp() override {
    const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
    for (char& C : Name)
      if (C == '/') C = '_';
    Folder = std::filesystem::absolute(TestOutputDir() / "editing" / Name);
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder / "config");
    setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Edit = std::make_unique<TVeskEdit>(*Model);
    Edit->Dialogs = &Dialogs;
  }
  void TearDown() override {
    Edit.reset();
    Model.reset();
  }

  TVeskSubdivisionSurface& Surface() const { return Model->GetSurface(); }
  TVeskSubdivisionControlPoint* Point(int Index) const { return Surface().FGetControlPoint(Index); }
  int PointCount() const { return Surface().FGetNumberOfControlPoints(); }
  std::string File(const std::string& Name) const { return (Folder / Name).string(); }

  // The model record, to compare whole states.
  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Model, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }

  // Rows x Columns quads in the plane x = 1 on (Rows + 1) x (Columns + 1) points,
  // y and z counting from 0 in steps of 1.
  void MakeQuads(int Rows, int Columns) {
    std::vector<std::vector<TVeskSubdivisionControlPoint*>> Grid(Rows + 1);
    for (int i = 0; i <= Rows; ++i)
      for (int j = 0; j <= Columns; ++j)
        Grid[i].push_back(Surface().AddControlPoint({1, static_cast<float>(i), static_cast<float>(j)}));
    for (int i = 0; i < Rows; ++i)
      for (int j = 0; j < Columns; ++j)
        AddFace({Grid[i][j], Grid[i + 1][j], Grid[i + 1][j + 1], Grid[i][j + 1]});
    Model->SetFileChanged(false);
  }

  void AddFace(std::initializer_list<TVeskSubdivisionControlPoint*> Corners) {
    TFasterList<TVeskSubdivisionControlPoint> Face;
    for (TVeskSubdivisionControlPoint* P : Corners) Face.Add(P);
    Surface().AddControlFaceFromPoints(Face, false);
  }

  // A 3 x 3 grid of points in the plane x = 1 (y, z from 0 to 2) with its four
  // quads, and two loose points.
  void MakeGrid() {
    MakeQuads(2, 2);
    Surface().AddControlPoint({5, 5, 5});
    Surface().AddControlPoint({6, 6, 6});
    Model->SetFileChanged(false);
  }

  void Select(std::initializer_list<int> Indexes) {
    for (int Index : Indexes) Point(Index)->FSetSelected(true);
  }

  std::string LastMessage() const { return Messages.Shown.empty() ? std::string() : Messages.Shown.back().Text; }

  std::filesystem::path Folder;
  TScriptedMessages Messages;
  TScriptedFileDialogs FileDialogs;
  TScriptedEditDialogs Dialogs;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskEdit> Edit;
};
