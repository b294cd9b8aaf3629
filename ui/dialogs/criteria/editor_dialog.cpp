#include "ui/dialogs/criteria/editor_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <cmath>
#include <filesystem>

#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "platform/file_dialogs.h"
#include "platform/qt/form_translation.h"
#include "ui/controls/string_grid.h"
#include "ui/dialogs/criteria/grid_rows.h"
#include "ui/dialogs/criteria/tree_view.h"

namespace {

using TDialog = TVeskStabilityCriteriaDialog;

constexpr TColor DescriptionColor = RGBColor(150, 150, 150);
constexpr TColor HeaderColor = RGBColor(180, 180, 180);
constexpr TColor WindowColor = clWhite;
constexpr const char* CriteriaFilter = "KORVAline stability criteria (*.crt)|*.crt";

struct TActionSpec {
  QAction* TDialog::*Action;
  const char* Name;
  const char* Category;
  const char* Caption;
  void (TDialog::*Execute)();
};

const TActionSpec Actions[] = {
    {&TDialog::NewSection, "NewSection", "Criteria", "Section", &TDialog::NewSectionExecute},
    {&TDialog::AddAreaUnderCurve, "AddAreaUnderCurve", "Criteria", "Area under GZ curve",
     &TDialog::AddKindExecute<TVeskAreaUnderGZCurve>},
    {&TDialog::ValOfMaxGZ, "ValOfMaxGZ", "Criteria", "Value of max. GZ", &TDialog::AddKindExecute<TVeskValueOfMaxGZ>},
    {&TDialog::AngleMaxGZ, "AngleMaxGZ", "Criteria", "Angle of max. GZ", &TDialog::AddKindExecute<TVeskAngleOfMaxGZ>},
    {&TDialog::InitialGM, "InitialGM", "Criteria", "Metacentric height", &TDialog::AddKindExecute<TVeskValueOfGMtAt>},
    {&TDialog::AddWindmoment, "AddWindmoment", "Criteria", "Windmoment", &TDialog::AddKindExecute<TVeskWindMoment>},
    {&TDialog::AddPassengerCrowding, "AddPassengerCrowding", "Criteria", "Passenger crowding angle",
     &TDialog::AddKindExecute<TVeskPassengerCrowdingHeelingAngle>},
    {&TDialog::AddHighSpeedTurning, "AddHighSpeedTurning", "Criteria", "High speed turning angle",
     &TDialog::AddKindExecute<TVeskHighSpeedTurningHeelingAngle>},
    {&TDialog::Delete, "Delete", "Edit", "Delete", &TDialog::DeleteExecute},
    {&TDialog::FileSave, "FileSave", "File", "Save...", &TDialog::FileSaveExecute},
    {&TDialog::FileOpen, "FileOpen", "File", "Open...", &TDialog::FileOpenExecute},
    {&TDialog::Copy, "Copy", "Edit", "Copy", &TDialog::CopyExecute},
};

// The seven actions that add a criterion, in the menu's order.
constexpr QAction* TDialog::*CriterionActions[] = {
    &TDialog::AddAreaUnderCurve, &TDialog::ValOfMaxGZ,           &TDialog::AngleMaxGZ,         &TDialog::InitialGM,
    &TDialog::AddWindmoment,     &TDialog::AddPassengerCrowding, &TDialog::AddHighSpeedTurning};

void FillCombo(QComboBox& Combo, const std::vector<std::string>& Texts, int Current) {
  Combo.clear();
  for (const std::string& Text : Texts) Combo.addItem(QString::fromStdString(Text));
  Combo.setCurrentIndex(Current);
}

// The proposed file name and the folder of a path.
std::string NameOf(const std::string& Path) { return std::filesystem::path(Path).filename().string(); }
std::string FolderOf(const std::string& Path) { return std::filesystem::path(Path).parent_path().string(); }

}  // namespace

TVeskStabilityCriteriaDialog::TVeskStabilityCriteriaDialog(QWidget* Parent) : TVeskStandardDialog(Parent) {
  setWindowTitle("Stability criteria.");
  resize(750, 475);
  CreateActions();
  CreateMenu();

  CriteriaTree = NamedChild<TVeskCriteriaTree>(Panel2, "CriteriaTree");
  CriteriaTree->setFont(QFont("Arial", 8));
  CreateGrid();
  Splitter = NamedChild<QSplitter>(Panel2, "Splitter");
  Splitter->setHandleWidth(7);
  Splitter->setChildrenCollapsible(false);
  Splitter->addWidget(CriteriaTree);
  Splitter->addWidget(Grid);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({275, 750 - 275 - 7});
  auto* Layout = new QHBoxLayout(Panel2);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Splitter);
  ConnectTree();
}

