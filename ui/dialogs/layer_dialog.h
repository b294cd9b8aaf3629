#pragma once
// TVeskLayerDialog: "Layer properties.", where the user lists the layers of the
// surface, shows and hides them, edits the selected one's name, colour, flags,
// weight, thickness and transparency, adds layers, removes the empty ones and
// reorders them. Every change goes into the model at once; the whole visit is one
// undo entry when it ends with "Done", and anything else puts the model back.

#include "editing/edit_dialogs.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QToolButton;
class TVeskCheckListBox;
class TVeskColorDialog;
class TVeskGroupbox;
class TVeskLineEdit;
class TVeskNumberTextBox;

class TVeskLayerDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskLayerDialog(QWidget* Parent = nullptr);

  TVeskCheckListBox* LayerBox = nullptr;
  QToolButton* ToolButton20 = nullptr;  // new layer
  QToolButton* ToolButton3 = nullptr;   // remove the empty layers
  QToolButton* MoveUp = nullptr;
  QToolButton* MoveDown = nullptr;
  QToolButton* ToolButton1 = nullptr;  // "Done"
  TVeskLineEdit* Edit1 = nullptr;      // name
  TVeskColorDialog* Panel3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Developable"
  QCheckBox* CheckBox2 = nullptr;  // "Intersection curves"
  QCheckBox* CheckBox3 = nullptr;  // "Use for hydrostatics"
  QCheckBox* CheckBox4 = nullptr;  // "Show in linesplan"
  QCheckBox* CheckBox5 = nullptr;  // "Symmetric"
  QCheckBox* CheckBox6 = nullptr;  // "Show in loadcases"
  TVeskNumberTextBox* Edit2 = nullptr;  // specific weight
  QLabel* _Label4 = nullptr;
  TVeskNumberTextBox* Edit3 = nullptr;  // thickness
  QLabel* _Label6 = nullptr;
  QScrollBar* AlphaBar = nullptr;  // 255 - alpha
  QLabel* _Label1 = nullptr;       // the transparency in percent
  TVeskGroupbox* GroupBox1 = nullptr;
  QLabel* _Label10 = nullptr;  // area
  QLabel* _Label11 = nullptr;  // weight
  QLabel* _Label12 = nullptr;  // centre of gravity

  // True when the user closed the dialog with "Done". The buttons for a new layer
  // and for removing the empty ones run Commands.
  bool Execute(TVeskCraft& Model, const TVeskLayerCommands& Commands);

  void FillLayerList();
  void UpdateButtons();
  // The layer of the selected entry; nullptr for none.
  TVeskSubdivisionLayer* SelectedLayer() const;

  // The handlers, one per control.
  void LayerBoxClick();
  void LayerBoxDblClick();
  void Edit1Change();
  void Panel3SelectColor();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void CheckBox5Click();
  void CheckBox6Click();
  void Edit2Exit();
  void Edit3Exit();
  void AlphaBarChange();
  void ToolButton20Click();
  void ToolButton3Click();
  void MoveUpClick();
  void MoveDownClick();

  // "(25500 - 100 alpha) / 255" with one decimal and "%".
  static std::string TransparencyText(uint8_t Alpha);

protected:
  bool CloseQuery() override;

private:
  QWidget* BuildPanel();
  QWidget* BuildToolBar();
  void ConnectHandlers();
  void PlaceWindow();
  void ShowSurfaceProperties(const TVeskSubdivisionLayer& Layer);
  // A change of the design: the model is marked changed and redrawn, and the
  // visit will be an undo entry.
  void Changed(bool Rebuild);
  // A layer flag from its check box, unless they already agree.
  // True when the layer changed.
  bool ApplyFlag(QCheckBox* Box, bool (TVeskSubdivisionLayer::*Get)() const,
                 void (TVeskSubdivisionLayer::*Set)(bool), bool Rebuild);
  void ApplyNumber(TVeskNumberTextBox* Box, float TVeskSubdivisionLayer::*Field);
  void SelectLayer(const TVeskSubdivisionLayer* Layer);
  void Move(void (TVeskSubdivisionLayer::*Step)());

  TVeskCraft* FModel = nullptr;
  const TVeskLayerCommands* FCommands = nullptr;
  bool FModified = false;
};
