/*
 * Tests the dispatcher editor dialog and the dispatchers directory window that opens it. The
 * editor is prepared with a mode, a title and an OK button text before use, and in edit mode it is
 * loaded by name. OK is refused unless both the name and the contacts are filled, and on creating
 * it is also refused for a name already taken, even in other letters. The window uses the
 * dispatchers' own texts, opens the editor as TDispEditForm, and deletes without a journal entry.
 */
#include "gui/directories/directories.h"
#include "gui/directories/dispatchereditor.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vh;

namespace {

// Fills the editor and presses OK; true when it accepted.
bool fillAndSave(DispatcherEditor& form, const QString& name, const QString& contacts) {
  // setResult(0) clears any earlier result, 0 being QDialog::Rejected. The editor therefore
  // reports Accepted only if this OK click accepted it.
  form.findChild<QLineEdit*>("DispnameEdit")->setText(name);
  form.findChild<QPlainTextEdit*>("Contact")->setPlainText(contacts);
  form.setResult(0);
  form.findChild<QPushButton*>("OKBtn")->click();
  return form.result() == QDialog::Accepted;
}

} // namespace

class TestDispatchers : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Three rows, each with a missing field, all of which must give the same warning.
  void bothFieldsAreRequired_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contacts");
    QTest::newRow("no contacts") << "Петров П.П."
                                 << "";
    QTest::newRow("no name") << ""
                             << "+7 900 000-00-00";
    QTest::newRow("nothing") << ""
                             << "";
  }
  void bothFieldsAreRequired() {
    QFETCH(QString, name);
    QFETCH(QString, contacts);
    test::TestSession session;
    test::RecordingMessages messages;
    DispatcherEditor form(session.context());
    // Create mode with its title and OK text; nothing is loaded.
    form.prepare(EntryEditor::Mode::Create, QStringLiteral("Новый диспетчер"), QStringLiteral("Создать"));
    QVERIFY(!fillAndSave(form, name, contacts));
    QCOMPARE(messages.texts(), QStringList{"Все поля должны быть заполнены."});
    QCOMPARE(messages.last().caption, QStringLiteral("Сообщение"));
    QCOMPARE(messages.last().icon, QMessageBox::Warning);
    QCOMPARE(session.data().count("Диспетчеры"), 0);
  }

  void createsAndEditsWithJournal() {
    test::TestSession session;
    test::RecordingMessages messages;
    // An apostrophe, double quotes and a two-line contact text, to show they are stored as typed.
    const QString name = QStringLiteral("О'Брайен \"Диспетчерская\"");
    const QString contacts = QStringLiteral("+7 495 123-45-67\nobrien@example.ru");
    {
      DispatcherEditor form(session.context());
      form.prepare(EntryEditor::Mode::Create, QStringLiteral("Новый диспетчер"), QStringLiteral("Создать"));
      QVERIFY(fillAndSave(form, name, contacts));
      QCOMPARE(form.storedName(), name);
    }
    QCOMPARE(lastAction(session.data()), QStringLiteral("Создание диспетчера ") + name);

    // The same name in other letters is refused on creating, with an information box.
    DispatcherEditor again(session.context());
    again.prepare(EntryEditor::Mode::Create, QStringLiteral("Новый диспетчер"), QStringLiteral("Создать"));
    // The clash is found with letter case ignored. It is reported with an information box, not the
    // warning used for empty fields.
    QVERIFY(!fillAndSave(again, QStringLiteral("о'брайен \"ДИСПЕТЧЕРСКАЯ\""), QStringLiteral("-")));
    QCOMPARE(messages.last().text, QStringLiteral("Диспетчер с данным ФИО уже существует."));
    QCOMPARE(messages.last().icon, QMessageBox::Information);
    QCOMPARE(session.data().count("Диспетчеры"), 1);

    DispatcherEditor edit(session.context());
    edit.prepare(EntryEditor::Mode::Edit, QStringLiteral("Редактирование диспетчера"), QStringLiteral("Сохранить"));
    // load() finds the dispatcher by name and fills the fields, and the stored contacts come back
    // with their line break.
    QVERIFY(edit.load(name));
    QCOMPARE(edit.findChild<QPlainTextEdit*>("Contact")->toPlainText(), contacts);
    QVERIFY(fillAndSave(edit, QStringLiteral("Брайен О."), contacts + QStringLiteral("\nпн-пт")));
    QCOMPARE(lastAction(session.data()), QStringLiteral("Редактирование диспетчера Брайен О."));
    QCOMPARE(session.data().scalar(QStringLiteral("SELECT Контакты FROM Диспетчеры WHERE ФИО='Брайен О.'")).toString(),
             contacts + QStringLiteral("\nпн-пт"));
    // After the rename, the old name no longer loads.
    QVERIFY(!edit.load(name));
  }

  void windowUsesItsOwnTexts() {
    test::TestSession session;
    test::RecordingMessages messages;
    DirectoryWindow window(session.context(), dispatchersDirectory());
    QCOMPARE(window.windowTitle(), QStringLiteral("Диспетчеры"));
    QCOMPARE(window.findChild<QPushButton*>("NewBtn")->text(), QStringLiteral("Новый..."));

    // The handler fills and saves the create dialog the New button opens. The window then counts
    // the new dispatcher and selects it.
    test::NextModal create([](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Новый диспетчер"));
      QCOMPARE(dialog->findChild<QPushButton*>("OKBtn")->text(), QStringLiteral("Создать"));
      dialog->findChild<QLineEdit*>("DispnameEdit")->setText(QStringLiteral("Сидорова А.В."));
      dialog->findChild<QPlainTextEdit*>("Contact")->setPlainText(QStringLiteral("+7 812 000-11-22"));
      test::click(dialog, "OKBtn");
    });
    test::click(&window, "NewBtn");
    QCOMPARE(create.dialogName(), QStringLiteral("TDispEditForm"));
    QCOMPARE(window.countText(), QStringLiteral("Всего диспетчеров: 1"));
    QCOMPARE(window.selectedName(), QStringLiteral("Сидорова А.В."));
    // The edit dialog is checked for its texts and cancelled, so nothing is saved.
    test::NextModal edit([](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Редактирование диспетчера"));
      QCOMPARE(dialog->findChild<QPushButton*>("OKBtn")->text(), QStringLiteral("Сохранить"));
      test::click(dialog, "CancelBtn");
    });
    test::click(&window, "EditBtn");
    QCOMPARE(edit.dialogName(), QStringLiteral("TDispEditForm"));

    // Deleting writes no journal entry.
    const qint64 journal = session.data().count("Протокол");
    messages.answers = {QMessageBox::Yes};
    test::click(&window, "DeleteBtn");
    QCOMPARE(messages.last().text, QStringLiteral("Вы действительно хотите удалить диспетчера?"));
    QCOMPARE(messages.last().caption, QStringLiteral("Удаление диспетчера"));
    QCOMPARE(session.data().count("Диспетчеры"), 0);
    QCOMPARE(session.data().count("Протокол"), journal);
    QCOMPARE(window.countText(), QStringLiteral("Всего диспетчеров: 0"));
  }
};

VH_TEST_MAIN(TestDispatchers)
#include "tst_dispatchers.moc"