void TVeskStabilityCriteriaDialog::CreateActions() {
  for (const TActionSpec& Spec : Actions) {
    auto* Action = new QAction(Spec.Caption, this);
    Action->setObjectName(Spec.Name);
    Action->setProperty("Category", Spec.Category);
    ConnectGuarded(Action, &QAction::triggered, this, [this, Execute = Spec.Execute] { (this->*Execute)(); });
    addAction(Action);
    this->*Spec.Action = Action;
  }
  NewSection->setToolTip("Add a new section");
  Copy->setShortcut(QKeySequence("Ctrl+C"));
  Copy->setShortcutContext(Qt::WindowShortcut);
  WindMenuItem = new QAction("Wind heeling criterion", this);
  WindMenuItem->setObjectName("WindMenuItem");
  connect(WindMenuItem, &QAction::triggered, AddWindmoment, &QAction::trigger);
  ConnectGuarded(AddWindmoment, &QAction::changed, WindMenuItem,
                 [this] { WindMenuItem->setEnabled(AddWindmoment->isEnabled()); });
}

void TVeskStabilityCriteriaDialog::CreateMenu() {
  MainMenu = NamedChild<QMenuBar>(this, "MainMenu");
  File1 = MainMenu->addMenu("File");
  File1->setObjectName("File1");
  File1->addAction(FileOpen);
  File1->addAction(FileSave);
  Edit1 = MainMenu->addMenu("Edit");
  Edit1->setObjectName("Edit1");
  Add1 = Edit1->addMenu("Add");
  Add1->setObjectName("Add1");
  Add1->addAction(NewSection);
  Add1->addSeparator();
  for (QAction* TDialog::*Action : CriterionActions)
    Add1->addAction(Action == &TDialog::AddWindmoment ? WindMenuItem : this->*Action);
  Edit1->addAction(Copy);
  Edit1->addAction(Delete);
  layout()->setMenuBar(MainMenu);
}

void TVeskStabilityCriteriaDialog::CreateGrid() {
  Grid = NamedChild<TVeskStringGrid>(Panel2, "Grid");
  Grid->SetColCount(3);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetDefaultRowHeight(16);
  Grid->SetFixedColor(3450404);
  Grid->SetFixedFontColor(clWhite);
  Grid->SetReadOnlyColor(14540253);
  Grid->SetEditing(true);
  Grid->SetAllowInsert(false);
  // Row 0 is the description's grey header, not a fixed row.
  Grid->SetOverrideRow0(false);
  Grid->SetRowCount(0);
  // The columns share the width out among themselves (GridResize).
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->OnGetCellText = [this](QObject*, int Col, int Row, std::string& Text) { GridGetCellText(Col, Row, Text); };
  Grid->OnGetCellType = [this](QObject*, int Col, int Row, TVeskCellInfo& Info) { GridGetCellType(Col, Row, Info); };
  Grid->OnAllowEditEvent = [this](QObject*, int Col, int Row, bool& Allow) { Allow = GridAllowEditEvent(Col, Row); };
  Grid->OnSetEditText = [this](QObject*, int Col, int Row, const std::string& Text) { GridSetEditText(Col, Row, Text); };
  Grid->OnBeforeShowComboBox = [this](QObject*, int Col, int Row, QComboBox* Combo) {
    GridBeforeShowComboBox(Col, Row, *Combo);
  };
  Grid->OnClickComboBox = [this](QObject*, int Col, int Row, QComboBox* Combo) { GridClickComboBox(Col, Row, *Combo); };
  Grid->OnButtonPressed = [this](QObject*, int Col, int Row) { GridButtonPressed(Col, Row); };
  Grid->viewport()->installEventFilter(this);
}

void TVeskStabilityCriteriaDialog::ConnectTree() {
  CriteriaTree->OnMouseDown = [this](Qt::MouseButton Button, const QPoint& P) { CriteriaTreeMouseDown(Button, P); };
  CriteriaTree->OnKeyDown = [this](int Key) { CriteriaTreeKeyDown(Key); };
  CriteriaTree->OnKeyUp = [this](int Key) { CriteriaTreeKeyUp(Key); };
  CriteriaTree->OnEditing = [this](QTreeWidgetItem* Item) { return CriteriaTreeEditing(Item); };
  CriteriaTree->OnEdited = [this](QTreeWidgetItem* Item, const std::string& Text) { CriteriaTreeEdited(Item, Text); };
  CriteriaTree->OnDragOver = [this](const QPoint& P) { return CriteriaTreeDragOver(P); };
  CriteriaTree->OnDragDrop = [this](const QPoint& P) { CriteriaTreeDragDrop(P); };
}

