#include "platform/qt/message_form.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "foundation/user_strings.h"

namespace {

struct TButtonKind {
  const char* Name;
  int UserText;       // 0: the fixed caption below
  const char* Fixed;  // caption when there is no user text
  int ModalResult;
};

constexpr int ButtonKindCount = 11;
const TButtonKind ButtonKinds[ButtonKindCount] = {
    {"Yes", 517, "", mrYes},
    {"No", 518, "", mrNo},
    {"OK", 520, "", mrOk},
    {"Cancel", 519, "", mrCancel},
    {"Abort", 521, "", mrAbort},
    {"Retry", 523, "", mrRetry},
    {"Ignore", 524, "", mrIgnore},
    {"All", 0, "All", mrAll},
    {"NoToAll", 0, "No to all", mrNoToAll},
    {"YesToAll", 0, "Yes to all", mrYesToAll},
    {"Help", 522, "", mrNone},
};

// The text is measured and drawn with the same flags, so the label always shows
// all of it; plain text only: no markup, no "&" mnemonics.
constexpr int MessageTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

class TMessageLabel final : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), MessageTextFlags, text());
  }
};

QString ToQt(const std::string& Text) { return QString::fromStdString(Text); }

// Number · Numerator / Denominator, rounded half away from zero.
int MulDiv(int Number, int Numerator, int Denominator) {
  const long long product = static_cast<long long>(Number) * Numerator;
  const long long half = Denominator / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / Denominator);
}

QString DialogTitle(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return ToQt(Userstring(513));
    case mtError: return ToQt(Userstring(514));
    case mtInformation: return ToQt(Userstring(515));
    case mtConfirmation: return ToQt(Userstring(516));
    default: return QGuiApplication::applicationDisplayName();
  }
}

QStyle::StandardPixmap DialogIcon(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxQuestion;
  }
}

bool HasIcon(TMsgDlgType DlgType) { return DlgType >= mtWarning && DlgType <= mtConfirmation; }

QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

std::string ButtonCaption(int Kind) {
  if (Kind < 0 || Kind >= ButtonKindCount) return "Oops";
  const TButtonKind& kind = ButtonKinds[Kind];
  return kind.UserText ? Userstring(kind.UserText) : kind.Fixed;
}

int ButtonModalResult(int Kind) {
  return Kind >= 0 && Kind < ButtonKindCount ? ButtonKinds[Kind].ModalResult : mrNone;
}

TMessageForm::TMessageForm(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
    : QDialog(nullptr), FText(Text) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QApplication::font("QMessageBox"));
  setLayoutDirection(QGuiApplication::layoutDirection());
  setWindowTitle(DialogTitle(DlgType));

  // Dialog units: a quarter of the average letter width, an eighth of the height.
  const QFontMetrics metrics(font());
  const int ax = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
  const int ay = metrics.height();
  auto horizontal = [ax](int n) { return MulDiv(n, ax, 4); };
  auto vertical = [ay](int n) { return MulDiv(n, ay, 8); };
  const int hMargin = horizontal(10), vMargin = vertical(10);
  const int hSpacing = horizontal(10), vSpacing = vertical(10);
  const int buttonSpacing = horizontal(4), buttonHeight = vertical(18);

  const QRect screen = ScreenArea();
  const QRect textRect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), MessageTextFlags, ToQt(Text));
  const int textWidth = textRect.width(), textHeight = textRect.height();
  const bool icon = HasIcon(DlgType);
  const int iconTextWidth = icon ? textWidth + 32 + hSpacing : textWidth;
  const int iconTextHeight = icon ? std::max(textHeight, 32) : textHeight;

  for (int kind = 0; kind < 32; ++kind)
    if ((Buttons.Bits() >> kind) & 1u) AddButton(kind);
  int buttonWidth = horizontal(50);
  for (QPushButton* button : FButtons) {
    const int needed = metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, button->text()).width() + 8;
    buttonWidth = std::max({buttonWidth, needed, button->sizeHint().width()});
  }
  const int n = static_cast<int>(FButtons.size());
  const int groupWidth = n > 0 ? n * buttonWidth + (n - 1) * buttonSpacing : 0;

  const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
  const int clientHeight = iconTextHeight + buttonHeight + vSpacing + 2 * vMargin;
  setFixedSize(clientWidth, clientHeight);

  if (icon) {
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(DialogIcon(DlgType), nullptr, this).pixmap(32, 32));
    image->setGeometry(hMargin, vMargin, 32, 32);
  }

  Message = new TMessageLabel(this);
  Message->setObjectName(QStringLiteral("Message"));
  Message->setTextFormat(Qt::PlainText);
  Message->setWordWrap(true);
  Message->setText(ToQt(Text));
  int left = hMargin + iconTextWidth - textWidth;
  if (layoutDirection() == Qt::RightToLeft) left = clientWidth - left - textWidth;
  Message->setGeometry(left, vMargin, textWidth, textHeight);

  auto find = [this](int Kind) -> QPushButton* {
    for (QPushButton* button : FButtons)
      if (button->property("buttonKind").toInt() == Kind) return button;
    return nullptr;
  };
  FDefaultButton = find(mbOK) ? find(mbOK) : find(mbYes) ? find(mbYes) : find(mbRetry);
  FCancelButton = find(mbCancel) ? find(mbCancel) : find(mbNo) ? find(mbNo) : find(mbOK);
  if (FDefaultButton) FDefaultButton->setDefault(true);

  int x = (clientWidth - groupWidth) / 2;
  const int top = iconTextHeight + vMargin + vSpacing;
  for (QPushButton* button : FButtons) {
    button->setGeometry(x, top, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
  }
  move(screen.center() - QPoint(clientWidth / 2, clientHeight / 2));
}

void TMessageForm::AddButton(int Kind) {
  auto* button = new QPushButton(ToQt(ButtonCaption(Kind)), this);
  if (Kind < ButtonKindCount) button->setObjectName(QString::fromLatin1(ButtonKinds[Kind].Name));
  button->setProperty("buttonKind", Kind);
  const int result = ButtonModalResult(Kind);
  // Help stays open: the program has no help viewer to show HelpContext in.
  if (result != mrNone) connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
  FButtons.push_back(button);
}

std::string TMessageForm::ClipboardText() const {
  const std::string divider = std::string(27, '-') + "\r\n";
  std::string captions;
  for (const QPushButton* button : FButtons) {
    std::string caption = button->text().toStdString();
    std::erase(caption, '&');
    captions += caption + "   ";
  }
  return divider + windowTitle().toStdString() + "\r\n" + divider + FText + "\r\n" + divider + captions + "\r\n" +
         divider;
}

void TMessageForm::reject() {
  done(FCancelButton ? ButtonModalResult(FCancelButton->property("buttonKind").toInt()) : mrCancel);
}

void TMessageForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_C && Event->modifiers() == Qt::ControlModifier) {
    QApplication::beep();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQt(ClipboardText()));
    Event->accept();
    return;
  }
  if (Event->key() == Qt::Key_Escape && !FCancelButton) {
    Event->accept();  // no cancel button: Escape does nothing
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TMessageForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FDefaultButton) FDefaultButton->setFocus();
}

std::unique_ptr<TMessageForm> CreateMessageForm(const std::string& Text, TMsgDlgType DlgType,
                                                TMsgDlgButtons Buttons) {
  return std::make_unique<TMessageForm>(Text, DlgType, Buttons);
}
