#include "platform/qt/query_services.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>

#include "platform/qt/modal_run.h"
#include "platform/qt/canvas.h"

namespace {

QString ToQt(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

bool TQtInputQueryService::Ask(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  QInputDialog Dialog;
  Dialog.setObjectName("InputQuery");
  Dialog.setInputMode(QInputDialog::TextInput);
  Dialog.setWindowTitle(ToQt(Caption));
  Dialog.setLabelText(ToQt(Prompt));
  Dialog.setTextValue(ToQt(Value));
  if (RunModal(Dialog) != QDialog::Accepted) return false;
  Value = Dialog.textValue().toStdString();
  return true;
}

bool TQtColorChooserService::Choose(TColor& Color) {
  QColorDialog Dialog(ToQColor(Color));
  Dialog.setObjectName("ColorChooser");
  if (RunModal(Dialog) != QDialog::Accepted) return false;
  Color = FromQColor(Dialog.currentColor());
  return true;
}

bool TQtFolderChooserService::Choose(const std::string& Title, std::string& Folder) {
  QFileDialog Dialog(nullptr, ToQt(Title), ToQt(Folder));
  Dialog.setObjectName("FolderChooser");
  Dialog.setFileMode(QFileDialog::Directory);
  Dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (RunModal(Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  Folder = Dialog.selectedFiles().front().toStdString();
  return true;
}

bool TQtFontChooserService::Choose(TFontChoice& Font) {
  QFontDialog Dialog(QFont(ToQt(Font.Name), Font.Size));
  Dialog.setObjectName("FontChooser");
  Dialog.setOption(QFontDialog::ScalableFonts, true);
  if (RunModal(Dialog) != QDialog::Accepted) return false;
  const QFont Chosen = Dialog.currentFont();
  Font = {Chosen.family().toStdString(), Chosen.pointSize()};
  return true;
}

void InstallQtQueryServices() {
  static TQtInputQueryService InputQuery;
  static TQtColorChooserService ColorChooser;
  static TQtFolderChooserService FolderChooser;
  static TQtFontChooserService FontChooser;
  SetInputQueryService(&InputQuery);
  SetColorChooserService(&ColorChooser);
  SetFolderChooserService(&FolderChooser);
  SetFontChooserService(&FontChooser);
}
