#pragma once
// A fresh model and its command object per test, with an empty configuration
// folder of its own, scripted messages, file names and parameter dialogs.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/undo.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"

// Answers the parameter dialogs in order; an empty script cancels. Each answer
// may change the values the command preset; the presets are recorded.
class TScriptedEditDialogs final : public TVeskEditDialogs {
public:
  std::deque<std::optional<TVeskAxisTicks>> Ticks;
  std::deque<std::optional<TVeskInsertPlaneValues>> Planes;
  std::vector<TVeskAxisTicks> PresetTicks;
  std::vector<T3DCoordinate> ExtentsShown;

  // The intersections dialog: each entry runs with the model and the adder it
  // was given, and its result is the dialog's.
  std::deque<std::function<bool(TVeskCraft&, const TVeskAddIntersection&)>> IntersectionRuns;
  // Vectors answer the extrusion and the rotate dialog; the caption and unit
  // text each was shown with, and the preset, are recorded.
  std::deque<std::optional<T3DCoordinate>> Vectors;
  struct TVectorQuestion {
    std::string Caption, UnitText;
    T3DCoordinate Preset;
  };
  std::vector<TVectorQuestion> VectorQuestions;
  std::deque<std::optional<TVeskCylinderValues>> Cylinders;
  std::vector<TVeskCylinderValues> PresetCylinders;
  std::deque<std::optional<TVeskBoxValues>> Boxes;
  std::vector<TVeskBoxValues> PresetBoxes;
  std::deque<std::optional<TVeskNewModelValues>> NewModels;
  struct TMirrorAnswer {
    TVeskPlane Plane;
    bool ConnectToExistingPoints = true;
  };
  std::deque<std::optional<TMirrorAnswer>> MirrorPlanes;
  // The select-layers dialog: the layers ticked, as their faces or points; in face
  // mode the faces are selected as they are ticked, then the dialog is closed with
  // OK or cancelled.
  struct TLayerTicks {
    TVeskLayerSelection Selection;
    bool Ok = true;
  };
  std::deque<TLayerTicks> LayerSelections;
  std::vector<TVeskSelectLayersMode> LayerSelectionModes;
  struct TLayerPair {
    TVeskSubdivisionLayer* Layer1 = nullptr;
    TVeskSubdivisionLayer* Layer2 = nullptr;
  };
  std::deque<std::optional<TLayerPair>> LayerPairs;
  std::vector<std::vector<TVeskSubdivisionLayer*>> LayersOffered;
  // The layer dialog: each entry runs with the model and the commands of its
  // buttons, and its result is the dialog's.
  std::deque<std::function<bool(TVeskCraft&, const TVeskLayerCommands&)>> LayerPropertyRuns;
  std::deque<std::optional<TVeskDXFExport2DValues>> DXFExports;
  std::vector<TVeskDXFExport2DValues> PresetDXFExports;
  // Undo history: the index of the entry to choose.
  std::deque<std::optional<int>> UndoEntries;
  // The number of entries the history listed each time.
  std::vector<int> UndoEntriesListed;
  // The history window fails to open (throws std::runtime_error).
  bool UndoHistoryFails = false;
  // The hull-form transformation: each entry runs with the model, may change it
  // (making undo entries as the window does) and says so in Modified; its result
  // is the dialog's.
  std::deque<std::function<bool(TVeskCraft&, bool& Modified)>> HullformRuns;
  // The Michlet output: the presets are recorded; each answer is OK (true) or
  // Cancel, and on OK the name asked for is recorded.
  std::deque<bool> MichletAnswers;
  std::vector<TVeskMichletValues> PresetMichlets;
  std::vector<std::string> MichletFiles;
  // The file cannot be written (EFileError after the name was asked for).
  bool MichletFails = false;
  // The developed-plates viewer: runs with the plates it is shown (while they
  // live); its result is the viewer's. Every showing is counted.
  std::function<bool(TVeskCraft&, TFasterList<TVeskDevelopedPatch>&)> PlatesViewer;
  int PlatesShown = 0;

