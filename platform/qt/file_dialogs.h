#pragma once
// The file-name questions on Qt's QFileDialog. Installed by InstallQtServices.

#include <string>

#include "platform/file_dialogs.h"

// The filter in Qt's spelling: "Description (*.ext *.ext2);;Description (*.ext)".
std::string QtFileFilter(const std::string& Filter);

class TQtFileDialogService final : public TFileDialogService {
public:
  bool Open(TFileDialogRequest& Request, std::string& FileName) override;
  bool Save(TFileDialogRequest& Request, std::string& FileName) override;
};

// Makes the Qt dialogs answer PromptOpenFileName and PromptSaveFileName.
void InstallQtFileDialogs();
