#include "ui/dialogs/dxf_export_2d_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "platform/folder_chooser.h"
#include "ui/controls/num_input.h"

TVeskDXFExport2DDialog::TVeskDXFExport2DDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("Export intersections to DXF as 2D polylines.");
  QHBoxLayout* Buttons = AddOkCancelRow(this, BitBtn1, BitBtn2);

  Label1 = NamedLabel(this, "Label1", "Max length of line segments");
  Edit1 = NamedChild<TVeskNumInput>(this, "Edit1");
  Edit1->SetDecimals(5);
  Edit1->SetDigits(12);
  Edit1->SetAlignment(taRightJustify);
  Edit1->SetValue(0.1L);
  Label3 = NamedLabel(this, "Label3", "[pixels]");
  Label7 = NamedLabel(this, "Label7", "Export directory");
  Edit3 = NamedChild<QLineEdit>(this, "Edit3");
  Edit3->setReadOnly(true);
  SpeedButton1 = NamedChild<QToolButton>(this, "SpeedButton1");
  SpeedButton1->setText("...");
  SpeedButton1->setToolTip("Browse for the export directory");
  Label4 = NamedLabel(this, "Label4", "Export units");
  ComboBox1 = NamedChild<QComboBox>(this, "ComboBox1");
  ComboBox1->addItems({"Meters", "Centimeters", "Millimeters", "Feet", "Inch"});
  ComboBox1->setCurrentIndex(0);
  CheckBox1 = NamedChild<QCheckBox>(this, "CheckBox1");
  CheckBox1->setText("Create individual files");
  CheckBox1->setLayoutDirection(Qt::RightToLeft);

  auto* Rows = new QGridLayout;
  Rows->addWidget(Label1, 0, 0);
  Rows->addWidget(Edit1, 0, 1);
  Rows->addWidget(Label3, 0, 2);
  Rows->addWidget(Label7, 1, 0);
  Rows->addWidget(Edit3, 1, 1);
  Rows->addWidget(SpeedButton1, 1, 2);
  Rows->addWidget(Label4, 2, 0);
  Rows->addWidget(ComboBox1, 2, 1);
  Rows->addWidget(CheckBox1, 3, 0, 1, 2, Qt::AlignLeft);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addLayout(Rows);
  Layout->addStretch();

  ConnectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  ConnectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { UpdateUnitLabel(); });
}

bool TVeskDXFExport2DDialog::Execute() {
  UpdateUnitLabel();
  return ExecuteModal();
}

void TVeskDXFExport2DDialog::UpdateUnitLabel() { Label3->setText(ComboBox1->currentText()); }

double TVeskDXFExport2DDialog::GetSegmentLength() { return static_cast<double>(Edit1->GetValue()); }

std::string TVeskDXFExport2DDialog::GetExportDirectory() const {
  std::string Directory = Edit3->text().toStdString();
  if (!Directory.empty() && Directory.back() != '/') Directory += '/';
  return Directory;
}

void TVeskDXFExport2DDialog::SetExportDirectory(const std::string& Directory) {
  Edit3->setText(QString::fromStdString(Directory));
}

void TVeskDXFExport2DDialog::SpeedButton1Click() {
  const std::string Chosen = BrowseForFolder(Userstring(209), Edit3->text().toStdString());
  std::error_code Error;
  if (!Chosen.empty() && std::filesystem::is_directory(Chosen, Error)) SetExportDirectory(Chosen);
}

std::string TVeskDXFExport2DDialog::BrowseForFolder(const std::string& Title, const std::string& StartFolder) {
  std::string Folder = StartFolder;
  return PromptFolder(Title, Folder) ? Folder : std::string();
}