  bool ExecuteCopyValues(TVeskAxisTicks& Values) override { return NextTicks(Values); }
  bool ExecutePointAlign(TVeskAxisTicks& Values) override { return NextTicks(Values); }
  bool ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max,
                          TVeskInsertPlaneValues& Values) override {
    ExtentsShown = {Min, Max};
    return Next(Planes, Values);
  }
  bool ExecuteIntersections(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection) override {
    if (IntersectionRuns.empty()) return false;
    const auto Run = IntersectionRuns.front();
    IntersectionRuns.pop_front();
    return Run && Run(Model, AddIntersection);
  }
  bool ExecuteExtrusionVector(const std::string& UnitText, T3DCoordinate& Vector) override {
    VectorQuestions.push_back({"", UnitText, Vector});
    return Next(Vectors, Vector);
  }
  bool ExecuteRotate(const std::string& Caption, const std::string& UnitText, T3DCoordinate& Values) override {
    VectorQuestions.push_back({Caption, UnitText, Values});
    return Next(Vectors, Values);
  }
  bool ExecuteCylinder(const std::string&, TVeskCylinderValues& Values) override {
    PresetCylinders.push_back(Values);
    return Next(Cylinders, Values);
  }
  bool ExecuteBox(const std::string&, TVeskBoxValues& Values) override {
    PresetBoxes.push_back(Values);
    return Next(Boxes, Values);
  }
  bool ExecuteNewModel(TVeskNewModelValues& Values) override { return Next(NewModels, Values); }
  bool ExecuteMirrorPlane(TVeskPlane& Plane, bool& ConnectToExistingPoints) override {
    TMirrorAnswer Answer;
    if (!Next(MirrorPlanes, Answer)) return false;
    Plane = Answer.Plane;
    ConnectToExistingPoints = Answer.ConnectToExistingPoints;
    return true;
  }
  bool ExecuteSelectLayers(TVeskCraft&, TVeskSelectLayersMode Mode, TVeskLayerSelection& Selection) override {
    LayerSelectionModes.push_back(Mode);
    if (LayerSelections.empty()) return false;
    const TLayerTicks Ticks = LayerSelections.front();
    LayerSelections.pop_front();
    if (Mode == slmFaces)
      for (TVeskSubdivisionControlFace* Face : Ticks.Selection.Faces) Face->FSetSelected(true);
    if (Mode == slmPoints)
      for (TVeskSubdivisionControlPoint* Point : Ticks.Selection.Points) Point->FSetSelected(true);
    if (!Ticks.Ok) return false;
    Selection = Ticks.Selection;
    return true;
  }
  bool ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>& Layers, TVeskSubdivisionLayer*& Layer1,
                              TVeskSubdivisionLayer*& Layer2) override {
    LayersOffered.push_back(Layers);
    TLayerPair Pair;
    if (!Next(LayerPairs, Pair)) return false;
    Layer1 = Pair.Layer1;
    Layer2 = Pair.Layer2;
    return true;
  }
  bool ExecuteLayerProperties(TVeskCraft& Model, const TVeskLayerCommands& Commands) override {
    if (LayerPropertyRuns.empty()) return false;
    const auto Run = LayerPropertyRuns.front();
    LayerPropertyRuns.pop_front();
    return Run && Run(Model, Commands);
  }
  bool ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) override {
    PresetDXFExports.push_back(Values);
    return Next(DXFExports, Values);
  }
  bool ExecuteUndoHistory(TVeskCraft& Model, TVeskUndoObject*& Chosen) override {
    UndoEntriesListed.push_back(Model.GetUndoCount());
    if (UndoHistoryFails) throw std::runtime_error("no window");
    int Index = -1;
    if (!Next(UndoEntries, Index)) return false;
    Chosen = Model.GetUndoObject(Index);
    return true;
  }
  bool ExecuteHullformTransformation(TVeskCraft& Model, bool& Modified) override {
    Modified = false;
    if (HullformRuns.empty()) return false;
    const auto Run = HullformRuns.front();
    HullformRuns.pop_front();
    return Run && Run(Model, Modified);
  }

  bool ExecuteMichletOutput(TVeskCraft&, const TVeskMichletValues& Values,
                            const TVeskAskFileName& AskFileName) override {
    PresetMichlets.push_back(Values);
    if (MichletAnswers.empty()) return false;
    const bool Ok = MichletAnswers.front();
    MichletAnswers.pop_front();
    if (Ok) MichletFiles.push_back(AskFileName());
    if (Ok && MichletFails) throw EFileError("disk full");
    return Ok;
  }
  bool ExecuteDevelopedPlates(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) override {
    ++PlatesShown;
    return PlatesViewer && PlatesViewer(Model, Plates);
  }

private:
  // The next scripted answer into Values; false (cancelled) for an empty script
  // or a scripted cancel.
  template <class T, class V>
  static bool Next(std::deque<std::optional<T>>& Script, V& Values) {
    if (Script.empty()) return false;
    const std::optional<T> Answer = Script.front();
    Script.pop_front();
    if (!Answer) return false;
    Values = *Answer;
    return true;
  }
  bool NextTicks(TVeskAxisTicks& Values) {
    PresetTicks.push_back(Values);
    return Next(Ticks, Values);
  }
};

class EditTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = FreshTestFolder("editing");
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
