// The layer's Unroll: its faces split into groups that hang together across
// edges, one developed plate per group.

#include <cctype>
#include <unordered_set>

#include "foundation/user_strings.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"

namespace {

using TFaceGroup = TFasterList<TVeskSubdivisionControlFace>;

std::string LowerCase(std::string Text) {
  for (char& C : Text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

// Repeatedly the last face not yet grouped starts a group, which grows depth
// first across every side it shares with another face of the layer.
std::vector<TFaceGroup> ConnectedGroups(const TFasterList<TVeskSubdivisionControlFace>& Faces) {
  std::unordered_set<const TVeskSubdivisionControlFace*> Ungrouped(Faces.begin(), Faces.end());
  std::vector<TFaceGroup> Groups;
  for (int i = Faces.Count() - 1; i >= 0; --i) {
    if (!Ungrouped.erase(Faces[i])) continue;
    TFaceGroup& Group = Groups.emplace_back();
    Group.Add(Faces[i]);
    std::vector<TVeskSubdivisionControlFace*> Open{Faces[i]};
    while (!Open.empty()) {
      const TVeskSubdivisionControlFace* Face = Open.back();
      Open.pop_back();
      for (int Side = 0; Side < Face->FGetNumberOfPoints(); ++Side) {
        const TVeskSubdivisionControlEdge* Edge = Face->SideEdge(Side);
        if (!Edge) continue;
        for (TVeskSubdivisionFace* Other : Edge->Faces) {
          auto* Neighbour = static_cast<TVeskSubdivisionControlFace*>(Other);
          if (!Ungrouped.erase(Neighbour)) continue;
          Group.Add(Neighbour);
          Open.push_back(Neighbour);
        }
      }
    }
  }
  return Groups;
}

}  // namespace

void TVeskSubdivisionLayer::Unroll(std::vector<std::unique_ptr<TVeskDevelopedPatch>>& List) {
  if (!Surface->FGetBuild()) Surface->Rebuild();
  const std::vector<TFaceGroup> Groups = ConnectedGroups(FFaces);
  for (size_t k = 0; k < Groups.size(); ++k) {
    auto Patch = std::make_unique<TVeskDevelopedPatch>(this);
    Patch->Unroll(Groups[k]);
    std::string Name = FGetName();
    if (Groups.size() > 1) Name += " " + LowerCase(Userstring(198)) + " " + std::to_string(k + 1);
    Patch->Name = Name;
    List.push_back(std::move(Patch));
    TVeskDevelopedPatch& Starboard = *List.back();
    if (!FSymmetric || Starboard.FGetJoinedWithMirror()) continue;
    // The other side of the hull is the mirror image of the layout.
    Starboard.Name = Name + " (SB)";
    auto Port = std::make_unique<TVeskDevelopedPatch>(this);
    Port->Assign(Starboard, true);
    Port->Name = Name + " (P)";
    List.push_back(std::move(Port));
  }
}
