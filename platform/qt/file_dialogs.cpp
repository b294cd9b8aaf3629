#include "platform/qt/file_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace {

std::string Trimmed(const std::string& Text) {
  const size_t First = Text.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

// The patterns of one filter entry, blank separated as Qt wants them.
std::string QtPatterns(const std::string& Patterns) {
  std::string Result;
  size_t Start = 0;
  while (Start <= Patterns.size()) {
    size_t End = Patterns.find(';', Start);
    if (End == std::string::npos) End = Patterns.size();
    const std::string Pattern = Trimmed(Patterns.substr(Start, End - Start));
    if (!Pattern.empty()) Result += (Result.empty() ? "" : " ") + Pattern;
    Start = End + 1;
  }
  return Result;
}

// The description without a pattern list it may already carry in brackets.
std::string Description(const std::string& Text) {
  const size_t Bracket = Text.find('(');
  return Trimmed(Bracket == std::string::npos ? Text : Text.substr(0, Bracket));
}

QString StartPath(const TFileDialogRequest& Request) {
  const QString Dir = QString::fromStdString(Request.InitialDir);
  const QString Name = QString::fromStdString(Request.FileName);
  if (Dir.isEmpty()) return Name;
  return Name.isEmpty() ? Dir : QDir(Dir).filePath(Name);
}

QWidget* DialogOwner() { return QApplication::activeWindow(); }

// Runs one of Qt's file dialogs with the request's filter preselected and answers
// with the filter the user left chosen.
template <class TDialog>
bool Ask(TFileDialogRequest& Request, std::string& FileName, const TDialog& Dialog) {
  const QStringList Filters = QString::fromStdString(QtFileFilter(Request.Filter)).split(";;", Qt::SkipEmptyParts);
  QString Selected = Request.FilterIndex >= 0 && Request.FilterIndex < Filters.size() ? Filters[Request.FilterIndex]
                                                                                     : QString();
  const QString Chosen = Dialog(Filters.join(";;"), &Selected);
  if (Chosen.isEmpty()) return false;
  FileName = Chosen.toStdString();
  Request.FilterIndex = std::max<int>(0, static_cast<int>(Filters.indexOf(Selected)));
  return true;
}

}  // namespace

std::string QtFileFilter(const std::string& Filter) {
  std::string Result;
  size_t Start = 0;
  while (Start < Filter.size()) {
    const size_t Bar = Filter.find('|', Start);
    if (Bar == std::string::npos) break;
    size_t End = Filter.find('|', Bar + 1);
    if (End == std::string::npos) End = Filter.size();
    const std::string Patterns = QtPatterns(Filter.substr(Bar + 1, End - Bar - 1));
    if (!Patterns.empty()) {
      if (!Result.empty()) Result += ";;";
      Result += Description(Filter.substr(Start, Bar - Start)) + " (" + Patterns + ")";
    }
    Start = End + 1;
  }
  return Result;
}

bool TQtFileDialogService::Open(TFileDialogRequest& Request, std::string& FileName) {
  return Ask(Request, FileName, [&Request](const QString& Filter, QString* Selected) {
    return QFileDialog::getOpenFileName(DialogOwner(), QString::fromStdString(Request.Title), StartPath(Request),
                                        Filter, Selected);
  });
}

bool TQtFileDialogService::Save(TFileDialogRequest& Request, std::string& FileName) {
  const QFileDialog::Options Options =
      Request.OverwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  return Ask(Request, FileName, [&Request, Options](const QString& Filter, QString* Selected) {
    return QFileDialog::getSaveFileName(DialogOwner(), QString::fromStdString(Request.Title), StartPath(Request),
                                        Filter, Selected, Options);
  });
}

void InstallQtFileDialogs() {
  static TQtFileDialogService Service;
  SetFileDialogService(&Service);
}
