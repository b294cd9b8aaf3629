#pragma once
// The pictures of the tool-bar buttons, drawn by the program itself: a tile in the
// colour of its tool bar with the initials of the action.

#include <QIcon>

#include "ui/main_actions.h"

// A null icon for an action that is on no tool bar.
QIcon ActionIcon(const char* Name, TMainToolBar Bar);
// "ShowControlNet" -> "CN", "NewModel" -> "NM", "Showcurvature" -> "C".
QString ActionInitials(const char* Name);
