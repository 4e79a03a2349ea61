// A manager's working day driven by the keyboard alone, from the register:
// an order created with typed dates and both payments, the paid order
// duplicated, an order changed and cancelled, a client and a carrier added
// from the editor, and a client with orders deleted.
#include "core/common/clock.h"
#include "gui/common/comboutil.h"
#include "gui/order/ordereditor.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace vh;

namespace {

using Fixture = test::OrderFixture;
const QDateTime kNow(QDate(2026, 12, 14), QTime(8, 30));

// Where a key goes: an open pop-up list takes the keys, as on screen.
QWidget* focused() {
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup;
  return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (QWidget* target = focused())
    QTest::keyClick(target, key, modifiers);
}

// Types into whatever has the focus, letter by letter (Cyrillic too).
void typeText(const QString& text) {
  for (const QChar ch : text) {
    if (QWidget* target = focused())
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), {});
  }
}

// Presses Tab until the control of that name has the focus.
bool tabTo(const char* name) {
  for (int step = 0; step < 80; ++step) {
    if (focused() && focused()->objectName() == QLatin1String(name))
      return true;
    press(Qt::Key_Tab);
  }
  qWarning("Tab never reached %s", name);
  return false;
}

// Makes the window active again, as it is on screen once a window opened
// from it has closed.
void activate(QWidget* window) {
  window->activateWindow();
  if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
    QTest::qFail("the window did not become active", __FILE__, __LINE__);
}

// Runs the keys on the next modal window once it shows; closes it if they did not.
void onWindow(std::function<void(QDialog*)> keys) {
  test::onNextModal([keys](QDialog* window) {
    // Keys go where the focus is once the window is active.
    window->activateWindow();
    activate(window);
    keys(window);
    // Keys that failed to close it do not leave the test hanging.
    if (window->isVisible())
      window->done(QDialog::Rejected);
  });
}

QVariant column(test::TestDatabase& data, qint64 id, const char* name) {
  return data.scalar(QStringLiteral("SELECT %1 FROM Заявки WHERE ID=:id").arg(QString::fromUtf8(name)), {{"id", id}});
}

qint64 lastOrder(test::TestDatabase& data) {
  return data.scalar(QStringLiteral("SELECT MAX(ID) FROM Заявки")).toLongLong();
}

} // namespace

