#include "ui/status_texts.h"

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

namespace {
constexpr int IncrementDecimals = 5;
}

std::string MainCaption(const std::string& FileName, bool Changed) {
  return "KORVAline: " + FileName + " (" + Userstring(Changed ? 280 : 281) + ")";
}

std::string UndoMemoryText(int64_t Bytes) {
  const int64_t Kb = Bytes / 1024;
  const std::string Lead = Userstring(283) + " : ";
  if (Kb < 1024) return Lead + std::to_string(Kb) + " Kb.";
  return Lead + FormatFloatTrimmed(3, static_cast<double>(Kb) / 1024) + " Mb.";
}

std::string IncrementValueText(double Increment) {
  std::string Text = FormatFloatTrimmed(IncrementDecimals, Increment);
  if (static_cast<int>(Text.size()) < IncrementDecimals) Text += '0';
  return Text;
}

std::string IncrementText(double Increment) { return Userstring(284) + ": " + IncrementValueText(Increment); }

std::string GeometryInfoText(int Faces, int Edges, int Points, int Curves) {
  return std::to_string(Faces) + " " + Userstring(286) + ", " + std::to_string(Edges) + " " + Userstring(287) + ", " +
         std::to_string(Points) + " " + Userstring(288) + ", " + std::to_string(Curves) + " " + Userstring(289);
}
