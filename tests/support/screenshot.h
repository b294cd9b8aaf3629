#pragma once
// What the screenshot tests share: they run only on an X server (CI runs them
// under Xvfb) and leave their pictures in the test output folder for a person to
// look at.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_paths.h"

// On the xcb platform with a display; the tests skip themselves otherwise.
inline bool OnXDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == "xcb";
}

// Saves Image as a PNG named Name in the test output folder and says where.
inline void SaveScreenshot(const QImage& Image, const std::string& Name) {
  const std::filesystem::path Path = TestOutputDir() / Name;
  EXPECT_TRUE(Image.save(QString::fromStdString(Path.string()), "PNG")) << Path;
  std::printf("saved %s\n", Path.string().c_str());
}
