// Picking control points, edges, faces, curves and model items with the mouse,
// dragging the active control point in the parallel views and nudging it with the
// arrow keys.
//
// Repaints go through the viewports' Refresh, which the window coalesces into one
// frame per pass of the event loop, so a fast drag never queues frames behind the
// mouse.

#include <cmath>
#include <functional>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/craft_base.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "viewport/viewport.h"

namespace {

// An element is hit when it is drawn at most this many pixels from the cursor.
constexpr int32_t PickTolerance = 3;
// A drag starts only once the mouse has gone this far from where it was pressed.
constexpr double DragThreshold = 3;

constexpr uint16_t VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
constexpr uint16_t VK_ADD = 107, VK_OEM_PLUS = 187, VK_SUBTRACT = 109, VK_OEM_MINUS = 189;

void TakeFocus(TVeskViewport& Viewport) {
  TVeskViewportHost* Host = Viewport.GetHost();
  if (Host && !Host->Focused()) Host->SetFocus();
}

void RefreshViewports(const TVeskCraft& Model, bool WireframeOnly) {
  for (TVeskViewport* Viewport : Model.GetViewports())
    if (!WireframeOnly || Viewport->GetViewportMode() == vmWireFrame) Viewport->Refresh();
}

template <class T>
T* FirstWithin(const TFasterList<T>& List, const std::function<bool(T&)>& Hit) {
  for (T* Item : List)
    if (Hit(*Item)) return Item;
  return nullptr;
}

// What a left press hit; the search stops at the first element within reach.
struct TPick {
  TVeskSubdivisionControlPoint* Point = nullptr;
  bool Picked = false;
  bool CurvePicked = false;
};

class TPicker {
public:
  TPicker(TVeskCraft& Model, TVeskViewport& Viewport, int X, int Y, bool Ctrl)
      : FModel(Model), FSurface(Model.GetSurface()), FViewport(Viewport), FX(X), FY(Y), FCtrl(Ctrl) {}

  TPick Run() {
    TPick Result;
    Result.Point = FindPoint();
    if (Result.Point) {
      Result.Picked = true;
    } else if (PickEdge() || PickFace()) {
      Result.Picked = true;
      RefreshViewports(FModel, false);
    } else if (PickCurve()) {
      Result.Picked = Result.CurvePicked = true;
    } else if (PickItems()) {
      Result.Picked = true;
      RefreshViewports(FModel, true);
    } else if (PickAttachmentItem()) {
      Result.Picked = true;
      RefreshViewports(FModel, false);
    }
    return Result;
  }

private:
  TVeskSubdivisionControlPoint* FindPoint() const {
    return FirstWithin<TVeskSubdivisionControlPoint>(FSurface.ControlPoints(), [this](TVeskSubdivisionControlPoint& P) {
      return P.FGetVisible() && P.DistanceToCursor(FX, FY, FViewport) <= PickTolerance;
    });
  }

  bool PickEdge() {
    T3DCoordinate Where;
    TVeskSubdivisionControlEdge* Edge = FirstWithin<TVeskSubdivisionControlEdge>(
        FSurface.ControlEdges(), [this, &Where](TVeskSubdivisionControlEdge& E) {
          return E.FGetVisible() && E.DistanceToCursor(FX, FY, FViewport, Where) <= PickTolerance;
        });
    if (!Edge) return false;
    Edge->FSetSelected(!Edge->FGetSelected());
    if (FCtrl) Edge->SelectEdgeLoop();
    return true;
  }

  bool PickFace() {
    if (!FModel.GetDisplay().GetShowInteriorEdges()) return false;
    FSurface.ShowInteriorEdges = true;
    T3DCoordinate Where;
    TVeskSubdivisionControlFace* Face = FirstWithin<TVeskSubdivisionControlFace>(
        FSurface.ControlFaces(), [this, &Where](TVeskSubdivisionControlFace& F) {
          return F.FGetVisible() && F.DistanceToCursor(FX, FY, FViewport, Where) <= PickTolerance;
        });
    if (!Face) return false;
    Face->FSetSelected(!Face->FGetSelected());
    if (FCtrl) Face->SelectConnected();
    return true;
  }