bool TVeskStabilityCriteriaDialog::Execute(TVeskCraft* AShip, TVeskCriteriaList& AList) {
  TranslateForm(this);
  Ship = AShip;
  List = &AList;
  CancelButton->hide();
  BuildTree();
  SelectFirstSection();
  UpdateActions();
  return ExecuteModal() && !List->Modified;
}

// ---- the tree -----------------------------------------------------------------------------

void TVeskStabilityCriteriaDialog::BuildTree() {
  CriteriaTree->clear();
  for (int i = 0; i < List->GetCount(); ++i) AddItem(nullptr, List->GetSection(i));
}

QTreeWidgetItem* TVeskStabilityCriteriaDialog::AddTreeNode(TVeskCriterionBase* Parent, TVeskCriterionBase* Node) {
  return AddItem(Parent ? FindNode(Parent) : nullptr, Node);
}

QTreeWidgetItem* TVeskStabilityCriteriaDialog::AddItem(QTreeWidgetItem* Parent, TVeskCriterionBase* Node) {
  QTreeWidgetItem* Item = CriteriaTree->NewItem(Parent, Node);
  bool HoldsSection = false;
  for (int i = 0; i < Node->GetCount(); ++i) {
    AddItem(Item, Node->GetChild(i));
    HoldsSection = HoldsSection || IsSection(Node->GetChild(i));
  }
  if (HoldsSection) Item->setExpanded(true);
  UpdateNode(Item);
  return Item;
}

QTreeWidgetItem* TVeskStabilityCriteriaDialog::FindNode(const TVeskCriterionBase* Node) const {
  if (!Node) return nullptr;
  for (QTreeWidgetItemIterator It(CriteriaTree); *It; ++It)
    if (TVeskCriteriaTree::NodeOf(*It) == Node) return *It;
  return nullptr;
}

void TVeskStabilityCriteriaDialog::UpdateNode(QTreeWidgetItem* Item) {
  const TVeskCriterionBase* Node = TVeskCriteriaTree::NodeOf(Item);
  if (!Node) return;
  Item->setText(0, QString::fromStdString(Node->Description));
  CriteriaTree->SetImages(Item, NodeImage(*Node), NodeStateImage(*Node));
}

void TVeskStabilityCriteriaDialog::UpdateNodeImages(QTreeWidgetItem* Item) {
  if (!Item) return;
  UpdateNode(Item);
  for (int i = 0; i < Item->childCount(); ++i) UpdateNodeImages(Item->child(i));
}

void TVeskStabilityCriteriaDialog::SetSelected(TVeskCriterionBase* Node) {
  // A value being typed belongs to the node shown so far.
  Grid->EndEdit();
  Selected = Node;
  QTreeWidgetItem* Item = FindNode(Node);
  if (Item) CriteriaTree->setCurrentItem(Item);
  else {
    CriteriaTree->clearSelection();
    CriteriaTree->setCurrentItem(nullptr);
  }
  Grid->SetRowCount(CriteriaRowCount(Node));
  RepaintGrid();
  UpdateActions();
}

void TVeskStabilityCriteriaDialog::SelectFirstSection() {
  SetSelected(List->GetCount() > 0 ? List->GetSection(0) : nullptr);
}

void TVeskStabilityCriteriaDialog::UpdateActions() {
  const TCriteriaActionStates States = CriteriaActionStates(Selected);
  NewSection->setEnabled(States.NewSection);
  for (QAction* TDialog::*Action : CriterionActions) (this->*Action)->setEnabled(States.AddCriterion);
  Delete->setEnabled(States.Delete);
  Copy->setEnabled(States.Copy);
  File1->menuAction()->setVisible(true);
}

void TVeskStabilityCriteriaDialog::AddCriterion(std::unique_ptr<TVeskCriterionBase> Node) {
  TVeskCriterionBase* Parent = Selected;
  ShowNewNode(Parent, List->Add(Parent, std::move(Node)));
}

