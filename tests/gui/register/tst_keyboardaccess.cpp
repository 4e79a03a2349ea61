// Every command within reach of the keyboard: the menus' letters, F10, the
// grid's pop-up menu by key, the shortcuts, the quick search leading into the
// grid, and Enter in the editor's open lists choosing rather than saving.
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/app/logindialog.h"
#include "gui/order/ordereditor.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace vh;

namespace {

QChar mnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) == u'&' && text.at(i + 1) != u'&')
      return text.at(i + 1).toLower();
  }
  return {};
}

// Every item of the menu and its submenus has a letter; the menus of the bar
// each have one of their own.
QStringList missingMnemonics(const QWidget* menu, const QString& path) {
  QStringList out;
  QSet<QChar> used;
  const auto actions = menu->actions();
  for (const QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible())
      continue;
    const QString where = path + u'/' + action->text();
    const QChar letter = mnemonicOf(action->text());
    if (letter.isNull())
      out.append(where + QStringLiteral(": no letter"));
    else if (used.contains(letter) && qobject_cast<const QMenuBar*>(menu))
      out.append(where + QStringLiteral(": letter taken"));
    used.insert(letter);
    if (const QMenu* submenu = action->menu())
      out += missingMnemonics(submenu, where);
  }
  return out;
}

// Where the keys go while a pop-up is open.
QWidget* popupFocus() {
  QWidget* popup = QApplication::activePopupWidget();
  return popup && popup->focusWidget() ? popup->focusWidget() : popup;
}

void closePopups() {
  while (QWidget* popup = QApplication::activePopupWidget())
    popup->close();
}

struct Register {
  Register() : fixture(session.data()) {
    const qint64 admin = session.data().adminId();
    OrderInput order = fixture.order();
    for (const char* route : {"Москва — Рига", "Минск — Варшава", "Казань — Берлин"}) {
      order.route = QString::fromUtf8(route);
      ids.append(store(order, admin));
    }
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->show();
    main->reloadRegister(false);
    main->activateWindow();
  }
  qint64 store(const OrderInput& order, qint64 admin) {
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    const auto id = OrderRepository(session.db()).insert(order, admin, journal);
    if (!id)
      qFatal("%s", qPrintable(id.error().text));
    return *id;
  }

  test::TestSession session;
  test::OrderFixture fixture;
  test::RecordingMessages messages;
  QList<qint64> ids;
  std::unique_ptr<RegisterWindow> main;
};

// The editor open for a new order, on the small directory set.
struct NewOrder {
  NewOrder() : fixture(session.data()), editor(std::make_unique<OrderEditor>(session.context())) {}
  bool open() {
    if (!editor->prepareNewOrder())
      return false;
    editor->show();
    return QTest::qWaitForWindowActive(editor.get());
  }

  test::TestSession session;
  test::OrderFixture fixture;
  test::RecordingMessages messages;
  std::unique_ptr<OrderEditor> editor;
};

} // namespace

