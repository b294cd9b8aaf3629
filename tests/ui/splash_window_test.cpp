// The splash window on the offscreen platform: its version, the translator line,
// and when it closes.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/language_fixture.h"
#include "ui/splash_window.h"

namespace {

// Shown (its start runs) and kept in a guarded pointer: it destroys itself.
QPointer<TVeskSplashWindow> Shown() {
  QPointer<TVeskSplashWindow> Splash = ShowSplashWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Splash.data()));
  return Splash;
}

void Destroy(QPointer<TVeskSplashWindow>& Splash) {
  if (Splash) Splash->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Splash.isNull());
}

TEST(TVeskSplashWindow, ShowsTheVersionOnItsPicture) {
  QPointer<TVeskSplashWindow> Splash = Shown();
  EXPECT_EQ(Splash->VersionLabel().text(), "Version 3.20");
  EXPECT_EQ(Splash->size(), QSize(500, 304));
  EXPECT_EQ(Splash->windowTitle(), "");
  EXPECT_TRUE(Splash->Timer().isActive());
  EXPECT_EQ(Splash->Timer().interval(), 100);
  EXPECT_FALSE(Splash->TranslatorLabel().isVisible());  // no language file
  // The picture is our own and not empty.
  const QImage Picture = SplashPicture();
  EXPECT_EQ(Picture.size(), QSize(500, 304));
  EXPECT_NE(Picture.pixel(10, 10), Picture.pixel(370, 200));
  Destroy(Splash);
}

TEST(TVeskSplashWindow, ClosesAtTheThirtyFirstTick) {
  QPointer<TVeskSplashWindow> Splash = Shown();
  for (int Tick = 1; Tick <= 30; ++Tick) Splash->TimerTimer();
  EXPECT_TRUE(Splash->isVisible());
  EXPECT_EQ(Splash->CountedTime(), 3000);
  Splash->TimerTimer();
  EXPECT_FALSE(Splash->isVisible());
  EXPECT_FALSE(Splash->Timer().isActive());
  Destroy(Splash);
}

TEST(TVeskSplashWindow, AClickOnThePictureClosesItAtOnce) {
  QPointer<TVeskSplashWindow> Splash = Shown();
  QTest::mouseClick(Splash.data(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 150));
  EXPECT_FALSE(Splash->isVisible());
  Destroy(Splash);
}

TEST(TVeskSplashWindow, TheTranslatorLineShowsOnlyARealName) {
  const struct {
    const char* Author;  // nullptr: no such entry
    bool Shown;
  } Cases[] = {{"Translation: Jan de Vries", true},
               {"Translation: <Your name>", false},
               {"TRANSLATION: <YOUR NAME>", false},
               {nullptr, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Author ? Case.Author : "none");
    std::vector<TLanguageSectionTexts> Sections = {{"User", {{"User0279", "Versie"}}}};
    if (Case.Author) Sections.push_back({"Translation", {{"Author", Case.Author}}});
    TCurrentLanguage Language("Splash", Sections);
    ASSERT_NE(Language.Language, nullptr);
    QPointer<TVeskSplashWindow> Splash = Shown();
    EXPECT_EQ(Splash->TranslatorLabel().isVisible(), Case.Shown);
    if (Case.Shown) EXPECT_EQ(Splash->TranslatorLabel().text().toStdString(), Case.Author);
    EXPECT_EQ(Splash->VersionLabel().text(), "Versie 3.20");
    Destroy(Splash);
  }
}

}  // namespace
