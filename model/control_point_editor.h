#pragma once
// The model's view of the floating control-point editor: the window belongs to the
// program's user interface, the model only tells it which point to show and when
// to appear or go away.

class TVeskSubdivisionControlPoint;

class TVeskControlPointEditor {
public:
  virtual ~TVeskControlPointEditor() = default;
  // Shows the point's coordinates, or clears and hides the editor for nullptr.
  virtual void SetActiveControlPoint(TVeskSubdivisionControlPoint* Point) = 0;
  virtual bool IsShown() const = 0;
  // Appears without taking the focus from the window the user works in.
  virtual void ShowInactive() = 0;
  virtual void HideEditor() = 0;
};
