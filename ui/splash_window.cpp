#include "ui/splash_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "foundation/file_version.h"
#include "foundation/language_file.h"
#include "foundation/user_strings.h"
#include "platform/qt/form_translation.h"
#include "platform/qt/guard_ui.h"

namespace {

constexpr int PictureWidth = 500;
constexpr int PictureHeight = 304;

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) == 0;
}

// Sections of a round-bilged hull as the body plan shows them, from midship on
// towards the bow: each runs from the keel at Base up to the sheer, fuller ones
// further aft, mirrored about the centre line.
void DrawBodyPlan(QPainter& P, QPointF Base, double HalfBeam, double Depth) {
  for (int Station = 0; Station <= 6; ++Station) {
    const double Width = HalfBeam * std::cos(Station * 0.22);
    const double Fullness = 1.0 + 0.25 * Station;
    for (const double Side : {1.0, -1.0}) {
      QPainterPath Section(Base);
      for (int k = 1; k <= 24; ++k) {
        const double t = k / 24.0 * M_PI / 2;
        Section.lineTo(Base.x() + Side * Width * std::pow(std::sin(t), 1.0 / Fullness),
                       Base.y() - Depth * (1.0 - std::cos(t)));
      }
      P.drawPath(Section);
    }
  }
}

}  // namespace

QImage SplashPicture() {
  QImage Picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
  QPainter P(&Picture);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Sky(0, 0, 0, PictureHeight);
  Sky.setColorAt(0.0, QColor(12, 28, 58));
  Sky.setColorAt(0.55, QColor(30, 72, 118));
  Sky.setColorAt(0.56, QColor(14, 46, 76));
  Sky.setColorAt(1.0, QColor(4, 14, 28));
  P.fillRect(Picture.rect(), Sky);
  // A faint grid of stations and waterlines, as on a lines plan.
  P.setPen(QPen(QColor(255, 255, 255, 28), 1));
  for (int x = 20; x < PictureWidth; x += 40) P.drawLine(x, 0, x, PictureHeight);
  for (int y = 16; y < PictureHeight; y += 32) P.drawLine(0, y, PictureWidth, y);
  P.setPen(QPen(QColor(220, 235, 255, 200), 1.4));
  DrawBodyPlan(P, QPointF(370, 250), 95, 120);
  P.setPen(QPen(QColor(255, 200, 80, 220), 1.2));
  P.drawLine(QPointF(260, 168), QPointF(480, 168));  // the design waterline
  QFont Title("DejaVu Sans");
  Title.setPixelSize(46);
  Title.setBold(true);
  P.setFont(Title);
  P.setPen(QColor(240, 246, 255));
  P.drawText(QRect(24, 70, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, "KORVAline");
  QFont Subtitle("DejaVu Sans");
  Subtitle.setPixelSize(14);
  P.setFont(Subtitle);
  P.setPen(QColor(170, 200, 235));
  P.drawText(QRect(28, 128, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, "hull design and naval architecture");
  return Picture;
}

std::string TranslatorCredit() {
  const TVeskLanguageFile* Language = CurrentLanguage();
  if (!Language) return {};
  const std::string Text = Language->GetText("Translation", "Author");
  return SameTextIgnoringCase(Text, "Translation: <Your name>") ? std::string() : Text;
}

TVeskSplashWindow::TVeskSplashWindow(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("VeskSplashWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette Black = palette();
  Black.setColor(QPalette::Window, Qt::black);
  setPalette(Black);
  setFixedSize(PictureWidth, PictureHeight);

  FImage1 = new QLabel(this);
  FImage1->setObjectName("Image1");
  FImage1->setPixmap(QPixmap::fromImage(SplashPicture()));
  FImage1->setGeometry(rect());
  FImage1->setAttribute(Qt::WA_TransparentForMouseEvents);

  FVersionLabel = new QLabel("Version 0.00", this);
  FVersionLabel->setObjectName("VersionLabel");
  FVersionLabel->setTextFormat(Qt::PlainText);
  QFont VersionFont("Arial Black");
  VersionFont.setPixelSize(13);
  VersionFont.setWeight(QFont::Black);
  FVersionLabel->setFont(VersionFont);
  FVersionLabel->setStyleSheet("color: rgb(89, 89, 89); background: transparent;");
  FVersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FVersionLabel->setGeometry(PictureWidth - 220, PictureHeight - 34, 200, 20);

  FTranslatorLabel = new QLabel(this);
  FTranslatorLabel->setObjectName("TranslatorLabel");
  FTranslatorLabel->setTextFormat(Qt::PlainText);
  QFont CreditFont("Arial Narrow");
  CreditFont.setBold(true);
  FTranslatorLabel->setFont(CreditFont);
  FTranslatorLabel->setStyleSheet("color: black; background: transparent;");
  FTranslatorLabel->setGeometry(8, 6, PictureWidth - 16, 20);
  FTranslatorLabel->hide();

  FTimer = new QTimer(this);
  FTimer->setObjectName("Timer");
  FTimer->setInterval(TimerInterval);
  connect(FTimer, &QTimer::timeout, this, [this] { GuardUi([this] { TimerTimer(); }); });
}

void TVeskSplashWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  GuardUi([this] {
    FVersionLabel->setText(QString::fromStdString(Userstring(279) + " " + VersionString(fv320)));
    const std::string Credit = TranslatorCredit();
    FTranslatorLabel->setText(QString::fromStdString(Credit));
    FTranslatorLabel->setVisible(!Credit.empty());
    FCountedTime = 0;
    FTimer->start();
    setWindowTitle(QString());
  });
}

void TVeskSplashWindow::TimerTimer() {
  FCountedTime += FTimer->interval();
  if (FCountedTime > DisplayTime) close();
}

void TVeskSplashWindow::mouseReleaseEvent(QMouseEvent*) {
  FTimer->stop();
  close();
}

void TVeskSplashWindow::closeEvent(QCloseEvent* Event) {
  FTimer->stop();
  Event->accept();
}

TVeskSplashWindow* ShowSplashWindow() {
  auto* Splash = new TVeskSplashWindow();
  TranslateForm(Splash);
  if (const QScreen* Screen = Splash->screen()) {
    Splash->move(Screen->availableGeometry().center() - Splash->rect().center());
  }
  Splash->show();
  Splash->repaint();
  return Splash;
}