void TVeskStabilityCriteriaDialog::ShowNewNode(TVeskCriterionBase* Parent, TVeskCriterionBase* Node) {
  QTreeWidgetItem* Item = AddTreeNode(Parent, Node);
  SetSelected(Node);
  CriteriaTree->editItem(Item);
  List->Modified = true;
  // The parent may now hold a section, and its own parent shows that.
  if (Parent) UpdateNodeImages(FindNode(Parent->GetParent() ? Parent->GetParent() : Parent));
}

void TVeskStabilityCriteriaDialog::FillComparisonCombo(TVeskComparisonOperator Operator, QComboBox& Combo) {
  FillCombo(Combo, ComparisonOperatorTexts(), Operator <= coGreater ? Operator : -1);
}

void TVeskStabilityCriteriaDialog::RepaintGrid() { Grid->viewport()->update(); }

void TVeskStabilityCriteriaDialog::EndEdits() {
  CriteriaTree->EndLabelEdit();
  Grid->EndEdit();
}

// ---- the commands ---------------------------------------------------------------------------

void TVeskStabilityCriteriaDialog::NewSectionExecute() {
  AddCriterion(std::make_unique<TVeskCriterionSection>(List));
}

template <class TKind>
void TVeskStabilityCriteriaDialog::AddKindExecute() {
  AddCriterion(std::make_unique<TKind>(List));
}

void TVeskStabilityCriteriaDialog::DeleteExecute() {
  QTreeWidgetItem* Item = FindNode(Selected);
  if (!Item || CriteriaTree->IsEditingLabel()) return;
  if (Selected->HasNonEditable()) {
    ShowMessageDialog(Userstring(611), mtInformation, {mbOK});
    return;
  }
  TVeskCriterionBase* Parent = Selected->GetParent();
  TVeskCriterionBase* Node = Selected;
  // Nothing may point into the subtree once it is gone.
  Selected = nullptr;
  DragSource = nullptr;
  Node->Delete();
  delete Item;
  SetSelected(TVeskCriteriaTree::NodeOf(CriteriaTree->currentItem()));
  if (Parent) UpdateNodeImages(FindNode(Parent));
  UpdateActions();
  List->Modified = true;
}

void TVeskStabilityCriteriaDialog::CopyExecute() {
  if (!Selected) return;
  std::unique_ptr<TVeskCriterionBase> Copy = Selected->CreateCopy();
  TVeskCriterionBase* Parent = Selected->GetParent();
  if (IsSection(Selected)) {
    // A copy of a built-in set is the user's, placed where the user may add.
    Copy->SetEditable(true);
    while (Parent && !Parent->GetEditable()) Parent = Parent->GetParent();
  }
  TVeskCriterionBase* Node = List->Add(Parent, std::move(Copy));
  if (Parent && !Parent->GetEditable()) Node->SetEditable(false);
  ShowNewNode(Parent, Node);
}

void TVeskStabilityCriteriaDialog::FileOpenExecute() {
  EndEdits();
  const std::string Current = List->GetFilename();
  TFileDialogRequest Request;
  Request.InitialDir = FolderOf(Current);
  Request.FileName = NameOf(Current);
  Request.Filter = CriteriaFilter;
  Request.OverwritePrompt = true;
  std::string FileName;
  if (!PromptOpenFileName(Request, FileName)) return;
  // A file read replaces every node.
  Selected = nullptr;
  DragSource = nullptr;
  Grid->SetRowCount(0);
  List->LoadFromFile(FileName);
  BuildTree();
  SelectFirstSection();
  UpdateActions();
}

void TVeskStabilityCriteriaDialog::FileSaveExecute() {
  TFileDialogRequest Request;
  if (Ship) Request.InitialDir = Ship->GetPreferences().GetCriteriaDirectory();
  Request.FileName = NameOf(List->GetFilename());
  Request.Filter = CriteriaFilter;
  Request.OverwritePrompt = true;
  std::string FileName;
  if (PromptSaveFileName(Request, FileName)) List->SaveToFile(FileName);
}

// ---- the tree's events ------------------------------------------------------------------------

