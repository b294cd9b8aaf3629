#include "ui/dialogs/intersection_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/intersection_range.h"
#include "platform/input_query.h"
#include "ui/controls/num_input_rules.h"
#include "ui/dialogs/intersection_interval_dialog.h"

namespace {

constexpr uint16_t VirtualKeyDelete = 46;

// The hints of AddOne, AddRange and DeleteAll per kind: user texts from here on.
int FirstHintText(uint8_t Kind) { return 223 + 3 * (Kind - fiStation); }

QString Hint(int UserText) { return QString::fromStdString(Userstring(UserText) + "."); }

// What follows every range, however it ended.
class TAfterRange {
public:
  explicit TAfterRange(std::function<void()> Refresh) : FRefresh(std::move(Refresh)) {}
  ~TAfterRange() { GuardUi(FRefresh); }
  TAfterRange(const TAfterRange&) = delete;
  TAfterRange& operator=(const TAfterRange&) = delete;

private:
  std::function<void()> FRefresh;
};

}  // namespace

TVeskIntersectionDialog::TVeskIntersectionDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Intersections");
  ToolBar1 = NamedChild<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ViewStations = AddAction("ViewStations", "Stations", "Switch to view or add stations.");
  ViewButtocks = AddAction("ViewButtocks", "Buttocks", "Switch to view or add buttocks.");
  ViewWaterlines = AddAction("ViewWaterlines", "Waterlines", "Switch to view or add waterlines.");
  ViewDiagonals = AddAction("ViewDiagonals", "Diagonals", "Switch to view or add diagonals.");
  ToolBar1->addSeparator();
  AddOne = AddAction("AddOne", "Add...", "Add one station.");
  AddRange = AddAction("AddRange", "Range", "Add a whole range of intersection curves.");
  DeleteAll = AddAction("DeleteAll", "Delete all", "Delete all stations.");
  ToolBar1->addSeparator();
  ConvertToMarker = AddAction("ConvertToMarker", "Markers", "Convert all lines of this group to markers.");
  ToolBar1->addSeparator();
  CloseDialog = AddAction("CloseDialog", "CloseDialog", "Close this dialog.");

  auto* Views = new QActionGroup(this);
  for (QAction* View : {ViewStations, ViewButtocks, ViewWaterlines, ViewDiagonals}) {
    View->setCheckable(true);
    Views->addAction(View);
  }
  ViewStations->setChecked(true);
  ConnectGuarded(ViewStations, &QAction::triggered, this, [this] { ViewStationsExecute(); });
  ConnectGuarded(ViewButtocks, &QAction::triggered, this, [this] { ViewButtocksExecute(); });
  ConnectGuarded(ViewWaterlines, &QAction::triggered, this, [this] { ViewWaterlinesExecute(); });
  ConnectGuarded(ViewDiagonals, &QAction::triggered, this, [this] { ViewDiagonalsExecute(); });
  ConnectGuarded(CloseDialog, &QAction::triggered, this, [this] { CloseDialogExecute(); });
  ConnectGuarded(AddOne, &QAction::triggered, this, [this] { AddOneExecute(); });
  ConnectGuarded(AddRange, &QAction::triggered, this, [this] { AddRangeExecute(); });
  ConnectGuarded(DeleteAll, &QAction::triggered, this, [this] { DeleteAllExecute(); });
  ConnectGuarded(ConvertToMarker, &QAction::triggered, this, [this] { ConvertToMarkerExecute(); });

  Panel1 = NamedChild<QFrame>(this, "Panel1");
  ListBox = NamedChild<QListWidget>(Panel1, "ListBox");
  ListBox->installEventFilter(this);
  connect(ListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    GuardUi([&] { ListBoxClick(Item); });
  });
  auto* Inner = new QVBoxLayout(Panel1);
  Inner->setContentsMargins(10, 10, 10, 10);
  Inner->addWidget(ListBox);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(ToolBar1);
  Layout->addWidget(Panel1, 1);
  setFixedSize(460, 400);
}

QAction* TVeskIntersectionDialog::AddAction(const char* Name, const char* Caption, const char* Hint) {
  auto* Action = new QAction(Caption, this);
  Action->setObjectName(Name);
  Action->setToolTip(Hint);
  ToolBar1->addAction(Action);
  return Action;
}

bool TVeskIntersectionDialog::Execute(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection) {
  FModel = &Model;
  FAddIntersection = AddIntersection;
  FillList();
  UpdateActions();
  return ExecuteModal();
}

uint8_t TVeskIntersectionDialog::Kind() const {
  if (ViewButtocks->isChecked()) return fiButtock;
  if (ViewWaterlines->isChecked()) return fiWaterline;
  if (ViewDiagonals->isChecked()) return fiDiagonal;
  return fiStation;
}

TFasterList<TVeskIntersection>& TVeskIntersectionDialog::Intersections() const {
  return *FModel->IntersectionList(Kind());
}