  bool PickCurve() {
    TVeskSubdivisionControlCurve* Curve = FirstWithin<TVeskSubdivisionControlCurve>(
        FSurface.ControlCurves(), [this](TVeskSubdivisionControlCurve& C) {
          return C.FGetVisible() && C.DistanceToCursor(FX, FY, FViewport) <= PickTolerance;
        });
    if (!Curve) return false;
    Curve->FSetSelected(!Curve->FGetSelected());
    return true;
  }

  // Flow lines, then markers: each toggles its selection. Hidden items cannot be
  // picked, as they are not drawn.
  bool PickItems() {
    const TVeskDisplay& Display = FModel.GetDisplay();
    TVeskCraftBase* Item = nullptr;
    if (Display.GetShowFlowlines()) Item = FirstWithin<TVeskCraftBase>(FModel.Flowlines, [this](TVeskCraftBase& F) {
        return F.DistanceToCursor(FX, FY, FViewport) <= PickTolerance;
      });
    if (!Item && Display.GetShowMarkers())
      Item = FirstWithin<TVeskCraftBase>(FModel.Markers, [this](TVeskCraftBase& M) {
        return static_cast<TVeskMarker&>(M).Visible && M.DistanceToCursor(FX, FY, FViewport) <= PickTolerance;
      });
    if (!Item) return false;
    Item->SetSelected(!Item->GetSelected());
    return true;
  }

  // The attachments' items (tanks) last.
  bool PickAttachmentItem() {
    for (int I = 0; I < FModel.GetAttachmentCount(); ++I)
      if (FModel.GetAttachment(I)->PickItem(FViewport, FX, FY, PickTolerance)) return true;
    return false;
  }

  TVeskCraft& FModel;
  TVeskSubdivisionSurface& FSurface;
  TVeskViewport& FViewport;
  const int FX, FY;
  const bool FCtrl;
};

// The point's new coordinate for the mouse at model coordinates (U, V) of the
// view plane. In the body plan a point at or aft of the split is shown mirrored.
T3DCoordinate DraggedCoordinate(T3DCoordinate P, TVeskViewType View, float Split, float U, float V) {
  switch (View) {
    case fvBodyplan:
      P.Y = Split >= P.X ? -U : U;
      P.Z = V;
      break;
    case fvProfile:
      P.X = U;
      P.Z = V;
      break;
    case fvPlan:
      P.X = U;
      P.Y = V;
      break;
    case fvPerspective: break;
  }
  return P;
}

// The coordinate after one arrow key; false for any other key.
bool NudgedCoordinate(T3DCoordinate& P, TVeskViewType View, float Split, float I, uint16_t Key) {
  // Left and right move along the view's horizontal axis, up and down along its
  // vertical one. In the body plan the horizontal axis is y, reversed for a point
  // shown on the starboard side so that left moves it outward on the screen.
  float* Horizontal = View == fvBodyplan ? &P.Y : &P.X;
  float* Vertical = View == fvPlan ? &P.Y : &P.Z;
  const float Right = View == fvBodyplan ? (Split >= P.X ? -I : I) : I;
  switch (Key) {
    case VK_LEFT: *Horizontal -= Right; return true;
    case VK_RIGHT: *Horizontal += Right; return true;
    case VK_UP: *Vertical += I; return true;
    case VK_DOWN: *Vertical -= I; return true;
    default: return false;
  }
}

}  // namespace