class TestKeyboardDay : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    Clock::setNow([] { return kNow; });
  }
  void cleanup() { Clock::reset(); }

  void aDayAtTheKeyboard() {
    test::TestSession session;
    Fixture fixture(session.data());
    test::RecordingMessages messages;
    RegisterWindow main(session.context(), ViewSettings());
    main.reloadRegister(false);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The register's keys work once it is the active window again.
    const auto backToRegister = [&] {
      main.activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), &main);
      main.grid()->setFocus();
    };
    backToRegister();

    // 1. A new order, typed: Ctrl+N, names found by a part, dates as digits,
    //    both payments ticked with Space, Enter saves from the payment page.
    bool typed = false;
    onWindow([&](QDialog* editor) {
      QCOMPARE(focused()->objectName(), QStringLiteral("ClientName"));
      typeText(QStringLiteral("ромаш"));
      press(Qt::Key_Return);
      QVERIFY(tabTo("ClientFaceCombo"));
      press(Qt::Key_Down);
      QVERIFY(tabTo("StartDate"));
      typeText(QStringLiteral("15122026"));
      press(Qt::Key_Tab);
      typeText(QStringLiteral("0900"));
      press(Qt::Key_Tab);
      QCOMPARE(focused()->objectName(), QStringLiteral("EndDate"));
      typeText(QStringLiteral("16.12.2026"));
      press(Qt::Key_Tab);
      typeText(QStringLiteral("18:00"));
      QVERIFY(tabTo("Route"));
      typeText(QStringLiteral("Москва — Минск"));
      QVERIFY(tabTo("FREIGHT"));
      typeText(QStringLiteral("Станки, 8 т"));
      QVERIFY(tabTo("AutoType"));
      typeText(QStringLiteral("Ф"));
      QVERIFY(tabTo("WorkerName"));
      typeText(QStringLiteral("трансавто"));
      press(Qt::Key_Return);
      QVERIFY(tabTo("AutoCombo"));
      typeText(QStringLiteral("V"));
      QVERIFY(tabTo("DriverCombo"));
      typeText(QStringLiteral("С"));
      QVERIFY(tabTo("WorkerManagerCombo"));
      typeText(QStringLiteral("С"));
      QVERIFY(tabTo("OrderSourceCombo"));
      typeText(QStringLiteral("П"));
      press(Qt::Key_Tab, Qt::ControlModifier); // the "Оплата" page
      QVERIFY(tabTo("CurrencyType"));
      typeText(QStringLiteral("Р"));
      QCOMPARE(focused()->objectName(), QStringLiteral("CurrencyType"));
      QVERIFY(tabTo("CashType"));
      typeText(QStringLiteral("Б"));
      QVERIFY(tabTo("Tarif"));
      typeText(QStringLiteral("С"));
      QVERIFY(tabTo("ClientPayment"));
      press(Qt::Key_Space);
      QVERIFY(tabTo("WorkerPayment"));
      press(Qt::Key_Space);
      typed = true;
      press(Qt::Key_Return);
      QVERIFY(!editor->isVisible());
    });
    QTest::keyClick(main.grid(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(typed);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'|')));
    const qint64 first = lastOrder(session.data());
    QVERIFY(first != 0);
    test::TestDatabase& data = session.data();
    QCOMPARE(column(data, first, "Клиент_ID").toLongLong(), fixture.clientId);
    QCOMPARE(column(data, first, "Исполнитель_ID").toLongLong(), fixture.carrierId);
    QCOMPARE(column(data, first, "Водитель_ID").toLongLong(), fixture.driverId);
    QCOMPARE(column(data, first, "НачалоЗаказа").toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    QCOMPARE(column(data, first, "ОкончаниеЗаказа").toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    QCOMPARE(column(data, first, "Маршрут").toString(), QStringLiteral("Москва — Минск"));
    QCOMPARE(column(data, first, "ЦенаПеревозки").toDouble(), 1000.0);
    QCOMPARE(column(data, first, "ОплатаКлиента").toInt(), 1);
    QCOMPARE(column(data, first, "ОплатаИсполнителю").toInt(), 1);

    // 2. The paid order duplicated (the command has no key of its own; it is
    //    in the "Заказ" menu): the copy starts unpaid, Enter stores it.
    main.selectOrder(first);
    onWindow([&](QDialog*) {
      QCOMPARE(focused()->objectName(), QStringLiteral("OKBtn"));
      press(Qt::Key_Return);
    });
    main.findChild<QAction*>(QStringLiteral("DublicateBtn"))->trigger();
    const qint64 copy = lastOrder(data);
    QVERIFY(copy != first);
    QCOMPARE(column(data, copy, "ОплатаКлиента").toInt(), 0);
    QCOMPARE(column(data, copy, "ОплатаИсполнителю").toInt(), 0);
    QCOMPARE(column(data, copy, "СуммаКлиентаРуб").toDouble(), 0.0);
    QCOMPARE(column(data, copy, "Маршрут").toString(), QStringLiteral("Москва — Минск"));

    // 3. An order changed, then Esc: the question is answered "Нет".
    main.selectOrder(first);
    messages.answers = {QMessageBox::No};
    onWindow([&](QDialog*) {
      QVERIFY(tabTo("Route"));
      press(Qt::Key_End);
      typeText(QStringLiteral(" — Брест"));
      press(Qt::Key_Escape);
    });
    backToRegister();
    QTest::keyClick(main.grid(), Qt::Key_F2);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Сохранить изменения в заказе?")});
    QCOMPARE(column(data, first, "Маршрут").toString(), QStringLiteral("Москва — Минск"));
    messages.clear();

    // 4. A client and a carrier added from the editor with Ctrl+Ins; the new
    //    entries are chosen with their one contact person, vehicle, driver
    //    and manager. The order is then left unsaved.
    QString client, contact, carrier, vehicle, driver, manager;
    onWindow([&](QDialog* editor) {
      onWindow([&](QDialog* clientEditor) {
        typeText(QStringLiteral("ООО «Север»"));
        onWindow([&](QDialog*) {
          typeText(QStringLiteral("Зайцев Пётр"));
          press(Qt::Key_Return);
        });
        QVERIFY(tabTo("AddBtn"));
        press(Qt::Key_Space);
        activate(clientEditor);
        // Stored with its contact person; the rest is left for later.
        press(Qt::Key_Escape);
      });
      press(Qt::Key_Insert, Qt::ControlModifier);
      activate(editor);
      QVERIFY(tabTo("WorkerName"));
      onWindow([&](QDialog* carrierEditor) {
        typeText(QStringLiteral("ИП Лосев"));
        onWindow([&](QDialog* vehicleEditor) {
          typeText(QStringLiteral("КамАЗ"));
          QVERIFY(tabTo("AutoNumber"));
          typeText(QStringLiteral("Т001ТТ 10"));
          QVERIFY(tabTo("AutoType"));
          press(Qt::Key_Down);
          onWindow([&](QDialog*) {
            typeText(QStringLiteral("Лосев Иван"));
            press(Qt::Key_Return);
          });
          QVERIFY(tabTo("AddBtn"));
          press(Qt::Key_Space);
          activate(vehicleEditor);
          QVERIFY(tabTo("OKBtn"));
          press(Qt::Key_Return);
        });
        QVERIFY(tabTo("AddAutoBtn"));
        press(Qt::Key_Space);
        activate(carrierEditor);
        onWindow([&](QDialog*) {
          typeText(QStringLiteral("Лосева Анна"));
          press(Qt::Key_Return);
        });
        QVERIFY(tabTo("AddManagerBtn"));
        press(Qt::Key_Space);
        activate(carrierEditor);
        QVERIFY(tabTo("OKBtn"));
        press(Qt::Key_Return);
      });
      press(Qt::Key_Insert, Qt::ControlModifier);
      activate(editor);
      const auto shown = [editor](const char* name) {
        return selectedComboText(editor->findChild<QComboBox*>(QLatin1String(name)));
      };
      client = shown("ClientName");
      contact = shown("ClientFaceCombo");
      carrier = shown("WorkerName");
      vehicle = shown("AutoCombo");
      driver = shown("DriverCombo");
      manager = shown("WorkerManagerCombo");
      press(Qt::Key_Escape);
    });
    messages.answers = {QMessageBox::No, QMessageBox::No}; // the client's details and the order: not saved
    backToRegister();
    QTest::keyClick(main.grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(client, QStringLiteral("ООО «Север»"));
    QCOMPARE(contact, QStringLiteral("Зайцев Пётр"));
    QCOMPARE(carrier, QStringLiteral("ИП Лосев"));
    QCOMPARE(vehicle, QStringLiteral("КамАЗ • Т001ТТ 10"));
    QCOMPARE(driver, QStringLiteral("Лосев Иван"));
    QCOMPARE(manager, QStringLiteral("Лосева Анна"));
    QCOMPARE(messages.texts(),
             (QStringList{QStringLiteral("Сохранить изменения?"), QStringLiteral("Сохранить изменения в заказе?")}));
    messages.clear();

    // 5. The client with orders deleted from its directory window, opened
    //    from the editor: the question says what happens to them.
    messages.answers = {QMessageBox::Yes};
    onWindow([&](QDialog* editor) {
      QVERIFY(tabTo("ClientManagerBtn"));
      onWindow([&](QDialog* window) {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("ClientListBox"));
        QVERIFY(tabTo("ClientListBox"));
        while (list->currentItem() == nullptr || list->currentItem()->text() != QString::fromUtf8(Fixture::kClient)) {
          const int before = list->currentRow();
          press(Qt::Key_Down);
          if (list->currentRow() == before)
            break;
        }
        QVERIFY(tabTo("DeleteBtn"));
        press(Qt::Key_Space);
        press(Qt::Key_Escape);
      });
      press(Qt::Key_Space);
      activate(editor);
      press(Qt::Key_Escape);
      QVERIFY(!editor->isVisible());
    });
    backToRegister();
    QTest::keyClick(main.grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(messages.texts().value(0),
             QStringLiteral("У клиента «%1» 2 заказа (2 активных). В них поле «Клиент» станет пустым. Удалить клиента?")
                 .arg(QString::fromUtf8(Fixture::kClient)));
    QCOMPARE(data.count("Клиенты", "ID=:id", {{"id", fixture.clientId}}), 0);
  }
};

VH_TEST_MAIN(TestKeyboardDay)
#include "tst_keyboardday.moc"
