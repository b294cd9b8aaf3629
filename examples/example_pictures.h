#pragma once
// Pictures of a design in the four view types, wireframe and shaded, rendered off
// screen the way a hull window draws the model; for looking the hulls over.

#include <filesystem>
#include <string>

class TVeskCraft;

// Writes <Stem>_<view>_<mode>.png into Folder; needs a running Qt application.
void SaveExamplePictures(TVeskCraft& Model, const std::filesystem::path& Folder, const std::string& Stem);
