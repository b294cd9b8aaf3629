#pragma once
// The preferences' edit routine: the preferences dialog filled from the model's
// preferences and, on OK, applied to them. The preferences are the user's, not the
// design's: nothing of it is undoable and the model is not marked changed. A new
// language is loaded at once and every open window translated again; afterwards
// the model's five events fire, the model is redrawn and the preferences saved.

class QWidget;
class TVeskCraft;

// True when the dialog was closed with OK.
bool EditPreferences(TVeskCraft& Model, QWidget* Owner = nullptr);

// Every window of the program in the current language again: the top-level
// windows (the main window, the control-point form, ...) and the child windows of
// a main window.
void TranslateOpenWindows();