void TVeskStabilityCriteriaDialog::CriteriaTreeMouseDown(Qt::MouseButton Button, const QPoint& Position) {
  if (Button != Qt::LeftButton) return;
  QTreeWidgetItem* Item = CriteriaTree->itemAt(Position);
  TVeskCriterionBase* Node = TVeskCriteriaTree::NodeOf(Item);
  DragSource = Node;
  SetSelected(Node);
  if (Node) {
    switch (CriteriaTree->HitTest(Item, Position)) {
      case chImage:
        if (Node->GetEditable()) {
          const bool Before = Node->GetOwnLocked();
          Node->SetLocked(!Node->GetLocked());  // refused under a locked ancestor
          if (Node->GetOwnLocked() != Before) {
            UpdateNodeImages(Item);
            CriteriaTree->viewport()->update();
            RepaintGrid();
            List->Modified = true;
          }
        }
        break;
      case chStateImage:
        Node->CheckMark = !Node->CheckMark;
        List->Modified = true;
        UpdateNode(Item);
        break;
      default: break;
    }
  }
  UpdateActions();
}

void TVeskStabilityCriteriaDialog::CriteriaTreeKeyUp(int Key) {
  switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: SetSelected(TVeskCriteriaTree::NodeOf(CriteriaTree->currentItem())); break;
    default: break;
  }
}

void TVeskStabilityCriteriaDialog::CriteriaTreeKeyDown(int Key) {
  if (Key == Qt::Key_Delete && Delete->isEnabled()) DeleteExecute();
  if (Key == Qt::Key_F2 && CriteriaTree->currentItem()) CriteriaTree->editItem(CriteriaTree->currentItem());
}

bool TVeskStabilityCriteriaDialog::CriteriaTreeEditing(QTreeWidgetItem* Item) const {
  const TVeskCriterionBase* Node = TVeskCriteriaTree::NodeOf(Item);
  return Node && !Node->GetLocked() && Node->GetEditable();
}

// A new description alone marks nothing: it is kept when the editor closes with OK.
void TVeskStabilityCriteriaDialog::CriteriaTreeEdited(QTreeWidgetItem* Item, const std::string& Text) {
  TVeskCriterionBase* Node = TVeskCriteriaTree::NodeOf(Item);
  if (!Node) return;
  Node->Description = Text;
  UpdateNode(Item);
  RepaintGrid();
}

bool TVeskStabilityCriteriaDialog::CriteriaTreeDragOver(const QPoint& Position) const {
  return CanDrop(DragSource, TVeskCriteriaTree::NodeOf(CriteriaTree->itemAt(Position)));
}

void TVeskStabilityCriteriaDialog::CriteriaTreeDragDrop(const QPoint& Position) {
  QTreeWidgetItem* Target = CriteriaTree->itemAt(Position);
  QTreeWidgetItem* Moved = FindNode(DragSource);
  TVeskCriterionBase* TargetNode = TVeskCriteriaTree::NodeOf(Target);
  if (!Target || !Moved || !CanDrop(DragSource, TargetNode)) return;
  QTreeWidgetItem* FormerParent = Moved->parent();
  DragSource->SetParent(TargetNode);
  if (DragSource->GetParent() != TargetNode) return;
  if (FormerParent) FormerParent->removeChild(Moved);
  else CriteriaTree->takeTopLevelItem(CriteriaTree->indexOfTopLevelItem(Moved));
  Target->addChild(Moved);
  Target->setExpanded(true);
  UpdateNodeImages(Target);
  // The section left behind may hold no section any more.
  if (FormerParent) UpdateNode(FormerParent);
  CriteriaTree->setCurrentItem(Moved);
  RepaintGrid();
  List->Modified = true;
}

// ---- the grid's events ------------------------------------------------------------------------

void TVeskStabilityCriteriaDialog::GridGetCellText(int Col, int Row, std::string& Text) const {
  Text.clear();
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  if (!Rows || Row >= Rows->Count(*Selected)) return;
  if (Col == 0) Text = Rows->Label(Row);
  if (Col == 1) Text = Rows->Value(*Selected, Row);
  if (Col == 2) Text = Rows->Unit(*Selected, Row);
}

void TVeskStabilityCriteriaDialog::GridGetCellType(int Col, int Row, TVeskCellInfo& Info) const {
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  if (!Rows || Row >= Rows->Count(*Selected)) {
    Info.CellType = ctEmpty;
    return;
  }
  Info.Alignment = Col == 1 ? taRightJustify : taLeftJustify;
  if (Col == 2) Info.FontStyle |= fsItalic;
  const bool Locked = Selected->GetLocked();
  switch (Rows->Kind(Row)) {
    case rkDescription:
      Info.CellType = ctHeader;
      Info.CellColor = DescriptionColor;
      Info.FontStyle |= fsBold;
      break;
    case rkHeader:
      Info.CellType = ctHeader;
      Info.CellColor = HeaderColor;
      Info.FontStyle |= fsItalic;
      break;
    case rkCheckBox:
      if (Col != 1) break;
      Info.CellType = ctCheckBox;
      Info.Checked = Rows->Checked(*Selected, Row);
      break;
    case rkDropDown:
      if (Col == 1 && !Locked) Info.CellType = ctDropDown;
      break;
    case rkValue: break;
  }
  const bool Control = Info.CellType == ctCheckBox || Info.CellType == ctDropDown;
  const bool Current = Grid->GetCol() == Col && Grid->GetRow() == Row;
  if (Control && !Current && !Locked) Info.CellColor = WindowColor;
}

