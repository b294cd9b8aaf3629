#pragma once
// The example designs, each built as a control net into an empty model with its
// project settings, layers and a set of stations, buttocks and waterlines.

#include <functional>
#include <string>
#include <vector>

class TVeskCraft;

// A 12 m sailing yacht: round-bilged canoe body without keel, 3.8 m beam, 0.6 m
// canoe-body draft, overhanging stem and a small raked transom.
void BuildSailingYacht(TVeskCraft& Model);
// A 9 m hard-chine motor boat: vee bottom and topsides meeting at a chine crease,
// 3.0 m beam, 0.5 m draft, immersed vertical transom.
void BuildHardChineBoat(TVeskCraft& Model);
// A 100 m ship: flat bottom, round bilge and vertical sides along a parallel
// midbody, 16 m beam, 6 m draft, raked stem and a transom above the water.
void BuildShip(TVeskCraft& Model);

struct TExampleDesign {
  std::string FileStem;  // the model file is <FileStem>.vsk
  std::function<void(TVeskCraft&)> Build;
};
const std::vector<TExampleDesign>& ExampleDesigns();
