#pragma once
// The model-file versions, stored as one byte (the ordinal).

#include <cstdint>
#include <string>

enum TVeskFileVersion : uint8_t {
  fv100, fv110, fv120, fv130, fv140, fv150, fv160, fv165, fv170, fv180,
  fv190, fv191, fv195, fv198, fv200, fv201, fv210, fv220, fv230, fv240,
  fv250, fv260, fv299, fv300, fv310, fv311, fv312, fv313, fv314, fv320
};

// The version new files and all undo snapshots are written with.
inline constexpr TVeskFileVersion CurrentVersion = fv320;
inline constexpr int FileVersionCount = 30;

// The display text ("2.99", "3.20"); an unknown ordinal shows "Unknown fileversion!"
// and yields "".
std::string VersionString(TVeskFileVersion Version);
