#include "reports/viewer/report_viewer.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "platform/printer.h"
#include "platform/qt/canvas.h"
#include "platform/qt/form_translation.h"
#include "platform/qt/guard_ui.h"
#include "platform/qt/modal_run.h"
#include "reports/report_output.h"

namespace {

constexpr int PanelHeight = 29;
constexpr int ButtonTop = 3, ButtonHeight = 23;

class TQtReportWindowService final : public TReportWindowService {
public:
  int Execute(TPageList& Pages, TVeskHTMLViewer& Viewer, int ZoomIndex) override {
    TVeskReportViewer Window;
    Window.ComboBox1->setCurrentIndex(TReportViewMath::ClampZoomIndex(ZoomIndex));
    Window.Execute(Pages, Viewer);
    return Window.ComboBox1->currentIndex();
  }
};

QToolButton* MakeButton(QWidget* Parent, const char* Name, QAction* Action, int Left, int Width) {
  auto* Button = new QToolButton(Parent);
  Button->setObjectName(Name);
  Button->setDefaultAction(Action);
  Button->setGeometry(Left, ButtonTop, Width, ButtonHeight);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setAutoRaise(true);
  return Button;
}

}  // namespace

TVeskReportViewer::TVeskReportViewer(QWidget* Parent) : QDialog(Parent) {
  setObjectName("ReportViewer");
  setWindowTitle("Report");
  setFocusPolicy(Qt::StrongFocus);
  ActionList1 = new QObject(this);
  ActionList1->setObjectName("ActionList1");
  PreviousPage = MakeAction("PreviousPage", "", "Show the previous page.", &TVeskReportViewer::PreviousPageExecute);
  NextPage = MakeAction("NextPage", "", "Show the next page.", &TVeskReportViewer::NextPageExecute);
  FirstPage = MakeAction("FirstPage", "", "Show the first page.", &TVeskReportViewer::FirstPageExecute);
  LastPage = MakeAction("LastPage", "", "Show the last page.", &TVeskReportViewer::LastPageExecute);
  PrintDocument = MakeAction("PrintDocument", "Print", "Print the report.", &TVeskReportViewer::PrintDocumentExecute);
  SaveDocument =
      MakeAction("SaveDocument", "Save", "Save the report as a HTML file.", &TVeskReportViewer::SaveDocumentExecute);
  PrinterSetup =
      MakeAction("PrinterSetup", "Setup", "Page and printer setup.", &TVeskReportViewer::PrinterSetupExecute);
  FirstPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  PreviousPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  NextPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  LastPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, 0, 800, PanelHeight);
  SpeedButton6 = MakeButton(Panel1, "SpeedButton6", FirstPage, 2, 25);
  SpeedButton2 = MakeButton(Panel1, "SpeedButton2", PreviousPage, 27, 25);
  Label1 = new QLabel("Page", Panel1);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(52, ButtonTop, 80, ButtonHeight);
  SpeedButton1 = MakeButton(Panel1, "SpeedButton1", NextPage, 132, 25);
  SpeedButton5 = MakeButton(Panel1, "SpeedButton5", LastPage, 157, 25);
  SpeedButton7 = MakeButton(Panel1, "SpeedButton7", PrinterSetup, 188, 55);
  SpeedButton3 = MakeButton(Panel1, "SpeedButton3", PrintDocument, 245, 55);
  SpeedButton4 = MakeButton(Panel1, "SpeedButton4", SaveDocument, 302, 55);
  for (QToolButton* Button : {SpeedButton7, SpeedButton3, SpeedButton4}) Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Label2 = new QLabel("Scale:", Panel1);
  Label2->setObjectName("Label2");
  Label2->setGeometry(366, ButtonTop, 40, ButtonHeight);
  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setObjectName("ComboBox1");
  for (const char* Entry : ZoomEntries) ComboBox1->addItem(Entry);
  ComboBox1->setMaxVisibleItems(20);
  ComboBox1->setCurrentIndex(ZoomEntryCount - 1);
  ComboBox1->setGeometry(408, ButtonTop, 110, ButtonHeight);
  ComboBox1->setFocusPolicy(Qt::NoFocus);
  CloseButton = new QPushButton("Close", Panel1);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setToolTip("Close this window.");
  CloseButton->setGeometry(522, ButtonTop, 75, ButtonHeight);
  CloseButton->setFocusPolicy(Qt::NoFocus);
  CloseButton->setAutoDefault(false);

  VertBar = new QScrollBar(Qt::Vertical, this);
  VertBar->setObjectName("VertBar");
  HorBar = new QScrollBar(Qt::Horizontal, this);
  HorBar->setObjectName("HorBar");
  for (QScrollBar* Bar : {VertBar, HorBar}) {
    Bar->setSingleStep(10);
    Bar->setPageStep(50);
    Bar->setFocusPolicy(Qt::NoFocus);
    Bar->hide();
    connect(Bar, &QScrollBar::valueChanged, this, [this] { update(); });
  }
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { GuardUi([this] { ComboBox1Change(); }); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { GuardUi([this] { done(QDialog::Accepted); }); });
}

