#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/db/enginefailure.h"
#include "core/directories/paymenttermsrepository.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/common/comboutil.h"
#include "gui/order/ordereditor.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/scriptedrates.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace vh;

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 41, 27));
using Fixture = test::OrderFixture;

QString u8(const char* text) {
  return QString::fromUtf8(text);
}

// The editor on a small directory set, with recorded messages and a scripted
// rate service.
struct Editor {
  explicit Editor(const QList<PermissionRow>& rights = {}) : session(false, rights), fixture(session.data()) {
    auto source = std::make_unique<test::ScriptedRates>();
    rates = source.get();
    session.context().setRateSource(std::move(source));
    form = std::make_unique<OrderEditor>(session.context());
  }

  template <typename T> T* get(const char* name) const {
    T* control = form->findChild<T*>(QLatin1String(name));
    if (!control)
      qFatal("no control %s", name);
    return control;
  }
  QComboBox* combo(const char* name) const { return get<QComboBox>(name); }
  QDoubleSpinBox* money(const char* name) const { return get<QDoubleSpinBox>(name); }
  // Shown on its page, whichever page is current.
  bool shown(const char* name) const {
    QWidget* widget = get<QWidget>(name);
    for (const char* page : {"OrderSheet", "PaymentSheet"}) {
      if (get<QWidget>(page)->isAncestorOf(widget))
        return widget->isVisibleTo(get<QWidget>(page));
    }
    return widget->isVisibleTo(form.get());
  }
  void choose(const char* combo, const QString& text) const {
    if (!selectComboText(this->combo(combo), text))
      qFatal("no entry %s in %s", qPrintable(text), combo);
  }
  QTableWidgetItem* tick(int row) const { return get<QTableWidget>("Grid")->item(row, 1); }
  int expenseRow(const QString& name) const {
    auto* grid = get<QTableWidget>("Grid");
    for (int row = 0; row < grid->rowCount(); ++row) {
      if (grid->item(row, 2)->text() == name)
        return row;
    }
    qFatal("no expense %s", qPrintable(name));
  }
  QString page() const { return get<QTabWidget>("PageControl")->currentWidget()->objectName(); }

  // Every required field of a new order, in roubles, but those left out.
  void fillNewOrder(const QStringList& leftOut = {}) const {
    const auto fill = [&](const char* name, const QString& text) {
      if (leftOut.contains(QLatin1String(name)))
        return;
      if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(text);
      else if (text.isEmpty())
        combo(name)->setCurrentIndex(1);
      else
        choose(name, text);
    };
    fill("ClientName", u8(Fixture::kClient));
    fill("ClientFaceCombo", u8(Fixture::kContactPerson));
    fill("AutoType", u8(Fixture::kVehicleType));
    fill("Route", QStringLiteral("Москва — Берлин"));
    fill("FREIGHT", QStringLiteral("Мебель, 12 т"));
    fill("WorkerName", u8(Fixture::kCarrier));
    fill("AutoCombo", u8(Fixture::kVehicle));
    fill("DriverCombo", u8(Fixture::kDriver));
    fill("WorkerManagerCombo", u8(Fixture::kManager));
    fill("OrderSourceCombo", QStringLiteral("Постоянный клиент"));
    fill("CurrencyType", QStringLiteral("Рубль"));
    fill("CashType", QString()); // "Безналичный"
    fill("Tarif", u8(Fixture::kTariff));
  }
  static inline const QStringList kPaymentPage = {"CurrencyType", "CashType", "Tarif"};

  // A stored order to load, saved through the repository.
  qint64 storeOrder(const OrderInput& order) {
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    const auto id = OrderRepository(session.db()).insert(order, session.data().adminId(), journal);
    if (!id)
      qFatal("%s", qPrintable(id.error().text));
    return *id;
  }

  QVariant column(qint64 id, const QString& column) {
    return session.data().scalar(QStringLiteral("SELECT %1 FROM Заявки WHERE ID=:id").arg(column), {{"id", id}});
  }
  QString lastAction() {
    return session.data().scalar("SELECT Действие FROM Протокол ORDER BY ID DESC LIMIT 1").toString();
  }
  QString lastDetail() {
    return session.data().scalar("SELECT Детализация FROM Протокол ORDER BY ID DESC LIMIT 1").toString();
  }
  // Presses the save button and reports whether the window accepted.
  bool save() const {
    form->setResult(QDialog::Rejected);
    get<QPushButton>("OKBtn")->click();
    return form->result() == QDialog::Accepted;
  }

