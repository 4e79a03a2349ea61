/*
 * Drives the order filter dialog through its named child controls and checks its defaults, the
 * reset button, the criteria it builds, the source-dependent second list, list refreshes, and how
 * the register window applies, cancels or keeps a filter. Each slot builds a fresh Fixture, which
 * pins the clock and seeds a test database. The slot then either shows the dialog alone after
 * refreshLists or opens it modally from a RegisterWindow through openFilter. Controls are looked
 * up by object name with control, so a renamed widget stops the run with its name. Lists are
 * refreshed before choose picks entries by their text.
 */
#include "core/common/clock.h"
#include "gui/register/orderfilterdialog.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include <functional>

using namespace vh;

namespace {

// The fixed day the pinned clock returns; every date box defaults to it, so date comparisons do
// not depend on when the tests run.
const QDate kToday(2026, 12, 11);

// Finds a descendant by object name; qFatal stops the whole test binary, so a missing control is
// reported by name instead of crashing later on a null pointer.
template <typename T> T* control(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (!found)
    qFatal("no control %s", name);
  return found;
}
QComboBox* combo(QWidget* w, const char* name) {
  return control<QComboBox>(w, name);
}
QCheckBox* box(QWidget* w, const char* name) {
  return control<QCheckBox>(w, name);
}
QLineEdit* edit(QWidget* w, const char* name) {
  return control<QLineEdit>(w, name);
}
void click(QWidget* w, const char* name) {
  control<QPushButton>(w, name)->click();
}
// Selects an entry by visible text; findText gives -1 for an absent entry, which clears the
// selection and fails the QVERIFY2 with the text as message. QVERIFY2 only returns from this
// helper, so the calling slot keeps running after such a failure.
void choose(QWidget* w, const char* name, const QString& text) {
  QComboBox* list = combo(w, name);
  list->setCurrentIndex(list->findText(text));
  QVERIFY2(list->currentIndex() >= 0, qPrintable(text));
}

// Line edits holding the order-number and amount ranges; they show 0 by default and reset to it.
const char* const kNumberBoxes[] = {"Begin_ID", "End_ID", "BeginSumm", "EndSumm"};
// Combos whose value comes from a list; they open with nothing selected and reset to no selection.
const char* const kChoiceLists[] = {"Username", "Source", "Group", "Command"};
// Editable combos whose typed text is the criterion; the reset must empty their edit text.
const char* const kTypedLists[] = {"AutoNumber", "AutoName", "Client", "ClientFace", "Worker", "Driver"};

// A register of three orders: two active, one archived (by another author).
class Fixture final {
public:
  // Pins the clock before any dialog exists, so date defaults come from kToday. Then it seeds one
  // user, group, dispatcher, client and vehicle and two advert kinds. The loop inserts Done as
  // false, false, true, so the third order is the archived one that the status test later expects
  // as id 3.
  Fixture() {
    Clock::setNow([] { return QDateTime(kToday, QTime(10, 0)); });
    data().exec("INSERT INTO Пользователи (ФИО, Логин, Status_ID) VALUES ('Петров П.', 'petrov', 1)");
    data().exec("INSERT INTO Группы (Наименование) VALUES ('Постоянные')");
    data().exec("INSERT INTO Реклама (Наименование) VALUES ('Газета')");
    data().exec("INSERT INTO Реклама (Наименование) VALUES ('Интернет')");
    data().exec("INSERT INTO Диспетчеры (ФИО) VALUES ('Орлов')");
    data().exec("INSERT INTO Клиенты (Организация) VALUES ('ООО «Альфа»')");
    data().exec("INSERT INTO Авто (Марка, Номер) VALUES ('Volvo', 'А123ВС77')");
    const qint64 admin = data().adminId();
    for (const bool done : {false, false, true})
      data().exec("INSERT INTO Заявки (Creator_ID, Done, Маршрут) VALUES (:u, :d, 'Москва — Рига')",
                  {{"u", admin}, {"d", done}});
  }
  // Restores the real clock so later slots do not inherit the fixed time.
  ~Fixture() { Clock::reset(); }

  // Every insert goes through the session's database, which the dialog and window read from the
  // same context.
  test::TestDatabase& data() { return session.data(); }

  test::TestSession session;
  // Records any message box shown during a slot; slots assert it stays empty.
  test::RecordingMessages messages;
};

} // namespace

