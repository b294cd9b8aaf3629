// The guarded entry of Qt handlers: nothing a handler throws passes it; the user
// hears of a std::exception through the message seam, anything else is logged.

#include "platform/qt/guard_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/scripted_messages.h"

TEST(GuardUi, AHandlerThatReturnsIsLeftAlone) {
  TScriptedMessages Messages;
  int Runs = 0;
  EXPECT_TRUE(GuardUi([&] { ++Runs; }));
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST(GuardUi, AStandardExceptionIsShownAsAnError) {
  TScriptedMessages Messages;
  EXPECT_FALSE(GuardUi([] { throw std::runtime_error("The file could not be written."); }));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "The file could not be written.");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
}

TEST(GuardUi, AnUnknownExceptionIsLoggedAndNotShown) {
  TScriptedMessages Messages;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(GuardUi([] { throw 42; }));
  const std::string Log = testing::internal::GetCapturedStderr();
  EXPECT_NE(Log.find("unknown error"), std::string::npos) << Log;
  EXPECT_TRUE(Messages.Shown.empty());
}

namespace {

// A message service that fails itself, as one may when memory runs out.
class TBrokenMessages final : public TMessageDialogService {
public:
  TBrokenMessages() { SetMessageDialogService(this); }
  ~TBrokenMessages() override { SetMessageDialogService(nullptr); }
  int Show(const TMessageRequest&) override { throw std::runtime_error("no message box"); }
};

}  // namespace

TEST(GuardUi, AMessageThatCannotBeShownIsLogged) {
  TBrokenMessages Messages;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(GuardUi([] { throw std::runtime_error("The model could not be read."); }));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The model could not be read."), std::string::npos);
}
