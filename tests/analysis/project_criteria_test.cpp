// The project's own criteria in the model file: written with the project settings at
// version 3.20, read back by the analysis layer, carried by undo, and refused whole
// when damaged.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "analysis/craft_analysis.h"
#include "analysis/stability/project_criteria.h"
#include "criteria_fixture.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

class ProjectCriteria : public testing::Test {
protected:
  ProjectCriteria() : Config(TestOutputDir() / "criteria-config") {
    fs::create_directories(Config);
    setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    Model = NewModel();
  }

  static std::unique_ptr<TVeskCraft> NewModel() {
    auto Craft = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Craft);
    Craft->GetProjectSettings().SetSavePreview(false);
    return Craft;
  }

  // Criteria of every kind with a subsection, given to Craft.
  static void GiveCriteria(TVeskCraft& Craft, const std::string& Name) {
    std::unique_ptr<TVeskCriterionSection> Section = OneOfEachKind(nullptr);
    Section->Description = Name;
    Section->AddChild(std::make_unique<TVeskCriterionSection>(nullptr))->Description = "Subsection";
    SetProjectCriteriaSection(Craft, std::move(Section));
  }

  static std::vector<uint8_t> Saved(TVeskCraft& Craft) {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(Craft, Buffer, false);
    return BytesOf(Buffer);
  }

  // Where the criteria record starts in a model record.
  static size_t CriteriaStart(const std::vector<uint8_t>& Bytes) {
    const std::vector<uint8_t> Name = StringBytes("CRITERIONSECTION");
    const auto At = std::search(Bytes.begin(), Bytes.end(), Name.begin(), Name.end());
    EXPECT_NE(At, Bytes.end());
    return static_cast<size_t>(At - Bytes.begin());
  }

  static TVeskCriterionSection* Criteria(TVeskCraft& Craft) {
    return ProjectCriteriaSection(Craft.GetProjectSettings());
  }

  TScriptedMessages Messages;
  fs::path Config;
  std::unique_ptr<TVeskCraft> Model;
};

TEST_F(ProjectCriteria, AModelWithCriteriaReadsAndWritesBackByteForByte) {
  GiveCriteria(*Model, "Project criteria");
  Criteria(*Model)->SetFileVersion(fv299);  // the writer gives it the model's version
  ASSERT_EQ(Model->GetFileVersion(), fv320);
  const std::vector<uint8_t> Bytes = Saved(*Model);
  const size_t Start = CriteriaStart(Bytes);
  EXPECT_EQ(Bytes[Start - 1], 1);  // "has criteria"
  EXPECT_EQ(Bytes[Start + 20], fv320);
  TVeskFileBuffer Buffer = ReadableBuffer(Bytes);
  auto Copy = NewModel();
  ASSERT_TRUE(Copy->LoadBinary(Buffer));
  TVeskCriterionSection* Read = Criteria(*Copy);
  ASSERT_TRUE(Read);
  EXPECT_EQ(Read->GetShip(), Copy.get());
  EXPECT_EQ(Read->GetChild(7)->GetShip(), Copy.get());
  EXPECT_EQ(Read->GetOwner(), nullptr);
  EXPECT_EQ(Read->GetParent(), nullptr);
  ExpectSameTree(*Criteria(*Model), *Read);
  EXPECT_EQ(Saved(*Copy), Bytes);
  // Through a file as well.
  const fs::path First = TestOutputDir() / "project-criteria-first.vsk";
  const fs::path Second = TestOutputDir() / "project-criteria-second.vsk";
  ASSERT_TRUE(TVeskModelFile::Save(*Model, First));
  auto Opened = NewModel();
  ASSERT_TRUE(TVeskModelFile::Load(*Opened, First));
  ASSERT_TRUE(TVeskModelFile::Save(*Opened, Second));
  std::ifstream A(First, std::ios::binary), B(Second, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(A), {}), std::string(std::istreambuf_iterator<char>(B), {}));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(ProjectCriteria, UndoCarriesThemAndClearDropsThem) {
  GiveCriteria(*Model, "Before");
  const std::vector<uint8_t> Before = Saved(*Model);
  CreateUndoObject(*Model, "criteria", true);
  GiveCriteria(*Model, "After");
  ASSERT_TRUE(Undo(*Model));
  ASSERT_TRUE(Criteria(*Model));
  EXPECT_EQ(Criteria(*Model)->Description, "Before");
  EXPECT_EQ(Criteria(*Model)->GetShip(), Model.get());
  EXPECT_EQ(Saved(*Model), Before);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(Criteria(*Model)->Description, "After");
  Model->Clear();
  EXPECT_EQ(Model->GetProjectSettings().GetCriteria(), nullptr);
  GiveCriteria(*Model, "Again");
  Model->GetProjectSettings().Clear();
  EXPECT_EQ(Model->GetProjectSettings().GetCriteria(), nullptr);
}

