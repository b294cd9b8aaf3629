#pragma once
// The question for a folder (export folders and the like). The program installs
// the Qt dialog at start-up; tests install a scripted service.

#include <string>

class TFolderChooserService {
public:
  virtual ~TFolderChooserService() = default;
  // Folder holds the folder to start in (empty: the dialog's own choice) and
  // receives the chosen one; false when cancelled (Folder is then unchanged).
  virtual bool Choose(const std::string& Title, std::string& Folder) = 0;
};

// nullptr restores the headless default, which cancels every question.
void SetFolderChooserService(TFolderChooserService* Service);
TFolderChooserService* GetFolderChooserService();

bool PromptFolder(const std::string& Title, std::string& Folder);
