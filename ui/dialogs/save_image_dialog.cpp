/*
 * Asks for a picture's file name and pixel size, keeping the proportions the size had when the
 * form opened. The caller fills in the size and name first, because Execute takes the ratio from
 * the two size fields; afterwards it reads the results back through the getters. Leaving a size
 * field recalculates the other one from that ratio, and closing is refused until the size is
 * within limits and a name is present. The edit fields are the only storage for the values, so
 * every read converts their text anew.
 */
#include "ui/dialogs/save_image_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "platform/file_dialogs.h"

namespace {

// Backspace, Enter, the digits and the decimal separator; every other character
// is swallowed (keys without a character, the arrows say, pass).
bool SwallowedKey(const QKeyEvent& Key) {
  // Only the first character is judged. A minus sign is swallowed too, so a negative size cannot
  // be typed.
  const QString Text = Key.text();
  if (Text.isEmpty()) return false;
  const QChar C = Text.front();
  if (C == '\b' || C == '\r' || C == '\n' || C == '.') return false;
  return !(C >= '0' && C <= '9');
}

// A blank field counts as 1, so clearing it is no error; other text that does not convert throws
// EConvertError, which reaches the callers of the size getters.
int32_t FieldInteger(const QLineEdit& Field) {
  const std::string Text = Field.text().toStdString();
  if (Field.text().trimmed().isEmpty()) return 1;
  int32_t Value = 0;
  if (!TryTextToInteger(Text, Value)) throw EConvertError("'" + Text + "' is not a valid integer value");
  return Value;
}

// Clamping comes before the cast, since converting a value outside the int32_t range is undefined.
// A side of 0.3 becomes 1, and so does an infinite or NaN result.
int32_t RoundedSide(long double Value) {
  if (!std::isfinite(Value)) return 1;
  return static_cast<int32_t>(std::nearbyint(std::clamp<long double>(Value, 1, 2147483647.0L)));
}

}  // namespace

// Counts three bytes per pixel and no file header. 1920 by 1080 gives 6220800 bytes or 6075 KB,
// which is over 1024 and so appears as about 5.93 MB; exactly 1024 KB still appears in KB. The
// cast comes first so that the product is not formed in integers.
std::string ImageSizeEstimate(int64_t Width, int64_t Height) {
  const long double KB = static_cast<long double>(Width) * Height * 3 / 1024;
  if (KB > 1024) return FormatFloatPrecision(static_cast<double>(KB / 1024), 7, 2) + " MB";
  return FormatFloatPrecision(static_cast<double>(KB), 15, 0) + " KB";
}

TSaveImageDialog::TSaveImageDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Save image.");
  QHBoxLayout* Buttons = AddOkCancelRow(this, OKButton, CancelButton, "OKButton", "OK", "CancelButton", "Cancel");

  QFrame* Panel = SunkenPanel(this, "Panel1");
  FileNameEdit = NamedChild<QLineEdit>(Panel, "FileNameEdit");
  FileNameEdit->setMinimumWidth(260);
  WidthEdit = NamedChild<QLineEdit>(Panel, "WidthEdit");
  HeightEdit = NamedChild<QLineEdit>(Panel, "HeightEdit");
  for (QLineEdit* Field : {WidthEdit, HeightEdit}) {
    Field->setAlignment(Qt::AlignRight);
    Field->setMaximumWidth(80);
    // The fields are plain QLineEdits, so their keys and loss of focus are handled in this form's
    // eventFilter.
    Field->installEventFilter(this);
  }
  FolderButton = NamedChild<QToolButton>(Panel, "FolderButton");
  FolderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  FolderButton->setAutoRaise(true);
  EstimateLabel = NamedLabel(Panel, "EstimateLabel", "");

  auto* Grid = new QGridLayout(Panel);
  Grid->addWidget(NamedLabel(Panel, "Label1", "Filename"), 0, 0);
  Grid->addWidget(FileNameEdit, 0, 1, 1, 3);
  Grid->addWidget(NamedLabel(Panel, "Label2", "Width"), 1, 0);
  Grid->addWidget(WidthEdit, 1, 1);
  Grid->addWidget(NamedLabel(Panel, "Label4", "[pixels]"), 1, 2);
  Grid->addWidget(FolderButton, 1, 3, Qt::AlignRight);
  Grid->addWidget(NamedLabel(Panel, "Label3", "Height"), 2, 0);
  Grid->addWidget(HeightEdit, 2, 1);
  Grid->addWidget(NamedLabel(Panel, "Label5", "[pixels]"), 2, 2);
  Grid->addWidget(NamedLabel(Panel, "Label6", "Estimated size"), 3, 0);
  Grid->addWidget(EstimateLabel, 3, 1, 1, 3);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addWidget(Panel);
  setFixedSize(sizeHint());

  ConnectGuarded(FolderButton, &QToolButton::clicked, this, [this] { FolderButtonClick(); });
  // textEdited reports typing only, not setText, which is why the size setters refresh the
  // estimate themselves.
  ConnectGuarded(WidthEdit, &QLineEdit::textEdited, this, [this] { UpdateEstimate(); });
  ConnectGuarded(HeightEdit, &QLineEdit::textEdited, this, [this] { UpdateEstimate(); });
}

