#pragma once
// The Qt dialogs behind the input query, the colour chooser, the folder chooser
// and the font chooser. Each runs modally through RunModal, so a test can drive the real
// dialog headless.

#include "platform/color_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/font_chooser.h"
#include "platform/input_query.h"

class TQtInputQueryService final : public TInputQueryService {
public:
  bool Ask(const std::string& Caption, const std::string& Prompt, std::string& Value) override;
};

class TQtColorChooserService final : public TColorChooserService {
public:
  bool Choose(TColor& Color) override;
};

class TQtFolderChooserService final : public TFolderChooserService {
public:
  bool Choose(const std::string& Title, std::string& Folder) override;
};

class TQtFontChooserService final : public TFontChooserService {
public:
  bool Choose(TFontChoice& Font) override;
};

// Makes the four Qt dialogs answer; needs a QApplication.
void InstallQtQueryServices();
