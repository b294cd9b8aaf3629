#pragma once
// TSaveImageDialog: the size and file name of a view saved as a picture, with an
// estimate of the file's size. Width and height keep the proportions the fields
// had when the dialog opened, so the picture shows what the window shows.

#include <cstdint>
#include <string>

#include "ui/dialogs/modal_form.h"

class QLabel;
class QLineEdit;
class QToolButton;

// The sizes a picture may have: whole numbers a side and a bounded total.
inline constexpr int MaxImageSide = 16384;
inline constexpr int64_t MaxImagePixels = int64_t(1) << 25;

// The size of a 24-bit picture in KB, or in MB with 2 decimals beyond 1024 KB.
std::string ImageSizeEstimate(int64_t Width, int64_t Height);

class TSaveImageDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TSaveImageDialog(QWidget* Parent = nullptr);

  QToolButton* OKButton = nullptr;
  QToolButton* CancelButton = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QToolButton* FolderButton = nullptr;
  QLabel* EstimateLabel = nullptr;

  void SetImageWidth(int32_t Width);
  void SetImageHeight(int32_t Height);
  // 1 for an empty field; a text that is no whole number throws EConvertError.
  int32_t GetImageWidth() const;
  int32_t GetImageHeight() const;
  void SetFileName(const std::string& FileName);
  std::string GetFileName() const;
  bool Execute();

  // Leaving a size field: the other one follows, keeping the proportions.
  void WidthExit();
  void HeightExit();
  // A save-file dialog for the name in the field.
  void FolderButtonClick();

protected:
  bool CloseQuery() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UpdateEstimate();
  long double FAspect = 1;
};
