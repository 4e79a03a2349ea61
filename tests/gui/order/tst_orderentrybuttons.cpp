/*
 * Drives the order editor's entry buttons on a new order, checking which combo entries are listed
 * and selected after each button. Every slot builds a fresh Editor, presses a button through
 * Editor::press and answers the modal window it opens with a callback. A window opened from inside
 * another modal is answered by queuing test::onNextModal just before the click that opens it. Some
 * slots also script message and input boxes, or read and write the session database directly.
 */
#include "gui/common/comboutil.h"
#include "gui/order/ordereditor.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace vh;

namespace {

using Fixture = test::OrderFixture;
// Reads the fixture's narrow-string constants as UTF-8 so they compare equal to the Cyrillic combo
// texts.
QString u8(const char* text) {
  return QString::fromUtf8(text);
}

// A new order in the editor, on the small directory set of the order tests.
struct Editor {
  // Members are built in declaration order, so the session must come first: the fixture takes its
  // data and the form its context.
  test::TestSession session;
  Fixture fixture{session.data()};
  OrderEditor form{session.context()};

  // A failed preparation stops the whole run with qFatal rather than failing one check, since
  // every slot needs a new order.
  Editor() {
    if (!form.prepareNewOrder())
      qFatal("the editor could not be prepared");
  }
  QComboBox* combo(const char* name) { return test::child<QComboBox>(&form, name); }
  // A missing entry is fatal, so the slot cannot go on with whatever was selected before.
  void choose(const char* name, const QString& text) {
    if (!selectComboText(combo(name), text))
      qFatal("no entry %s in %s", qPrintable(text), name);
  }
  // Collects every entry text in list order, so a slot can compare the exact contents of a list.
  QStringList items(const char* name) {
    QStringList out;
    for (int i = 0; i < combo(name)->count(); ++i)
      out.append(combo(name)->itemText(i));
    return out;
  }
  // The entry selected in a list; empty when none is.
  QString selected(const char* name) { return selectedComboText(combo(name)); }
  // Presses an editor button whose window the answer drives; returns that window's name.
  QString press(const char* button, std::function<void(QDialog*)> answer) {
    // The answer is registered before the click because the button's modal window blocks until it
    // is closed. A button that opens no window leaves the name empty, which the slots check with
    // isEmpty.
    test::NextModal modal(std::move(answer));
    test::click(&form, button);
    return modal.dialogName();
  }
};

// The field is chosen by its radio button's position inside the SearchField group. The slots pass
// 0 to search by a contact person and 1 to search by a vehicle.
void search(QDialog* picker, int field, const QString& text) {
  picker->findChild<QGroupBox*>("SearchField")->findChildren<QRadioButton*>().at(field)->setChecked(true);
  test::type(picker, "Search", text);
  test::click(picker, "FindBtn");
}

} // namespace

class TestOrderEntryButtons : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void clientSearchSelectsAndRefillsContacts() {
    Editor e;
    // Another client and contact person are chosen first, so the change made by the search is
    // visible.
    e.choose("ClientName", u8(Fixture::kOtherClient));
    e.choose("ClientFaceCombo", u8(Fixture::kOtherContactPerson));
    // Found by a contact person's name.
    QCOMPARE(e.press("SearchClientBtn",
                     [](QDialog* picker) {
                       search(picker, 0, QStringLiteral("иван"));
                       test::click(picker, "SelectBtn");
                     }),
             QStringLiteral("TClientSearchForm"));
    // The search found a contact person of kClient, so that client replaces kOtherClient.
    QCOMPARE(e.selected("ClientName"), u8(Fixture::kClient));
    // The list now holds only the found client's one contact person, and none is preselected.
    QCOMPARE(e.items("ClientFaceCombo"), QStringList{u8(Fixture::kContactPerson)});
    QVERIFY(e.selected("ClientFaceCombo").isEmpty());

