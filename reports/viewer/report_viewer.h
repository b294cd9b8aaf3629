#pragma once
// TVeskReportViewer: the modal window that shows the pages of a report one at a
// time at a chosen zoom, pages through them, prints a range of pages, rebuilds
// them after a printer set-up and saves the report as HTML. The arithmetic is in
// TReportViewMath; this class is the widgets and their wiring.

#include <QDialog>
#include <string>

#include "reports/html_viewer.h"
#include "reports/report_view_math.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

class TVeskReportViewer : public QDialog {
  Q_OBJECT

public:
  explicit TVeskReportViewer(QWidget* Parent = nullptr);

  // Shows Pages (which Viewer built) modally until the window is closed. The zoom
  // entry selected in ComboBox1 is the one to open with and, afterwards, the one
  // the user chose.
  int Execute(TPageList& Pages, TVeskHTMLViewer& Viewer);

  // The zoom, scroll bars and paint after a change of zoom, size or page.
  void ComboBox1Change();
  void UpdateActions();
  int ShownPage() const { return FShownPage; }
  // The window's sizes and state as the arithmetic sees them.
  TReportViewMath Math() const;

  QWidget* Panel1;
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7;
  QLabel *Label1, *Label2;
  QComboBox* ComboBox1;
  QPushButton* CloseButton;
  QScrollBar *VertBar, *HorBar;
  QObject* ActionList1;
  QAction *PreviousPage, *NextPage, *FirstPage, *LastPage, *PrintDocument, *SaveDocument, *PrinterSetup;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  QAction* MakeAction(const char* Name, const QString& Caption, const QString& Hint, void (TVeskReportViewer::*Command)());
  void ShowPage(int Index);
  void FirstPageExecute();
  void PreviousPageExecute();
  void NextPageExecute();
  void LastPageExecute();
  void PrintDocumentExecute();
  void SaveDocumentExecute();
  void PrinterSetupExecute();
  void PlaceScrollBars(const TReportViewMath& M);

  TPageList* FPages = nullptr;
  TVeskHTMLViewer* FViewer = nullptr;
  int FShownPage = -1;
  std::string FPageCaption;
};

// Makes TVeskReportViewer the window of every report preview.
void InstallReportViewer();
