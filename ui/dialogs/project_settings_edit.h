#pragma once
// The project settings' edit routine: the settings dialog filled from the model's
// project settings, display switches and load-case options, and on OK applied to
// them in one undo entry ("project settings"), the unit system first so that the
// values shown are stored in the units they were typed in.

class QWidget;
class TVeskCraft;
class TVeskLoadCaseListOptions;

// Opens the dialog on page PageIndex; true when it was closed with OK.
bool EditProjectSettings(TVeskCraft& Model, TVeskLoadCaseListOptions& Options, int PageIndex,
                         QWidget* Owner = nullptr);