// Leaves the height and the ratio alone, so a caller can set both sides freely before Execute.
void TSaveImageDialog::SetImageWidth(int32_t Width) {
  WidthEdit->setText(QString::number(Width));
  UpdateEstimate();
}

void TSaveImageDialog::SetImageHeight(int32_t Height) {
  HeightEdit->setText(QString::number(Height));
  UpdateEstimate();
}

int32_t TSaveImageDialog::GetImageWidth() const { return FieldInteger(*WidthEdit); }

int32_t TSaveImageDialog::GetImageHeight() const { return FieldInteger(*HeightEdit); }

void TSaveImageDialog::SetFileName(const std::string& FileName) {
  FileNameEdit->setText(QString::fromStdString(FileName));
}

std::string TSaveImageDialog::GetFileName() const { return FileNameEdit->text().toStdString(); }

// A half-typed size shows no estimate rather than an error.
void TSaveImageDialog::UpdateEstimate() {
  // Both start at 1 because a blank field skips the conversion, matching what FieldInteger returns
  // for it.
  int32_t W = 1, H = 1;
  const bool Sound = (WidthEdit->text().trimmed().isEmpty() || TryTextToInteger(WidthEdit->text().toStdString(), W)) &&
                     (HeightEdit->text().trimmed().isEmpty() || TryTextToInteger(HeightEdit->text().toStdString(), H));
  EstimateLabel->setText(Sound ? QString::fromStdString(ImageSizeEstimate(W, H)) : QString());
}

bool TSaveImageDialog::Execute() {
  const int32_t W = GetImageWidth(), H = GetImageHeight();
  // Fixed for the whole visit, so rounding of the sides does not build up in the ratio. A side of
  // zero or less gives 1, which keeps WidthExit from dividing by zero.
  FAspect = W > 0 && H > 0 ? static_cast<long double>(W) / H : 1;
  return ExecuteModal();
}

// Writes the width back first, so a blank field shows the 1 it stands for. Opened at 800 by 600
// the ratio is 1.333, and a width of 400 gives a height of 300.
void TSaveImageDialog::WidthExit() {
  SetImageWidth(GetImageWidth());
  SetImageHeight(RoundedSide(GetImageWidth() / FAspect));
}

// The inverse of WidthExit: at the same ratio a height of 300 gives a width of 400.
void TSaveImageDialog::HeightExit() {
  SetImageHeight(GetImageHeight());
  SetImageWidth(RoundedSide(GetImageHeight() * FAspect));
}

// The dialog starts from the folder and name already in the field; when it returns false the field
// keeps its text.
void TSaveImageDialog::FolderButtonClick() {
  const std::filesystem::path Current(GetFileName());
  TFileDialogRequest Request;
  Request.InitialDir = Current.parent_path().string();
  Request.FileName = Current.filename().string();
  Request.Filter = "Bitmap files (*.bmp)|*.bmp";
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (PromptSaveFileName(Request, Chosen)) SetFileName(Chosen);
}

bool TSaveImageDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == WidthEdit || Watched == HeightEdit) {
    // Returning true ends the key press here, before the field can insert the character.
    if (Event->type() == QEvent::KeyPress && SwallowedKey(static_cast<QKeyEvent&>(*Event))) return true;
    // The conversion may throw, and an exception must not escape into Qt's event loop, hence
    // GuardUi. The event then goes on to the base class, as the field still needs its own focus
    // handling.
    if (Event->type() == QEvent::FocusOut) GuardUi([&] { Watched == WidthEdit ? WidthExit() : HeightExit(); });
  }
  return TVeskModalForm::eventFilter(Watched, Event);
}

// OK may be pressed while the focus is still in a size field: the other field
// follows first, as leaving it would have done.
bool TSaveImageDialog::CloseQuery() {
  if (WidthEdit->hasFocus()) WidthExit();
  if (HeightEdit->hasFocus()) HeightExit();
  // 64-bit values keep W * H exact: 50000 by 50000 is 2500000000, already beyond int32_t. The
  // product has its own limit because two permitted sides can still make too many pixels.
  const int64_t W = GetImageWidth(), H = GetImageHeight();
  if (W < 1 || H < 1 || W > MaxImageSide || H > MaxImageSide || W * H > MaxImagePixels) {
    ShowMessageDialog("A picture may be 1 to " + std::to_string(MaxImageSide) + " pixels wide and high, with at most " +
                          std::to_string(MaxImagePixels) + " pixels.",
                      mtError, {mbOK});
    return false;
  }
  // A blank name gets no message; the focus moves to the field instead.
  if (FileNameEdit->text().trimmed().isEmpty()) {
    FileNameEdit->setFocus();
    return false;
  }
  return true;
}
