#pragma once
// TVeskSplashWindow: the picture shown over the main window at start-up and by
// Help - About: the program's version and, when the current language file names
// one, its translator. It closes itself after three seconds or when clicked, and
// is destroyed when closed.

#include <QWidget>

class QLabel;
class QTimer;

class TVeskSplashWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int DisplayTime = 3000;  // milliseconds
  static constexpr int TimerInterval = 100;

  explicit TVeskSplashWindow(QWidget* Parent = nullptr);

  QLabel& VersionLabel() { return *FVersionLabel; }
  QLabel& TranslatorLabel() { return *FTranslatorLabel; }
  QTimer& Timer() { return *FTimer; }
  int CountedTime() const { return FCountedTime; }
  // One tick of the timer: the time counts on, and the window closes once it is
  // past the display time.
  void TimerTimer();

protected:
  void showEvent(QShowEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  QLabel* FImage1;
  QLabel* FVersionLabel;
  QLabel* FTranslatorLabel;
  QTimer* FTimer;
  int FCountedTime = 0;
};

// The translator named by the current language file; empty without a language
// file, without the entry, or for the file's placeholder "Translation: <Your name>".
std::string TranslatorCredit();

// The picture of the splash window, 500 x 304, drawn by the program.
QImage SplashPicture();

// A new splash window owned by the application, translated, shown without being
// modal and painted at once.
TVeskSplashWindow* ShowSplashWindow();
