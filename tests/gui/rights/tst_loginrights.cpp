/*
 * Checks that rights set through the GUI editors reach a login and the main window. In the first
 * test, StatusEditor ticks cells for a new status, UserEditor creates a user holding it,
 * LoginService logs that user in, and the resulting session is checked before a RegisterWindow
 * built on it is inspected for hidden commands. The second test checks command order and captions
 * in the menus of an administrator's window.
 */
#include "core/rights/loginservice.h"
#include "gui/register/registerwindow.h"
#include "gui/rights/statuseditor.h"
#include "gui/rights/usereditor.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace vh;
using namespace vh::test;

namespace {

// Ticks the given column in the row whose key column matches. qFatal stops the run on an unknown
// key rather than leaving a right silently unticked.
void setTicked(QTableWidget* grid, const QString& key, int column) {
  for (int row = 0; row < grid->rowCount(); ++row) {
    if (grid->item(row, StatusEditor::KeyColumn)->text() == key) {
      grid->item(row, column)->setCheckState(Qt::Checked);
      return;
    }
  }
  qFatal("no row %s", qPrintable(key));
}

// A submenu is named by its menu's objectName and a plain command by its action's objectName, so
// entries such as DataBaseSubBtn show up as submenus.
QStringList commandNames(QMenu* menu) {
  QStringList names;
  const auto actions = menu->actions();
  for (QAction* action : actions)
    names.append(action->menu() ? action->menu()->objectName() : action->objectName());
  return names;
}

} // namespace

// A status composed in the permission editor takes effect at its holder's next login.
class TestLoginRights : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void composedStatusAppliesAtLogin() {
    test::TestSession session;
    test::RecordingMessages messages;
    const QString status = QStringLiteral("Логист");
    // The status row is inserted directly, so the editor opens an existing, empty status by name.
    session.data().exec(QStringLiteral("INSERT INTO Статусы (Название) VALUES (:n)"), {{"n", status}});
    {
      StatusEditor editor(session.context());
      QVERIFY(editor.load(status, true));
      for (const char* key : {"ClientManager", "WorkerManager", "GroupManager"})
        setTicked(editor.commandGrid(), QString::fromLatin1(key), StatusEditor::AccessColumn);
      setTicked(editor.fieldGrid(), QStringLiteral("_ClientName"), StatusEditor::ViewColumn);
      setTicked(editor.fieldGrid(), QStringLiteral("_Route"), StatusEditor::ChangeColumn);
      // Journal rows are keyed by # and a user id; only the administrator's journal is granted.
      setTicked(editor.journalGrid(), QStringLiteral("#%1").arg(session.data().adminId()), StatusEditor::AccessColumn);
      child(&editor, "OKBtn")->click();
      QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    {
      UserEditor editor(session.context());
      editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Создание пользователя"), QStringLiteral("Создать"));
      type(&editor, "UsernameEdit", QStringLiteral("Орлова Ольга"));
      type(&editor, "LoginEdit", QStringLiteral("orlova"));
      type(&editor, "ParoleEdit", QStringLiteral("secret"));
      auto* statuses = child<QComboBox>(&editor, "Status");
      statuses->setCurrentIndex(statuses->findText(status));
      child(&editor, "OKBtn")->click();
      QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    QVERIFY(messages.shown.isEmpty());

    const auto outcome = LoginService(session.db()).login(QStringLiteral("orlova"), QStringLiteral("secret"));
    VH_VERIFY_OK(outcome);
    // login yields a result wrapping an optional: VH_VERIFY_OK checks the result, and has_value
    // checks that the credentials were accepted.
    QVERIFY(outcome->has_value());
    const Session& user = (*outcome)->session;
    // OrderEditor was left unticked, so it is denied.
    QVERIFY(!user.rights.commandAllowed(QStringLiteral("OrderEditor")));
    QVERIFY(user.rights.commandAllowed(QStringLiteral("ClientManager")));
    QVERIFY(user.rights.fieldVisible(QStringLiteral("_ClientName")));
    // _ClientName was ticked for viewing only, so it is visible but not editable.
    QVERIFY(!user.rights.fieldEnabled(QStringLiteral("_ClientName")));
    QVERIFY(user.rights.fieldEnabled(QStringLiteral("_Route")));
    QVERIFY(!user.rights.fieldVisible(QStringLiteral("_WayPrice")));
    // The user's own id follows the one journal granted, the administrator's.
    QCOMPARE(user.journalUserIds, (QList<qint64>{session.data().adminId(), user.user.id}));

    // A fresh context started with the logged-in session makes the window apply this user's rights
    // instead of the administrator's.
    AppContext context(session.db(), AppConfig(session.data().folder()));
    context.startSession(user);
    RegisterWindow main(context, (*outcome)->view);
    const auto action = [&](const char* name) { return main.findChild<QAction*>(QLatin1String(name)); };
    // Unticked rights remove their commands: the order sources, and the journal with the users.
    QVERIFY(!action("SourceManagerBtn")->isVisible());
    QVERIFY(!action("SourceManagerBtn")->isEnabled());
    QVERIFY(!action("ProtocolBtn")->isVisible());
    QVERIFY(action("GroupManagerBtn")->isVisible());
    QVERIFY(action("ClientManagerBtn")->isVisible());
    QVERIFY(action("WorkerManagerBtn")->isVisible());
    QVERIFY(!action("UserManagerBtn")->isVisible());
    QVERIFY(!action("StatusManagerBtn")->isVisible());
    // With users, statuses and the database denied, "Управление" is gone.
    QVERIFY(!main.findChild<QMenu*>(QStringLiteral("ManageSubBtn"))->menuAction()->isVisible());
  }

  // The directory commands stand in the menus in their order.
  void commandsInMenuOrder() {
    // The test session's administrator is used here, so every command should appear in its menu.
    test::TestSession session;
    RegisterWindow main(session.context(), ViewSettings());
    const QStringList editors = commandNames(main.findChild<QMenu*>(QStringLiteral("DataSubBtn")));
    QCOMPARE(editors.value(0), QStringLiteral("ClientManagerBtn"));
    QCOMPARE(editors.indexOf(QStringLiteral("WorkerManagerBtn")),
             editors.indexOf(QStringLiteral("GroupManagerBtn")) + 1);
    QCOMPARE(commandNames(main.findChild<QMenu*>(QStringLiteral("ManageSubBtn"))),
             (QStringList{"UserManagerBtn", "StatusManagerBtn", "DataBaseSubBtn"}));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("ClientManagerBtn"))->text().remove(u'&'),
             QStringLiteral("Клиенты"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("WorkerManagerBtn"))->text().remove(u'&'),
             QStringLiteral("Транспортные компании"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("UserManagerBtn"))->text().remove(u'&'),
             QStringLiteral("Пользователи"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("StatusManagerBtn"))->text().remove(u'&'),
             QStringLiteral("Статусы полномочий"));
  }
};

VH_TEST_MAIN(TestLoginRights)
#include "tst_loginrights.moc"