QAction* TVeskReportViewer::MakeAction(const char* Name, const QString& Caption, const QString& Hint,
                                       void (TVeskReportViewer::*Command)()) {
  auto* Action = new QAction(Caption, ActionList1);
  Action->setObjectName(Name);
  Action->setToolTip(Hint);
  connect(Action, &QAction::triggered, this, [this, Command] { GuardUi([this, Command] { (this->*Command)(); }); });
  return Action;
}

int TVeskReportViewer::Execute(TPageList& Pages, TVeskHTMLViewer& Viewer) {
  TranslateForm(this);
  FPages = &Pages;
  FViewer = &Viewer;
  FShownPage = -1;
  FPageCaption = Label1->text().toStdString();
  Label1->clear();
  if (!Pages.empty()) {
    FShownPage = 0;
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Available = Screen ? Screen->geometry() : QRect(0, 0, 800, 600);
    const int Height = static_cast<int>(std::nearbyint(0.95 * Available.height()));
    const int MinWidth = ComboBox1->x() + ComboBox1->width() + CloseButton->width() + 5;
    const int Width = Math().OpeningWidth(Height, MinWidth);
    setGeometry(Available.x() + (Available.width() - Width) / 2, Available.y() + (Available.height() - Height) / 2,
                Width, Height);
    ComboBox1Change();
  }
  UpdateActions();
  return RunModal(*this);
}

TReportViewMath TVeskReportViewer::Math() const {
  TReportViewMath M;
  M.PageCount = FPages ? static_cast<int>(FPages->size()) : 0;
  M.ShownPage = FShownPage;
  if (M.PageCount > 0) {
    M.PageWidth = FPages->front()->Width();
    M.PageHeight = FPages->front()->Height();
  }
  M.ScreenFactor = FViewer ? FViewer->ScreenFactor : 1.0;
  M.ClientWidth = width();
  M.ClientHeight = height();
  M.PanelHeight = Panel1->height();
  M.ZoomIndex = ComboBox1->currentIndex();
  return M;
}

void TVeskReportViewer::PlaceScrollBars(const TReportViewMath& M) {
  const TReportScrollBar Vert = M.VertBar(), Hor = M.HorBar();
  const int VertWidth = VertBar->sizeHint().width(), HorHeight = HorBar->sizeHint().height();
  VertBar->setRange(0, Vert.Max);
  HorBar->setRange(0, Hor.Max);
  VertBar->setGeometry(width() - VertWidth, M.PanelHeight, VertWidth,
                       std::max(height() - M.PanelHeight - (Hor.Visible ? HorHeight : 0), 0));
  HorBar->setGeometry(0, height() - HorHeight, std::max(width() - (Vert.Visible ? VertWidth : 0), 0), HorHeight);
  VertBar->setVisible(Vert.Visible);
  HorBar->setVisible(Hor.Visible);
}

void TVeskReportViewer::ComboBox1Change() {
  PlaceScrollBars(Math());
  update();
}

void TVeskReportViewer::UpdateActions() {
  const TReportActions A = Math().Actions(InstalledPrinter() != nullptr);
  FirstPage->setEnabled(A.FirstPage);
  PreviousPage->setEnabled(A.PreviousPage);
  NextPage->setEnabled(A.NextPage);
  LastPage->setEnabled(A.LastPage);
  PrintDocument->setEnabled(A.PrintDocument);
  SaveDocument->setEnabled(A.SaveDocument);
  PrinterSetup->setEnabled(A.PrinterSetup);
}

