#include "platform/folder_chooser.h"

namespace {
TFolderChooserService* GService = nullptr;
}  // namespace

void SetFolderChooserService(TFolderChooserService* Service) { GService = Service; }
TFolderChooserService* GetFolderChooserService() { return GService; }

bool PromptFolder(const std::string& Title, std::string& Folder) {
  if (!GService) return false;
  std::string Choice = Folder;
  if (!GService->Choose(Title, Choice)) return false;
  Folder = Choice;
  return true;
}
