// Shared main for the test programs: a QGuiApplication exists for every test
// (offscreen), so platform code can paint and measure fonts in any of them.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
