/*
 * Tests the main register window's Data menu commands for directory windows. Each test builds a
 * RegisterWindow over a fresh TestSession with default ViewSettings. Triggering a command must
 * open a dialog with the expected object name and caption. The editors must keep their relative
 * order, with the order-source windows gathered in one submenu. Commands switched off by the
 * session's rights must be hidden and disabled.
 */
#include "gui/register/registerwindow.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QMenu>

using namespace vh;

// The main window's commands for vehicle types, dispatchers, tariffs, expense
// kinds, currencies and firms.
class TestDirectoryMenu : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each row pairs a QAction object name with the dialog object name and window caption it must
  // open.
  void commandsOpenTheirWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("vehicle types") << "CommandManagerBtn"
                                   << "TCommandManagerForm"
                                   << "Типы транспортных средств";
    QTest::newRow("dispatchers") << "DispManagerBtn"
                                 << "TDispManagerForm"
                                 << "Диспетчеры";
    QTest::newRow("tariffs") << "TarifManagerBtn"
                             << "TTarifManagerForm"
                             << "Тарифы";
    QTest::newRow("expense kinds") << "ExpensesManager"
                                   << "TExpensesManagerForm"
                                   << "Дополнительные расходы";
    QTest::newRow("currencies") << "CurrencyManagerBtn"
                                << "TCurrencyManagerForm"
                                << "Валюты";
    QTest::newRow("firms") << "FirmManagerBtn"
                           << "TFirmManagerForm"
                           << "Фирмы и реквизиты";
  }
  void commandsOpenTheirWindows() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    test::TestSession session;
    RegisterWindow main(session.context(), ViewSettings{});
    auto* action = main.findChild<QAction*>(command);
    QVERIFY(action);
    QString shownCaption;
    // The caption is read inside the handler, while the dialog is still open.
    test::NextModal opened([&](QDialog* dialog) { shownCaption = dialog->windowTitle(); });
    action->trigger();
    // dialogName() reports the object name of the dialog caught by the handler.
    QCOMPARE(opened.dialogName(), window);
    QCOMPARE(shownCaption, caption);
  }

  void menuOrder() {
    test::TestSession session;
    RegisterWindow main(session.context(), ViewSettings{});
    QStringList editors;
    for (QAction* action : main.findChild<QMenu*>("DataSubBtn")->actions())
      editors.append(action->menu() ? action->menu()->objectName() : action->objectName());
    const QStringList expected{"GroupManagerBtn", "CommandManagerBtn",  "SourcesSubBtn", "TarifManagerBtn",
                               "ExpensesManager", "CurrencyManagerBtn", "FirmManagerBtn"};
    // Only the order of each pair of neighbours is checked, so other commands may sit between
    // them.
    for (int i = 1; i < expected.size(); ++i)
      QVERIFY2(editors.indexOf(expected[i - 1]) < editors.indexOf(expected[i]), qPrintable(expected[i]));
    QStringList sources;
    for (QAction* action : main.findChild<QMenu*>("SourcesSubBtn")->actions())
      sources.append(action->objectName());
    // Inside the submenu the order is exact, with nothing else in it.
    QCOMPARE(sources, (QStringList{"SourceManagerBtn", "AdvManagerBtn", "DispManagerBtn"}));
  }

  void rightsRemoveCommands() {
    // The session is given entries for CommandManager and FirmManagerBtn with both flags false;
    // TarifManagerBtn has no entry here.
    test::TestSession session(
        false, {{QStringLiteral("CommandManager"), false, false}, {QStringLiteral("FirmManagerBtn"), false, false}});
    RegisterWindow main(session.context(), ViewSettings{});
    for (const char* removed : {"CommandManagerBtn", "FirmManagerBtn"}) {
      const auto* action = main.findChild<QAction*>(removed);
      QVERIFY(!action->isVisible() && !action->isEnabled());
    }
    // A command with no rights entry stays visible.
    QVERIFY(main.findChild<QAction*>("TarifManagerBtn")->isVisible());
  }
};

VH_TEST_MAIN(TestDirectoryMenu)
#include "tst_directorymenu.moc"
