#include "platform/file_dialogs.h"

namespace {

TFileDialogService* Service = nullptr;

}  // namespace

void SetFileDialogService(TFileDialogService* AService) { Service = AService; }
TFileDialogService* GetFileDialogService() { return Service; }

bool PromptOpenFileName(TFileDialogRequest& Request, std::string& FileName) {
  return Service && Service->Open(Request, FileName);
}

bool PromptSaveFileName(TFileDialogRequest& Request, std::string& FileName) {
  return Service && Service->Save(Request, FileName);
}

bool PromptOpenFileName(const TFileDialogRequest& Request, std::string& FileName) {
  TFileDialogRequest Asked = Request;
  return PromptOpenFileName(Asked, FileName);
}

bool PromptSaveFileName(const TFileDialogRequest& Request, std::string& FileName) {
  TFileDialogRequest Asked = Request;
  return PromptSaveFileName(Asked, FileName);
}