    // Closed without a choice: the contact persons are refilled all the same.
    e.choose("ClientFaceCombo", u8(Fixture::kContactPerson));
    // The contact person chosen just above is cleared even though the window was cancelled.
    e.press("SearchClientBtn", [](QDialog* picker) { test::click(picker, "CancelBtn"); });
    QCOMPARE(e.selected("ClientName"), u8(Fixture::kClient));
    QVERIFY(e.selected("ClientFaceCombo").isEmpty());
  }

  void carrierSearchByVehicle() {
    Editor e;
    e.press("SearchWorkerBtn", [](QDialog* picker) {
      search(picker, 1, QStringLiteral("к777"));
      test::click(picker, "SelectBtn");
    });
    // The vehicle search selects the carrier owning that vehicle, whose vehicles are listed but
    // not chosen. With no vehicle chosen, no drivers are listed.
    QCOMPARE(e.selected("WorkerName"), u8(Fixture::kCarrier));
    QVERIFY(e.items("AutoCombo").contains(u8(Fixture::kOtherVehicle)));
    QVERIFY(e.selected("AutoCombo").isEmpty());
    QVERIFY(e.items("DriverCombo").isEmpty());
  }

  void earlierValuesAreCopied() {
    Editor e;
    // An earlier order of the fixture client gives the repeat pickers one row to offer.
    e.session.data().exec(QStringLiteral("INSERT INTO Заявки (Клиент_ID, Маршрут, Экспедиция, Дополнительно) "
                                         "VALUES (:c, 'Москва — Рига', 'CMR, TIR', 'Звонить заранее')"),
                          {{"c", e.fixture.clientId}});
    // Without a client the route and expedition pickers do not open.
    QVERIFY(e.press("SelectRouteBtn", [](QDialog*) {}).isEmpty());

    e.choose("ClientName", u8(Fixture::kClient));
    // The one earlier order sits at row 0 of the Dates list.
    const auto takeFirst = [](QDialog* picker) {
      picker->findChild<QListWidget*>("Dates")->setCurrentRow(0);
      test::click(picker, "Button1");
    };
    QCOMPARE(e.press("SelectRouteBtn", takeFirst), QStringLiteral("TRepeatRouteForm"));
    QCOMPARE(test::child<QLineEdit>(&e.form, "Route")->text(), QStringLiteral("Москва — Рига"));
    QCOMPARE(e.press("ExpeditionSearchBtn", takeFirst), QStringLiteral("TRepeatExpeditionForm"));
    QCOMPARE(test::child<QPlainTextEdit>(&e.form, "EXPEDITION")->toPlainText(), QStringLiteral("CMR, TIR"));
    // Remarks of any client, found by a word.
    e.choose("ClientName", u8(Fixture::kOtherClient));
    QCOMPARE(e.press("CommentSearchBtn",
                     [](QDialog* picker) {
                       test::type(picker, "Search", QStringLiteral("звонить"));
                       test::click(picker, "FindBtn");
                       test::click(picker, "Button1");
                     }),
             QStringLiteral("TCommentRepeatForm"));
    QCOMPARE(test::child<QPlainTextEdit>(&e.form, "Comment")->toPlainText(), QStringLiteral("Звонить заранее"));
  }

  void addsAClientWithItsFirstContactPerson() {
    Editor e;
    test::RecordingMessages messages;
    // The save question asked when the client window is cancelled is answered No.
    messages.answers = {QMessageBox::No}; // the client editor's changes are not saved
    e.choose("ClientName", u8(Fixture::kClient));
    // The client is stored with its first contact person; the editor is then cancelled.
    e.press("AddClientBtn", [](QDialog* client) {
      test::type(client, "ClientOrganization", QStringLiteral("ООО \"Новый клиент\""));
      // Queued before AddBtn so the contact person window opened from the client window gets this
      // answer.
      test::onNextModal([](QDialog* person) {
        test::type(person, "CustomerName", QStringLiteral("Орлова Мария"));
        test::click(person, "OKBtn");
      });
      test::click(client, "AddBtn");
      test::click(client, "CancelBtn");
    });
    QCOMPARE(e.selected("ClientName"), QStringLiteral("ООО \"Новый клиент\""));
    QCOMPARE(e.items("ClientFaceCombo"), QStringList{QStringLiteral("Орлова Мария")});
    // Created just now, the client's one contact person is the one chosen.
    QCOMPARE(e.selected("ClientFaceCombo"), QStringLiteral("Орлова Мария"));
    // Exactly one message box was shown: the save question.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Сохранить изменения?")});

    // Cancelled at once: the list is refilled and nothing is selected.
    e.press("AddClientBtn", [](QDialog* client) { test::click(client, "CancelBtn"); });
    QVERIFY(e.selected("ClientName").isEmpty());
  }

  void addsAContactPersonToTheChosenClient() {
    Editor e;
    QVERIFY(e.press("AddClientFaceBtn", [](QDialog*) {}).isEmpty()); // no client, no window
    e.choose("ClientName", u8(Fixture::kOtherClient));
    QCOMPARE(e.press("AddClientFaceBtn",
                     [](QDialog* person) {
                       QCOMPARE(person->windowTitle(), QStringLiteral("Новый заказчик"));
                       test::type(person, "CustomerName", QStringLiteral("Новиков Олег"));
                       test::click(person, "OKBtn");
                     }),
             QStringLiteral("TCustomerEditForm"));
    QCOMPARE(e.selected("ClientFaceCombo"), QStringLiteral("Новиков Олег"));
    // The other client now has two contact persons: the fixture's and the one just added.
    QCOMPARE(e.session.data().count("Заказчики", "Клиент_ID=:c", {{"c", e.fixture.otherClientId}}), 2);
  }

  void addsCarrierVehicleAndDriver() {
    Editor e;
    e.press("AddWorkerBtn", [](QDialog* carrier) {
      QCOMPARE(carrier->windowTitle(), QStringLiteral("Создание Исполнителя"));
      test::type(carrier, "WorkerName", QStringLiteral("ООО «Быстрые колёса»"));
      test::click(carrier, "OKBtn");
    });
    QCOMPARE(e.selected("WorkerName"), QStringLiteral("ООО «Быстрые колёса»"));
    // A carrier just created has no vehicles.
    QVERIFY(e.items("AutoCombo").isEmpty());

    e.choose("WorkerName", u8(Fixture::kCarrier));
    // The manager is chosen before the vehicle is added to check that adding keeps it.
    e.choose("WorkerManagerCombo", u8(Fixture::kManager));
    QCOMPARE(e.press("AddAutoBtn",
                     [](QDialog* vehicle) {
                       QCOMPARE(vehicle->windowTitle(), QStringLiteral("Добавление автомобиля"));
                       test::type(vehicle, "AutoName", QStringLiteral("DAF XF"));
                       test::type(vehicle, "AutoNumber", QStringLiteral("В001ОО 78"));
                       selectComboText(test::child<QComboBox>(vehicle, "AutoType"), u8(Fixture::kVehicleType));
                       test::click(vehicle, "OKBtn");
                     }),
             QStringLiteral("TAutoEditForm"));
    // The carrier stays, the new vehicle is chosen, its (empty) drivers shown, the manager kept.
    QCOMPARE(e.selected("WorkerName"), u8(Fixture::kCarrier));
    // A vehicle's entry joins its name and number with " • ".
    QCOMPARE(e.selected("AutoCombo"), QStringLiteral("DAF XF • В001ОО 78"));
    QVERIFY(e.items("DriverCombo").isEmpty());
    QCOMPARE(e.selected("WorkerManagerCombo"), u8(Fixture::kManager));

    e.press("AddDriverBtn", [](QDialog* driver) {
      test::type(driver, "DriverName", QStringLiteral("Орлов Игорь"));
      test::click(driver, "OKBtn");
    });
    QCOMPARE(e.selected("DriverCombo"), QStringLiteral("Орлов Игорь"));
  }

  // A carrier created here with a vehicle, its driver and a manager is chosen with all of them.
  void addedCarrierComesWithItsVehicleDriverAndManager() {
    Editor e;
    test::RecordingMessages messages;
    e.press("AddWorkerBtn", [](QDialog* carrier) {
      test::type(carrier, "WorkerName", QStringLiteral("ООО «Быстрые колёса»"));
      // Each queued answer serves only the next modal window, so the vehicle answer queues its
      // driver answer itself, and the manager answer is queued only after the vehicle window has
      // closed.
      test::onNextModal([](QDialog* vehicle) {
        test::type(vehicle, "AutoName", QStringLiteral("DAF XF"));
        test::type(vehicle, "AutoNumber", QStringLiteral("В001ОО 78"));
        auto* types = test::child<QComboBox>(vehicle, "AutoType");
        // Any vehicle type will do here, so the first is taken.
        types->setCurrentIndex(0);
        test::onNextModal([](QDialog* driver) {
          test::type(driver, "DriverName", QStringLiteral("Орлов Игорь"));
          test::click(driver, "OKBtn");
        });
        test::click(vehicle, "AddBtn");
        test::click(vehicle, "OKBtn");
      });
      test::click(carrier, "AddAutoBtn");
      test::onNextModal([](QDialog* manager) {
        test::type(manager, "ManagerName", QStringLiteral("Белова Ирина"));
        test::click(manager, "OKBtn");
      });
      test::click(carrier, "AddManagerBtn");
      test::click(carrier, "OKBtn");
    });
    // All four lists show the items made inside the carrier window, each selected.
    QCOMPARE(e.selected("WorkerName"), QStringLiteral("ООО «Быстрые колёса»"));
    QCOMPARE(e.selected("AutoCombo"), QStringLiteral("DAF XF • В001ОО 78"));
    QCOMPARE(e.selected("DriverCombo"), QStringLiteral("Орлов Игорь"));
    QCOMPARE(e.selected("WorkerManagerCombo"), QStringLiteral("Белова Ирина"));
  }

  void directoryWindowsRefillTheirLists() {
    Editor e;
    // Supplies the name asked for when NewBtn is pressed in the source window.
    test::ScriptedInputBox input;
    e.choose("ClientName", u8(Fixture::kClient));
    QCOMPARE(e.press("ClientManagerBtn", [](QDialog* window) { test::click(window, "CloseBtn"); }),
             QStringLiteral("TClientManagerForm"));
    // Closing the client directory refills the client list and leaves no client selected.
    QVERIFY(e.selected("ClientName").isEmpty());

    input.answers = {QStringLiteral("Выставка")};
    QCOMPARE(e.press("SourceManagerBtn",
                     [](QDialog* window) {
                       test::click(window, "NewBtn");
                       test::click(window, "CloseBtn");
                     }),
             QStringLiteral("TSourceManagerForm"));
    // The new source is listed but not selected.
    QVERIFY(e.items("OrderSourceCombo").contains(QStringLiteral("Выставка")));
    QVERIFY(e.selected("OrderSourceCombo").isEmpty());
  }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
VH_TEST_MAIN(TestOrderEntryButtons)
#include "tst_orderentrybuttons.moc"
