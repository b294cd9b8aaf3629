// The hourglass cursor of the long commands: shown while they work, given back in
// every case, and never left on while the user is asked something.

#include <QCursor>
#include <QGuiApplication>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "edit_fixture.h"
#include "platform/busy_cursor.h"
#include "platform/qt/busy_cursor.h"
#include "support/counting_cursor.h"

namespace {

// Records whether the hourglass was showing when a message came, and can throw
// instead of answering.
class TWatchingMessages final : public TMessageDialogService {
public:
  explicit TWatchingMessages(const TCountingCursor& Cursor) : FCursor(Cursor) { SetMessageDialogService(this); }
  ~TWatchingMessages() override { SetMessageDialogService(nullptr); }
  int Show(const TMessageRequest& Request) override {
    DepthSeen.push_back(FCursor.Depth);
    if (Throw) throw std::runtime_error("message refused");
    return EscapeResult(Request.Buttons);
  }
  bool Throw = false;
  std::vector<int> DepthSeen;

private:
  const TCountingCursor& FCursor;
};

class BusyCursorTest : public EditTest {
protected:
  TCountingCursor Cursor;
};

}  // namespace

TEST(BusyCursor, WithoutServiceNothingHappensAndEndFollowsBeginOnThrow) {
  { TBusyCursor Idle; }
  TCountingCursor Cursor;
  EXPECT_THROW(
      {
        TBusyCursor Outer;
        TBusyCursor Inner;
        EXPECT_EQ(Cursor.Depth, 2);
        throw std::runtime_error("interrupted");
      },
      std::runtime_error);
  EXPECT_EQ(Cursor.Begins, 2);
  EXPECT_EQ(Cursor.Depth, 0);
}

TEST(BusyCursor, QtServiceStacksOverrideCursors) {
  InstallQtBusyCursor();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  {
    TBusyCursor Busy;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QGuiApplication::restoreOverrideCursor();
  SetBusyCursorService(nullptr);
}

TEST_F(BusyCursorTest, LongCommandsShowAndRestoreTheCursor) {
  MakeGrid();
  const struct {
    const char* Name;
    std::function<void()> Run;
  } Commands[] = {
      {"save", [&] { Model->SetFilename(File("a.vsk")); Model->FilenameSet = true; Edit->FileSave(); }},
      {"open", [&] { Edit->FileOpen(File("a.vsk")); }},
      {"open missing", [&] { Edit->FileOpen(File("missing.vsk")); }},
      {"lock", [&] { Select({0, 1}); Edit->PointsLock(); }},
      {"unlock all", [&] { Edit->PointsUnlockAll(); }},
      {"remove unused", [&] { Edit->RemoveUnusedPoints(); }},
      {"collapse", [&] { Select({1}); Edit->PointCollapse(); }},
  };
  for (const auto& Command : Commands) {
    SCOPED_TRACE(Command.Name);
    const int Before = Cursor.Begins;
    Command.Run();
    EXPECT_GT(Cursor.Begins, Before);
    EXPECT_EQ(Cursor.Depth, 0);
  }
  EXPECT_EQ(Cursor.Begins, Cursor.Ends);
}

TEST_F(BusyCursorTest, MessagesOfPointCommandsComeWithTheNormalCursor) {
  MakeGrid();
  Point(0)->FSetLocked(true);
  TWatchingMessages Watch(Cursor);
  Edit->RemoveUnusedPoints();
  Edit->PointsUnlockAll();
  EXPECT_EQ(Watch.DepthSeen, (std::vector<int>{0, 0}));
  EXPECT_GT(Cursor.Begins, 0);
}

TEST_F(BusyCursorTest, FailingOpenRestoresTheCursorAlsoWhenItThrows) {
  std::ofstream(File("bad.vsk"), std::ios::binary) << "not a model file at all";
  TWatchingMessages Watch(Cursor);
  EXPECT_FALSE(Edit->FileOpen(File("bad.vsk")));
  EXPECT_EQ(Cursor.Depth, 0);

  Watch.Throw = true;
  // The message about a file that cannot be opened throws out of the command.
  EXPECT_THROW(Edit->FileOpen(File("missing.vsk")), std::runtime_error);
  EXPECT_EQ(Cursor.Depth, 0);
  EXPECT_EQ(Cursor.Begins, Cursor.Ends);
  EXPECT_GT(Cursor.Begins, 0);
}
