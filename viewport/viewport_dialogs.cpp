#include "viewport/viewport_dialogs.h"

#include "viewport/viewport.h"

namespace {

class TCancellingDialogs final : public TVeskViewportDialogs {
public:
  bool SaveImage(TVeskViewport&, int&, int&, std::string&) override { return false; }
  bool BackgroundBlending(TVeskViewport&) override { return false; }
  bool Lighting(TVeskViewport&) override { return false; }
};

TCancellingDialogs GHeadless;
TVeskViewportDialogs* GDialogs = nullptr;

}  // namespace

void SetViewportDialogs(TVeskViewportDialogs* Dialogs) { GDialogs = Dialogs; }

TVeskViewportDialogs& ViewportDialogs() { return GDialogs ? *GDialogs : GHeadless; }

void TVeskViewport::ShowLightingDialog() { ViewportDialogs().Lighting(*this); }
