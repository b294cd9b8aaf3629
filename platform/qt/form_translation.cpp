#include "platform/qt/form_translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

#include "foundation/language_file.h"

namespace {

QString ToQt(const std::string& Text) { return QString::fromStdString(Text); }

class TTranslator {
public:
  TTranslator(const TVeskLanguageFile& Language, std::string Section)
      : FLanguage(Language), FSection(std::move(Section)) {}

  std::string Text(const std::string& Key) const { return FLanguage.GetText(FSection, FSection + "." + Key); }

  void TranslateChild(QObject* Child) const {
    const std::string name = Child->objectName().toStdString();
    if (name.empty()) return;
    SetCaption(Child, Text(name + ".Caption"));
    SetStringProperty(Child, "toolTip", Text(name + ".Hint"));
    if (auto* combo = qobject_cast<QComboBox*>(Child)) {
      TranslateComboItems(combo, name);
    } else if (auto* group = qobject_cast<QGroupBox*>(Child)) {
      TranslateRadioItems(group, name);
    }
  }

private:
  std::string ItemText(const std::string& Name, int Index) const {
    return Text(Name + ".items[" + std::to_string(Index) + "]");
  }

  void TranslateComboItems(QComboBox* Combo, const std::string& Name) const {
    // Restores the selection however the loop ends; no change signals meanwhile.
    struct TKeepIndex {
      QComboBox* Combo;
      int Index;
      ~TKeepIndex() { Combo->setCurrentIndex(Index); }
    };
    const QSignalBlocker blocker(Combo);
    const TKeepIndex keep{Combo, Combo->currentIndex()};
    for (int i = 0; i < Combo->count(); ++i) {
      const std::string text = ItemText(Name, i);
      if (!text.empty()) Combo->setItemText(i, ToQt(text));
    }
  }

  // A group box of radio buttons is the program's radio group: its items are the
  // buttons in creation order.
  void TranslateRadioItems(QGroupBox* Group, const std::string& Name) const {
    const QList<QRadioButton*> items = Group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i) {
      const std::string text = ItemText(Name, i);
      if (!text.empty()) items[i]->setText(ToQt(text));
    }
  }

  static QTabWidget* TabWidgetOfPage(QWidget* Page) {
    auto* stack = qobject_cast<QStackedWidget*>(Page->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  }

  // The caption is whatever text a widget of that kind shows as its label.
  static void SetCaption(QObject* Object, const std::string& Text) {
    if (Text.empty()) return;
    if (qobject_cast<QAbstractButton*>(Object) || qobject_cast<QLabel*>(Object) || qobject_cast<QAction*>(Object)) {
      SetStringProperty(Object, "text", Text);
    } else if (qobject_cast<QGroupBox*>(Object) || qobject_cast<QMenu*>(Object)) {
      SetStringProperty(Object, "title", Text);
    } else if (auto* widget = qobject_cast<QWidget*>(Object); widget && widget->isWindow()) {
      widget->setWindowTitle(ToQt(Text));
    } else if (QTabWidget* tabs = widget ? TabWidgetOfPage(widget) : nullptr) {
      tabs->setTabText(tabs->indexOf(widget), ToQt(Text));
    } else {
      SetStringProperty(Object, "Caption", Text);  // the program's own controls may declare one
    }
  }

  const TVeskLanguageFile& FLanguage;
  std::string FSection;
};

// Every object the form holds, depth first in creation order, without the objects
// of other windows that live inside it (menus pop up as windows but belong here).
void CollectOwned(QObject* Parent, QList<QObject*>& Owned) {
  for (QObject* child : Parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
    Owned.push_back(child);
    CollectOwned(child, Owned);
  }
}

}  // namespace

void TranslateForm(QWidget* Form) {
  const TVeskLanguageFile* language = CurrentLanguage();
  if (!language || !Form) return;
  const TTranslator translator(*language, Form->metaObject()->className());
  const std::string caption = translator.Text("Caption");
  if (!caption.empty()) Form->setWindowTitle(ToQt(caption));
  QList<QObject*> owned;
  CollectOwned(Form, owned);
  for (QObject* child : owned) translator.TranslateChild(child);
}

bool SetStringProperty(QObject* Object, const char* Name, const std::string& Text) {
  if (!Object || Text.empty()) return false;
  const QMetaObject* meta = Object->metaObject();
  const int index = meta->indexOfProperty(Name);
  if (index < 0) return false;  // never a dynamic property: only what the class declares
  const QMetaProperty property = meta->property(index);
  if (!property.isWritable() || property.metaType().id() != QMetaType::QString) return false;
  return property.write(Object, ToQt(Text));
}