void TVeskReportViewer::paintEvent(QPaintEvent*) {
  GuardUi([this] {
    QtCanvas Canvas(*static_cast<QWidget*>(this));
    Canvas.SetBrushColor(FromQColor(palette().color(QPalette::Window)));
    Canvas.SetBrushStyle(bsSolid);
    Canvas.SetPenStyle(psClear);
    Canvas.FillRect(TRect{0, 0, width(), height()});
    const TReportViewMath M = Math();
    if (M.ShowsPage()) {
      const TPoint At = M.PageOrigin(VertBar->value(), HorBar->value());
      const TRect Dest{At.X, At.Y, At.X + M.ScreenPageWidth(), At.Y + M.ScreenPageHeight()};
      (*FPages)[static_cast<size_t>(FShownPage)]->Play(Canvas, Dest);
    }
    Label1->setText(QString::fromStdString(M.PageCaption(FPageCaption)));
    UpdateActions();
  });
}

void TVeskReportViewer::keyPressEvent(QKeyEvent* Event) {
  Event->accept();
  GuardUi([this, Event] {
    switch (Event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape: done(QDialog::Accepted); break;
      case Qt::Key_PageUp: PreviousPageExecute(); break;
      case Qt::Key_PageDown: NextPageExecute(); break;
      case Qt::Key_End: LastPageExecute(); break;
      case Qt::Key_Home: FirstPageExecute(); break;
      default: break;
    }
  });
}

void TVeskReportViewer::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  GuardUi([this, Event] {
    const int Step = Math().WheelStep();
    VertBar->setValue(VertBar->value() + (Event->angleDelta().y() < 0 ? Step : -Step));
  });
}

void TVeskReportViewer::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  GuardUi([this] {
    Panel1->setGeometry(0, 0, width(), PanelHeight);
    const int ComboRight = ComboBox1->x() + ComboBox1->width();
    CloseButton->move(std::max(width() - CloseButton->width() - 2, ComboRight + 2), ButtonTop);
    ComboBox1Change();
  });
}

// Commands end by setting the actions, as nothing else does between two paints.
void TVeskReportViewer::ShowPage(int Index) {
  FShownPage = Index;
  ComboBox1Change();
  UpdateActions();
}

void TVeskReportViewer::FirstPageExecute() {
  if (FShownPage > 0) ShowPage(0);
}

void TVeskReportViewer::PreviousPageExecute() {
  if (FShownPage > 0) ShowPage(FShownPage - 1);
}

void TVeskReportViewer::NextPageExecute() {
  if (FPages && FShownPage < static_cast<int>(FPages->size()) - 1) ShowPage(FShownPage + 1);
}

void TVeskReportViewer::LastPageExecute() {
  if (FPages && FShownPage < static_cast<int>(FPages->size()) - 1) ShowPage(static_cast<int>(FPages->size()) - 1);
}

void TVeskReportViewer::PrintDocumentExecute() {
  TPrinterService* Printer = InstalledPrinter();
  if (Printer && FPages && !FPages->empty()) {
    const int Count = static_cast<int>(FPages->size());
    TPrintRange Range{1, Count, 1, Count};
    if (Printer->PrintDialog(Range)) PrintPages(*FViewer, *FPages, Range.FromPage, Range.ToPage);
  }
  UpdateActions();
}

void TVeskReportViewer::SaveDocumentExecute() {
  if (FViewer) SaveReportAsHTML(*FViewer);
  UpdateActions();
}

void TVeskReportViewer::PrinterSetupExecute() {
  TPrinterService* Printer = InstalledPrinter();
  if (Printer && FPages && FViewer && Printer->SetupDialog()) {
    FPages->clear();
    FViewer->BuildPages(*FPages);
    TReportViewMath M = Math();
    M.ClampShownPage();
    FShownPage = M.ShownPage;
    ComboBox1Change();
  }
  UpdateActions();
}

void InstallReportViewer() {
  static TQtReportWindowService Service;
  SetReportWindowService(&Service);
}
