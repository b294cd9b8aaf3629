/*
 * Opens the viewport's dialogs as local objects on the window that hosts the viewport, or without
 * an owner when the host is no widget; saving an image exchanges its settings with the caller,
 * while blending and lighting are handed the viewport itself.
 */
#include "ui/dialogs/qt_viewport_dialogs.h"

#include <QWidget>

#include "platform/qt/form_translation.h"
#include "ui/dialogs/background_blend_dialog.h"
#include "ui/dialogs/lighting_dialog.h"
#include "ui/dialogs/save_image_dialog.h"
#include "viewport/viewport.h"

namespace {

// The window that shows the viewport, if it has one.
QWidget* OwnerWindow(const TVeskViewport& Viewport) { return dynamic_cast<QWidget*>(Viewport.GetHost()); }

}  // namespace

bool TQtViewportDialogs::SaveImage(TVeskViewport& Viewport, int& Width, int& Height, std::string& FileName) {
  TSaveImageDialog Dialog(OwnerWindow(Viewport));
  TranslateForm(&Dialog);
  Dialog.SetImageWidth(Width);
  Dialog.SetImageHeight(Height);
  Dialog.SetFileName(FileName);
  if (!Dialog.Execute()) return false;
  Width = Dialog.GetImageWidth();
  Height = Dialog.GetImageHeight();
  FileName = Dialog.GetFileName();
  return true;
}

bool TQtViewportDialogs::BackgroundBlending(TVeskViewport& Viewport) {
  TVeskBackgroundBlendDialog Dialog(OwnerWindow(Viewport));
  TranslateForm(&Dialog);
  return Dialog.Execute(Viewport);
}

// The dialog translates itself once it is filled.
bool TQtViewportDialogs::Lighting(TVeskViewport& Viewport) {
  TVeskLightingDialog Dialog(OwnerWindow(Viewport));
  return Dialog.Execute(Viewport);
}

// The static object lives until the program ends, so the registered pointer stays valid for the
// run. A repeated call registers the same object again.
void InstallViewportDialogs() {
  static TQtViewportDialogs Dialogs;
  SetViewportDialogs(&Dialogs);
}