  test::TestSession session;
  Fixture fixture;
  test::ScriptedRates* rates = nullptr;
  test::RecordingMessages messages;
  std::unique_ptr<OrderEditor> form;
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestOrderEditor : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    Clock::setNow([] { return kNow; });
  }
  void cleanup() { Clock::reset(); }

  void newOrderStartsEmptyWithFreshLists() {
    Editor e;
    e.storeOrder(e.fixture.order());
    QVERIFY(e.form->prepareNewOrder());
    QCOMPARE(e.form->windowTitle(), QStringLiteral("Создание заказа"));
    QCOMPARE(e.get<QPushButton>("OKBtn")->text(), QStringLiteral("Создать"));
    QVERIFY(e.form->insertsOnSave());
    QCOMPARE(e.page(), QStringLiteral("OrderSheet"));
    // Sorted clients, sources in their own order, nothing chosen.
    QCOMPARE(e.combo("ClientName")->itemText(0), u8(Fixture::kOtherClient));
    QCOMPARE(e.combo("ClientName")->currentIndex(), -1);
    QCOMPARE(e.combo("OrderSourceCombo")->itemText(0), QStringLiteral("Реклама"));
    QCOMPARE(e.combo("ClientFaceCombo")->count(), 0);
    QCOMPARE(e.combo("AutoCombo")->count(), 0);
    QVERIFY(e.shown("Blocked"));
    QVERIFY(!e.shown("SpecCombo"));
    QVERIFY(!e.shown("GoToDone"));
    QCOMPARE(e.get<QLabel>("TotalTime")->text(), QStringLiteral("Не определено"));
    QCOMPARE(e.get<QDateEdit>("StartDate")->date(), kNow.date());
    QCOMPARE(e.get<QTimeEdit>("EndTime")->time(), QTime(9, 41));
    QCOMPARE(e.get<QLineEdit>("Route")->text(), QString());
    // Earlier values complete what is typed; they are read when the field is
    // first entered after the window was prepared.
    QFocusEvent focusIn(QEvent::FocusIn);
    const auto enterRoute = [&] { QApplication::sendEvent(e.get<QLineEdit>("Route"), &focusIn); };
    const auto* routes = qobject_cast<QStringListModel*>(e.get<QLineEdit>("Route")->completer()->model());
    const auto* cargo = qobject_cast<QStringListModel*>(e.get<QLineEdit>("FREIGHT")->completer()->model());
    enterRoute();
    QCOMPARE(routes->stringList(), QStringList{QStringLiteral("Москва — Берлин")});
    QCOMPARE(cargo->stringList(), QStringList());
    OrderInput other = e.fixture.order();
    other.route = QStringLiteral("Рига — Таллин");
    e.storeOrder(other);
    enterRoute();
    QCOMPARE(routes->stringList().size(), 1);
    QVERIFY(e.form->prepareNewOrder());
    enterRoute();
    QCOMPARE(routes->stringList().size(), 2);
    // The money page: active expense kinds, nothing chosen, no amounts.
    QCOMPARE(e.get<QTableWidget>("Grid")->rowCount(), 2);
    QCOMPARE(e.combo("CurrencyType")->currentIndex(), -1);
    QCOMPARE(e.combo("CashType")->currentIndex(), -1);
    QCOMPARE(e.combo("CashType")->itemText(1), QStringLiteral("Безналичный"));
    QCOMPARE(e.money("Summ")->value(), 0.0);
    QCOMPARE(e.money("Summ")->suffix(), QString());
    QVERIFY(!e.shown("ClientDatePanel"));
    QVERIFY(!e.shown("MustSumm"));
  }

  void lookupsCascade() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.choose("ClientName", u8(Fixture::kClient));
    QCOMPARE(e.combo("ClientFaceCombo")->count(), 1);
    QCOMPARE(e.combo("ClientFaceCombo")->currentIndex(), -1);
    QCOMPARE(e.combo("ClientName")->toolTip(), QStringLiteral("ИНН 7701000001"));
    e.choose("ClientFaceCombo", u8(Fixture::kContactPerson));
    QCOMPARE(e.combo("ClientFaceCombo")->toolTip(), QStringLiteral("+7 495 111-11-11"));
    e.choose("ClientName", u8(Fixture::kOtherClient));
    QCOMPARE(e.combo("ClientFaceCombo")->itemText(0), u8(Fixture::kOtherContactPerson));
    QCOMPARE(e.combo("ClientFaceCombo")->currentIndex(), -1);

    e.choose("WorkerName", u8(Fixture::kCarrier));
    QCOMPARE(e.combo("WorkerName")->toolTip(), QStringLiteral("Телефон: 111-11-11\nФакс: 111-11-12"));
    QCOMPARE(e.combo("AutoCombo")->count(), 2);
    QCOMPARE(e.combo("AutoCombo")->itemText(0), u8(Fixture::kOtherVehicle)); // sorted
    e.choose("AutoCombo", u8(Fixture::kVehicle));
    QCOMPARE(e.combo("DriverCombo")->count(), 1);
    e.choose("DriverCombo", u8(Fixture::kDriver));
    QCOMPARE(e.combo("DriverCombo")->toolTip(), QStringLiteral("+7 921 000-00-01"));
    e.choose("WorkerManagerCombo", u8(Fixture::kManager));
    QCOMPARE(e.combo("WorkerManagerCombo")->toolTip(), QStringLiteral("+7 812 000-00-03"));
    // Another vehicle empties the drivers; another carrier empties all three lists.
    e.choose("AutoCombo", u8(Fixture::kOtherVehicle));
    QCOMPARE(e.combo("DriverCombo")->currentIndex(), -1);
    QCOMPARE(e.combo("DriverCombo")->itemText(0), u8(Fixture::kOtherDriver));
    e.choose("WorkerName", u8(Fixture::kOtherCarrier));
    QCOMPARE(e.combo("AutoCombo")->count(), 0);
    QCOMPARE(e.combo("DriverCombo")->count(), 0);
    QCOMPARE(e.combo("WorkerManagerCombo")->count(), 1);
    QCOMPARE(e.combo("WorkerManagerCombo")->currentIndex(), -1);
  }

  void sourceOffersChannelsOrDispatchers() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.choose("OrderSourceCombo", QStringLiteral("Реклама"));
    QCOMPARE(e.get<QLabel>("SpecLabel")->text(), QStringLiteral("Вид рекламы:"));
    QCOMPARE(e.combo("SpecCombo")->itemText(0), u8(Fixture::kAdChannel));
    QVERIFY(e.shown("SpecCombo"));
    QVERIFY(!e.shown("Blocked"));
    e.choose("OrderSourceCombo", QStringLiteral("Диспетчер"));
    QCOMPARE(e.get<QLabel>("SpecLabel")->text(), QStringLiteral("ФИО диспетчера:"));
    QCOMPARE(e.combo("SpecCombo")->itemText(0), u8(Fixture::kDispatcher));
    e.choose("OrderSourceCombo", QStringLiteral("Рекомендация"));
    QVERIFY(e.shown("Blocked"));
    QVERIFY(!e.shown("SpecCombo"));
    QCOMPARE(e.get<QLabel>("Blocked")->text(), QStringLiteral("Нет полей для дополнительной информации"));
  }

  void totalTimeFollowsDatesAndVehicleType() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    auto* startTime = e.get<QTimeEdit>("StartTime");
    auto* endTime = e.get<QTimeEdit>("EndTime");
    startTime->setTime(QTime(10, 0));
    endTime->setTime(QTime(10, 59));
    QCOMPARE(e.form->totalMinutes(), 60);
    QCOMPARE(e.get<QLabel>("TotalTime")->text(), QStringLiteral("1 ч. 0 мин."));
    // "Фургон 5 т": at least 240 minutes, 60 to bring the vehicle.
    endTime->setTime(QTime(11, 30));
    e.choose("AutoType", u8(Fixture::kVehicleType));
    QCOMPARE(e.form->totalMinutes(), 300);
    QCOMPARE(e.get<QLabel>("TotalTime")->text(), QStringLiteral("5 ч. 0 мин."));
    QCOMPARE(e.get<QLabel>("MinTime")->text(), QStringLiteral("4 ч. 0 мин."));
    QCOMPARE(e.get<QLabel>("ComingTime")->text(), QStringLiteral("1 ч. 0 мин."));

    // A new loading day moves the delivery day; a new time or end date moves nothing.
    auto* endDate = e.get<QDateEdit>("EndDate");
    endDate->setDate(QDate(2026, 3, 5));
    QCOMPARE(e.get<QDateEdit>("StartDate")->date(), kNow.date());
    startTime->setTime(QTime(8, 0));
    QCOMPARE(endDate->date(), QDate(2026, 3, 5));
    e.get<QDateEdit>("StartDate")->setDate(QDate(2026, 3, 10));
    QCOMPARE(endDate->date(), QDate(2026, 3, 10));
    QCOMPARE(e.form->totalMinutes(), 240 + 60); // 8:00 to 11:30, raised to the minimum
  }

  void requiredFieldsAreRefusedOnTheirPage_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cargo") << "FREIGHT"
                           << "OrderSheet"
                           << "Наименование груза, количество, вес брутто, стоимость";
    QTest::newRow("driver") << "DriverCombo"
                            << "OrderSheet"
                            << "Водитель";
    QTest::newRow("advertising channel") << "SpecCombo"
                                         << "OrderSheet"
                                         << "Вид рекламы";
    QTest::newRow("currency") << "CurrencyType"
                              << "PaymentSheet"
                              << "Валюта";
    QTest::newRow("form of payment") << "CashType"
                                     << "PaymentSheet"
                                     << "Расчет";
    QTest::newRow("tariff") << "Tarif"
                            << "PaymentSheet"
                            << "Тариф";
  }
  void requiredFieldsAreRefusedOnTheirPage() {
    QFETCH(QString, missing);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    e.fillNewOrder();
    if (missing == u"FREIGHT")
      e.get<QLineEdit>("FREIGHT")->setText(QStringLiteral("   "));
    else if (missing == u"SpecCombo")
      e.choose("OrderSourceCombo", QStringLiteral("Реклама"));
    else
      e.combo(qPrintable(missing))->setCurrentIndex(-1);
    // The message appears once the page has been switched.
    QString pageAtMessage;
    e.messages.onShow = [&](const MessageSpec&) { pageAtMessage = e.page(); };
    e.get<QTabWidget>("PageControl")->setCurrentIndex(page == u"OrderSheet" ? 1 : 0);

    QVERIFY(!e.save());
    QCOMPARE(e.messages.shown.size(), 1);
    // The message names the first empty field, which then has the focus.
    QCOMPARE(e.messages.last().text,
             QStringLiteral("Все обязательные поля должны быть заполнены.\nНе заполнено поле «%1».").arg(caption));
    QCOMPARE(e.messages.last().caption, QStringLiteral("Сообщение"));
    QCOMPARE(e.messages.last().icon, QMessageBox::Warning);
    QCOMPARE(pageAtMessage, page);
    QCOMPARE(QApplication::focusWidget(), e.get<QWidget>(qPrintable(missing)));
    QCOMPARE(e.session.data().count("Заявки"), 0);
  }

  void startAfterEndIsRefused() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    e.get<QTimeEdit>("StartTime")->setTime(QTime(12, 1));
    e.get<QTimeEdit>("EndTime")->setTime(QTime(12, 0));
    QVERIFY(!e.save());
    QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Неправильно заданы начало и окончание заказа.")});
    QCOMPARE(e.page(), QStringLiteral("OrderSheet"));
    e.get<QTimeEdit>("StartTime")->setTime(QTime(12, 0));
    QVERIFY(e.save());
  }

  // The money page in the order a user works it.
  void moneyPageRecalculates() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    QCOMPARE(e.get<QTableWidget>("Grid")->horizontalHeaderItem(3)->text(), QStringLiteral("Сумма, Рубль"));
    QCOMPARE(e.money("Summ")->suffix(), QStringLiteral(" Рубль"));
    QCOMPARE(e.money("WayPrice")->value(), 0.0); // no tariff chosen yet
    e.choose("Tarif", u8(Fixture::kTariff));
    QCOMPARE(e.money("WayPrice")->value(), 1000.0);
    QCOMPARE(e.money("Summ")->value(), 1000.0);

    const int customs = e.expenseRow(QStringLiteral("Таможенное оформление"));
    const int insurance = e.expenseRow(QStringLiteral("Страхование"));
    e.tick(customs)->setCheckState(Qt::Checked);
    e.tick(insurance)->setCheckState(Qt::Checked);
    QCOMPARE(e.get<QTableWidget>("Grid")->item(customs, 3)->text(), QStringLiteral("150,00"));
    QCOMPARE(e.money("Summ")->value(), 1200.0);

    // Unticking an applied expense asks first; No keeps it.
    e.messages.answers.enqueue(QMessageBox::No);
    e.tick(insurance)->setCheckState(Qt::Unchecked);
    QCOMPARE(e.messages.last().text, QStringLiteral("Вы действительно хотите отменить дополнительный расход?"));
    QCOMPARE(e.messages.last().caption, QStringLiteral("Подтверждение"));
    QCOMPARE(e.tick(insurance)->checkState(), Qt::Checked);
    QCOMPARE(e.money("Summ")->value(), 1200.0);
    e.messages.answers.enqueue(QMessageBox::Yes);
    e.tick(insurance)->setCheckState(Qt::Unchecked);
    QCOMPARE(e.get<QTableWidget>("Grid")->item(insurance, 3)->text(), QString());
    QCOMPARE(e.money("Summ")->value(), 1150.0);

    // A typed amount counts once confirmed; the rate typed by hand too.
    e.get<QTableWidget>("Grid")->item(customs, 3)->setText(QStringLiteral("175,5"));
    QCOMPARE(e.get<QTableWidget>("Grid")->item(customs, 3)->text(), QStringLiteral("175,50"));
    QCOMPARE(e.money("Summ")->value(), 1175.5);
    e.money("WayPrice")->setValue(2000);
    QCOMPARE(e.money("Summ")->value(), 2175.5);

    // Another currency keeps the ticked amounts.
    e.choose("CurrencyType", QStringLiteral("Евро"));
    QCOMPARE(e.get<QTableWidget>("Grid")->item(customs, 3)->text(), QStringLiteral("175,50"));
    QCOMPARE(e.money("WayPrice")->suffix(), QStringLiteral(" Евро"));
  }

  void paymentMarks() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    e.choose("Tarif", u8(Fixture::kTariff));
    e.tick(e.expenseRow(QStringLiteral("Таможенное оформление")))->setCheckState(Qt::Checked);
    e.tick(e.expenseRow(QStringLiteral("Страхование")))->setCheckState(Qt::Checked);
    QCOMPARE(e.money("Summ")->value(), 1200.0);
    auto* clientPaid = e.get<QCheckBox>("ClientPayment");
    auto* clientPayments = e.get<QTableWidget>("ClientPayments");

    // The client pays the whole sum in roubles: one payment, no rate asked.
    clientPaid->setChecked(true);
    QCOMPARE(clientPayments->rowCount(), 1);
    QCOMPARE(e.money("ClientSumm")->value(), 1200.0);
    QCOMPARE(e.money("ClientRUBSumm")->value(), 1200.0);
    QCOMPARE(e.get<QDateEdit>("ClientPaymentDate")->date(), kNow.date());
    QVERIFY(e.shown("ClientDatePanel"));
    QVERIFY(!e.shown("MustSumm"));
    QVERIFY(e.rates->asked.isEmpty());
    QCOMPARE(e.money("Profit")->value(), 1200.0);

    // A dearer order after the payment: it is no longer covered, the debt shows.
    e.money("WayPrice")->setValue(1100);
    QVERIFY(!clientPaid->isChecked());
    QVERIFY(e.shown("MustSumm"));
    QVERIFY(e.shown("MustLabel"));
    QCOMPARE(e.money("MustSumm")->value(), 100.0);
    // Marked paid again: the rest is a second payment.
    clientPaid->setChecked(true);
    QCOMPARE(clientPayments->rowCount(), 2);
    QCOMPARE(clientPayments->item(1, 1)->text(), QStringLiteral("100,00"));
    QCOMPARE(e.money("ClientSumm")->value(), 1300.0);
    QVERIFY(!e.shown("MustSumm"));

    // The carrier is paid his agreed rate; the profit never drops below 0.
    e.money("WorkerRate")->setValue(2000);
    e.get<QCheckBox>("WorkerPayment")->setChecked(true);
    QCOMPARE(e.money("WorkerSumm")->value(), 2000.0);
    QCOMPARE(e.money("WorkerRUBSumm")->value(), 2000.0);
    QCOMPARE(e.money("Profit")->value(), 0.0);
    // Unmarking asks before the payments go; "No" keeps them.
    e.messages.answers = {QMessageBox::No};
    e.get<QCheckBox>("WorkerPayment")->setChecked(false);
    QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Удалить все платежи исполнителю по этому заказу?")});
    QVERIFY(e.get<QCheckBox>("WorkerPayment")->isChecked());
    QCOMPARE(e.money("WorkerRUBSumm")->value(), 2000.0);
    e.get<QCheckBox>("WorkerPayment")->setChecked(false);
    QCOMPARE(e.get<QTableWidget>("WorkerPayments")->rowCount(), 0);
    QCOMPARE(e.money("WorkerRUBSumm")->value(), 0.0);
    QVERIFY(!e.shown("WorkerDatePanel"));
    QCOMPARE(e.money("Profit")->value(), 1300.0);

    // A payment removed from the list leaves the rest owed.
    clientPayments->setCurrentCell(0, 0);
    e.get<QPushButton>("ClientDeletePaymentBtn")->click();
    QCOMPARE(e.money("ClientSumm")->value(), 100.0);
    QVERIFY(!clientPaid->isChecked());
    QCOMPARE(e.money("MustSumm")->value(), 1200.0);
    QCOMPARE(e.money("Profit")->value(), 100.0);
  }

  // "Маржа" beside the profit: the client's sum less the carrier's rate in
  // roubles, at the latest rate for what is unpaid; red when the order loses.
  void marginShowsALossInRed() {
    Editor e;
    e.session.data().exec("UPDATE Валюты SET Курс=100, Обновлено='2026-03-01 00:00:00' WHERE Код='EUR'");
    QVERIFY(e.form->prepareNewOrder());
    e.choose("CurrencyType", QStringLiteral("Евро"));
    e.money("WayPrice")->setValue(3000);
    e.choose("WorkerCurrency", QStringLiteral("Рубль"));
    QCOMPARE(e.money("WorkerRate")->suffix(), QStringLiteral(" Рубль"));
    e.money("WorkerRate")->setValue(280000);
    auto* margin = e.money("Margin");
    QCOMPARE(margin->value(), 20000.0);
    QCOMPARE(margin->suffix(), QStringLiteral(" руб."));
    const QColor normal = margin->palette().color(QPalette::Text);
    e.money("WorkerRate")->setValue(310000);
    QCOMPARE(margin->value(), -10000.0);
    QCOMPARE(margin->palette().color(QPalette::Text), QColor(0xc0, 0x00, 0x00));
    QCOMPARE(e.money("Profit")->value(), 0.0);
    // Another order currency leaves the carrier's own.
    e.choose("CurrencyType", QStringLiteral("Доллар США"));
    QCOMPARE(selectedComboText(e.combo("WorkerCurrency")), QStringLiteral("Рубль"));
    e.money("WorkerRate")->setValue(1000);
    QCOMPARE(margin->palette().color(QPalette::Text), normal);
  }

  // A client in euros pays in three parts; each part is converted at the rate
  // of its own date, asked in the background for a day not stored yet.
  void partialPaymentsAreConvertedAtTheirOwnRates() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.choose("CurrencyType", QStringLiteral("Евро"));
    e.money("WayPrice")->setValue(3000);
    auto* payments = e.get<QTableWidget>("ClientPayments");
    // Each payment starts on today's date, whose rate the first one brings.
    const QDate days[] = {kNow.date(), QDate(2026, 2, 20), QDate(2026, 2, 25)};
    const double rates[] = {100.0, 90.5, 95.25};
    for (int n = 0; n < 3; ++n) {
      e.rates->answer = DailyRate{rates[n], 1, rates[n], {}};
      e.get<QPushButton>("ClientAddPaymentBtn")->click();
      QCOMPARE(payments->rowCount(), n + 1);
      payments->item(n, 1)->setText(QStringLiteral("1000"));
      payments->item(n, 0)->setData(Qt::EditRole, days[n]);
      QTRY_COMPARE(payments->item(n, 3)->text(), (Money::fromUnits(1000).times(rates[n]))->toString());
    }
    QCOMPARE(payments->item(1, 2)->text(), QStringLiteral("90,5000"));
    QCOMPARE(e.money("ClientSumm")->value(), 3000.0);
    QCOMPARE(e.money("ClientRUBSumm")->value(), 285750.0);
    QVERIFY(e.get<QCheckBox>("ClientPayment")->isChecked());
    QCOMPARE(e.get<QDateEdit>("ClientPaymentDate")->date(), kNow.date());
    QVERIFY(e.messages.shown.isEmpty());

    // A changed amount is converted at its day's stored rate at once; a
    // rouble amount typed by hand stays, marked, until the amount changes.
    const int asked = int(e.rates->asked.size());
    payments->item(2, 1)->setText(QStringLiteral("500"));
    QCOMPARE(payments->item(2, 3)->text(), QStringLiteral("47\u00A0625,00"));
    payments->item(2, 3)->setText(QStringLiteral("48 000"));
    QCOMPARE(payments->item(2, 3)->toolTip(), QStringLiteral("Введено вручную"));
    payments->item(2, 4)->setText(QStringLiteral("17"));
    QCOMPARE(payments->item(2, 3)->text(), QStringLiteral("48\u00A0000,00"));
    QCOMPARE(e.money("ClientRUBSumm")->value(), 238500.0);
    payments->item(2, 1)->setText(QStringLiteral("600"));
    QCOMPARE(payments->item(2, 3)->text(), QStringLiteral("57\u00A0150,00"));
    QVERIFY(payments->item(2, 3)->toolTip().isEmpty());
    QCOMPARE(int(e.rates->asked.size()), asked);

    // "Пересчитать" with no rate to be had leaves the amounts for the user to type.
    e.session.data().exec("DELETE FROM КурсыВалют");
    e.session.data().exec("UPDATE Валюты SET Обновлено=NULL");
    e.rates->answer.reset();
    e.get<QPushButton>("CalcBtn1")->click();
    QTRY_COMPARE(e.messages.shown.size(), 1);
    QTest::qWait(100); // one message for the whole list
    QCOMPARE(e.messages.shown.size(), 1);
    QCOMPARE(e.messages.last().text, QStringLiteral("Не удается определить текущий курс валюты.\n"
                                                    "Повторите попытку позднее или впишите значение вручную."));
    QCOMPARE(e.messages.last().icon, QMessageBox::Warning);
  }

  void newOrderIsSavedWithJournalEntry() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    e.tick(e.expenseRow(QStringLiteral("Таможенное оформление")))->setCheckState(Qt::Checked);
    QVERIFY(e.save());
    const qint64 id = e.form->orderId();
    QVERIFY(id > 0);
    QCOMPARE(e.column(id, "Клиент_ID").toLongLong(), e.fixture.clientId);
    QCOMPARE(e.column(id, "Водитель_ID").toLongLong(), e.fixture.driverId);
    QCOMPARE(e.column(id, "Сумма").toDouble(), 1150.0);
    QCOMPARE(e.column(id, "Расчет").toInt(), 1);
    QCOMPARE(e.column(id, "ОбщееВремя").toInt(), 300);
    QCOMPARE(e.column(id, "НачалоЗаказа").toString(), QStringLiteral("2026-03-02 09:41:00"));
    QCOMPARE(e.lastAction(), QStringLiteral("Создание заказа № %1").arg(id));
    QCOMPARE(e.session.data().count("Расходные", "Заявка_ID=:id", {{"id", id}}), 1);
  }

  // A party chosen brings its payment terms, which the order may change;
  // the documents page shows the due date they give and lists the
  // carrier's documents, all stored with the order.
  void paymentTermsAndDocumentsOfAnOrder() {
    Editor e;
    JournalWriter journal(e.session.db(), QStringLiteral("Administrator"));
    PaymentTermsRepository terms(e.session.db());
    VH_VERIFY_OK(terms.store(PaymentSide::Client, e.fixture.clientId, u8(Fixture::kClient),
                             {{10, true, TermEvent::Invoice}, 0_money}, journal));
    VH_VERIFY_OK(terms.store(PaymentSide::Carrier, e.fixture.carrierId, u8(Fixture::kCarrier),
                             {{5, false, TermEvent::Originals}, Money()}, journal));
    QVERIFY(e.form->prepareNewOrder());
    QCOMPARE(e.get<QSpinBox>("ClientPaymentDays")->value(), 0);
    e.fillNewOrder();
    QCOMPARE(e.get<QSpinBox>("ClientPaymentDays")->value(), 10);
    QCOMPARE(e.combo("ClientPaymentDayKind")->currentText(), QStringLiteral("банковских дней"));
    QCOMPARE(e.combo("ClientPaymentEvent")->currentText(), QStringLiteral("от даты счета"));
    QCOMPARE(e.get<QSpinBox>("WorkerPaymentDays")->value(), 5);
    QCOMPARE(e.combo("WorkerPaymentEvent")->currentText(), QStringLiteral("от получения оригиналов"));
    QCOMPARE(e.get<QLabel>("ClientDueDate")->text(), QStringLiteral("не определен: нет даты счета"));
    QCOMPARE(e.get<QLabel>("WorkerDueDate")->text(), QStringLiteral("не определен: оригиналы не получены"));

    // Invoiced today, a Monday: ten banking days are two weeks.
    e.get<QCheckBox>("ClientInvoiceDate")->click();
    QCOMPARE(e.get<QDateEdit>("ClientInvoiceDateDate")->date(), kNow.date());
    QCOMPARE(e.get<QLabel>("ClientDueDate")->text(), QStringLiteral("16.03.2026"));
    // This order is paid three banking days after the invoice.
    e.get<QSpinBox>("ClientPaymentDays")->setValue(3);
    QCOMPARE(e.get<QLabel>("ClientDueDate")->text(), QStringLiteral("05.03.2026"));

    // A document without a number is refused; one with it is listed.
    e.combo("WorkerDocumentKind")->setCurrentText(QStringLiteral("УПД"));
    e.get<QPushButton>("AddWorkerDocumentBtn")->click();
    QCOMPARE(e.messages.texts().last(), QStringLiteral("Укажите вид и номер документа исполнителя."));
    e.get<QLineEdit>("WorkerDocumentNumber")->setText(QStringLiteral("15"));
    e.get<QDateEdit>("WorkerDocumentDate")->setDate(QDate(2026, 3, 1));
    e.money("WorkerDocumentAmount")->setValue(90000);
    e.combo("WorkerDocumentVat")->setCurrentText(QStringLiteral("НДС 20%"));
    e.get<QPushButton>("AddWorkerDocumentBtn")->click();
    auto* documents = e.get<QTableWidget>("WorkerDocuments");
    QCOMPARE(documents->rowCount(), 1);
    QCOMPARE(documents->item(0, 4)->text(), QStringLiteral("НДС 20%"));

    QVERIFY(e.save());
    const qint64 id = e.form->orderId();
    QCOMPARE(e.column(id, "ДнейОплатыКлиента").toInt(), 3);
    QCOMPARE(e.column(id, "СрокОплатыКлиента").toDateTime(), QDate(2026, 3, 5).startOfDay());
    QVERIFY(e.column(id, "СрокОплатыИсполнителю").isNull());
    QCOMPARE(e.session.data()
                 .scalar("SELECT Номер FROM ДокументыИсполнителя WHERE Заявка_ID=:id AND Вид='УПД'", {{"id", id}})
                 .toString(),
             QStringLiteral("15"));
    // The client's own terms stay as they were.
    QCOMPARE(terms.read(PaymentSide::Client, e.fixture.clientId)->terms.days, 10);

    // Opened again, the order shows its own terms and documents.
    OrderEditor again(e.session.context());
    QVERIFY(again.loadOrder(id, OrderEditor::Opening::Edit));
    QCOMPARE(again.findChild<QSpinBox*>(QStringLiteral("ClientPaymentDays"))->value(), 3);
    QCOMPARE(again.findChild<QTableWidget*>(QStringLiteral("WorkerDocuments"))->rowCount(), 1);
    QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("ClientInvoiceDate"))->isChecked());
  }

  // A new order of a client over his credit limit, or late with a payment,
  // is saved only after the warning is answered "Да".
  void creditWarningBeforeANewOrder() {
    Editor e;
    JournalWriter journal(e.session.db(), QStringLiteral("Administrator"));
    VH_VERIFY_OK(PaymentTermsRepository(e.session.db())
                     .store(PaymentSide::Client, e.fixture.clientId, u8(Fixture::kClient),
                            {{5, false, TermEvent::Unloading}, 2000_money}, journal));
    OrderInput owed = e.fixture.order();
    owed.end = kNow.addDays(-10);
    setTerms(owed, PaymentSide::Client, {5, false, TermEvent::Unloading});
    e.storeOrder(owed);
    const qint64 before = e.session.data().count("Заявки");

    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder(); // 1000 roubles, with the 1150 owed: 2150
    e.messages.answers = {QMessageBox::No};
    QVERIFY(!e.save());
    QCOMPARE(e.messages.last().caption, QStringLiteral("Предупреждение"));
    QCOMPARE(e.messages.last().text,
             QStringLiteral("Клиент «ООО «Ромашка»»:\n"
                            "долг с этим заказом 2\u00A0150,00 руб. больше кредитного лимита 2\u00A0000,00 руб.\n"
                            "просрочена оплата: 1 заказ на 1\u00A0150,00 Рубль, до 5 дн.\n\n"
                            "Все равно сохранить заказ?"));
    QCOMPARE(e.session.data().count("Заявки"), before);
    e.messages.answers = {QMessageBox::Yes};
    QVERIFY(e.save());
    QCOMPARE(e.session.data().count("Заявки"), before + 1);
  }

  // The source decides which of the extra field's rows is stored; a channel
  // chosen before the source changed is not.
  void sourceDecidesChannelOrDispatcher_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("thenSource");
    QTest::addColumn<bool>("ad");
    QTest::addColumn<bool>("dispatcher");
    QTest::newRow("advertising") << "Реклама" << Fixture::kAdChannel << QString() << true << false;
    QTest::newRow("dispatcher") << "Диспетчер" << Fixture::kDispatcher << QString() << false << true;
    QTest::newRow("other source, stale channel")
        << "Реклама" << Fixture::kAdChannel << "Рекомендация" << false << false;
  }
  void sourceDecidesChannelOrDispatcher() {
    QFETCH(QString, source);
    QFETCH(QString, extra);
    QFETCH(QString, thenSource);
    QFETCH(bool, ad);
    QFETCH(bool, dispatcher);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    e.choose("OrderSourceCombo", source);
    e.choose("SpecCombo", extra);
    if (!thenSource.isEmpty())
      e.choose("OrderSourceCombo", thenSource);
    QVERIFY(e.save());
    const qint64 id = e.form->orderId();
    QCOMPARE(e.column(id, "Реклама_ID").toLongLong(), ad ? e.fixture.adChannelId : 0);
    QCOMPARE(e.column(id, "Диспетчер_ID").toLongLong(), dispatcher ? e.fixture.dispatcherId : 0);
  }

  // A user whose status hides the money page creates an order without ever
  // seeing it: nothing there is asked of him, and the order gets the defaults.
  void userWithoutPaymentRightCreatesAnOrder() {
    Editor e({{QStringLiteral("PaymentEditor"), false, false}});
    QStringList pages;
    connect(e.get<QTabWidget>("PageControl"), &QTabWidget::currentChanged, [&] { pages.append(e.page()); });
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder(Editor::kPaymentPage);
    QVERIFY(e.save());
    QVERIFY(e.messages.shown.isEmpty());
    QVERIFY2(!pages.contains(QStringLiteral("PaymentSheet")), qPrintable(pages.join(u',')));
    QCOMPARE(e.page(), QStringLiteral("OrderSheet"));
    const qint64 id = e.form->orderId();
    QCOMPARE(e.column(id, "Валюта_ID").toLongLong(), e.fixture.roubleId);
    QCOMPARE(e.column(id, "Расчет").toInt(), 1);
    QCOMPARE(e.column(id, "Тариф_ID").toLongLong(), 0);
    for (const char* amount : {"ЦенаПеревозки", "Сумма", "СуммаКлиента", "СуммаКлиентаРуб", "СуммаИсполнителю",
                               "СуммаИсполнителюРуб", "Прибыль"})
      QCOMPARE(e.column(id, amount).toDouble(), 0.0);
    QCOMPARE(e.column(id, "ОплатаКлиента").toInt(), 0);
    QCOMPARE(e.column(id, "ОплатаИсполнителю").toInt(), 0);
    QVERIFY(e.column(id, "ДатаОплатыКлиента").isNull());
    QCOMPARE(e.session.data().count("Расходные", "Заявка_ID=:id", {{"id", id}}), 0);

    // The payment opening cannot show the page either.
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Payment));
    QCOMPARE(e.page(), QStringLiteral("OrderSheet"));
  }

  // A required field the status hides or locks is not asked for; neither are
  // the lists that depend on a choice the user cannot make. What he can fill
  // is still demanded.
  void requiredFieldsTheRightsKeepAreNotDemanded_data() {
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QStringList>("zeroColumns");
    QTest::newRow("hidden vehicle type") << "_AutoType" << false << QStringList{"AutoType"} << QStringList{"ТипТС_ID"};
    QTest::newRow("locked manager") << "_WorkerManager" << true << QStringList{"WorkerManagerCombo"}
                                    << QStringList{"Менеджер_ID"};
    QTest::newRow("hidden carrier") << "_WorkerName" << false
                                    << QStringList{"WorkerName", "AutoCombo", "DriverCombo", "WorkerManagerCombo"}
                                    << QStringList{"Исполнитель_ID", "Автомобиль_ID", "Водитель_ID", "Менеджер_ID"};
    QTest::newRow("hidden currency") << "_CurrencyType" << false << QStringList{"CurrencyType"} << QStringList{};
  }
  void requiredFieldsTheRightsKeepAreNotDemanded() {
    QFETCH(QString, right);
    QFETCH(bool, read);
    QFETCH(QStringList, leftOut);
    QFETCH(QStringList, zeroColumns);
    Editor e({{right, read, false}});
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder(leftOut);
    // Another required field left empty is still refused.
    e.get<QLineEdit>("FREIGHT")->clear();
    QVERIFY(!e.save());
    // The field named is the one he can fill, not the one kept from him.
    QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Все обязательные поля должны быть заполнены.\n"
                                                            "Не заполнено поле «Наименование груза, количество, вес "
                                                            "брутто, стоимость».")});
    e.get<QLineEdit>("FREIGHT")->setText(QStringLiteral("Мебель, 12 т"));
    QVERIFY(e.save());
    const qint64 id = e.form->orderId();
    for (const QString& column : zeroColumns)
      QCOMPARE(e.column(id, column).toLongLong(), 0);
    QCOMPARE(e.column(id, "Валюта_ID").toLongLong(), e.fixture.roubleId);
  }

  // A row chosen in the editor and deleted in another window before the save
  // refuses the save, naming the entry as the list showed it.
  void failedSaveKeepsTheWindowOpen() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    e.session.data().exec("DELETE FROM Менеджеры WHERE ID=:id", {{"id", e.fixture.managerId}});
    QVERIFY(!e.save());
    QCOMPARE(e.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(e.messages.last().text,
             QStringLiteral("«%1» (Менеджер) нет в справочнике: возможно, запись удалили в другом окне. "
                            "Выберите значение заново.")
                 .arg(u8(Fixture::kManager)));
    QCOMPARE(e.session.data().count("Заявки"), 0);
    QCOMPARE(e.get<QLineEdit>("Route")->text(), QStringLiteral("Москва — Берлин"));
  }

  // Another user's save holds the file: the message says so in Russian, keeps
  // the engine's words as its detail, and trying again once he is done works.
  void busyFileIsExplainedAndTheSaveCanBeRepeated() {
    if (test::TestDatabase::onServer())
      QSKIP("a file's write lock; a server locks rows only");
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    auto other = Database::openSqlite(e.session.data().path());
    VH_VERIFY_OK(other);
    e.session.data().exec("PRAGMA busy_timeout=100");
    (*other)->begin();
    QVERIFY(!e.save());
    (*other)->rollback();
    QCOMPARE(e.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(e.messages.last().text, QStringLiteral("База данных занята: с ней сейчас работает другой пользователь.\n"
                                                    "Подождите несколько секунд и повторите действие."));
    QCOMPARE(e.messages.last().detail, QStringLiteral("database is locked"));
    QCOMPARE(e.session.data().count("Заявки"), 0);
    QVERIFY(e.save());
    QCOMPARE(e.session.data().count("Заявки"), 1);
  }

  // The server ends the connection in the middle of the save: the message
  // says so, the window keeps what was typed, and the same save is stored
  // once repeated, on a connection made anew.
  void lostConnectionIsExplainedAndTheSaveCanBeRepeated() {
    if (!test::TestDatabase::onServer())
      QSKIP("a server's connection");
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    e.session.data().cutConnection("INSERT", "Заявки");
    QVERIFY(!e.save());
    QCOMPARE(e.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(e.messages.last().text, engineFailureText(EngineFailure::ConnectionLost));
    QCOMPARE(e.get<QLineEdit>("Route")->text(), QStringLiteral("Москва — Берлин"));
    e.session.data().stopRefusing("Заявки");
    QCOMPARE(e.session.data().count("Заявки"), 0);
    QVERIFY(e.save());
    QCOMPARE(e.session.data().count("Заявки"), 1);
  }

  // Another user saved the order while it was open here: this save is
  // refused with the reason, his change stays, and the window keeps what
  // was typed.
  void saveOverAnotherUsersChangeIsRefused() {
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    e.get<QLineEdit>("Route")->setText(QStringLiteral("Москва — Рига"));
    e.session.data().exec("UPDATE Заявки SET Груз='Мебель' WHERE ID=:id", {{"id", id}});
    QVERIFY(!e.save());
    QCOMPARE(e.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(e.messages.last().text, OrderRepository::changedMeanwhileText(id));
    QCOMPARE(e.column(id, "Груз").toString(), QStringLiteral("Мебель"));
    QCOMPARE(e.column(id, "Маршрут").toString(), QStringLiteral("Москва — Берлин"));
    QCOMPARE(e.get<QLineEdit>("Route")->text(), QStringLiteral("Москва — Рига"));
  }

  void storedOrderLoadsAsSaved() {
    Editor e;
    OrderInput order = e.fixture.order();
    order.sourceId = e.fixture.dispatcherSourceId;
    order.dispatcherId = e.fixture.dispatcherId;
    order.sum = 999_money; // not the freight rate plus expenses: shown as stored
    order.clientPaid = true;
    order.clientSum = 900_money;
    order.clientRoubles = 900_money;
    order.profit = 900_money;
    const qint64 id = e.storeOrder(order);
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    // The title names the open order.
    QCOMPARE(e.form->windowTitle(), QStringLiteral("Заказ № %1").arg(id));
    QCOMPARE(e.get<QPushButton>("OKBtn")->text(), QStringLiteral("Сохранить"));
    QVERIFY(!e.form->insertsOnSave());
    QCOMPARE(e.form->orderId(), id);
    QCOMPARE(selectedComboText(e.combo("ClientName")), u8(Fixture::kClient));
    QCOMPARE(selectedComboText(e.combo("ClientFaceCombo")), u8(Fixture::kContactPerson));
    QCOMPARE(selectedComboText(e.combo("AutoCombo")), u8(Fixture::kVehicle));
    QCOMPARE(selectedComboText(e.combo("DriverCombo")), u8(Fixture::kDriver));
    QCOMPARE(selectedComboText(e.combo("WorkerManagerCombo")), u8(Fixture::kManager));
    QCOMPARE(e.get<QLabel>("SpecLabel")->text(), QStringLiteral("ФИО диспетчера:"));
    QCOMPARE(selectedComboText(e.combo("SpecCombo")), u8(Fixture::kDispatcher));
    QVERIFY(!e.shown("Blocked"));
    QCOMPARE(e.get<QLabel>("TotalTime")->text(), QStringLiteral("60 ч. 30 мин."));
    QCOMPARE(e.get<QTimeEdit>("EndTime")->time(), QTime(18, 30));
    QCOMPARE(e.combo("CashType")->currentIndex(), 1);
    QCOMPARE(e.money("Summ")->value(), 999.0);
    QCOMPARE(e.money("WayPrice")->suffix(), QStringLiteral(" Рубль"));
    // Paid short: one payment that does not cover the order, and the rest owed.
    QCOMPARE(e.get<QTableWidget>("ClientPayments")->rowCount(), 1);
    QVERIFY(!e.get<QCheckBox>("ClientPayment")->isChecked());
    QVERIFY(!e.shown("ClientDatePanel"));
    QCOMPARE(e.get<QDateEdit>("ClientPaymentDate")->date(), QDate(2026, 3, 5));
    QVERIFY(!e.shown("WorkerDatePanel"));
    QCOMPARE(e.get<QDateEdit>("WorkerPaymentDate")->date(), kNow.date());
    QCOMPARE(e.money("MustSumm")->value(), 99.0);
    QVERIFY(e.shown("MustSumm"));
    QCOMPARE(e.tick(e.expenseRow(QStringLiteral("Таможенное оформление")))->checkState(), Qt::Checked);
    QCOMPARE(e.tick(e.expenseRow(QStringLiteral("Страхование")))->checkState(), Qt::Unchecked);
    QCOMPARE(e.combo("WorkerName")->toolTip(), QStringLiteral("111-11-11")); // the phone alone
    QVERIFY(e.shown("GoToDone"));
    QVERIFY(!e.get<QCheckBox>("GoToDone")->isChecked());
    QVERIFY(e.get<QPushButton>("OKBtn")->isEnabled());

    // Saving without a change records an entry with no detail.
    QVERIFY(e.save());
    QCOMPARE(e.lastAction(), QStringLiteral("Редактирование заказа № %1").arg(id));
    QCOMPARE(e.lastDetail(), QString());
    QCOMPARE(e.column(id, "Сумма").toDouble(), 999.0);
  }

  void editRecordsExactlyTheChangedFields() {
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    e.get<QLineEdit>("Route")->setText(QStringLiteral("Москва — Варшава"));
    QVERIFY(e.save());
    QCOMPARE(e.lastDetail(), QStringLiteral("Маршрут: Москва — Берлин >> Москва — Варшава"));

    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    e.get<QPlainTextEdit>("Comment")->setPlainText(QStringLiteral("Срочно"));
    e.get<QLineEdit>("RECEIVER")->clear();
    QVERIFY(e.save());
    QCOMPARE(e.lastDetail(), QStringLiteral("Получатель: Möbel GmbH >> (пусто)\nПримечания: (пусто) >> Срочно"));
    QCOMPARE(e.column(id, "Получатель").toString(), QString());
  }

  void paymentOpeningSavesMarks() {
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Payment));
    QCOMPARE(e.page(), QStringLiteral("PaymentSheet"));
    QCOMPARE(e.form->windowTitle(), QStringLiteral("Заказ № %1").arg(id));
    e.get<QCheckBox>("ClientPayment")->setChecked(true);
    QVERIFY(e.save());
    QCOMPARE(e.column(id, "ОплатаКлиента").toInt(), 1);
    QCOMPARE(e.column(id, "ДатаОплатыКлиента").toString(), QStringLiteral("2026-03-02 00:00:00"));
    QCOMPARE(e.column(id, "СуммаКлиентаРуб").toDouble(), 1150.0);
    QVERIFY(e.lastDetail().contains(QStringLiteral("Оплата клиента: Нет >> Да")));
    QVERIFY(e.lastDetail().contains(QStringLiteral("Сумма клиента в рублях: 0 >> 1150")));

    QCOMPARE(e.session.data().count("Платежи", "Заявка_ID=:id", {{"id", id}}), 1);

    // Unmarked, the payment is removed once the user agrees.
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Payment));
    e.get<QCheckBox>("ClientPayment")->setChecked(false);
    QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Удалить все платежи клиента по этому заказу?")});
    QVERIFY(e.save());
    QCOMPARE(e.column(id, "ОплатаКлиента").toInt(), 0);
    QVERIFY(e.column(id, "ДатаОплатыКлиента").isNull());
    QCOMPARE(e.column(id, "СуммаКлиента").toDouble(), 0.0);
    QCOMPARE(e.session.data().count("Платежи", "Заявка_ID=:id", {{"id", id}}), 0);
    QVERIFY(e.lastDetail().contains(QStringLiteral("Платеж клиента удален: 02.03.2026, 1150 Рубль (1150 руб.)")));
  }

  void archivedOrderOpensReadOnly_data() {
    QTest::addColumn<int>("opening");
    QTest::newRow("edit") << int(OrderEditor::Opening::Edit);
    QTest::newRow("payment") << int(OrderEditor::Opening::Payment);
    QTest::newRow("duplicate") << int(OrderEditor::Opening::Duplicate);
  }
  void archivedOrderOpensReadOnly() {
    QFETCH(int, opening);
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    e.get<QCheckBox>("GoToDone")->setChecked(true);
    QVERIFY(e.save());
    QCOMPARE(e.column(id, "Done").toInt(), 1);

    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening(opening)));
    QVERIFY(e.get<QCheckBox>("GoToDone")->isChecked());
    QVERIFY(!e.get<QPushButton>("OKBtn")->isEnabled());
    // A new order afterwards can be saved again.
    QVERIFY(e.form->prepareNewOrder());
    QVERIFY(e.get<QPushButton>("OKBtn")->isEnabled());
  }

  void duplicateInsertsACopy() {
    Editor e;
    const qint64 source = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(source, OrderEditor::Opening::Duplicate));
    QCOMPARE(e.form->windowTitle(), QStringLiteral("Дублирование заказа № %1").arg(source));
    QCOMPARE(e.get<QPushButton>("OKBtn")->text(), QStringLiteral("Создать"));
    e.get<QLineEdit>("Route")->setText(QStringLiteral("Москва — Рига"));
    QVERIFY(e.save());
    const qint64 copy = e.form->orderId();
    QVERIFY(copy != source);
    QCOMPARE(e.column(copy, "Маршрут").toString(), QStringLiteral("Москва — Рига"));
    QCOMPARE(e.column(copy, "Клиент_ID").toLongLong(), e.fixture.clientId);
    QCOMPARE(e.column(copy, "Сумма").toDouble(), 1150.0);
    QCOMPARE(e.column(source, "Маршрут").toString(), QStringLiteral("Москва — Берлин"));
    QCOMPARE(e.lastAction(), QStringLiteral("Создание заказа № %1").arg(copy));
    QCOMPARE(e.session.data().count("Расходные", "Заявка_ID=:id", {{"id", copy}}), 1);
  }

  void missingOrderIsReported() {
    Editor e;
    QVERIFY(!e.form->loadOrder(4242, OrderEditor::Opening::Edit));
    QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Заказ № 4242 не найден: возможно, его удалили.")});
  }

  void attachmentsAreAddedOpenedSavedAndRemoved() {
    Editor e;
    test::ScriptedFileDialogs dialogs;
    test::RecordingDesktop desktop;
    QTemporaryDir dir;
    const QByteArray content = QByteArray("PK\x03\x04\0binary", 11);
    const QString path = dir.filePath(QStringLiteral("Договор.docx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QVERIFY(e.form->prepareNewOrder());
    e.fillNewOrder();
    auto* list = e.get<QListWidget>("Attachments");
    QVERIFY(!e.get<QPushButton>("OpenFileBtn")->isEnabled());
    dialogs.openAnswers.enqueue(path);
    e.get<QPushButton>("AddFileBtn")->click();
    QCOMPARE(list->count(), 1);
    // A new file opens from its own place.
    e.get<QPushButton>("OpenFileBtn")->click();
    QCOMPARE(desktop.opened.last(), QUrl::fromLocalFile(path));
    // A second file of the same name is refused.
    dialogs.openAnswers.enqueue(dir.filePath(QStringLiteral("ДОГОВОР.DOCX")));
    e.get<QPushButton>("AddFileBtn")->click();
    QCOMPARE(list->count(), 1);
    QVERIFY(e.messages.last().text.contains(QStringLiteral("уже прикреплен")));
    // Cancelling the dialog adds nothing.
    e.get<QPushButton>("AddFileBtn")->click();
    QCOMPARE(list->count(), 1);
    QVERIFY(e.save());
    const qint64 id = e.form->orderId();
    QCOMPARE(e.session.data().scalar("SELECT Файл FROM Файлы WHERE Заявка_ID=:id", {{"id", id}}).toByteArray(),
             content);

    // Stored: opened from a fresh copy in the user's folder, saved where asked.
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Договор.docx"));
    list->setCurrentRow(0);
    e.get<QPushButton>("OpenFileBtn")->click();
    const QString copy = desktop.opened.last().toLocalFile();
    QVERIFY(copy != path);
    QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("Договор.docx"));
    QCOMPARE(readAll(copy), content);
    const QString saved = dir.filePath(QStringLiteral("копия.docx"));
    dialogs.saveAnswers.enqueue(saved);
    e.get<QPushButton>("SaveFileBtn")->click();
    QCOMPARE(dialogs.proposedPaths.last(), QStringLiteral("Договор.docx"));
    QCOMPARE(readAll(saved), content);

    // Removing the entry and saving deletes the stored row.
    e.get<QPushButton>("DelFileBtn")->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(e.save());
    QCOMPARE(e.session.data().count("Файлы"), 0);
    QVERIFY(e.lastDetail().contains(QStringLiteral("Прикрепленные файлы: Договор.docx >> (пусто)")));
  }

  void cancelStoresNothing() {
    Editor e;
    test::ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    dialogs.openAnswers.enqueue(file.fileName());
    e.get<QPushButton>("AddFileBtn")->click();
    e.get<QLineEdit>("Route")->setText(QStringLiteral("Другой"));
    e.messages.answers = {QMessageBox::No}; // not to be saved
    e.get<QPushButton>("CancelBtn")->click();
    QCOMPARE(e.form->result(), int(QDialog::Rejected));
    QCOMPARE(e.session.data().count("Файлы"), 0);
    QCOMPARE(e.column(id, "Маршрут").toString(), QStringLiteral("Москва — Берлин"));
  }

  void rightsShapeTheWindow() {
    Editor e({{QStringLiteral("_Route"), false, false},
              {QStringLiteral("_FREIGHT"), true, false},
              {QStringLiteral("PaymentEditor"), false, false},
              {QStringLiteral("GoToDone"), true, false},
              {QStringLiteral("ClientManager"), false, false}});
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    QVERIFY(!e.shown("Route"));
    QVERIFY(!e.shown("RouteLabel"));
    QVERIFY(!e.shown("SelectRouteBtn"));
    QVERIFY(e.shown("FREIGHT"));
    QVERIFY(!e.get<QWidget>("FREIGHT")->isEnabled());
    auto* pages = e.get<QTabWidget>("PageControl");
    QVERIFY(!pages->isTabVisible(pages->indexOf(e.get<QWidget>("PaymentSheet"))));
    QVERIFY(e.shown("GoToDone"));
    QVERIFY(!e.get<QWidget>("GoToDone")->isEnabled());
    QVERIFY(!e.shown("ClientManagerBtn"));
    // Hidden and disabled fields are still saved as they are.
    QVERIFY(e.save());
    QCOMPARE(e.column(id, "Маршрут").toString(), QStringLiteral("Москва — Берлин"));
  }

  void duplicateStartsUnpaid() {
    Editor e;
    test::ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Договор.docx")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("contract");
    file.close();
    OrderInput order = e.fixture.order();
    order.clientPaid = true;
    order.clientSum = 1150_money;
    order.clientRoubles = 1150_money;
    order.carrierPaid = true;
    order.carrierRoubles = 900_money;
    order.profit = 250_money;
    order.attachments = {{file.fileName(), file.fileName()}};
    const qint64 source = e.storeOrder(order);

    QVERIFY(e.form->loadOrder(source, OrderEditor::Opening::Duplicate));
    // The trip, its prices and expenses are copied; nothing of its payment or files.
    QVERIFY(!e.get<QCheckBox>("ClientPayment")->isChecked());
    QVERIFY(!e.get<QCheckBox>("WorkerPayment")->isChecked());
    QVERIFY(!e.shown("ClientDatePanel"));
    QVERIFY(!e.shown("WorkerDatePanel"));
    QCOMPARE(e.get<QListWidget>("Attachments")->count(), 0);
    // The price agreed with the carrier is copied, his payments are not.
    QCOMPARE(e.money("WorkerRate")->value(), 900.0);
    QCOMPARE(e.money("WorkerSumm")->value(), 0.0);
    QCOMPARE(e.get<QTableWidget>("ClientPayments")->rowCount(), 0);
    QVERIFY(e.save());
    const qint64 copy = e.form->orderId();
    const QList<std::pair<const char*, QVariant>> expected = {
        {"ОплатаКлиента", 0},         {"ОплатаИсполнителю", 0},      {"СуммаКлиента", 0.0},
        {"СуммаКлиентаРуб", 0.0},     {"СуммаИсполнителюРуб", 0.0},  {"Прибыль", 0.0},
        {"ДатаОплатыКлиента", {}},    {"ДатаОплатыИсполнителю", {}}, {"Done", 0},
        {"СуммаИсполнителю", 0.0},    {"ЦенаПеревозки", 1000.0},     {"Сумма", 1150.0},
        {"СтавкаИсполнителю", 900.0},
    };
    for (const auto& [column, value] : expected) {
      const QVariant stored = e.column(copy, QString::fromUtf8(column));
      QVERIFY2(value.isNull() ? stored.isNull() || stored.toString().isEmpty() : stored.toDouble() == value.toDouble(),
               column);
    }
    QCOMPARE(e.session.data().count("Файлы", "Заявка_ID=:id", {{"id", copy}}), 0);
    QCOMPARE(e.session.data().count("Расходные", "Заявка_ID=:id", {{"id", copy}}), 1);
    // The source keeps its payment.
    QCOMPARE(e.column(source, "ОплатаКлиента").toInt(), 1);
    QCOMPARE(e.session.data().count("Файлы", "Заявка_ID=:id", {{"id", source}}), 1);
  }

  void changedOrderIsNotThrownAway_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("escape"); // Esc rather than "Отмена"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("stored");
    const QString before = QStringLiteral("Москва — Берлин");
    const QString typed = QStringLiteral("Москва — Рига");
    QTest::newRow("unchanged, Esc") << "" << true << 0 << false << false << before;
    QTest::newRow("unchanged, cancel") << "" << false << 0 << false << false << before;
    QTest::newRow("route, Esc, yes") << "route" << true << int(QMessageBox::Yes) << true << false << typed;
    QTest::newRow("route, cancel, no") << "route" << false << int(QMessageBox::No) << true << false << before;
    QTest::newRow("route, Esc, stay") << "route" << true << int(QMessageBox::Cancel) << true << true << before;
    QTest::newRow("expense only, no") << "expense" << false << int(QMessageBox::No) << true << false << before;
    QTest::newRow("cargo emptied, yes: refused") << "cargo" << false << int(QMessageBox::Yes) << true << true << before;
  }
  void changedOrderIsNotThrownAway() {
    QFETCH(QString, change);
    QFETCH(bool, escape);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->loadOrder(id, OrderEditor::Opening::Edit));
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    if (change == u"route")
      e.get<QLineEdit>("Route")->setText(QStringLiteral("Москва — Рига"));
    else if (change == u"expense")
      e.tick(e.expenseRow(QStringLiteral("Страхование")))->setCheckState(Qt::Checked);
    else if (change == u"cargo")
      e.get<QLineEdit>("FREIGHT")->clear();
    e.messages.clear();
    e.messages.answers = {QMessageBox::StandardButton(answer)};
    if (escape)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
      e.get<QPushButton>("CancelBtn")->click();

    QCOMPARE(e.messages.shown.isEmpty(), !asked);
    if (asked) {
      const MessageSpec& question = e.messages.shown.first();
      QCOMPARE(question.text, QStringLiteral("Сохранить изменения в заказе?"));
      QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QCOMPARE(question.icon, QMessageBox::Question);
    }
    QCOMPARE(e.form->isVisible(), open);
    QCOMPARE(e.column(id, "Маршрут").toString(), stored);
  }

  void typedFreightRateIsKept() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    e.get<QTabWidget>("PageControl")->setCurrentWidget(e.get<QWidget>("PaymentSheet"));
    // Chosen by keyboard, the lists keep the focus.
    auto* currency = e.combo("CurrencyType");
    currency->setFocus();
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    QCOMPARE(QApplication::focusWidget(), currency);
    auto* tariff = e.combo("Tarif");
    tariff->setFocus();
    QTest::keyClick(tariff, Qt::Key_Down);
    QCOMPARE(selectedComboText(tariff), u8(Fixture::kTariff));
    QCOMPARE(QApplication::focusWidget(), tariff);
    // An empty rate takes the default; another currency's default follows it
    // while the user has not typed one.
    QCOMPARE(e.money("WayPrice")->value(), 1000.0);
    e.choose("CurrencyType", QStringLiteral("Евро"));
    QCOMPARE(e.money("WayPrice")->value(), 0.0);
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    QCOMPARE(e.money("WayPrice")->value(), 1000.0);

    // A typed rate stays, whatever is chosen after it.
    e.money("WayPrice")->setValue(2500);
    tariff->setCurrentIndex(-1);
    e.choose("Tarif", u8(Fixture::kTariff));
    QCOMPARE(e.money("WayPrice")->value(), 2500.0);
    e.choose("CurrencyType", QStringLiteral("Евро"));
    QCOMPARE(e.money("WayPrice")->value(), 2500.0);
    QCOMPARE(e.money("Summ")->value(), 2500.0);
  }

  void datesAndTimesAreTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // the field Tab comes from
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date, digits only") << "StartDate"
                                       << "AddClientFaceBtn"
                                       << "15122026"
                                       << "15.12.2026";
    QTest::newRow("date with points") << "StartDate"
                                      << "AddClientFaceBtn"
                                      << "15.12.2026"
                                      << "15.12.2026";
    QTest::newRow("short day and month") << "EndDate"
                                         << "StartTime"
                                         << "5.1.2027"
                                         << "05.01.2027";
    QTest::newRow("payment date") << "ClientPaymentDate"
                                  << "ClientSumm"
                                  << "01022026"
                                  << "01.02.2026";
    QTest::newRow("time, digits only") << "StartTime"
                                       << "StartDate"
                                       << "0930"
                                       << "09:30";
    QTest::newRow("time with colon") << "EndTime"
                                     << "EndDate"
                                     << "9:05"
                                     << "09:05";
    QTest::newRow("afternoon") << "StartTime"
                               << "StartDate"
                               << "14.45"
                               << "14:45";
  }
  void datesAndTimesAreTyped() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    if (field == u"ClientPaymentDate") {
      e.get<QTabWidget>("PageControl")->setCurrentWidget(e.get<QWidget>("PaymentSheet"));
      e.get<QCheckBox>("ClientPayment")->setChecked(true);
    }
    auto* edit = e.get<QDateTimeEdit>(qPrintable(field));
    // Entered by Tab from the field before it, as a user does.
    e.get<QWidget>(qPrintable(before))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // One Tab leaves the field, and nothing typed reached another one.
    const QString startTime = e.get<QTimeEdit>("StartTime")->text();
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != edit);
    QCOMPARE(edit->text(), shown);
    if (field != u"StartTime")
      QCOMPARE(e.get<QTimeEdit>("StartTime")->text(), startTime);
  }

  void dateFieldsAreOneTabStopWithACalendar() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    auto* start = e.get<QDateEdit>("StartDate");
    QCOMPARE(start->text(), QStringLiteral("02.03.2026"));
    // "15 Tab 12 Tab 2026": the day goes to the date, the rest to the fields after it.
    start->setFocus();
    QTest::keyClicks(start, QStringLiteral("15"));
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e.get<QWidget>("StartTime"));
    QCOMPARE(start->date(), QDate(2026, 3, 15));
    // F4 drops the calendar down; a day chosen in it is the date.
    start->setFocus();
    QTest::keyClick(start, Qt::Key_F4);
    auto* calendar = qobject_cast<QCalendarWidget*>(
        QApplication::activePopupWidget() ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>() : nullptr);
    QVERIFY(calendar);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    QCOMPARE(start->date(), QDate(2026, 3, 16));
  }

  void amountsShowDigitGroups_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "150000" << 150000.0;
    QTest::newRow("grouped") << "150 000" << 150000.0;
    QTest::newRow("with kopecks") << "150 000,00" << 150000.0;
    QTest::newRow("decimal point") << "1234.5" << 1234.5;
    QTest::newRow("grouped as shown") << QStringLiteral("1\u00A0234\u00A0567,89") << 1234567.89;
  }
  void amountsShowDigitGroups() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    e.get<QTabWidget>("PageControl")->setCurrentWidget(e.get<QWidget>("PaymentSheet"));
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    auto* rate = e.money("WayPrice");
    rate->setFocus();
    rate->selectAll();
    for (const QChar ch : typed)
      QTest::sendKeyEvent(QTest::Click, rate, Qt::Key_unknown, QString(ch), {});
    QTest::keyClick(rate, Qt::Key_Tab);
    QCOMPARE(rate->value(), value);
    QCOMPARE(e.money("Summ")->value(), value);
    // Shown with its digits grouped.
    const QString grouped = QLocale().toString(value, 'f', 2);
    QCOMPARE(rate->text(), grouped + QStringLiteral(" Рубль"));
    QVERIFY(value < 1000 || grouped.contains(QChar(0x00A0)));
  }

  void clientAndCarrierAreFoundByAnyPart_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("middle of a name") << "ClientName"
                                      << "вект" << QStringList{u8(Fixture::kOtherClient)};
    QTest::newRow("letter case ignored") << "ClientName"
                                         << "РОМАШ" << QStringList{u8(Fixture::kClient)};
    QTest::newRow("a space is typed") << "WorkerName"
                                      << "ооо «е" << QStringList{u8(Fixture::kOtherCarrier)};
    QTest::newRow("common start") << "WorkerName"
                                  << "ооо" << QStringList{u8(Fixture::kOtherCarrier), u8(Fixture::kCarrier)};
  }
  void clientAndCarrierAreFoundByAnyPart() {
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, matches);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    auto* combo = e.combo(qPrintable(list));
    combo->setFocus();
    for (const QChar ch : typed)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), {});
    auto* popup = combo->findChild<QCompleter*>()->popup();
    QVERIFY(popup->isVisible());
    QStringList shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
      shown.append(popup->model()->index(row, 0).data().toString());
    QCOMPARE(shown, matches);
    // Enter chooses the first match and runs the list's look-ups.
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(selectedComboText(combo), matches.first());
    if (list == u"ClientName")
      QVERIFY(e.combo("ClientFaceCombo")->count() > 0);
    else
      QVERIFY(e.combo("WorkerManagerCombo")->count() > 0);
    QVERIFY(e.form->isVisible()); // Enter chose; it did not save
  }

  void fieldButtonsAreReachedByKeys_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("window");
    QTest::newRow("search a client") << "ClientName"
                                     << "Ctrl+F"
                                     << "TClientSearchForm";
    QTest::newRow("add a client") << "ClientName"
                                  << "Ctrl+Ins"
                                  << "TClientEditForm";
    QTest::newRow("search a carrier") << "WorkerName"
                                      << "Ctrl+F"
                                      << "TWorkerSearchForm";
    QTest::newRow("earlier remarks") << "Comment"
                                     << "Ctrl+F"
                                     << "TCommentRepeatForm";
  }
  void fieldButtonsAreReachedByKeys() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, window);
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    e.get<QWidget>(qPrintable(field))->setFocus();
    test::NextModal modal([](QDialog* dialog) { dialog->reject(); });
    QTest::keySequence(e.form.get(), QKeySequence(keys));
    QTRY_COMPARE(modal.dialogName(), window);
  }

  void fieldButtonsAreTabStopsNamingTheirKeys() {
    Editor e;
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowActive(e.form.get()));
    QCOMPARE(e.get<QWidget>("SearchClientBtn")->toolTip(), QStringLiteral("Поиск Клиента (Ctrl+F)"));
    QCOMPARE(e.get<QWidget>("AddWorkerBtn")->toolTip(), QStringLiteral("Добавить исполнителя (Ctrl+Ins)"));
    e.combo("ClientName")->setFocus();
    QStringList order;
    for (int step = 0; step < 4; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, (QStringList{"SearchClientBtn", "ClientManagerBtn", "AddClientBtn", "ClientFaceCombo"}));
  }

  // Whichever command opens it and whatever is ticked, the window keeps its size.
  void editorKeepsOneSize() {
    Editor e;
    const qint64 id = e.storeOrder(e.fixture.order());
    QVERIFY(e.form->prepareNewOrder());
    e.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.form.get()));
    // As small as it may be, as on a small screen: nothing that appears may push it.
    e.form->resize(e.form->minimumSizeHint());
    QCoreApplication::processEvents();
    const QSize size = e.form->size();
    e.get<QTabWidget>("PageControl")->setCurrentWidget(e.get<QWidget>("PaymentSheet"));
    e.choose("CurrencyType", QStringLiteral("Рубль"));
    e.choose("Tarif", u8(Fixture::kTariff));
    e.get<QCheckBox>("ClientPayment")->setChecked(true);
    e.get<QCheckBox>("WorkerPayment")->setChecked(true);
    // Paid less than the order costs: the debt shows too.
    e.money("WayPrice")->setValue(5000);
    QVERIFY(e.shown("MustSumm"));
    e.choose("OrderSourceCombo", QStringLiteral("Реклама"));
    QCoreApplication::processEvents();
    QCOMPARE(e.form->size(), size);
    for (const auto opening :
         {OrderEditor::Opening::Edit, OrderEditor::Opening::Duplicate, OrderEditor::Opening::Payment}) {
      QVERIFY(e.form->loadOrder(id, opening));
      QCoreApplication::processEvents();
      QCOMPARE(e.form->size(), size);
    }
  }
};

VH_TEST_MAIN(TestOrderEditor)
#include "tst_ordereditor.moc"
