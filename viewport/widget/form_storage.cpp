#include "viewport/widget/form_storage.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

#include "viewport/widget/viewport_widget.h"

namespace {

QSize ScreenSize(const QWidget& Form) {
  const QScreen* Screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
  const QSize Size = Screen ? Screen->geometry().size() : QSize(1024, 768);
  return QSize(std::max(Size.width(), 1), std::max(Size.height(), 1));
}

// Placed over the whole of its parent, by hand or by the parent's layout, whose
// margins then frame it: the parent's size decides its size, so it keeps none.
bool FillsParent(const QWidget& Widget) {
  const QWidget* Parent = Widget.parentWidget();
  if (!Parent) return false;
  if (Widget.geometry() == Parent->contentsRect()) return true;
  const QLayout* Layout = Parent->layout();
  return Layout && Widget.geometry() == Parent->contentsRect().marginsRemoved(Layout->contentsMargins());
}

bool KeepsPlacement(const QWidget& Widget) {
  if (Widget.objectName().isEmpty()) return false;
  if (qobject_cast<const QLineEdit*>(&Widget) || qobject_cast<const QAbstractSpinBox*>(&Widget) ||
      qobject_cast<const QTextEdit*>(&Widget) || qobject_cast<const QPlainTextEdit*>(&Widget) ||
      qobject_cast<const QComboBox*>(&Widget) || qobject_cast<const QLabel*>(&Widget))
    return false;
  return !FillsParent(Widget);
}

int Scaled(float Fraction, int ScreenSide) { return static_cast<int>(std::nearbyint(Fraction * ScreenSide)); }

TWindowState ToWindowState(Qt::WindowStates States) {
  if (States & Qt::WindowMinimized) return wsMinimized;
  if (States & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

Qt::WindowStates FromWindowState(TWindowState State) {
  switch (State) {
    case wsMinimized: return Qt::WindowMinimized;
    case wsMaximized: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
  }
}

}  // namespace

void StoreForm(TVeskFormStorage& Storage, const QWidget& Form) {
  Storage.ViewportRecords.clear();
  Storage.ControlRecords.clear();
  const QSize Screen = ScreenSize(Form);
  const float SW = static_cast<float>(Screen.width()), SH = static_cast<float>(Screen.height());
  Storage.ClassName = Form.metaObject()->className();
  Storage.FormName = Form.objectName().toStdString();
  const QRect Bounds = Form.geometry();
  Storage.Top = Bounds.top() / SH;
  Storage.Left = Bounds.left() / SW;
  Storage.Width = Bounds.width() / SW;
  Storage.Height = Bounds.height() / SH;
  Storage.WindowState = ToWindowState(Form.windowState());
  for (const QWidget* Child : Form.findChildren<QWidget*>()) {
    const std::string Name = Child->objectName().toStdString();
    if (KeepsPlacement(*Child)) {
      const QRect R = Child->geometry();
      Storage.ControlRecords.push_back(
          TVeskCompStorage{Name, R.width() / SW, R.height() / SH, R.left() / SW, R.top() / SH});
    }
    if (const auto* Host = qobject_cast<const TVeskViewportWidget*>(Child)) {
      const TVeskViewport& V = Host->Viewport();
      Storage.ViewportRecords.push_back(
          TVeskViewportStorage{Name, V.GetViewType(), V.GetViewportMode(), V.GetElevation(), V.GetAngle()});
    }
  }
}

void RestoreForm(const TVeskFormStorage& Storage, QWidget& Form) {
  const QSize Screen = ScreenSize(Form);
  const int SW = Screen.width(), SH = Screen.height();
  const Qt::WindowStates State = FromWindowState(Storage.WindowState);
  if (Form.windowState() != State) Form.setWindowState(State);
  Form.setGeometry(Scaled(Storage.Left, SW), Scaled(Storage.Top, SH), Scaled(Storage.Width, SW),
                   Scaled(Storage.Height, SH));
  for (QWidget* Child : Form.findChildren<QWidget*>()) {
    const std::string Name = Child->objectName().toStdString();
    if (Name.empty()) continue;
    for (const TVeskCompStorage& R : Storage.ControlRecords) {
      if (R.Name != Name) continue;
      Child->setGeometry(Scaled(R.Left, SW), Scaled(R.Top, SH), Scaled(R.Width, SW), Scaled(R.Height, SH));
      break;
    }
    auto* Host = qobject_cast<TVeskViewportWidget*>(Child);
    if (!Host) continue;
    for (const TVeskViewportStorage& R : Storage.ViewportRecords) {
      if (R.Name != Name) continue;
      TVeskViewport& V = Host->Viewport();
      V.SetViewType(R.ViewType);
      V.SetViewportMode(R.ViewportMode);
      if (V.GetViewType() == fvPerspective) {
        V.SetAngle(R.Angle);
        V.SetElevation(R.Elevation);
      }
    }
  }
}