class TestKeyboardAccess : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void everyMenuItemHasALetter() {
    Register r;
    const QStringList missing = missingMnemonics(r.main->menuBar(), QString());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    // The captions read as before, without the marks.
    QCOMPARE(r.main->findChild<QAction*>(QStringLiteral("DublicateBtn"))->text().remove(u'&'),
             QStringLiteral("Дублировать..."));
  }

  void menusOpenFromTheKeyboard() {
    Register r;
    QVERIFY(QTest::qWaitForWindowActive(r.main.get()));
    r.main->grid()->setFocus();
    QTest::keyClick(r.main->grid(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("OrderSubBtn"));
    closePopups();

    // Alt and a menu's letter.
    const auto* service = r.main->findChild<QMenu*>(QStringLiteral("ServiceSubBtn"));
    const QChar letter = mnemonicOf(service->menuAction()->text());
    QVERIFY(!letter.isNull());
    QTest::sendKeyEvent(QTest::Click, r.main->grid(), Qt::Key(letter.toUpper().unicode()), QString(letter),
                        Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("ServiceSubBtn"));
    closePopups();
  }

  void gridMenuOpensByKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void gridMenuOpensByKey() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Register r;
    QVERIFY(QTest::qWaitForWindowActive(r.main.get()));
    r.main->grid()->setFocus();
    r.main->grid()->selectRow(1);
    QTest::keyClick(r.main->grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("GridPopup"));
    // At the current row, not at the mouse.
    const QRect row = r.main->grid()->visualRect(r.main->grid()->currentIndex());
    QVERIFY(QApplication::activePopupWidget()->geometry().contains(
        r.main->grid()->viewport()->mapToGlobal(row.center()) + QPoint(1, 1)));
    closePopups();
  }

  void commandsHaveShortcuts_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("duplicate") << "DublicateBtn" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    QTest::newRow("filter") << "FilterBtn" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    QTest::newRow("journal") << "ProtocolBtn" << QKeySequence(Qt::CTRL | Qt::Key_J);
    QTest::newRow("summary report") << "ExcelReportBtn" << QKeySequence(Qt::CTRL | Qt::Key_F4);
    QTest::newRow("clients") << "ClientManagerBtn" << QKeySequence(Qt::CTRL | Qt::Key_K);
    QTest::newRow("carriers") << "WorkerManagerBtn" << QKeySequence(Qt::CTRL | Qt::Key_T);
  }
  void commandsHaveShortcuts() {
    QFETCH(QString, command);
    QFETCH(QKeySequence, shortcut);
    Register r;
    const QAction* action = r.main->findChild<QAction*>(command);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), shortcut);
    // Shown beside the command in its menu.
    QVERIFY(!action->associatedObjects().isEmpty());
    QVERIFY(action->isShortcutVisibleInContextMenu() || qobject_cast<QMenu*>(action->associatedObjects().first()));
    // No two commands share one.
    const auto actions = r.main->findChildren<QAction*>();
    for (const QAction* other : actions) {
      if (other != action)
        QVERIFY2(other->shortcut() != shortcut, qPrintable(other->objectName()));
    }
  }

  void quickSearchLeadsToTheFirstMatch_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Down") << int(Qt::Key_Down);
  }
  void quickSearchLeadsToTheFirstMatch() {
    QFETCH(int, key);
    Register r;
    QVERIFY(QTest::qWaitForWindowActive(r.main.get()));
    auto* search = r.main->findChild<QLineEdit*>(QStringLiteral("QuickSearch"));
    search->setFocus();
    search->setText(QStringLiteral("варшава"));
    QTRY_COMPARE(r.main->grid()->model()->rowCount(), 1);
    QTest::keyClick(search, Qt::Key(key));
    QVERIFY(r.main->grid()->hasFocus());
    QCOMPARE(r.main->selectedOrder(), std::optional<qint64>(r.ids.at(1)));
    QCOMPARE(search->text(), QStringLiteral("варшава"));
  }

  void typingInAPartyListShowsWhatIsTyped() {
    NewOrder w;
    QVERIFY(w.open());
    OrderEditor& editor = *w.editor;
    test::RecordingMessages& messages = w.messages;
    auto* client = editor.findChild<QComboBox*>(QStringLiteral("ClientName"));
    auto* note = client->findChild<QLabel*>(QStringLiteral("ListSearchNote"));
    QVERIFY(note);
    client->setFocus();
    const auto type = [](QWidget* target, const QString& text) {
      for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click,
                            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : target,
                            Qt::Key_unknown, QString(ch), {});
    };

    type(client, QStringLiteral("ром"));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Поиск: ром"));
    type(client, QStringLiteral("xyz"));
    QCOMPARE(note->text(), QStringLiteral("Поиск: ромxyz — Не найдено"));
    QVERIFY(!QApplication::activePopupWidget());
    // Enter with nothing found neither chooses nor saves.
    QTest::keyClick(client, Qt::Key_Return);
    QVERIFY(editor.isVisible());
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'|')));
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : client,
                      Qt::Key_Backspace);
    QCOMPARE(note->text(), QStringLiteral("Поиск: ром"));
    QVERIFY(QApplication::activePopupWidget());
    // Enter in the open list chooses the entry, and only that.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QCOMPARE(client->currentText(), QString::fromUtf8(test::OrderFixture::kClient));
    QVERIFY(!note->isVisible());
    QVERIFY(editor.isVisible());
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'|')));
  }

  void enterInAnOpenListChooses() {
    NewOrder w;
    QVERIFY(w.open());
    OrderEditor& editor = *w.editor;
    test::RecordingMessages& messages = w.messages;
    auto* type = editor.findChild<QComboBox*>(QStringLiteral("AutoType"));
    type->setFocus();
    type->setCurrentIndex(-1);
    type->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(popupFocus(), Qt::Key_Down);
    QTest::keyClick(popupFocus(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(type->currentIndex() >= 0);
    QVERIFY(editor.isVisible());
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'|')));

    // The calendar of a date: Enter takes the day.
    auto* start = editor.findChild<QWidget*>(QStringLiteral("StartDate"));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_F4);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(popupFocus(), Qt::Key_Right);
    QTest::keyClick(popupFocus(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(editor.isVisible());
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'|')));
  }

  void loginWithAKnownLoginWaitsForThePassword() {
    test::TestDatabase data;
    LoginDialog login(data.db());
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto* name = login.findChild<QLineEdit*>(QStringLiteral("Login"));
    QVERIFY(!name->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), login.findChild<QLineEdit*>(QStringLiteral("Password")));
  }
};

VH_TEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
