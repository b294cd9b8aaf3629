#pragma once
// TVeskKeelWizardDialog: the keel and rudder wizard. The user picks a planform
// shape, main dimensions and a wing section; every change rebuilds the
// appendage (TVeskKeelAppendage), its wireframe preview, its properties and the
// lift and drag chart. Send adds it to the model as a new layer (one undo entry
// each time), Save as part writes it to a part file without touching the model.
//
// The program makes one wizard at start-up and reuses it, so the inputs keep
// their values from one opening to the next.

#include <QWidget>

#include <memory>

#include "reports/graph.h"
#include "tools/keel_appendage.h"
#include "ui/dialogs/modal_form.h"

class QComboBox;
class QLabel;
class QSlider;
class QTabWidget;
class QToolButton;
class TVeskCraft;
class TVeskGroupbox;
class TVeskNumInput;
class TVeskViewport;
class TVeskViewportWidget;

// The lift and drag chart: a graph painted at the widget's size.
class TVeskKeelChart final : public QWidget {
  Q_OBJECT

public:
  explicit TVeskKeelChart(QWidget* Parent = nullptr);

  // Sets the two series to the coefficients; none clears them.
  void SetCoefficients(const std::vector<TVeskKeelCoefficients>& Points);
  TVeskGraphSeries& Lift() { return *FLift; }
  TVeskGraphSeries& Drag() { return *FDrag; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TVeskGraph FGraph;
  TVeskGraphSeries* FLift;
  TVeskGraphSeries* FDrag;
};

class TVeskKeelWizardDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskKeelWizardDialog(QWidget* Parent = nullptr);
  ~TVeskKeelWizardDialog() override;

  QToolButton* BitBtn1 = nullptr;       // "OK"
  QToolButton* BitBtn2 = nullptr;       // "Cancel"
  QToolButton* SpeedButton1 = nullptr;  // "Send"
  QToolButton* SpeedButton2 = nullptr;  // "Save as part"
  QComboBox* ComboBox = nullptr;        // type of appendage
  QComboBox* ComboBox1 = nullptr;       // planform shape
  QComboBox* _ComboBox2 = nullptr;      // wing section
  TVeskNumInput* Input1 = nullptr;      // root chord
  TVeskNumInput* Input2 = nullptr;      // tip chord
  TVeskNumInput* Input3 = nullptr;      // span
  TVeskNumInput* Input4 = nullptr;      // delta tip
  TVeskNumInput* Input5 = nullptr;      // vertical points
  TVeskNumInput* Input6 = nullptr;      // horizontal points
  QSlider* TrackBar1 = nullptr;         // vertical compression
  TVeskGroupbox* GroupBox1 = nullptr;   // properties
  QLabel *_Label19 = nullptr, *_Label21 = nullptr, *_Label23 = nullptr, *_Label8 = nullptr, *_Label10 = nullptr,
         *_Label12 = nullptr, *_Label25 = nullptr, *_Label14 = nullptr, *_Label16 = nullptr;
  QTabWidget* PageControl = nullptr;
  TVeskViewportWidget* Viewport = nullptr;
  TVeskKeelChart* Chart = nullptr;

  // Shows the wizard modally for Ship; true when it closed with OK.
  bool Execute(TVeskCraft& Ship);

  void ComboBox1Click();
  void Input1AfterSetValue() { Rebuild(); }
  void Input5AfterSetValue() { Rebuild(); }
  void Input6AfterSetValue() { Rebuild(); }
  void TrackBar1Change() { Rebuild(); }
  void SpeedButton1Click();
  void SpeedButton2Click();

  int GetVerticalPointCount();
  int GetHorizontalPointCount();
  void Rebuild();
  // The appendage as a new layer of Surface.
  void BuildSurface(TVeskSubdivisionSurface& Surface);

  const TVeskKeelAppendage& Appendage() const { return FAppendage; }
  const TNacaData& Sections() const { return FSections; }
  int32_t SectionCount() const { return FSectionCount; }

private:
  void BuildControls();
  QWidget* BuildInputs();
  QWidget* BuildProperties();
  void ConnectHandlers();
  TVeskKeelInputs Inputs();
  // "Trapezoidal keel 0012".
  std::string LayerName() const;
  std::string TypeText() const;
  std::string SectionName() const;
  void ShowProperties();
  void ViewportRedraw(TVeskViewport& View);
  void ViewportRequestExtents(T3DCoordinate& Min, T3DCoordinate& Max);

  TVeskCraft* FModel = nullptr;
  TVeskKeelAppendage FAppendage;
  TNacaData FSections;
  int32_t FSectionCount = 0;
};
