#pragma once
// Weight groups: named, coloured categories of weights, one or more of them the
// lightship. Tanks, weight items and load-case items each belong to at most one
// group, and the group lists its members. Membership is kept consistent from both
// sides: a member that is destroyed leaves its group, and a group that is cleared
// or destroyed lets go of its members, so neither side ever holds a stale pointer.

#include <cstdint>
#include <string>

#include "analysis/analysis_host.h"
#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/serial_object.h"

class TVeskWeightGroup;

// The member side of a weight group (tanks, weight items, load-case items).
class TVeskWeightGroupMember : public TSerialObject {
public:
  TVeskWeightGroupMember() = default;
  TVeskWeightGroupMember(const TVeskWeightGroupMember&) = delete;
  TVeskWeightGroupMember& operator=(const TVeskWeightGroupMember&) = delete;
  ~TVeskWeightGroupMember() override;

  TVeskWeightGroup* GetWeightGroup() const { return FWeightGroup; }

protected:
  // Leaves the old group and joins Group (when not nil); false when unchanged.
  bool MoveToGroup(TVeskWeightGroup* Group);

private:
  friend class TVeskWeightGroup;
  TVeskWeightGroup* FWeightGroup = nullptr;
};

class TVeskWeightGroup : public TSerialObject {
public:
  explicit TVeskWeightGroup(TVeskAnalysisHost* Ship);
  ~TVeskWeightGroup() override;
  TVeskWeightGroup(const TVeskWeightGroup&) = delete;
  TVeskWeightGroup& operator=(const TVeskWeightGroup&) = delete;

  // No name, no members, a new random light colour, not lightship, Flag2 true.
  void Clear();

  uint32_t GetColor() const { return Color; }
  void SetColor(uint32_t Value) { Color = Value; }
  const std::string& GetName() const { return Name; }
  void SetName(const std::string& Value);
  bool GetLightship() const { return Lightship; }
  // Only for a new group: lightship, Flag2 off, the model marked changed.
  void SetLightship(bool Value);

  int32_t GetCount() const { return Members.Count(); }
  TVeskWeightGroupMember* GetMember(int32_t Index) const { return Members.GetItem(Index); }
  bool HasMember(const TVeskWeightGroupMember* Member) const { return Members.IndexOf(Member) >= 0; }
  // Position in the model's list; -1 without a model or when not in it.
  int32_t GetIndex() const;
  TFasterList<TVeskWeightGroup>* GetOwnerList() const;
  // Takes the group out of the model's list and destroys it; its members are
  // left without a group.
  void Delete();

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskAnalysisHost* const Ship;
  uint32_t Color = 0;
  std::string Name;
  bool Lightship = false;
  bool Flag2 = true;

private:
  friend class TVeskWeightGroupMember;
  void AddMember(TVeskWeightGroupMember* Member);
  void RemoveMember(TVeskWeightGroupMember* Member);
  void ReleaseMembers();
  TFasterList<TVeskWeightGroupMember> Members;
};

// The group at Index of the model's list, nil for -1; throws EAnalysisReadError
// for any other index outside the list (a file that names a group it lacks).
TVeskWeightGroup* WeightGroupFromFileIndex(TVeskAnalysisHost& Ship, int32_t Index, const char* What);

// The weight-groups section (an Int32 count and the group records). Reading
// replaces every group of the model only when the whole section was sound.
void LoadWeightGroupSection(TVeskAnalysisHost& Ship, TVeskFileBuffer& Buffer);
void SaveWeightGroupSection(TVeskAnalysisHost& Ship, TVeskFileBuffer& Buffer);
// Destroys every group of the list (members are let go first) and empties it.
void DestroyWeightGroups(TFasterList<TVeskWeightGroup>& Groups);
// Makes sure the model has a lightship group and a group that is not.
void CreateDefaultWeightGroups(TVeskAnalysisHost& Ship);
