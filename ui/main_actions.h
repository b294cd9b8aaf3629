#pragma once
// The main window's 110 actions, from one table: name (the QAction's objectName),
// menu, caption, keys, hint, tool-bar slot, the rule that enables it and the one
// that checks it, the steps after it and its handler.
//
// An action whose command does not exist yet has no handler: it is shown with its
// caption, keys and hint and stays disabled. Giving it its handler is a change of
// one line of the table.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/action_facts.h"

class TMainForm;

enum TMainToolBar : uint8_t { tbNone, tbFile, tbLayer, tbEdit, tbDisplay, tbTankDisplay, tbView };

// Done after the handler, before the action states are refreshed (which follows
// every action).
enum TMainPostStep : uint8_t {
  psNone = 0,
  psWindows = 1,  // the four hull windows when there are none
  psCaption = 2,  // the main window's caption
};

using TMainActionRule = bool (*)(const TMainActionFacts&);
using TMainActionHandler = void (*)(TMainForm&);

struct TMainToolSlot {
  TMainToolBar Bar = tbNone;
  int Index = 0;                 // order on the bar
  bool SeparatorBefore = false;
};

struct TMainActionSpec {
  const char* Name;
  // Top-level menu and submenus, "/"-separated ("File/Import"); empty: an entry of
  // the menu bar itself.
  const char* Menu;
  const char* Caption;
  // Portable key sequences separated by "; ", empty for none.
  const char* Keys;
  const char* Hint;
  bool SeparatorBefore;
  TMainToolSlot Tool;
  TMainActionRule Enabled;
  TMainActionRule Checked;  // nullptr: not a toggle
  uint8_t PostSteps;
  TMainActionHandler Handler;  // nullptr: the action stays disabled
  // A second menu that lists the same action, or nullptr.
  const char* AlsoIn = nullptr;
};

inline constexpr int MainActionCount = 110;
std::span<const TMainActionSpec> MainActions();
// -1 for a name that is no action.
int MainActionIndex(std::string_view Name);

struct TMainActionState {
  bool Enabled = false;
  bool Checked = false;
};

// Everything a refresh sets, computed from the facts alone.
struct TMainActionStates {
  std::array<TMainActionState, MainActionCount> Actions{};
  std::string UndoCaption;
  bool RecentFilesMenu = false;
  bool UndoHistoryMenu = false;
  bool HelpEntry = false;
  bool MichletWavesEntry = false;
  int Precision = 0;
  const TMainActionState& operator[](std::string_view Name) const;
};

TMainActionStates EvaluateMainActions(const TMainActionFacts& Facts);