void TVeskCraft::MouseDown(TVeskViewport& Viewport, TMouseButton Button, bool& Picked, int X, int Y,
                           TShiftState Shift) {
  Picked = false;
  if (Button == mbRight) {
    SetEditMode(0);
    return;
  }
  if (Button != mbLeft) return;
  if (FEditMode == 0) {
    const bool Ctrl = (Shift & ssCtrl) != 0;
    const TPick Pick = TPicker(*this, Viewport, X, Y, Ctrl).Run();
    Picked = Pick.Picked;
    if (TVeskSubdivisionControlPoint* Point = Pick.Point) {
      TVeskSubdivisionControlPoint* Activate = Point;
      if (Ctrl) {
        Point->FSetSelected(!Point->FGetSelected());
        if (!Point->FGetSelected()) {
          const int Count = GetSelectedControlPointCount();
          Activate = Count > 0 ? GetSelectedControlPoint(Count - 1) : nullptr;
          SetActiveControlPoint(Activate);
        }
      } else {
        for (int I = GetSelectedControlPointCount() - 1; I >= 0; --I) GetSelectedControlPoint(I)->FSetSelected(false);
        Point->FSetSelected(true);
      }
      RefreshViewports(*this, false);
      if (Activate != FActiveControlPoint) SetActiveControlPoint(Activate);
      DragArmed = true;
      PointDragged = false;
      DragX = X;
      DragY = Y;
    }
    if (Pick.CurvePicked) RefreshViewports(*this, true);
  }
  TakeFocus(Viewport);
}

void TVeskCraft::MouseMove(TVeskViewport& Viewport, TShiftState Shift, int X, int Y) {
  TVeskSubdivisionControlPoint* Point = FActiveControlPoint;
  if (FEditMode != 0 || !Point || !DragArmed || !(Shift & ssLeft) || Viewport.GetViewType() == fvPerspective) return;
  if (X == DragX && Y == DragY) return;
  if (!PointDragged) {
    if (std::hypot(static_cast<double>(X - DragX), static_cast<double>(Y - DragY)) < DragThreshold) return;
    if (Point->FGetLocked()) {
      // Once per drag: the drag ends here, so the following moves stay quiet.
      DragArmed = false;
      ShowMessageDialog(Userstring(191) + "!", mtWarning, {mbOK});
      return;
    }
    CreateUndoObject(*this, Userstring(190), true);
    // The tanks stop following the hull until the mouse is released, so that
    // every move stays fast.
    for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->BeginPointDrag();
  }
  SetFileChanged(true);
  PointDragged = true;
  float U = 0, V = 0;
  Viewport.ScreenToModel(TPoint{X, Y}, U, V);
  const float Split = GetProjectSettings().GetSplitSectionLocation();
  Point->FSetCoordinate(DraggedCoordinate(Point->FGetCoordinate(), Viewport.GetViewType(), Split, U, V));
  SetActiveControlPoint(Point);
  SetBuild(false);
  TakeFocus(Viewport);
  RefreshViewports(*this, false);
  if (LinesplanViewport) LinesplanViewport->Refresh();
  DragX = X;
  DragY = Y;
}

void TVeskCraft::MouseUp(TVeskViewport& Viewport, TMouseButton, TShiftState, int, int) {
  DragArmed = false;
  TakeFocus(Viewport);
  bool RedrawItems = false;
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments)
    RedrawItems = Attachment->EndPointDrag(PointDragged) || RedrawItems;
  if (RedrawItems) Redraw();
  PointDragged = false;
}

void TVeskCraft::KeyUp(TVeskViewport& Viewport, uint16_t& Key, TShiftState) {
  const TVeskViewType View = Viewport.GetViewType();
  if (View == fvPerspective) return;
  TVeskSubdivisionControlPoint* Point = FActiveControlPoint;
  T3DCoordinate P = Point ? Point->FGetCoordinate() : T3DCoordinate{};
  TVeskDisplay& Display = GetDisplay();
  const float Split = GetProjectSettings().GetSplitSectionLocation();
  if (Point && NudgedCoordinate(P, View, Split, Display.GetCursorIncrement(), Key)) {
    // A locked point stays where it is: no snapshot and no change to record.
    if (Point->FGetLocked()) return;
    CreateUndoObject(*this, Userstring(190), true);
    SetFileChanged(true);
    Point->FSetCoordinate(P);
    SetActiveControlPoint(Point);
    SetBuild(false);
    TakeFocus(Viewport);
    Redraw();
    return;
  }
  if (Key == VK_ADD || Key == VK_OEM_PLUS) Display.SetCursorIncrement(static_cast<float>(Display.GetCursorIncrement() * 1.1L));
  if (Key == VK_SUBTRACT || Key == VK_OEM_MINUS) Display.SetCursorIncrement(static_cast<float>(Display.GetCursorIncrement() / 1.1L));
}
