#include "editing/edit.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/unit_conversion.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {

std::string Trimmed(const std::string& Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

bool SameText(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
  });
}

}  // namespace

TVeskPlane PrincipalPlane(TVeskInsertPlaneKind Kind, float Distance) {
  TVeskPlane Plane;
  Plane.a = Kind == ipTransverse ? 1.0f : 0.0f;
  Plane.b = Kind == ipVertical ? 1.0f : 0.0f;
  Plane.c = Kind == ipHorizontal ? 1.0f : 0.0f;
  Plane.d = -Distance;
  return Plane;
}

TVeskEdit::TVeskEdit(TVeskCraft& AModel) : Model(AModel) {}

int TVeskEdit::GetRecentFileCount() const { return static_cast<int>(Model.GetPreferences().RecentFiles.size()); }

std::string TVeskEdit::GetRecentFile(int Index) const {
  if (Index < 0 || Index >= GetRecentFileCount()) return {};
  return Model.GetPreferences().RecentFiles[static_cast<size_t>(Index)];
}

void TVeskEdit::AddToRecentFiles(const std::string& FileName) {
  std::vector<std::string>& RecentFiles = Model.GetPreferences().RecentFiles;
  const std::string Name = std::filesystem::path(Trimmed(FileName)).replace_extension().string();
  const auto Found = std::find_if(RecentFiles.begin(), RecentFiles.end(),
                                  [&](const std::string& Entry) { return SameText(Entry, Name); });
  // An equal first entry keeps its spelling; anywhere else it moves to the front.
  if (Found == RecentFiles.end() || Found != RecentFiles.begin()) {
    if (Found != RecentFiles.end()) RecentFiles.erase(Found);
    RecentFiles.insert(RecentFiles.begin(), Name);
  }
  if (RecentFiles.size() > MaxRecentFiles) RecentFiles.resize(MaxRecentFiles);
  Model.FireUpdateRecentFileList(this);
}

std::string TVeskEdit::LengthUnit() const { return LengthUnitText(Model.GetProjectSettings().GetUnits()); }

void TVeskEdit::GeometryChanged(bool TopologyChanged) {
  Model.SetBuild(false);
  Model.SetFileChanged(true);
  Model.Redraw();
  if (TopologyChanged) FireGeometryInfo();
}

void TVeskEdit::FireGeometryInfo() {
  if (Model.OnUpdateGeometryInfo) Model.OnUpdateGeometryInfo(this);
}
