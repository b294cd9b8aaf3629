#pragma once
// Two tanks in a test hull, for the tests of tanks in the model's views: "Fuel",
// built from the hull with an automatic sounding pipe, and "Ballast", whose stored
// mesh lost a face (as a model file may bring it: in error, shown with its open
// edges) with a manual pipe.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/craft_drawing_fixture.h"
#include "tank_fixture.h"

inline std::string PenColor(TColor Color) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "SetPenColor(0x%06X)", static_cast<unsigned>(Color));
  return Text;
}

inline constexpr TColor FuelColor = 0x2080C0, BallastColor = 0xC08020, HullCreaseColor = 0x123456;

struct TTankScene {
  std::unique_ptr<TVeskCraft> Craft;
  TVeskTank* Fuel = nullptr;
  TVeskTank* Ballast = nullptr;
};

inline TTankScene MakeScene(bool Wigley) {
  TTankScene Scene;
  Scene.Craft = MakeHullCraft();
  TVeskCraft& Craft = *Scene.Craft;
  TBoxEntries Fuel{"4", "8", "0", "SHELL", "SHELL", "SHELL", "2.5"}, Ballast{"12", "16", "0", "SHELL", "SHELL", "SHELL", "3"};
  if (Wigley) {
    SetMainDimensions(Craft, 40, 4, 2.5f);
    BuildWigley(Craft, 40, 4, 2.5f, true);
    Fuel = {"12", "24", "0", "SHELL", "SHELL", "SHELL", "2.5"};
    Ballast = {"26", "32", "0", "SHELL", "SHELL", "SHELL", "2.0"};
  } else {
    SetMainDimensions(Craft, 20, 6, 2);
    BuildBox(Craft, 20, 6, 4, true);
  }
  Craft.GetDisplay().SetShowControlNet(false);
  Craft.GetDisplay().SetShowHydrostaticData(false);
  Craft.GetPreferences().CreaseColor = HullCreaseColor;
  TVeskTankBoxCompartment* FuelBox = AddBoxTank(Craft, Fuel, tpBothSides, "Fuel");
  Scene.Fuel = FuelBox->Tank;
  Scene.Fuel->Color = FuelColor;
  Scene.Fuel->SoundingPipe.Manual = false;
  TVeskTankBoxCompartment* BallastBox = AddBoxTank(Craft, Ballast, tpBothSides, "Ballast");
  Scene.Ballast = BallastBox->Tank;
  Scene.Ballast->Color = BallastColor;
  BallastBox->GetVolume();
  {
    TVeskPolyMeshOperation Operation(*BallastBox->Mesh);
    BallastBox->Mesh->FGetFace(BallastBox->Mesh->FGetNumberOfFaces() - 1)->Delete();
  }
  BallastBox->Error = true;  // as the reader marks a stored mesh that is not closed
  const T3DCoordinate C = BallastBox->Centroid;
  Scene.Ballast->SoundingPipe.Curve.Add(SetCoordinate(C.X, C.Y + 0.5f, 0.3f));
  Scene.Ballast->SoundingPipe.Curve.Add(SetCoordinate(C.X, C.Y + 0.5f, 3.5f));
  return Scene;
}

// The model views' fixture, for its configuration folder, scripted messages and
// the helpers that read recorded calls; the scenes bring models of their own.
class TankViewTest : public CraftViewTest {};

