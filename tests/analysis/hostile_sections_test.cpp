// Damaged copies of sound sections: every reader either reads them or fails
// cleanly with the read error, whatever byte is changed or wherever the data end.

#include "analysis_fixture.h"

#include <functional>
#include <random>

#include "analysis/resistance.h"

namespace {

// A model with something in every section.
void Populate(TFakeModel& Model) {
  Model.Silhouettes.push_back(std::make_unique<TVeskWindSilhouette>(nullptr));
  Model.Surface.AddNewLayer();
  auto* tank = new TVeskTank(&Model);
  Model.Tanks.AddTank(tank);
  tank->Description = "Ballast";
  tank->SetWeightGroup(Model.Groups[1]);
  tank->SoundingPipe.Curve.Add({1, 0, 0});
  tank->SoundingPipe.Curve.Add({1, 0, 2});
  auto box = std::make_unique<TVeskTankBoxCompartment>(&Model);
  box->AllLayers = false;
  box->Layers.Add(Model.Surface.FGetLayer(1));
  tank->AddCompartment(std::move(box));
  TVeskWeightItem* weight = Model.LoadCases.AddWeightItem();
  weight->Name = "Engine";
  weight->SetWeightGroup(Model.Groups[0]);
  TVeskLoadCase* loadCase = Model.LoadCases.AddLoadCase();
  loadCase->SetWindSilhouette(Model.Silhouettes[0].get());
  loadCase->AddItem(lkTanks)->AddMember(tank);
  loadCase->AddItem(lkWeightItem)->AddMember(weight);
  loadCase->AddItem(lkFixedWeight)->Weight = 2;
}

using TReader = std::function<void(TFakeModel&, TVeskFileBuffer&)>;
using TWriter = std::function<void(TFakeModel&, TVeskFileBuffer&)>;

void Torture(const char* What, TVeskFileVersion Version, const TWriter& Write, const TReader& Read) {
  std::vector<uint8_t> sound;
  {
    TFakeModel model;
    Populate(model);
    TVeskFileBuffer out = WriteBuffer(Version);
    Write(model, out);
    sound = Contents(out);
  }
  std::mt19937 random(12345);
  auto attempt = [&](const std::vector<uint8_t>& Bytes, const std::string& Case) {
    TFakeModel model;
    Populate(model);
    TBytes b;
    b.Data = Bytes;
    TVeskFileBuffer in = b.Buffer(Version);
    in.SetShowErrors(false);
    try {
      Read(model, in);
    } catch (const ECraftReadError&) {
    } catch (const std::exception& E) {
      ADD_FAILURE() << What << " " << Case << ": " << E.what();
    }
  };
  for (size_t length = 0; length < sound.size(); ++length)
    attempt(std::vector<uint8_t>(sound.begin(), sound.begin() + length), "cut at " + std::to_string(length));
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> bytes = sound;
    const int changes = 1 + int(random() % 4);
    for (int c = 0; c < changes; ++c) {
      const size_t at = random() % bytes.size();
      bytes[at] = static_cast<uint8_t>(random() % 4 == 0 ? 0xFF : random());
    }
    attempt(bytes, "round " + std::to_string(round));
  }
}

}  // namespace

TEST(HostileSections, TankSection) {
  for (TVeskFileVersion version : {fv300, fv313, fv320})
    Torture("tanks", version, [](TFakeModel& M, TVeskFileBuffer& B) { M.Tanks.SaveBinary(B); },
            [](TFakeModel& M, TVeskFileBuffer& B) { M.Tanks.LoadBinary(B); });
}

TEST(HostileSections, LoadCaseSection) {
  for (TVeskFileVersion version : {fv300, fv311, fv320})
    Torture("load cases", version, [](TFakeModel& M, TVeskFileBuffer& B) { M.LoadCases.SaveBinary(B); },
            [](TFakeModel& M, TVeskFileBuffer& B) { M.LoadCases.LoadBinary(B); });
}

TEST(HostileSections, WeightGroupAndResistanceSections) {
  Torture("weight groups", fv320, [](TFakeModel& M, TVeskFileBuffer& B) { SaveWeightGroupSection(M, B); },
          [](TFakeModel& M, TVeskFileBuffer& B) { LoadWeightGroupSection(M, B); });
  Torture("resistance", fv320,
          [](TFakeModel& M, TVeskFileBuffer& B) { TVeskResistanceModule(&M).SaveBinary(B); },
          [](TFakeModel& M, TVeskFileBuffer& B) {
            TVeskResistanceModule module(&M);
            module.LoadBinary(B);
          });
}
