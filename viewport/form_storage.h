#pragma once
// TVeskFormStorage: the placement of a dialog window, of its named controls and
// the view settings of its viewports, as fractions of the screen size, so that a
// dialog reopens during the same run as the user left it, even after the screen
// resolution changed. Kept in memory only. This is the record; taking it from a
// window and giving it back is the widget host's (viewport/widget/form_storage.h).

#include <cstdint>
#include <string>
#include <vector>

#include "viewport/viewport.h"

enum TWindowState : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TVeskViewportStorage {
  std::string Name;
  TVeskViewType ViewType = fvPerspective;
  TVeskViewportmode ViewportMode = vmWireFrame;
  float Elevation = 0;
  float Angle = 0;
};

// Widths and lefts as fractions of the screen width, heights and tops of its height.
struct TVeskCompStorage {
  std::string Name;
  float Width = 0, Height = 0, Left = 0, Top = 0;
};

class TVeskFormStorage {
public:
  TVeskFormStorage() { Clear(); }

  std::string ClassName;
  std::string FormName;
  float Top = 0, Left = 0, Width = 0, Height = 0;
  TWindowState WindowState = wsNormal;
  std::vector<TVeskViewportStorage> ViewportRecords;
  std::vector<TVeskCompStorage> ControlRecords;
  int ViewportCount() const { return static_cast<int>(ViewportRecords.size()); }
  int ControlCount() const { return static_cast<int>(ControlRecords.size()); }

  void Clear() {
    ClassName.clear();
    FormName.clear();
    ViewportRecords.clear();
    ControlRecords.clear();
  }
};
