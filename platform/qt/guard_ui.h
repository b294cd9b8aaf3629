#pragma once
// The one entry through which every Qt event handler, slot and action runs the
// program's code. An exception that reaches Qt's event loop ends the program and
// loses the user's unsaved design, so nothing may pass: a std::exception is shown
// to the user through the message seam, anything else is logged, and the handler
// simply returns.

#include <functional>

// Runs Handler; true when it returned normally, false when it threw (the user has
// been told, or the failure logged).
bool GuardUi(const std::function<void()>& Handler);
