/*
 * Tests the DirectoryWindow shared by the simple directories, mostly through the order-sources
 * description. Buttons are clicked by object name. The input box and message boxes are scripted
 * fakes that record what was asked and return queued answers in order. Each test checks the rows
 * in the test database, the journal's last action, and the window's list, selection and "Всего
 * ..." count line. The tests cover creating, renaming, deleting, journal texts per directory, the
 * 255-character cap, rights, and the search field.
 */
#include "gui/directories/directories.h"
#include "gui/directories/directorywindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vh;

// The generic window and its input-box and delete behaviour, told on the order sources.
class TestDirectoryWindow : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The four seeded sources come back sorted by name, and the count line matches.
  void listsSortedNamesWithCount() {
    test::TestSession session;
    DirectoryWindow window(session.context(), orderSourcesDirectory());
    QCOMPARE(window.objectName(), QStringLiteral("TSourceManagerForm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Источники заказов"));
    QCOMPARE(window.names(), (QStringList{"Диспетчер", "Постоянный клиент", "Реклама", "Рекомендация"}));
    QCOMPARE(window.findChild<QLabel*>("CountLine")->text(), QStringLiteral("Всего источников: 4"));
  }

  void createsThroughInputBox() {
    test::TestSession session;
    test::RecordingMessages messages;
    test::ScriptedInputBox input;
    DirectoryWindow window(session.context(), orderSourcesDirectory());

    const QString quoted = QStringLiteral("ООО \"Ромашка\" O'Neil");
    // Five answers for five NewBtn clicks: a new name, the same name in other letters, a cancelled
    // box (nullopt), an empty answer, and a name with both kinds of quote.
    input.answers = {QStringLiteral("Сайт"), QStringLiteral("сАЙТ"), std::nullopt, QString(), quoted};
    test::click(&window, "NewBtn");
    QCOMPARE(input.asked.last().caption, QStringLiteral("Новый источник"));
    QCOMPARE(input.asked.last().prompt, QStringLiteral("Наименование:"));
    QCOMPARE(input.asked.last().initial, QString());
    QVERIFY(window.names().contains(QStringLiteral("Сайт")));
    QCOMPARE(window.selectedName(), QStringLiteral("Сайт"));
    QCOMPARE(window.countText(), QStringLiteral("Всего источников: 5"));
    QCOMPARE(lastAction(session.data()), QStringLiteral("Создание Источника Заказов Сайт"));

    // The same name in other letters is refused, with nothing written.
    test::click(&window, "NewBtn");
    // Only the clash showed a box so far, and the two silent cases below must keep it at one.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("Источник с данным наименованием уже существует!"));
    QCOMPARE(messages.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.last().icon, QMessageBox::Warning);
    QCOMPARE(session.data().count("Источники"), 5);

    // Cancelled and empty: nothing, silently.
    test::click(&window, "NewBtn");
    test::click(&window, "NewBtn");
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(session.data().count("Источники"), 5);

    // Quotes are ordinary characters.
    test::click(&window, "NewBtn");
    // The quoted name is stored character for character, found by a bound parameter.
    QCOMPARE(session.data().count("Источники", "Наименование=:n", {{"n", quoted}}), 1);
    QCOMPARE(window.countText(), QStringLiteral("Всего источников: 6"));
  }

  void renamesThroughInputBox() {
    test::TestSession session;
    test::RecordingMessages messages;
    test::ScriptedInputBox input;
    DirectoryWindow window(session.context(), orderSourcesDirectory());

    // Nothing selected: nothing asked.
    test::click(&window, "EditBtn");
    QVERIFY(input.asked.isEmpty());

    test::selectEntry(window, QStringLiteral("Рекомендация"));
    // Three answers: a real rename, the same name again, and "реклама", which clashes with Реклама
    // when letter case is ignored.
    input.answers = {QStringLiteral("Рекомендация партнёра"), QStringLiteral("Рекомендация партнёра"),
                     QStringLiteral("реклама")};
    test::click(&window, "EditBtn");
    QCOMPARE(input.asked.last().caption, QStringLiteral("Переименование"));
    QCOMPARE(input.asked.last().prompt, QStringLiteral("Новое наименование:"));
    // The box opens holding the current name, so an unedited OK returns it unchanged.
    QCOMPARE(input.asked.last().initial, QStringLiteral("Рекомендация"));
    QCOMPARE(lastAction(session.data()),
             QStringLiteral("Переименование Источника Заказов Рекомендация на Рекомендация партнёра"));
    QVERIFY(!window.names().contains(QStringLiteral("Рекомендация")));
    QCOMPARE(window.selectedName(), QStringLiteral("Рекомендация партнёра"));
    QCOMPARE(window.countText(), QStringLiteral("Всего источников: 4"));

    // The unchanged name does nothing; a name taken in other letters is refused.
    const qint64 journal = session.data().count("Протокол");
    test::click(&window, "EditBtn");
    QVERIFY(messages.shown.isEmpty());
    test::click(&window, "EditBtn");
    QCOMPARE(messages.texts(), QStringList{"Источник с данным наименованием уже существует!"});
    QCOMPARE(session.data().count("Протокол"), journal);
    QCOMPARE(session.data().count("Источники", "Наименование='Рекомендация партнёра'"), 1);
  }

  void deletesAfterConfirmation() {
    test::TestSession session;
    test::RecordingMessages messages;
    DirectoryWindow window(session.context(), orderSourcesDirectory());
    test::selectEntry(window, QStringLiteral("Рекомендация"));

    // The first delete is declined with No and must leave 4 rows. The second is confirmed with
    // Yes.
    messages.answers = {QMessageBox::No, QMessageBox::Yes};
    test::click(&window, "DeleteBtn");
    QCOMPARE(messages.last().text, QStringLiteral("Вы действительно хотите удалить источник?"));
    QCOMPARE(messages.last().caption, QStringLiteral("Удаление источника"));
    QCOMPARE(messages.last().icon, QMessageBox::Question);
    QCOMPARE(messages.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(session.data().count("Источники"), 4);

    test::click(&window, "DeleteBtn");
    QCOMPARE(session.data().count("Источники"), 3);
    QVERIFY(!window.names().contains(QStringLiteral("Рекомендация")));
    QCOMPARE(window.countText(), QStringLiteral("Всего источников: 3"));
    QCOMPARE(lastAction(session.data()), QStringLiteral("Удаление Источника Заказов Рекомендация"));
  }

  // Each directory writes its own journal texts, or none.
  void journalTextsDifferByDirectory() {
    test::TestSession session;
    test::ScriptedInputBox input;
    test::RecordingMessages messages;
    {
      DirectoryWindow adverts(session.context(), advertsDirectory());
      input.answers = {QStringLiteral("Радио"), QStringLiteral("Радио «Европа плюс»")};
      test::click(&adverts, "NewBtn");
      QCOMPARE(lastAction(session.data()), QStringLiteral("Добавление новой рекламы Радио"));
      test::click(&adverts, "EditBtn");
      QCOMPARE(lastAction(session.data()), QStringLiteral("Переименование рекламы Радио «Европа плюс»"));
      messages.answers = {QMessageBox::Yes};
      test::click(&adverts, "DeleteBtn");
      QCOMPARE(lastAction(session.data()), QStringLiteral("Удаление рекламы Радио «Европа плюс»"));
    }
    {
      const qint64 journal = session.data().count("Протокол");
      DirectoryWindow groups(session.context(), clientGroupsDirectory());
      input.answers = {QStringLiteral("Оптовики")};
      test::click(&groups, "NewBtn");
      QCOMPARE(session.data().count("Группы"), 1);
      messages.answers = {QMessageBox::Yes};
      test::click(&groups, "DeleteBtn");
      QCOMPARE(messages.last().caption, QStringLiteral("Удаление группы"));
      QCOMPARE(session.data().count("Группы"), 0);
      // The journal count is unchanged after both creating and deleting a group.
      QCOMPARE(session.data().count("Протокол"), journal);
    }
  }

  // Every input box takes at most the width of its name column; a longer
  // answer (pasted text) is cut to it on creating and on renaming alike.
  void namedListsTakeAtMost255Characters_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("table");
    QTest::newRow("client groups") << "groups"
                                   << "Группы";
    QTest::newRow("order sources") << "sources"
                                   << "Источники";
    QTest::newRow("advertising channels") << "adverts"
                                          << "Реклама";
    QTest::newRow("currencies") << "currencies"
                                << "Валюты";
  }
  void namedListsTakeAtMost255Characters() {
    QFETCH(QString, directory);
    QFETCH(QString, table);
    test::TestSession session;
    test::ScriptedInputBox input;
    test::RecordingMessages messages;
    const QHash<QString, DirectoryDescription> descriptions = {{"groups", clientGroupsDirectory()},
                                                               {"sources", orderSourcesDirectory()},
                                                               {"adverts", advertsDirectory()},
                                                               {"currencies", currenciesDirectory()}};
    // The directory is chosen by the row's key. Its description supplies the create button and the
    // name column, which differ between directories.
    DirectoryWindow window(session.context(), descriptions.value(directory));
    const QString created = QString(300, u'А');
    const QString renamed = QString(300, u'Б');
    input.answers = {created, renamed};
    // The currency's properties dialog opens after creating; it is closed unsaved.
    std::optional<test::NextModal> properties;
    if (directory == u"currencies")
      properties.emplace([](QDialog* dialog) { dialog->reject(); });
    // The create button is found through the description because its name is not the same in every
    // directory, for example NewBtn or AddBtn.
    window.findChild<QPushButton*>(window.description().createButton.name)->click();
    QCOMPARE(input.asked.first().maxLength, 255);
    const QString column = window.description().table.column;
    const auto longest = [&] {
      return session.data().scalar(QStringLiteral("SELECT max(length(%1)) FROM %2").arg(column, table)).toInt();
    };
    QCOMPARE(longest(), 255);
    // The stored entry is the first 255 of the 300 characters, so it is selected by that cut name.
    test::selectEntry(window, created.left(255));
    test::click(&window, "EditBtn");
    QCOMPARE(input.asked.last().maxLength, 255);
    QCOMPARE(input.asked.last().initial, created.left(255));
    // The 300-character rename is cut the same way, so exactly one row holds the first 255 Б
    // characters.
    QCOMPARE(session.data().count(table, QStringLiteral("%1=:n").arg(column), {{"n", renamed.left(255)}}), 1);
  }

  void deleteButtonFollowsRights() {
    // Only SourceManagerDelete is switched off, so the delete button alone is hidden.
    test::TestSession session(false, {{QStringLiteral("SourceManagerDelete"), false, false}});
    DirectoryWindow window(session.context(), orderSourcesDirectory());
    QVERIFY(window.findChild<QPushButton*>("DeleteBtn")->isHidden());
    QVERIFY(!window.findChild<QPushButton*>("NewBtn")->isHidden());
  }

  // The search field narrows the list as the user types, letter case and
  // "ё"/"е" alike, and the buttons act on what it shows.
  void searchNarrowsTheList() {
    test::TestSession session;
    test::RecordingMessages messages;
    test::ScriptedInputBox input;
    // Three more rows are written straight to the table, so the window opens with 4 + 3 = 7
    // sources.
    for (const char* name : {"Ёлочный базар", "ЕЛИСЕЕВСКИЙ", "Выставка"})
      session.data().exec("INSERT INTO Источники (Наименование) VALUES (:n)", {{"n", QString::fromUtf8(name)}});
    DirectoryWindow window(session.context(), orderSourcesDirectory());
    auto* search = test::child<QLineEdit>(&window, "SearchEdit");
    auto* count = window.findChild<QLabel*>("CountLine");
    QCOMPARE(count->text(), QStringLiteral("Всего источников: 7"));

    // Each typed text and the names it must show, in list order.
    const struct {
      const char* typed;
      QStringList shown;
    } cases[] = {
        {"РЕК", {"Реклама", "Рекомендация"}},
        {"ёлоч", {"Ёлочный базар"}},
        {"ЕЛОЧ", {"Ёлочный базар"}},
        {"ёл", {"ЕЛИСЕЕВСКИЙ", "Ёлочный базар"}},
        {"ЫЙ К", {"Постоянный клиент"}},
        {"нет такого", {}},
        {"", {"Выставка", "Диспетчер", "ЕЛИСЕЕВСКИЙ", "Ёлочный базар", "Постоянный клиент", "Реклама", "Рекомендация"}},
    };
    // The selected entry stays selected while it is shown, else the first one shown is.
    for (const auto& c : cases) {
      const QString selected = window.selectedName();
      search->setText(QString::fromUtf8(c.typed));
      QCOMPARE(window.shownNames(), c.shown);
      QCOMPARE(count->text(), QStringLiteral("Всего источников: %1").arg(c.shown.size()));
      QCOMPARE(window.selectedName(), c.shown.contains(selected) ? selected : c.shown.value(0));
    }
    // Filtering changes only what is shown; names() still holds all 7.
    QCOMPARE(window.names().size(), 7);

    // The buttons act on the entry selected in the narrowed list.
    search->setText(QStringLiteral("рекоменд"));
    messages.answers = {QMessageBox::Yes};
    test::click(&window, "DeleteBtn");
    QCOMPARE(session.data().count("Источники", "Наименование='Рекомендация'"), 0);
    QCOMPARE(session.data().count("Источники"), 6);
    QVERIFY(window.shownNames().isEmpty());
    QCOMPARE(count->text(), QStringLiteral("Всего источников: 0"));
    test::click(&window, "EditBtn");
    QVERIFY(input.asked.isEmpty());

    // A new entry the search would hide is shown: the search gives way.
    input.answers = {QStringLiteral("Сайт")};
    // Сайт does not match "рекоменд". Adding it clears the search and selects Сайт, and the count
    // line shows 6 + 1 = 7.
    test::click(&window, "NewBtn");
    QVERIFY(search->text().isEmpty());
    QCOMPARE(window.selectedName(), QStringLiteral("Сайт"));
    QCOMPARE(count->text(), QStringLiteral("Всего источников: 7"));

    // Esc empties the search first and closes the window only then.
    window.show();
    search->setText(QStringLiteral("выст"));
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(search->text().isEmpty());
    QCOMPARE(window.shownNames().size(), 7);
    QVERIFY(window.isVisible());
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
  }
};

VH_TEST_MAIN(TestDirectoryWindow)
#include "tst_directorywindow.moc"
