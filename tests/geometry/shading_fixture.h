#pragma once
// Shared by the tests of the shaded surface: a viewport fitted to a box, and where
// its eye is in model space.

#include "viewport/viewport.h"

inline T3DCoordinate Eye(const TVeskViewport& V) {
  T3DCoordinate e;
  V.RotateFromCamera(V.GetCameraLocation(), e);
  return e;
}

// Fits a viewport to Min .. Max on a W x H frame.
inline void Fit(TVeskViewport& V, TVeskViewType Type, const T3DCoordinate& Min, const T3DCoordinate& Max,
                int W = 200, int H = 200) {
  V.SetFrameSize(W, H);
  V.OnRequestExtents = [Min, Max](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
    A = Min;
    B = Max;
  };
  V.SetViewType(Type);
  V.ZoomExtents();
}
