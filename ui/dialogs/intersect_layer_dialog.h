#pragma once
// TVeskIntersectLayerDialog: two layers whose intersection the layer
// intersection inserts as new points: into the first, where it meets the second.

#include <vector>

#include "ui/dialogs/modal_form.h"

class QComboBox;
class QLabel;
class QToolButton;
class TVeskSubdivisionLayer;

class TVeskIntersectLayerDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskIntersectLayerDialog(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // "Insert new points in"
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox2 = nullptr;  // "Find intersection with": every layer but the first choice
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  bool Execute(const std::vector<TVeskSubdivisionLayer*>& Layers);
  void FillLayer2Box();
  // nullptr when nothing is chosen.
  TVeskSubdivisionLayer* GetLayer1() const;
  TVeskSubdivisionLayer* GetLayer2() const;
};
