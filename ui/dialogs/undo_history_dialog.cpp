#include "ui/dialogs/undo_history_dialog.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PanelHeight = 26;
constexpr int ButtonWidth = 70;
constexpr int ButtonHeight = 22;

QString Capitalised(const std::string& Text) {
  QString Result = QString::fromStdString(Text);
  if (!Result.isEmpty()) Result[0] = Result[0].toUpper();
  return Result;
}

}  // namespace

TVeskUndoHistoryDialog::TVeskUndoHistoryDialog(QWidget* Parent)
    : TVeskModalForm(Parent), VeskCraft1(std::make_unique<TVeskCraft>()) {
  setWindowTitle("Undo history.");
  resize(684, 434);
  AttachAnalysis(*VeskCraft1);

  Panel = NamedChild<QFrame>(this, "Panel");
  Panel->setFixedHeight(PanelHeight);
  SpeedButton1 = AddModalButton(Panel, "SpeedButton1", "Select", mrOk);
  SpeedButton2 = AddModalButton(Panel, "SpeedButton2", "Cancel", mrCancel);
  for (QToolButton* Button : {SpeedButton1, SpeedButton2}) Button->setFixedSize(ButtonWidth, ButtonHeight);

  Panel1 = NamedChild<QFrame>(this, "Panel1");
  Splitter1 = NamedChild<QSplitter>(Panel1, "Splitter1");
  UndoBox = NamedChild<QListWidget>(Splitter1, "UndoBox");
  QFont Font("Courier New", 8);
  Font.setStyleHint(QFont::TypeWriter);
  UndoBox->setFont(Font);
  Viewport = NamedChild<TVeskViewportWidget>(Splitter1, "Viewport");
  Splitter1->addWidget(UndoBox);
  Splitter1->addWidget(Viewport);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({250, 684 - 250});
  auto* Inner = new QHBoxLayout(Panel1);
  Inner->setContentsMargins(8, 8, 8, 8);
  Inner->addWidget(Splitter1);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel);
  Layout->addWidget(Panel1, 1);

  TVeskViewport& View = Viewport->Viewport();
  View.SetViewType(fvPerspective);
  View.SetViewportMode(vmWireFrame);
  View.SetAngle(20);
  View.SetElevation(20);
  View.SetCameraType(ftStandard);
  View.SetDoubleBuffer(true);
  View.OnRedraw = [this](TVeskViewport* Sender) { GuardUi([&] { VeskCraft1->Draw(*Sender); }); };
  View.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    GuardUi([&] { VeskCraft1->Extents(Min, Max); });
  };
  ConnectGuarded(UndoBox, &QListWidget::currentRowChanged, this, [this] { UndoBoxClick(); });
}

TVeskUndoHistoryDialog::~TVeskUndoHistoryDialog() {
  // The viewport widget outlives the preview model (it is a child window), so it
  // lets go of the model first.
  TVeskViewport& View = Viewport->Viewport();
  View.OnRedraw = nullptr;
  View.OnRequestExtents = nullptr;
  VeskCraft1->UnregisterViewport(&View);
}

bool TVeskUndoHistoryDialog::Execute(TVeskCraft& Model) {
  FillList(Model);
  VeskCraft1->RegisterViewport(&Viewport->Viewport());
  UndoBox->setCurrentRow(Model.UndoPosition - 1);
  Viewport->Viewport().SetColor(Model.GetPreferences().GetViewportColor());
  return ExecuteModal();
}

void TVeskUndoHistoryDialog::FillList(const TVeskCraft& Model) {
  struct THoldUpdates {
    QListWidget* Box;
    ~THoldUpdates() { Box->setUpdatesEnabled(true); }
  } Hold{UndoBox};
  UndoBox->setUpdatesEnabled(false);
  UndoBox->clear();
  qsizetype Width = 0;
  for (int i = 0; i < Model.GetUndoCount(); ++i)
    Width = std::max(Width, QString::fromStdString(Model.GetUndoObject(i)->GetUndoText()).size());
  Width += 2;
  for (int i = 0; i < Model.GetUndoCount(); ++i) {
    TVeskUndoObject* Entry = Model.GetUndoObject(i);
    const QString Text = Capitalised(Entry->GetUndoText()).leftJustified(Width, ' ') + " (" +
                         QString::fromStdString(Entry->GetTimeText()) + ")";
    auto* Item = new QListWidgetItem(Text, UndoBox);
    Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Entry)));
  }
}

TVeskUndoObject* TVeskUndoHistoryDialog::SelectedEntry() const {
  const QListWidgetItem* Item = UndoBox->currentItem();
  return Item ? static_cast<TVeskUndoObject*>(Item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TVeskUndoHistoryDialog::UndoBoxClick() {
  const TVeskUndoObject* Entry = SelectedEntry();
  if (!Entry) return;
  // A copy, so that the entry keeps its bytes (and stays compressed).
  TVeskFileBuffer Copy = Entry->Buffer;
  VeskCraft1->LoadBinary(Copy);
  Viewport->Viewport().ZoomExtents();
}

void TVeskUndoHistoryDialog::FormResize() {
  const int Top = (PanelHeight - ButtonHeight) / 2;
  SpeedButton1->move(width() - 3 - SpeedButton2->width() - SpeedButton1->width(), Top);
  SpeedButton2->move(SpeedButton1->x() + SpeedButton1->width() + 2, Top);
}

void TVeskUndoHistoryDialog::resizeEvent(QResizeEvent* Event) {
  TVeskModalForm::resizeEvent(Event);
  GuardUi([this] { FormResize(); });
}
