#pragma once
// Program texts, file names and language texts on Qt's menus and buttons, where a
// "&" would otherwise mark an accelerator and vanish.

#include <QString>
#include <string>

inline QString MenuText(const std::string& Text) { return QString::fromStdString(Text).replace("&", "&&"); }

#include <QKeySequence>
#include <QList>

// Portable key sequences separated by "; "; none for an empty text.
inline QList<QKeySequence> KeySequences(const char* Keys) {
  return *Keys ? QKeySequence::listFromString(QString::fromUtf8(Keys)) : QList<QKeySequence>();
}
