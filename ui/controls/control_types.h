#pragma once
// What the program's own controls share: the notification event and the text
// alignment of their properties.

#include <functional>

class QObject;

// Sender: the control that fires.
using TVeskNotifyEvent = std::function<void(QObject* Sender)>;

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
