#include "ui/dialogs/intersect_layer_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include "foundation/message_dialog.h"
#include "geometry/subdivision/layer.h"

namespace {

void AddLayer(QComboBox& Box, TVeskSubdivisionLayer* Layer) {
  Box.addItem(QString::fromStdString(Layer->FGetName()), QVariant::fromValue(static_cast<void*>(Layer)));
}

TVeskSubdivisionLayer* LayerAt(const QComboBox& Box, int Index) {
  return static_cast<TVeskSubdivisionLayer*>(Box.itemData(Index).value<void*>());
}

TVeskSubdivisionLayer* ChosenLayer(const QComboBox& Box) {
  return Box.currentIndex() < 0 ? nullptr : LayerAt(Box, Box.currentIndex());
}

}  // namespace

TVeskIntersectLayerDialog::TVeskIntersectLayerDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Intersect two layers.");
  Label1 = NamedLabel(this, "Label1", "Insert new points in");
  ComboBox1 = NamedChild<QComboBox>(this, "ComboBox1");
  Label2 = NamedLabel(this, "Label2", "Find intersection with");
  ComboBox2 = NamedChild<QComboBox>(this, "ComboBox2");

  auto* Layout = new QGridLayout(this);
  Layout->addLayout(AddOkCancelRow(this, BitBtn1, BitBtn2), 0, 0, 1, 2);
  Layout->addWidget(Label1, 1, 0);
  Layout->addWidget(ComboBox1, 1, 1);
  Layout->addWidget(Label2, 2, 0);
  Layout->addWidget(ComboBox2, 2, 1);
  Layout->setColumnStretch(1, 1);

  ConnectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FillLayer2Box(); });
}

bool TVeskIntersectLayerDialog::Execute(const std::vector<TVeskSubdivisionLayer*>& Layers) {
  {
    const QSignalBlocker Blocker(ComboBox1);
    ComboBox1->clear();
    for (TVeskSubdivisionLayer* Layer : Layers) AddLayer(*ComboBox1, Layer);
    ComboBox1->setCurrentIndex(Layers.empty() ? -1 : 0);
  }
  FillLayer2Box();
  return ExecuteModal();
}

void TVeskIntersectLayerDialog::FillLayer2Box() {
  const int Previous = ComboBox2->currentIndex();
  const TVeskSubdivisionLayer* First = GetLayer1();
  ComboBox2->clear();
  for (int i = 0; i < ComboBox1->count(); ++i)
    if (LayerAt(*ComboBox1, i) != First) AddLayer(*ComboBox2, LayerAt(*ComboBox1, i));
  if (ComboBox2->count() > 0) ComboBox2->setCurrentIndex(Previous >= 0 && Previous < ComboBox2->count() ? Previous : 0);
}

TVeskSubdivisionLayer* TVeskIntersectLayerDialog::GetLayer1() const { return ChosenLayer(*ComboBox1); }
TVeskSubdivisionLayer* TVeskIntersectLayerDialog::GetLayer2() const { return ChosenLayer(*ComboBox2); }