class TestFilterForm : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The check lambda runs right after opening and again after DefaultBtn, so the opening state and
  // the reset are held to one definition. Status is compared apart because it opens with no entry
  // but resets to the active status.
  void startsAndResetsAsDesigned() {
    Fixture fixture;
    OrderFilterDialog form(fixture.session.context());
    VH_VERIFY_OK(form.refreshLists());
    form.show();

    auto verifyBoxes = [&] {
      for (const char* name : kNumberBoxes)
        QCOMPARE(edit(&form, name)->text(), QStringLiteral("0"));
      for (const char* name : {"BeginRegDate", "EndRegDate", "BeginStartDate", "EndStartDate"})
        QCOMPARE(control<QDateEdit>(&form, name)->date(), kToday);
      for (const char* name : {"BeginRegTime", "BeginStartTime"})
        QCOMPARE(control<QTimeEdit>(&form, name)->time(), QTime(0, 0, 0));
      for (const char* name : {"EndRegTime", "EndStartTime"})
        QCOMPARE(control<QTimeEdit>(&form, name)->time(), QTime(23, 59, 59));
      // Every check box in the dialog is a criterion switch; all start, and reset, unticked.
      for (QCheckBox* criterion : form.findChildren<QCheckBox*>())
        QVERIFY2(!criterion->isChecked(), qPrintable(criterion->objectName()));
      for (const char* name : kChoiceLists)
        QCOMPARE(combo(&form, name)->currentIndex(), -1);
      QCOMPARE(combo(&form, "Nal")->currentText(), QStringLiteral("Наличный"));
      // Blocked stands in while the chosen source has no second list; SpecCombo stays hidden until
      // one does.
      QVERIFY(control<QWidget>(&form, "Blocked")->isVisible());
      QVERIFY(!control<QWidget>(&form, "SpecCombo")->isVisible());
      // Nothing narrows the register: the controls wait for their boxes.
      QVERIFY(!combo(&form, "Username")->isEnabled());
      QVERIFY(!edit(&form, "Begin_ID")->isEnabled());
      QCOMPARE(form.windowTitle(), QStringLiteral("Фильтр"));
    };
    verifyBoxes();
    QCOMPARE(combo(&form, "Status")->currentIndex(), -1);
    QCOMPARE(form.focusWidget(), control<QWidget>(&form, "ApplyBtn"));

    // Change everything, then go back to the defaults.
    for (QCheckBox* criterion : form.findChildren<QCheckBox*>())
      criterion->setChecked(true);
    // Username is the sample showing that ticking its box enables the control.
    QVERIFY(combo(&form, "Username")->isEnabled());
    for (const char* name : kNumberBoxes)
      edit(&form, name)->setText(QStringLiteral("7"));
    control<QDateEdit>(&form, "BeginRegDate")->setDate(kToday.addDays(-3));
    control<QTimeEdit>(&form, "EndStartTime")->setTime(QTime(12, 0));
    choose(&form, "Username", "petrov");
    choose(&form, "Source", "Реклама");
    choose(&form, "Group", "Постоянные");
    choose(&form, "Command", "Рефрижератор");
    choose(&form, "Status", "Архивный");
    choose(&form, "Nal", "Безналичный");
    for (const char* name : kTypedLists)
      combo(&form, name)->setEditText(QStringLiteral("текст"));
    edit(&form, "RouteKeyword")->setText(QStringLiteral("Рига"));

    // The reset must leave the dialog open and restore every default, including the typed combos
    // and route keyword that the shared check does not cover.
    click(&form, "DefaultBtn");
    QVERIFY(form.isVisible());
    verifyBoxes();
    QCOMPARE(combo(&form, "Status")->currentText(), QStringLiteral("Активный"));
    for (const char* name : kTypedLists)
      QCOMPARE(combo(&form, name)->currentText(), QString());
    QCOMPARE(edit(&form, "RouteKeyword")->text(), QString());
    QVERIFY(fixture.messages.shown.isEmpty());
  }

  void readsTheTickedCriteria() {
    Fixture fixture;
    OrderFilterDialog form(fixture.session.context());
    VH_VERIFY_OK(form.refreshLists());
    // With no box ticked each optional criterion is empty, even though the controls already hold
    // default values.
    QVERIFY(!form.criteria().numbers && !form.criteria().status && !form.criteria().payment);

    for (const char* name : {"IDFilter", "RegPeriodFilter", "StatusFilter", "SourceFilter", "ClientFilter",
                             "SummFilter", "NalFilter", "UsernameFilter"})
      box(&form, name)->setChecked(true);
    // Clearing one end of a range leaves that bound unset while the other still counts: Begin_ID
    // 12 with an empty End_ID gives from 12 and no to.
    edit(&form, "End_ID")->clear();
    edit(&form, "Begin_ID")->setText(QStringLiteral("12"));
    edit(&form, "BeginSumm")->clear();
    edit(&form, "EndSumm")->setText(QStringLiteral("1500"));
    // EndRegTime 18:30 becomes 18:30:59 in the criteria while BeginRegTime keeps midnight, so the
    // period runs from midnight of the fixed day to the end of minute 18:30.
    control<QTimeEdit>(&form, "EndRegTime")->setTime(QTime(18, 30));
    choose(&form, "Status", "Все");
    choose(&form, "Source", "Диспетчер");
    choose(&form, "SpecCombo", "Орлов");
    choose(&form, "Nal", "Безналичный");
    // A name with an apostrophe must reach the criteria exactly as typed.
    combo(&form, "Client")->setEditText(QStringLiteral("O'Brien"));

    const OrderFilter f = form.criteria();
    QVERIFY(f.numbers);
    QCOMPARE(f.numbers->from, std::optional<qint64>(12));
    QVERIFY(!f.numbers->to);
    QVERIFY(f.amount && !f.amount->from);
    QCOMPARE(f.amount->to, std::optional<Money>(1500_money));
    QVERIFY(f.registered);
    QCOMPARE(f.registered->from, std::optional<QDateTime>(QDateTime(kToday, QTime(0, 0))));
    // The time boxes show minutes: the period's last minute counts in full.
    QCOMPARE(f.registered->to, std::optional<QDateTime>(QDateTime(kToday, QTime(18, 30, 59))));
    QCOMPARE(f.status, std::optional(OrderFilter::Status::Any));
    QCOMPARE(f.source, std::optional<QString>(QStringLiteral("Диспетчер")));
    QCOMPARE(f.sourceDetail, QStringLiteral("Орлов"));
    QCOMPARE(f.payment, std::optional(OrderFilter::Payment::Cashless));
    QCOMPARE(f.client, std::optional<QString>(QStringLiteral("O'Brien")));
    // A choice ticked without an entry compares with an empty name.
    QCOMPARE(f.authorLogin, std::optional<QString>(QString()));
    // Unticked boxes yield no criterion, whatever their controls hold.
    QVERIFY(!f.started && !f.group && !f.routeKeyword && !f.make);
  }

  // Each row gives a source, the caption expected beside the second list and that list's entries;
  // an empty list means Blocked shows instead.
  void secondListFollowsTheSource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("advert") << "Реклама"
                            << "Вид рекламы:" << QStringList{"Газета", "Интернет"};
    QTest::newRow("dispatcher") << "Диспетчер"
                                << "ФИО диспетчера:" << QStringList{"Орлов"};
    // A source with no second list: no caption is checked and no entries are expected.
    QTest::newRow("other source") << "Постоянный клиент" << QString() << QStringList{};
  }
  void secondListFollowsTheSource() {
    QFETCH(QString, source);
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    Fixture fixture;
    OrderFilterDialog form(fixture.session.context());
    VH_VERIFY_OK(form.refreshLists());
    form.show();
    // An advert entry is chosen first, so every row also checks what becomes of an earlier choice
    // once the source changes.
    choose(&form, "Source", "Реклама");
    choose(&form, "SpecCombo", "Газета");
    choose(&form, "Source", source);

    QComboBox* second = combo(&form, "SpecCombo");
    QCOMPARE(control<QWidget>(&form, "Blocked")->isVisible(), entries.isEmpty());
    QCOMPARE(second->isVisible(), !entries.isEmpty());
    if (!entries.isEmpty())
      QCOMPARE(control<QLabel>(&form, "SpecLabel")->text(), caption);
    QStringList shown;
    for (int i = 0; i < second->count(); ++i)
      shown.append(second->itemText(i));
    // The second list holds exactly the rows seeded for that source.
    QCOMPARE(shown, entries);
    // Another source's entry is never carried over.
    QCOMPARE(second->currentIndex(), source == u"Реклама" ? 0 : -1);
  }

  // Entries added between two openings never change what was chosen or typed.
  void refreshKeepsChoicesByText() {
    Fixture fixture;
    OrderFilterDialog form(fixture.session.context());
    VH_VERIFY_OK(form.refreshLists());
    choose(&form, "Username", "petrov");
    choose(&form, "Group", "Постоянные");
    choose(&form, "Command", "Рефрижератор");
    choose(&form, "Source", "Реклама");
    choose(&form, "SpecCombo", "Интернет");
    combo(&form, "Client")->setEditText(QStringLiteral("альф"));
    combo(&form, "AutoName")->setEditText(QStringLiteral("vol"));

    // Each new entry sorts first, moving the chosen one down.
    fixture.data().exec("INSERT INTO Пользователи (ФИО, Логин, Status_ID) VALUES ('А', 'aaa', 1)");
    fixture.data().exec("INSERT INTO Группы (Наименование) VALUES ('Агенты')");
    fixture.data().exec("INSERT INTO ТС (Наименование) VALUES ('Автобус')");
    fixture.data().exec("INSERT INTO Реклама (Наименование) VALUES ('Афиша')");
    fixture.data().exec("INSERT INTO Клиенты (Организация) VALUES ('АБВ')");
    // Refreshing rebuilds the lists from the database; each choice must be found again by text
    // because its index has moved.
    VH_VERIFY_OK(form.refreshLists());

    QCOMPARE(combo(&form, "Username")->currentText(), QStringLiteral("petrov"));
    // aaa now sorts ahead of petrov, so an index kept across the refresh would point at the wrong
    // login.
    QCOMPARE(combo(&form, "Username")->itemText(0), QStringLiteral("aaa"));
    QCOMPARE(combo(&form, "Group")->currentText(), QStringLiteral("Постоянные"));
    QCOMPARE(combo(&form, "Command")->currentText(), QStringLiteral("Рефрижератор"));
    QCOMPARE(combo(&form, "Source")->currentText(), QStringLiteral("Реклама"));
    QCOMPARE(combo(&form, "SpecCombo")->currentText(), QStringLiteral("Интернет"));
    // The two seeded advert kinds plus the one just added.
    QCOMPARE(combo(&form, "SpecCombo")->count(), 3);
    QCOMPARE(combo(&form, "Client")->currentText(), QStringLiteral("альф"));
    // The seeded client and the new one; the typed text stays in the edit even though it matches
    // neither exactly.
    QCOMPARE(combo(&form, "Client")->count(), 2);
    QCOMPARE(combo(&form, "AutoName")->currentText(), QStringLiteral("vol"));

    // A chosen entry deleted meanwhile leaves nothing chosen.
    fixture.data().exec("DELETE FROM Группы WHERE Наименование='Постоянные'");
    VH_VERIFY_OK(form.refreshLists());
    // With the chosen group gone, nothing is selected rather than a neighbouring entry.
    QCOMPARE(combo(&form, "Group")->currentIndex(), -1);
  }

  void appliesCancelsAndKeepsTheFilter() {
    Fixture fixture;
    // With no filter the window loads only the active orders: two of the three.
    RegisterWindow main(fixture.session.context(), ViewSettings());
    main.reloadRegister(false);
    QCOMPARE(main.registerModel()->rowCount(), 2);

    // Only the status criterion is ticked, and the archive choice leaves just the third order.
    openFilter(main, [](OrderFilterDialog* form) {
      box(form, "StatusFilter")->setChecked(true);
      choose(form, "Status", "Архивный");
      click(form, "ApplyBtn");
    });
    QVERIFY(main.filterOn());
    QCOMPARE(main.registerModel()->rowCount(), 1);
    QCOMPARE(main.registerModel()->rowAt(0).id, 3);
    QCOMPARE(main.statusText(3), QStringLiteral("Отобрано заказов: 1"));
    // The filter icon exposes the on state through its filtered property.
    QCOMPARE(main.findChild<QLabel*>("FilterIcon")->property("filtered").toBool(), true);

    // The criteria are still there; "Отмена" switches the filter off but
    // leaves the grid until the next reload.
    openFilter(main, [](OrderFilterDialog* form) {
      QVERIFY(box(form, "StatusFilter")->isChecked());
      QCOMPARE(combo(form, "Status")->currentText(), QStringLiteral("Архивный"));
      click(form, "CancelBtn");
    });
    QVERIFY(!main.filterOn());
    QCOMPARE(main.registerModel()->rowCount(), 1);
    // Only the refresh action reloads, bringing back the two active orders.
    main.findChild<QAction*>("RefreshBtn")->trigger();
    QCOMPARE(main.registerModel()->rowCount(), 2);
    QCOMPARE(main.statusText(3), QStringLiteral("Фильтр не задан"));

    // No criterion at all: the whole register, the archive included.
    openFilter(main, [](OrderFilterDialog* form) {
      // Reset then apply gives a filter with no criterion at all, which shows all three orders.
      click(form, "DefaultBtn");
      click(form, "ApplyBtn");
    });
    QCOMPARE(main.registerModel()->rowCount(), 3);
    QCOMPARE(main.statusText(3), QStringLiteral("Отобрано заказов: 3"));

    // Deleting the filter switches it off and reloads the two active orders.
    main.findChild<QAction*>("DelFilterBtn")->trigger();
    QVERIFY(!main.filterOn());
    QCOMPARE(main.registerModel()->rowCount(), 2);
    QCOMPARE(main.findChild<QLabel*>("FilterIcon")->property("filtered").toBool(), false);
    // On failure the recorded message texts are printed.
    QVERIFY2(fixture.messages.shown.isEmpty(), qPrintable(fixture.messages.texts().join('\n')));
  }

  // The close button changes nothing about the filter state: an applied filter
  // is rebuilt from the window as it is, an off filter stays off.
  void closeButtonKeepsTheState() {
    Fixture fixture;
    RegisterWindow main(fixture.session.context(), ViewSettings());
    main.reloadRegister(false);
    openFilter(main, [](OrderFilterDialog* form) {
      box(form, "StatusFilter")->setChecked(true);
      choose(form, "Status", "Архивный");
      click(form, "ApplyBtn");
    });
    QCOMPARE(main.registerModel()->rowCount(), 1);

    // The filter is on, so closing applies the status now chosen and the two active orders replace
    // the archived one.
    openFilter(main, [](OrderFilterDialog* form) {
      choose(form, "Status", "Активный");
      form->close();
    });
    QVERIFY(main.filterOn());
    QCOMPARE(main.registerModel()->rowCount(), 2);
    QCOMPARE(main.statusText(3), QStringLiteral("Отобрано заказов: 2"));

    // Esc is "Отмена".
    openFilter(main, [](OrderFilterDialog* form) { QTest::keyClick(form, Qt::Key_Escape); });
    QVERIFY(!main.filterOn());

    // The filter is off here, so the Все choice is not applied on close and the grid keeps its two
    // rows.
    openFilter(main, [](OrderFilterDialog* form) {
      choose(form, "Status", "Все");
      form->close();
    });
    QVERIFY(!main.filterOn());
    QCOMPARE(main.registerModel()->rowCount(), 2);
    QCOMPARE(main.statusText(3), QStringLiteral("Отобрано заказов: 2"));
  }

  void menuOffersTheFilterCommands() {
    Fixture fixture;
    RegisterWindow main(fixture.session.context(), ViewSettings());
    // The service menu begins with the filter command, the delete command, a separator and
    // refresh; ampersand mnemonics are stripped before captions are compared.
    const auto service = main.findChild<QMenu*>("ServiceSubBtn")->actions();
    QCOMPARE(service.at(0)->objectName(), QStringLiteral("FilterBtn"));
    QCOMPARE(service.at(0)->text().remove(u'&'), QStringLiteral("Фильтр..."));
    QCOMPARE(service.at(1)->objectName(), QStringLiteral("DelFilterBtn"));
    QCOMPARE(service.at(1)->text().remove(u'&'), QStringLiteral("Удалить фильтр"));
    QVERIFY(service.at(2)->isSeparator());
    QCOMPARE(service.at(3)->objectName(), QStringLiteral("RefreshBtn"));
  }

private:
  // Runs "Фильтр..." and lets act work the modal window; fails instead of
  // hanging when act leaves it open.
  void openFilter(RegisterWindow& main, const std::function<void(OrderFilterDialog*)>& act) {
    // The window owns one dialog, found again on each opening, so criteria ticked earlier are
    // still there next time.
    auto* form = main.findChild<OrderFilterDialog*>();
    QVERIFY(form);
    bool leftOpen = false;
    // A zero-delay timer fires once the modal loop started by the action is processing events, so
    // act sees the dialog open; parenting it to the form drops it if the form is destroyed.
    QTimer::singleShot(0, form, [&] {
      act(form);
      if (form->isVisible()) {
        leftOpen = true;
        // Rejecting the still-open dialog ends the modal loop, so trigger returns and the flag can
        // fail the slot.
        form->done(QDialog::Rejected);
      }
    });
    // Returns only after act, or the rejection above, has closed the dialog.
    main.findChild<QAction*>("FilterBtn")->trigger();
    QVERIFY(!leftOpen);
  }
};

VH_TEST_MAIN(TestFilterForm)
#include "tst_orderfilterdialog.moc"
