#include "ui/dialogs/select_layers_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/message_dialog.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"

namespace {

// Puts the display switches back (and the changed flag they raised) when the
// dialog is done, also after a failure.
class TKeepDisplaySwitches {
public:
  explicit TKeepDisplaySwitches(TVeskCraft& Model)
      : FModel(Model),
        FNormals(Model.GetDisplay().GetShowNormals()),
        FInteriorEdges(Model.GetDisplay().GetShowInteriorEdges()),
        FControlNet(Model.GetDisplay().GetShowControlNet()),
        FFileChanged(Model.GetFileChanged()) {}
  ~TKeepDisplaySwitches() {
    TVeskDisplay& Display = FModel.GetDisplay();
    Display.SetShowNormals(FNormals);
    Display.SetShowInteriorEdges(FInteriorEdges);
    Display.SetShowControlNet(FControlNet);
    // Showing the layers is no change to the design.
    if (!FFileChanged) FModel.SetFileChanged(false);
  }
  TKeepDisplaySwitches(const TKeepDisplaySwitches&) = delete;
  TKeepDisplaySwitches& operator=(const TKeepDisplaySwitches&) = delete;

private:
  TVeskCraft& FModel;
  const bool FNormals, FInteriorEdges, FControlNet, FFileChanged;
};

TVeskSubdivisionLayer* LayerOfFace(const TVesksubdivisionPoint& Point, int Index) {
  return static_cast<TVeskSubdivisionControlFace*>(Point.FGetFace(Index))->FGetLayer();
}

}  // namespace

TVeskSelectLayersDialog::TVeskSelectLayersDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Select layers.");
  LayerBox = NamedChild<QListWidget>(this, "LayerBox");
  CheckBox = NamedChild<QCheckBox>(this, "CheckBox");
  CheckBox->setText("Include points that are shared with unselected layers");
  QHBoxLayout* Buttons = AddOkCancelRow(this, BitBtn1, BitBtn2);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addWidget(LayerBox, 1);
  Layout->addWidget(CheckBox);

  ConnectGuarded(LayerBox, &QListWidget::itemChanged, this, [this] { LayerBoxClickCheck(); });
  ConnectGuarded(CheckBox, &QCheckBox::toggled, this, [this] { CheckBoxClick(); });
}

bool TVeskSelectLayersDialog::Execute(TVeskCraft& Model, TVeskSelectLayersMode Mode) {
  FModel = &Model;
  FMode = Mode;
  const TKeepDisplaySwitches Keep(Model);
  if (LayerBox->count() == 0) FillLayerBox();
  CheckBox->setVisible(Mode == slmPoints);
  TVeskDisplay& Display = Model.GetDisplay();
  Display.SetShowNormals(false);
  if (Mode == slmFaces) {
    Display.SetShowInteriorEdges(true);
  } else {
    Display.SetShowControlNet(true);
    Display.SetShowInteriorEdges(false);
  }
  return ExecuteModal();
}

void TVeskSelectLayersDialog::FillLayerBox() {
  {
    const QSignalBlocker Blocker(LayerBox);
    LayerBox->clear();
    const TVeskSubdivisionSurface& Surface = FModel->GetSurface();
    for (TVeskSubdivisionLayer* Layer : Surface.Layers()) {
      if (Layer->FGetNumberOfFaces() == 0) continue;
      auto* Item = new QListWidgetItem(QString::fromStdString(Layer->FGetName()), LayerBox);
      Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
      Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Layer)));
      Item->setCheckState(Layer->FGetVisible() ? Qt::Checked : Qt::Unchecked);
    }
  }
  UpdateSelection(nullptr);
}

TVeskSubdivisionLayer* TVeskSelectLayersDialog::LayerAt(int Row) const {
  return static_cast<TVeskSubdivisionLayer*>(LayerBox->item(Row)->data(Qt::UserRole).value<void*>());
}

std::unordered_set<const TVeskSubdivisionLayer*> TVeskSelectLayersDialog::TickedLayers() const {
  std::unordered_set<const TVeskSubdivisionLayer*> Ticked;
  for (int Row = 0; Row < LayerBox->count(); ++Row)
    if (LayerBox->item(Row)->checkState() == Qt::Checked) Ticked.insert(LayerAt(Row));
  return Ticked;
}

void TVeskSelectLayersDialog::UpdateSelection(TFasterList<TVeskSubdivisionControlPoint>* List) {
  if (!FModel) return;
  if (FMode == slmFaces)
    SelectFaces();
  else
    SelectPoints(List);
}

void TVeskSelectLayersDialog::SelectFaces() {
  for (int Row = 0; Row < LayerBox->count(); ++Row) {
    const bool Ticked = LayerBox->item(Row)->checkState() == Qt::Checked;
    for (TVeskSubdivisionControlFace* Face : LayerAt(Row)->Faces())
      if (Face->FGetSelected() != Ticked) Face->FSetSelected(Ticked);
  }
  if (LayerBox->count() > 0) FModel->Redraw();
}

void TVeskSelectLayersDialog::SelectPoints(TFasterList<TVeskSubdivisionControlPoint>* List) {
  const std::unordered_set<const TVeskSubdivisionLayer*> Ticked = TickedLayers();
  const bool AnyLayer = CheckBox->isChecked();
  for (TVeskSubdivisionControlPoint* Point : FModel->GetSurface().ControlPoints()) {
    const int Faces = Point->FGetNumberOfFaces();
    if (Faces == 0) continue;
    int OnTicked = 0;
    for (int i = 0; i < Faces; ++i) OnTicked += Ticked.count(LayerOfFace(*Point, i)) ? 1 : 0;
    const bool Qualifies = AnyLayer ? OnTicked > 0 : OnTicked == Faces;
    if (!List)
      Point->FSetSelected(Qualifies);
    else if (Qualifies)
      List->Add(Point);
  }
  FModel->Redraw();
}

void TVeskSelectLayersDialog::GetSelectedFaces(TFasterList<TVeskSubdivisionControlFace>& List) const {
  for (int Row = 0; Row < LayerBox->count(); ++Row) {
    if (LayerBox->item(Row)->checkState() != Qt::Checked) continue;
    const TVeskSubdivisionLayer* Layer = LayerAt(Row);
    List.SetCapacity(List.Count() + Layer->FGetNumberOfFaces());
    for (TVeskSubdivisionControlFace* Face : Layer->Faces()) List.Add(Face);
  }
}

void TVeskSelectLayersDialog::GetSelectedPoints(TFasterList<TVeskSubdivisionControlPoint>& List) {
  UpdateSelection(&List);
}

void TVeskSelectLayersDialog::LayerBoxClickCheck() { UpdateSelection(nullptr); }

void TVeskSelectLayersDialog::CheckBoxClick() {
  if (FMode == slmPoints) UpdateSelection(nullptr);
}