TEST_F(ProjectCriteria, AnOlderVersionStoresNone) {
  for (TVeskFileVersion Version : {fv314, fv299, fv200}) {
    SCOPED_TRACE(int(Version));
    Model->SetFileVersion(Version);
    const std::vector<uint8_t> Without = Saved(*Model);
    GiveCriteria(*Model, "Project criteria");
    const std::vector<uint8_t> Bytes = Saved(*Model);
    EXPECT_EQ(Bytes, Without);
    TVeskFileBuffer Buffer = ReadableBuffer(Bytes);
    auto Copy = NewModel();
    ASSERT_TRUE(Copy->LoadBinary(Buffer));
    EXPECT_EQ(Copy->GetProjectSettings().GetCriteria(), nullptr);
  }
}

// Reads Bytes into a model that has criteria of its own: one message, containing
// Told when given, and the model as it was.
void ExpectModelRefuses(TScriptedMessages& Messages, TVeskCraft& Target, const std::vector<uint8_t>& Bytes,
                        const std::string& Told = "") {
  Messages.Shown.clear();
  TVeskFileBuffer Before;
  TVeskModelFile::WriteRecord(Target, Before, false);
  TVeskFileBuffer Buffer = ReadableBuffer(Bytes);
  EXPECT_FALSE(Target.LoadBinary(Buffer));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  if (!Told.empty()) {
    EXPECT_NE(Messages.Shown[0].Text.find(Told), std::string::npos) << Messages.Shown[0].Text;
  }
  TVeskFileBuffer After;
  TVeskModelFile::WriteRecord(Target, After, false);
  EXPECT_EQ(BytesOf(After), BytesOf(Before));
  Messages.Shown.clear();
}

TEST_F(ProjectCriteria, DamagedCriteriaInAModelAreRefusedWhole) {
  GiveCriteria(*Model, "Sound");
  const std::vector<uint8_t> Sound = Saved(*Model);
  const size_t Start = CriteriaStart(Sound);
  auto Target = NewModel();
  GiveCriteria(*Target, "Kept");
  Target->GetProjectSettings().SetProjectName("Kept model");

  auto Patched = [&](const std::string& Find, const std::vector<uint8_t>& With, size_t Offset = 0) {
    std::vector<uint8_t> Bytes = Sound;
    const std::vector<uint8_t> Key = TextBytes(Find);
    const auto At = std::search(Bytes.begin() + Start, Bytes.end(), Key.begin(), Key.end());
    EXPECT_NE(At, Bytes.end()) << Find;
    std::copy(With.begin(), With.end(), At + Offset);
    return Bytes;
  };
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  std::vector<uint8_t> NaNBytes(4);
  std::memcpy(NaNBytes.data(), &NaN, 4);
  const size_t RootUnits = 16 + 4 + StringBytes("Sound").size() + 3;
  // After the wind criterion's type name and base fields comes its pressure.
  const size_t WindPressure = 10 + 4 + StringBytes("Kind WINDMOMENT").size() + 3 + 4 + 4 + 4;
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    std::string Told;
  } Cases[] = {
      {"unknown type name", Patched("WINDMOMENT", TextBytes("WINDMOMENX")), "Unknown criteriatype (WINDMOMENX)"},
      {"a criterion where the section belongs", Patched("CRITERIONSECTION", TextBytes("CRITERIONSECTIOX")),
       "Unknown criteriatype (CRITERIONSECTIOX)"},
      // The root's units and child count follow its name, version, description and three flags.
      {"child count beyond the bytes", Patched("CRITERIONSECTION", Int32Bytes(1 << 28), RootUnits + 8), ""},
      {"a unit byte of 2", Patched("CRITERIONSECTION", Int32Bytes(2), RootUnits), ""},
      {"a pressure that is not a number", Patched("WINDMOMENT", NaNBytes, WindPressure), ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    ExpectModelRefuses(Messages, *Target, Case.Bytes, Case.Told);
  }
  // 65 levels of sections.
  auto Deep = NewModel();
  auto Root = std::make_unique<TVeskCriterionSection>(nullptr);
  TVeskCriterionBase* Inner = Root.get();
  for (int i = 1; i <= MaxCriteriaDepth; ++i) Inner = Inner->AddChild(std::make_unique<TVeskCriterionSection>(nullptr));
  SetProjectCriteriaSection(*Deep, std::move(Root));
  {
    SCOPED_TRACE("65 levels");
    ExpectModelRefuses(Messages, *Target, Saved(*Deep));
  }
  // Cut anywhere in the criteria.
  const size_t End = Start + [&] {
    TVeskFileBuffer Own;
    Criteria(*Model)->SaveBinary(Own);
    return size_t(Own.Count());
  }();
  for (size_t Length = Start - 4; Length < End; Length += 3) {
    SCOPED_TRACE(Length);
    ExpectModelRefuses(Messages, *Target, std::vector<uint8_t>(Sound.begin(), Sound.begin() + Length));
  }
  EXPECT_EQ(Criteria(*Target)->Description, "Kept");
}

}  // namespace
