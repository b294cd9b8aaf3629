/*
 * Hosts the lines plan frame without margins and, on closing, has it let go of the model before
 * the window is deleted.
 */
#include "tools/linesplan/form.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "platform/qt/guard_ui.h"
#include "tools/linesplan/frame.h"

TVeskLinesplanForm::TVeskLinesplanForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("LinesplanForm");
  setWindowTitle("Linesplan.");
  setAttribute(Qt::WA_DeleteOnClose);
  LinesplanFrame = new TVeskLinesplanFrame(this);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(LinesplanFrame);
  resize(828, 621);
}

void TVeskLinesplanForm::FormClose() { LinesplanFrame->SetShip(nullptr); }

void TVeskLinesplanForm::closeEvent(QCloseEvent* Event) {
  // Comes before the accept, after which Qt deletes the window and its frame.
  GuardUi([this] { FormClose(); });
  Event->accept();
}
