#pragma once
// The questions for a file name (open and save dialogs). The program installs the
// Qt dialogs at start-up; tests install a scripted service. Computing code and the
// editing commands never include Qt: they call PromptOpenFileName and
// PromptSaveFileName only.

#include <string>

struct TFileDialogRequest {
  std::string Title;
  // The folder the dialog starts in (empty: the dialog's own choice).
  std::string InitialDir;
  // The proposed name, without folder.
  std::string FileName;
  // "Description|*.ext;*.ext2|Description|*.ext|", as the commands spell it.
  std::string Filter;
  // The dialog asks before a chosen existing file is replaced.
  bool OverwritePrompt = false;
  // The entry of Filter (from 0) shown first; the dialog answers with the one the
  // user chose, so that a command can tell two formats of one extension apart.
  int FilterIndex = 0;
};

class TFileDialogService {
public:
  virtual ~TFileDialogService() = default;
  // Each answers true with the chosen name, false when the user cancelled; on true
  // Request.FilterIndex is the filter the user chose.
  virtual bool Open(TFileDialogRequest& Request, std::string& FileName) = 0;
  virtual bool Save(TFileDialogRequest& Request, std::string& FileName) = 0;
};

// nullptr restores the headless default, which cancels every question.
void SetFileDialogService(TFileDialogService* Service);
TFileDialogService* GetFileDialogService();

// Request receives the chosen filter; the const forms are for callers that do not
// ask which.
bool PromptOpenFileName(TFileDialogRequest& Request, std::string& FileName);
bool PromptSaveFileName(TFileDialogRequest& Request, std::string& FileName);
bool PromptOpenFileName(const TFileDialogRequest& Request, std::string& FileName);
bool PromptSaveFileName(const TFileDialogRequest& Request, std::string& FileName);
