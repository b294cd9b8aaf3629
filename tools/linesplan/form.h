#pragma once
// TVeskLinesplanForm: the window of the lines plan, its frame filling it. The main
// window puts it into one of its child windows; closing it unbinds the model and
// destroys the window with its frame.

#include <QWidget>

class TVeskLinesplanFrame;

class TVeskLinesplanForm : public QWidget {
  Q_OBJECT

public:
  explicit TVeskLinesplanForm(QWidget* Parent = nullptr);

  void FormClose();

  TVeskLinesplanFrame* LinesplanFrame = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
};
