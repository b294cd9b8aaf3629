#pragma once
// Applies the current language file to a window. The section is the window's
// class name (its Q_OBJECT class); the keys are
//   <class>.Caption                  the window title
//   <class>.<object>.Caption         text, title or tab text of a child, by kind
//   <class>.<object>.Hint            the child's tool tip
//   <class>.<object>.items[i]        item i of a combo box or of a radio group
//                                    (a group box holding radio buttons)
// Missing or empty texts leave the designed texts in place.

#include <string>

class QObject;
class QWidget;

// Nothing happens without a language file or without a window.
void TranslateForm(QWidget* Form);

// Sets the declared, writable string property Name of Object to Text; nothing for
// an empty text or an object without such a property. True when it was set.
bool SetStringProperty(QObject* Object, const char* Name, const std::string& Text);
