// The walk a keyboard user takes: a new book, records typed in, saved, opened again and paged, by
// keys alone.
#include <QMenu>

#include "tests/shell/window_support.h"

namespace cimtekercs::testing {
namespace {

class KeyboardWalkTest : public WindowTest {
 protected:
  // A key into whatever has the focus in the main window, as the keyboard sends it.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QTest::keyClick(target, key, modifiers);
  }
  void Keys(const QString& text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    Type(QApplication::focusWidget(), text);
  }
  // Alt+`menu`, then `item` in the menu that opens.
  void MenuKey(Qt::Key menu, Qt::Key item) {
    Key(menu, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), item);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
  QString Focused() const {
    QWidget* focus = QApplication::focusWidget();
    // An edit part of a box counts as the box.
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget())) focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
  }
};

TEST_F(KeyboardWalkTest, NewTwoRecordsSaveReopenAndPageByKeysAlone) {
  MenuKey(Qt::Key_F, Qt::Key_N);
  TCimtekercs_form* book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);

  const struct {
    const char* surname;
    const char* town;
    const char* phone;
  } people[] = {{"Kiss", "Eger", "06 1 234 5678"}, {"Nagy", "Pécs", "06 72 111 222"}};
  for (const auto& person : people) {
    SCOPED_TRACE(person.surname);
    MenuKey(Qt::Key_E, Qt::Key_J);
    ASSERT_TRUE(book->Book().BegunRecordAwaits());
    EXPECT_EQ(Focused(), QStringLiteral("vnev"));
    Keys(QString::fromUtf8(person.surname));
    Key(Qt::Key_Return);  // knev
    Key(Qt::Key_Return);  // enev
    Key(Qt::Key_Return);  // varos
    EXPECT_EQ(Focused(), QStringLiteral("varos"));
    Keys(QString::fromUtf8(person.town));
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("tel"));
    Keys(QString::fromUtf8(person.phone));
    Key(Qt::Key_Return);
    Key(Qt::Key_F, Qt::AltModifier);  // "&Felvétel"
    EXPECT_FALSE(book->Book().BegunRecordAwaits());
  }
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));

  const QString path = QString::fromStdString(Path("kezi.cir"));
  TDialogs::SetNextFileName(path);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(book->Book().Modified());
  EXPECT_EQ(book->windowTitle(), QStringLiteral("Címtekercs - ") + path);

  // Closed, then opened again.
  QPointer<TCimtekercs_form> closing = book;
  Key(Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
  // The offscreen platform leaves no window active once the focused frame has gone; a desktop
  // keeps the main window active.
  if (QApplication::activeWindow() != main.get()) main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  TDialogs::SetNextFileName(path);
  MenuKey(Qt::Key_F, Qt::Key_O);
  book = main->ActivePhoneBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));

  Key(Qt::Key_PageDown);
  EXPECT_EQ(Status(0), QStringLiteral("2:2"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Nagy"));
  EXPECT_EQ(Edit(book, "varos")->text(), QStringLiteral("Pécs"));
  EXPECT_EQ(Combo(book, "tel")->currentText(), QStringLiteral("06 72 111 222"));
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Status(0), QStringLiteral("2:1"));
  EXPECT_EQ(Edit(book, "vnev")->text(), QStringLiteral("Kiss"));
}

}  // namespace
}  // namespace cimtekercs::testing
