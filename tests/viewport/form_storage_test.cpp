#include "viewport/widget/form_storage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "viewport/widget/viewport_widget.h"

namespace {

// A dialog with a panel, an edit field, a combo box, a child that fills its
// parent and two viewports.
class TestDialog : public QWidget {
public:
  TestDialog() {
    setObjectName("TestDialog");
    setGeometry(100, 80, 400, 300);
    Panel = Make<QFrame>("Panel1", QRect(10, 10, 150, 100), this);
    Edit = Make<QLineEdit>("Edit1", QRect(10, 120, 100, 20), this);
    Combo = Make<QComboBox>("Combo1", QRect(10, 150, 100, 20), this);
    Filler = Make<QFrame>("Filler1", Panel->contentsRect(), Panel);
    Perspective = Make<TVeskViewportWidget>("Viewport1", QRect(170, 10, 200, 120), this);
    Bodyplan = Make<TVeskViewportWidget>("Viewport2", QRect(170, 140, 200, 120), this);
  }

  template <typename T>
  T* Make(const char* Name, QRect Bounds, QWidget* Parent) {
    auto* W = new T(Parent);
    W->setObjectName(Name);
    W->setGeometry(Bounds);
    return W;
  }

  QFrame* Panel;
  QLineEdit* Edit;
  QComboBox* Combo;
  QFrame* Filler;
  TVeskViewportWidget* Perspective;
  TVeskViewportWidget* Bodyplan;
};

const TVeskCompStorage* FindControl(const TVeskFormStorage& S, const std::string& Name) {
  for (const TVeskCompStorage& R : S.ControlRecords)
    if (R.Name == Name) return &R;
  return nullptr;
}

}  // namespace

TEST(FormStorage, NewStorageIsEmpty) {
  TVeskFormStorage S;
  EXPECT_TRUE(S.ClassName.empty());
  EXPECT_TRUE(S.FormName.empty());
  EXPECT_EQ(S.ViewportCount(), 0);
  EXPECT_EQ(S.ControlCount(), 0);
}

TEST(FormStorage, StoresPlacementsAsScreenFractions) {
  TestDialog D;
  TVeskFormStorage S;
  StoreForm(S, D);
  const QSize Screen = (D.screen() ? D.screen() : QGuiApplication::primaryScreen())->geometry().size();
  EXPECT_EQ(S.ClassName, "QWidget");
  EXPECT_EQ(S.FormName, "TestDialog");
  EXPECT_FLOAT_EQ(S.Left, 100.0f / Screen.width());
  EXPECT_FLOAT_EQ(S.Height, 300.0f / Screen.height());
  EXPECT_EQ(S.WindowState, wsNormal);
  const TVeskCompStorage* Panel = FindControl(S, "Panel1");
  ASSERT_NE(Panel, nullptr);
  EXPECT_FLOAT_EQ(Panel->Width, 150.0f / Screen.width());
  EXPECT_FLOAT_EQ(Panel->Top, 10.0f / Screen.height());
  EXPECT_EQ(FindControl(S, "Edit1"), nullptr);
  EXPECT_EQ(FindControl(S, "Combo1"), nullptr);
  EXPECT_EQ(FindControl(S, "Filler1"), nullptr);
  EXPECT_NE(FindControl(S, "Viewport1"), nullptr);
  ASSERT_EQ(S.ViewportCount(), 2);
  EXPECT_EQ(S.ViewportRecords[0].Name, "Viewport1");
}

// A layout with margins places its only widget inside them: that widget fills
// its parent all the same. Widgets that share a layout do not.
TEST(FormStorage, AWidgetALayoutStretchesOverItsParentGetsNoRecord) {
  QWidget Form;
  Form.setObjectName("LayoutDialog");
  auto* Outer = new QVBoxLayout(&Form);
  Outer->setContentsMargins(9, 7, 9, 7);
  auto* Client = new QFrame;
  Client->setObjectName("Client1");
  Outer->addWidget(Client);
  auto* Row = new QHBoxLayout(Client);
  Row->setContentsMargins(4, 4, 4, 4);
  auto* Left = new QFrame;
  auto* Right = new QFrame;
  Left->setObjectName("Left1");
  Right->setObjectName("Right1");
  Row->addWidget(Left);
  Row->addWidget(Right);
  Form.resize(400, 300);
  Outer->activate();
  Row->activate();
  ASSERT_NE(Client->geometry(), Form.contentsRect()) << "the margins frame the client";
  TVeskFormStorage S;
  StoreForm(S, Form);
  EXPECT_EQ(FindControl(S, "Client1"), nullptr);
  EXPECT_NE(FindControl(S, "Left1"), nullptr);
  EXPECT_NE(FindControl(S, "Right1"), nullptr);
}

TEST(FormStorage, RestoresTheDialogAsTheUserLeftIt) {
  TVeskFormStorage S;
  {
    TestDialog D;
    D.setGeometry(120, 90, 500, 320);
    D.Panel->setGeometry(12, 14, 140, 90);
    D.Perspective->Viewport().SetAngle(-35);
    D.Perspective->Viewport().SetElevation(15);
    D.Perspective->Viewport().SetViewportMode(vmShade);
    D.Bodyplan->Viewport().SetViewType(fvBodyplan);
    StoreForm(S, D);
  }
  TestDialog D;
  RestoreForm(S, D);
  EXPECT_EQ(D.geometry(), QRect(120, 90, 500, 320));
  EXPECT_EQ(D.Panel->geometry(), QRect(12, 14, 140, 90));
  EXPECT_EQ(D.Edit->geometry(), QRect(10, 120, 100, 20));
  const TVeskViewport& P = D.Perspective->Viewport();
  EXPECT_EQ(P.GetViewType(), fvPerspective);
  EXPECT_EQ(P.GetAngle(), -35);
  EXPECT_EQ(P.GetElevation(), 15);
  EXPECT_EQ(P.GetViewportMode(), vmShade);
  const TVeskViewport& B = D.Bodyplan->Viewport();
  EXPECT_EQ(B.GetViewType(), fvBodyplan);
  EXPECT_EQ(B.GetAngle(), 0);
}

TEST(FormStorage, AStoredBodyPlanTakesOnlyTypeAndMode) {
  TVeskFormStorage S;
  S.ViewportRecords.push_back(TVeskViewportStorage{"Viewport1", fvBodyplan, vmShadeZebra, 44, 55});
  TestDialog D;
  const QRect Before = D.Panel->geometry();
  S.Width = S.Height = 0.5f;
  RestoreForm(S, D);
  const TVeskViewport& V = D.Perspective->Viewport();
  EXPECT_EQ(V.GetViewType(), fvBodyplan);
  EXPECT_EQ(V.GetViewportMode(), vmShadeZebra);
  EXPECT_EQ(V.GetAngle(), 0);
  EXPECT_EQ(V.GetElevation(), 0);
  EXPECT_EQ(D.Panel->geometry(), Before);  // no record: unchanged
}
