#pragma once
// Tanks of box compartments in a model with a test hull: the entries are given as
// numbers or SHELL, the tank goes into the model's tank list.

#include <cmath>
#include <memory>
#include <string>

#include "analysis/craft_analysis.h"
#include "analysis/tank.h"
#include "analysis/tank_list.h"
#include "geometry/curves/polyline.h"
#include "hull_fixtures.h"

// The eighteen entries of a box compartment by what they place.
struct TBoxEntries {
  std::string AftX = "1.0", ForeX = "2.0";
  std::string Inside = "0.000";
  std::string AftOutside = "SHELL", ForeOutside = "SHELL";
  std::string Bottom = "SHELL", Top = "1.000";
};

inline TVeskCraftAnalysis& AnalysisOf(TVeskCraft& Craft) {
  for (int i = 0; i < Craft.GetAttachmentCount(); ++i)
    if (auto* Found = dynamic_cast<TVeskCraftAnalysis*>(Craft.GetAttachment(i))) return *Found;
  throw std::logic_error("no analysis data");
}

inline void SetEntries(TVeskTankBoxCompartment& Box, const TBoxEntries& E) {
  Box.AftX = E.AftX;
  Box.ForeX = E.ForeX;
  for (std::string* Inside : {&Box.AftInsideBottomBreadth, &Box.AftInsideTopBreadth, &Box.ForeInsideBottomBreadth,
                              &Box.ForeInsideTopBreadth})
    *Inside = E.Inside;
  Box.AftOutsideBottomBreadth = Box.AftOutsideTopBreadth = E.AftOutside;
  Box.ForeOutsideBottomBreadth = Box.ForeOutsideTopBreadth = E.ForeOutside;
  for (std::string* Bottom : {&Box.AftInsideBottomHeight, &Box.AftOutsideBottomHeight, &Box.ForeInsideBottomHeight,
                              &Box.ForeOutsideBottomHeight})
    *Bottom = E.Bottom;
  for (std::string* Top : {&Box.AftInsideTopHeight, &Box.AftOutsideTopHeight, &Box.ForeInsideTopHeight,
                           &Box.ForeOutsideTopHeight})
    *Top = E.Top;
}

// A new tank of one box compartment at Position in the model's tank list.
inline TVeskTankBoxCompartment* AddBoxTank(TVeskCraft& Craft, const TBoxEntries& Entries, uint8_t Position = tpBothSides,
                                           const std::string& Name = "Tank") {
  TVeskCraftAnalysis& Analysis = AnalysisOf(Craft);
  auto* Tank = new TVeskTank(&Analysis);
  Tank->Description = Name;
  Analysis.TankList.AddTank(Tank);
  auto Owned = std::make_unique<TVeskTankBoxCompartment>(&Analysis);
  TVeskTankBoxCompartment* Box = Owned.get();
  SetEntries(*Box, Entries);
  Box->Position = Position;
  Tank->AddCompartment(std::move(Owned));
  return Box;
}

// The tank's section by the waterplane z = Z: the area of its closed lines and
// their second moment about the centre line.
struct TTankSection {
  double Area = 0, Inertia = 0;
};

inline TTankSection TankSectionAt(TVeskTank& Tank, float Z) {
  TVeskPolyLineList Positive, Negative;
  Tank.IntersectWithPlane(TVeskPlane{0, 0, 1, -Z}, Positive, Negative);
  TTankSection Result;
  for (const auto& Curve : Positive) {
    double A = 0, I = 0;
    const int N = Curve->FGetNumberOfPoints();
    for (int i = 0; i < N; ++i) {
      const T3DCoordinate P = Curve->FGetPoint(i), Q = Curve->FGetPoint((i + 1) % N);
      const double Cross = double(P.X) * Q.Y - double(Q.X) * P.Y;
      A += Cross / 2;
      I += Cross * (double(P.Y) * P.Y + double(P.Y) * Q.Y + double(Q.Y) * Q.Y) / 12;
    }
    Result.Area += std::fabs(A);
    Result.Inertia += std::fabs(I);
  }
  return Result;
}
