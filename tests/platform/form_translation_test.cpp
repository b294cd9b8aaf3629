#include "platform/qt/form_translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "language_fixture.h"

// A small window of the kind the program's dialogs are: named controls, a radio
// group, a combo box with a chosen item, a tab page, an action and a timer.
class TSampleDlg : public QDialog {
  Q_OBJECT

public:
  TSampleDlg() {
    setWindowTitle("Sample");
    auto* layout = new QVBoxLayout(this);
    Label = Named(new QLabel("Label", this), "Label1");
    Button = Named(new QPushButton("&Apply", this), "Button1");
    Check = Named(new QCheckBox("Check", this), "CheckBox1");
    Edit = Named(new QLineEdit("typed", this), "Edit1");
    Group = Named(new QGroupBox("Group", this), "RadioGroup1");
    auto* groupLayout = new QVBoxLayout(Group);
    First = Named(new QRadioButton("First", Group), "Radio1");
    Second = Named(new QRadioButton("Second", Group), "Radio2");
    groupLayout->addWidget(First);
    groupLayout->addWidget(Second);
    Units = Named(new QComboBox(this), "Units");
    Units->addItems({"Meters", "Feet", "Inches"});
    Units->setCurrentIndex(1);
    Tabs = new QTabWidget(this);
    Page = Named(new QWidget, "Page1");
    Tabs->addTab(Page, "Page");
    Save = Named(new QAction("Save", this), "ActionSave");
    Timer = Named(new QTimer(this), "Timer1");
    for (QWidget* w : {static_cast<QWidget*>(Label), static_cast<QWidget*>(Button), static_cast<QWidget*>(Check),
                       static_cast<QWidget*>(Edit), static_cast<QWidget*>(Group), static_cast<QWidget*>(Units),
                       static_cast<QWidget*>(Tabs)})
      layout->addWidget(w);
    // Another window living inside this one translates with its own class.
    Inner = Named(new QDialog(this), "Inner");
    InnerLabel = Named(new QLabel("Inner label", Inner), "Label1");
  }

  template <typename T> static T* Named(T* Object, const char* Name) {
    Object->setObjectName(Name);
    return Object;
  }

  QLabel* Label;
  QPushButton* Button;
  QCheckBox* Check;
  QLineEdit* Edit;
  QGroupBox* Group;
  QRadioButton *First, *Second;
  QComboBox* Units;
  QTabWidget* Tabs;
  QWidget* Page;
  QAction* Save;
  QTimer* Timer;
  QDialog* Inner;
  QLabel* InnerLabel;
};

namespace {

const std::vector<TLanguageSectionTexts> German = {
    {"TSampleDlg",
     {{"TSampleDlg.Caption", "Beispiel"},
      {"TSampleDlg.Label1.Caption", "Beschriftung"},
      {"tsampledlg.label1.hint", "Ein Hinweis"},
      {"TSampleDlg.Button1.Caption", "&Anwenden"},
      {"TSampleDlg.CheckBox1.Caption", ""},
      {"TSampleDlg.Edit1.Caption", "not an edit's text"},
      {"TSampleDlg.RadioGroup1.Caption", "Gruppe"},
      {"TSampleDlg.RadioGroup1.items[0]", "Erste"},
      {"TSampleDlg.Units.items[0]", "Meter"},
      {"TSampleDlg.Units.items[1]", "Fuss"},
      {"TSampleDlg.Units.items[7]", "no such item"},
      {"TSampleDlg.Page1.Caption", "Seite"},
      {"TSampleDlg.ActionSave.Caption", "Speichern"},
      {"TSampleDlg.ActionSave.Hint", "Speichert das Modell"},
      {"TSampleDlg.Timer1.Hint", "a timer has no hint"},
      {"TSampleDlg.Timer1.Caption", "nor a caption"}}},
};

TEST(TranslateForm, AppliesCaptionsHintsAndItems) {
  const TCurrentLanguage language("Deutsch", German);
  ASSERT_NE(language.Language, nullptr);
  TSampleDlg form;
  QSignalSpy indexChanges(form.Units, &QComboBox::currentIndexChanged);
  TranslateForm(&form);

  EXPECT_EQ(form.windowTitle(), "Beispiel");
  EXPECT_EQ(form.Label->text(), "Beschriftung");
  EXPECT_EQ(form.Label->toolTip(), "Ein Hinweis");
  EXPECT_EQ(form.Button->text(), "&Anwenden");
  EXPECT_EQ(form.Check->text(), "Check") << "an empty text keeps the design";
  EXPECT_EQ(form.Edit->text(), "typed") << "an edit box has no caption";
  EXPECT_EQ(form.Group->title(), "Gruppe");
  EXPECT_EQ(form.First->text(), "Erste");
  EXPECT_EQ(form.Second->text(), "Second");
  EXPECT_EQ(form.Units->itemText(0), "Meter");
  EXPECT_EQ(form.Units->itemText(1), "Fuss");
  EXPECT_EQ(form.Units->itemText(2), "Inches");
  EXPECT_EQ(form.Units->currentIndex(), 1);
  EXPECT_EQ(indexChanges.count(), 0);
  EXPECT_EQ(form.Tabs->tabText(0), "Seite");
  EXPECT_EQ(form.Save->text(), "Speichern");
  EXPECT_EQ(form.Save->toolTip(), "Speichert das Modell");
  EXPECT_TRUE(form.Timer->dynamicPropertyNames().isEmpty()) << "unknown properties are ignored, not created";
  EXPECT_EQ(form.InnerLabel->text(), "Inner label") << "another window's controls are its own";
}

TEST(TranslateForm, WithoutLanguageOrFormNothingHappens) {
  ReleaseLanguage();
  TSampleDlg form;
  TranslateForm(&form);
  EXPECT_EQ(form.windowTitle(), "Sample");
  EXPECT_EQ(form.Label->text(), "Label");
  TranslateForm(nullptr);
}

TEST(SetStringProperty, OnlyDeclaredWritableStringProperties) {
  QLabel label("old");
  EXPECT_TRUE(SetStringProperty(&label, "text", "new"));
  EXPECT_EQ(label.text(), "new");
  EXPECT_FALSE(SetStringProperty(&label, "text", ""));
  EXPECT_EQ(label.text(), "new");
  EXPECT_FALSE(SetStringProperty(&label, "Caption", "x"));
  EXPECT_FALSE(SetStringProperty(&label, "enabled", "false")) << "not a string property";
  EXPECT_FALSE(SetStringProperty(nullptr, "text", "x"));
  EXPECT_TRUE(label.dynamicPropertyNames().isEmpty());
}

}  // namespace

#include "form_translation_test.moc"