TVeskIntersection* TVeskIntersectionDialog::IntersectionAt(int Row) const {
  const QListWidgetItem* Item = ListBox->item(Row);
  return Item ? static_cast<TVeskIntersection*>(Item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TVeskIntersectionDialog::FillList() {
  const QSignalBlocker Blocker(ListBox);
  const int Row = ListBox->currentRow();
  ListBox->clear();
  for (TVeskIntersection* Intersection : Intersections()) {
    auto* Item = new QListWidgetItem(QString::fromStdString(Intersection->GetDescription()), ListBox);
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Intersection)));
    Item->setCheckState(Intersection->ShowCurvature ? Qt::Checked : Qt::Unchecked);
  }
  if (Row >= 0 && Row < ListBox->count()) ListBox->setCurrentRow(Row);
}

void TVeskIntersectionDialog::UpdateActions() {
  const int First = FirstHintText(Kind());
  AddOne->setToolTip(Hint(First));
  AddRange->setToolTip(Hint(First + 1));
  DeleteAll->setToolTip(Hint(First + 2));
  const bool Any = Intersections().Count() > 0;
  DeleteAll->setEnabled(Any);
  ConvertToMarker->setEnabled(Any);
  ConvertToMarker->setToolTip(Hint(446));
}

void TVeskIntersectionDialog::ShowKind(QAction* View) {
  View->setChecked(true);
  UpdateActions();
  FillList();
}

void TVeskIntersectionDialog::CloseDialogExecute() { done(mrOk); }

TVeskIntersection* TVeskIntersectionDialog::Add(float Distance) {
  return FAddIntersection ? FAddIntersection(Kind(), Distance) : nullptr;
}

void TVeskIntersectionDialog::AddOneExecute() {
  std::string Text = "1.0";
  if (PromptInputQuery(Userstring(235), Userstring(236) + ":", Text)) {
    bool Relative = false;
    const auto Distance = static_cast<float>(NumTextToValue(Text, false, Relative));
    if (Add(Distance)) FillList();
  }
  UpdateActions();
}

void TVeskIntersectionDialog::AddRangeExecute() {
  const TAfterRange After([this] {
    FModel->Redraw();
    UpdateActions();
    FillList();
  });
  const auto Interval = std::make_unique<TVeskIntersectionIntervalDialog>(this);
  Interval->SetStartValue(0);
  Interval->SetIntervalValue(1);
  Interval->SetEndValue(1);
  if (!Interval->Execute()) return;
  if (!AddIntersectionRange(*FModel, Interval->GetStartValue(), Interval->GetEndValue(), Interval->GetIntervalValue(),
                            [this](float Distance) { Add(Distance); }))
    ShowMessageDialog(Userstring(222) + "!", mtError, {mbOK});
}

void TVeskIntersectionDialog::DeleteAllExecute() {
  TFasterList<TVeskIntersection>& List = Intersections();
  for (int i = List.Count() - 1; i >= 0; --i) List.GetItem(i)->Delete(i == 0);
  FillList();
  UpdateActions();
}

void TVeskIntersectionDialog::ConvertToMarkerExecute() {
  TFasterList<TVeskIntersection>& List = Intersections();
  for (int i = List.Count() - 1; i >= 0; --i) List.GetItem(i)->ConvertToMarkers();
  UpdateActions();
  TVeskDisplay& Display = FModel->GetDisplay();
  if (Display.GetShowMarkers())
    FModel->Redraw();
  else
    Display.SetShowMarkers(true);
}

void TVeskIntersectionDialog::ListBoxKeyDown(uint16_t Key) {
  const int Row = ListBox->currentRow();
  TVeskIntersection* Intersection = IntersectionAt(Row);
  if (Key != VirtualKeyDelete || !Intersection) return;
  Intersection->Delete(true);
  {
    const QSignalBlocker Blocker(ListBox);
    delete ListBox->takeItem(Row);
  }
  const int Count = ListBox->count();
  ListBox->setCurrentRow(Count == 0 ? -1 : std::min(std::max(Row - 1, 0), Count - 1));
  UpdateActions();
}

void TVeskIntersectionDialog::ListBoxClick(QListWidgetItem* Item) {
  TVeskIntersection* Intersection = Item ? IntersectionAt(ListBox->row(Item)) : nullptr;
  if (!Intersection) return;
  const bool Ticked = Item->checkState() == Qt::Checked;
  if (Ticked == Intersection->ShowCurvature) return;
  Intersection->ShowCurvature = Ticked;
  FModel->SetFileChanged(true);
  if (!FModel->GetDisplay().GetShowCurvature()) return;
  for (TVeskViewport* Viewport : FModel->GetViewports())
    if (Viewport->GetViewportMode() == vmWireFrame) Viewport->Refresh();
}

bool TVeskIntersectionDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ListBox && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
    GuardUi([this] { ListBoxKeyDown(VirtualKeyDelete); });
    return true;
  }
  return TVeskModalForm::eventFilter(Watched, Event);
}