bool TVeskStabilityCriteriaDialog::GridAllowEditEvent(int Col, int Row) const {
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  return Rows && Col == 1 && Row < Rows->Count(*Selected) && Rows->Kind(Row) == rkValue &&
         Rows->Accepts(*Selected, Row);
}

void TVeskStabilityCriteriaDialog::GridSetEditText(int Col, int Row, const std::string& Text) {
  if (!GridAllowEditEvent(Col, Row)) return;
  switch (CriteriaRowsOf(Selected)->SetText(*Selected, Row, Text)) {
    case erInvalid: ShowMessageDialog(Userstring(222), mtError, {mbOK}); break;
    case erStored: List->Modified = true; break;
    case erUnchanged: break;
  }
  RepaintGrid();
}

void TVeskStabilityCriteriaDialog::GridBeforeShowComboBox(int Col, int Row, QComboBox& Combo) const {
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  if (!Rows || Col != 1 || Row >= Rows->Count(*Selected) || Rows->Kind(Row) != rkDropDown) return;
  const int Current = Rows->Choice(*Selected, Row);
  if (Rows->IsComparison(Row)) FillComparisonCombo(static_cast<TVeskComparisonOperator>(Current), Combo);
  else FillCombo(Combo, Rows->Choices(Row), Current);
}

void TVeskStabilityCriteriaDialog::GridClickComboBox(int Col, int Row, const QComboBox& Combo) {
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  if (!Rows || Col != 1 || Row >= Rows->Count(*Selected)) return;
  if (Rows->Choose(*Selected, Row, Combo.currentIndex())) List->Modified = true;
  RepaintGrid();
}

void TVeskStabilityCriteriaDialog::GridButtonPressed(int Col, int Row) {
  const TCriteriaRows* Rows = CriteriaRowsOf(Selected);
  if (!Rows || Col != 1 || Row >= Rows->Count(*Selected)) return;
  if (!Rows->Toggle(*Selected, Row)) return;
  List->Modified = true;
  if (Rows->Repaints(Row)) RepaintGrid();
  else Grid->viewport()->update(Grid->CellRect(Col, Row));
}

std::array<int, 3> TVeskStabilityCriteriaDialog::GridColumnWidths(int ClientWidth) {
  const int Label = static_cast<int>(std::nearbyint(0.6 * ClientWidth - 2));
  const int Unit = 50;
  return {Label, ClientWidth - Label - Unit - 2, Unit};
}

void TVeskStabilityCriteriaDialog::GridResize() {
  const std::array<int, 3> Widths = GridColumnWidths(Grid->viewport()->width());
  for (int Col = 0; Col < 3; ++Col) Grid->SetColWidth(Col, Widths[Col]);
}

bool TVeskStabilityCriteriaDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid->viewport() && Event->type() == QEvent::Resize) GuardUi([this] { GridResize(); });
  return TVeskStandardDialog::eventFilter(Watched, Event);
}

// ---- closing ----------------------------------------------------------------------------------

bool TVeskStabilityCriteriaDialog::AskClose() const {
  if (!List || !List->Modified) return true;
  const std::string Question = Userstring(598) + "\r\n" + Userstring(599) + "?";
  return ShowMessageDialog(Question, mtWarning, {mbYes, mbNo}) == mrYes;
}

bool TVeskStabilityCriteriaDialog::CloseQuery() { return AskClose(); }

// Every way of closing passes here (the close box and Escape through reject);
// OK asks in CloseQuery, after the grid's edit has ended.
void TVeskStabilityCriteriaDialog::done(int Result) {
  GuardUi([this] { EndEdits(); });
  if (Result != mrOk) {
    bool Agreed = false;
    if (!GuardUi([&] { Agreed = AskClose(); }) || !Agreed) return;
  }
  TVeskStandardDialog::done(Result);
}
