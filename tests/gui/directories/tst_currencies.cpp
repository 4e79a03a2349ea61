/*
 * Tests the currencies directory window and its properties dialog against a fresh test database
 * per test. The window renames currencies and has no delete button, and adding a currency goes
 * straight on to the properties dialog. That dialog keeps codes to three Latin letters or none,
 * drops a stored rate when the code changes, and keeps a language file it cannot find. The last
 * test reads the shipped language files themselves. RecordingMessages and ScriptedInputBox are set
 * up before the clicks that raise boxes; their answers are used in order, one per box asked.
 */
#include "core/directories/currencyrepository.h"
#include "gui/directories/currencypropertiesdialog.h"
#include "gui/directories/directories.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vh;

namespace {

// Reads one column of the Валюты row whose name is currency, as text. The column name goes into
// the query text, so only fixed names are passed. The currency is bound as :c, so names with
// quotes, such as Юань "Жэньминьби", need no escaping.
QString column(test::TestDatabase& data, const char* name, const QString& currency) {
  return data
      .scalar(QStringLiteral("SELECT %1 FROM Валюты WHERE Валюта=:c").arg(QString::fromUtf8(name)),
              {{QStringLiteral("c"), currency}})
      .toString();
}

// A language file as its keys and their forms.
QHash<QString, QStringList> readLanguageFile(const QString& file) {
  // The file is looked up under languageFolder(). If it cannot be opened, an empty table comes
  // back, so languageFilesAreComplete then fails on the first missing key rather than on a read
  // error.
  QFile in(languageFolder() + u'/' + file);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  QHash<QString, QStringList> table;
  // Empty lines are skipped. A line with no '=', or with '=' as its first character (equals is 0),
  // adds nothing. For example, "Cop=копейка;копейки;копеек" gives the key Cop with three forms.
  // With a repeated key, the last line wins, because insert replaces the value.
  for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0)
      table.insert(line.left(equals), line.mid(equals + 1).split(u';'));
  }
  return table;
}

} // namespace

class TestCurrencies : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The rename path for currencies, a case-insensitive clash, and the 255-character cap, all in
  // one window.
  void windowRenamesAndHasNoDelete() {
    test::TestSession session;
    test::RecordingMessages messages;
    test::ScriptedInputBox input;
    DirectoryWindow window(session.context(), currenciesDirectory());
    QCOMPARE(window.windowTitle(), QStringLiteral("Валюты"));
    // The test database starts with three currencies, and a failed rename below must leave this
    // count as it is.
    QCOMPARE(window.countText(), QStringLiteral("Всего валют: 3"));
    QVERIFY(!window.findChild<QPushButton*>("DeleteBtn"));
    QCOMPARE(window.findChild<QPushButton*>("CancelBtn")->text(), QStringLiteral("Закрыть"));

    // The ID is taken before renaming, so the test can show that a rename changes the row in place
    // rather than replacing it.
    const qint64 id = session.data().scalar(QStringLiteral("SELECT ID FROM Валюты WHERE Валюта='Евро'")).toLongLong();
    test::selectEntry(window, QStringLiteral("Евро"));
    // The first answer is used by the first EditBtn click. The second, "рУБЛЬ", is used by the
    // next click and clashes with Рубль when letter case is ignored.
    input.answers = {QStringLiteral("Евро (EUR)"), QStringLiteral("рУБЛЬ")};
    test::click(&window, "EditBtn");
    QCOMPARE(lastAction(session.data()), QStringLiteral("Переименование валюты Евро (EUR)"));
    QCOMPARE(session.data().scalar(QStringLiteral("SELECT ID FROM Валюты WHERE Валюта='Евро (EUR)'")).toLongLong(), id);

    test::click(&window, "EditBtn");
    QCOMPARE(messages.last().text, QStringLiteral("Валюта с данным наименованием уже существует!"));
    QCOMPARE(messages.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(window.countText(), QStringLiteral("Всего валют: 3"));

    // Names are kept to the 255 characters of the input box.
    input.answers = {QString(300, u'Ф')};
    test::click(&window, "EditBtn");
    QCOMPARE(
        session.data().scalar(QStringLiteral("SELECT length(Валюта) FROM Валюты WHERE ID=:id"), {{"id", id}}).toInt(),
        255);
  }

  // A new currency goes on to its properties: without a code and a language
  // file it could get no rate and no invoice.
  void newCurrencyAsksItsProperties() {
    test::TestSession session;
    test::RecordingMessages messages;
    test::ScriptedInputBox input;
    DirectoryWindow window(session.context(), currenciesDirectory());

    input.answers = {QStringLiteral("Юань \"Жэньминьби\"")};
    // The handler runs on the next modal dialog, which here is the properties dialog opened after
    // the name is accepted.
    test::NextModal properties([](QDialog* dialog) {
      QCOMPARE(dialog->findChild<QLabel*>("CurrencyName")->text(), QStringLiteral("Юань \"Жэньминьби\""));
      auto* code = dialog->findChild<QLineEdit*>("Code");
      QVERIFY(code->text().isEmpty());
      // Typing "cn1y" key by key gives "CNY": letters are raised to capitals and the digit is
      // refused.
      for (const QChar c : QStringLiteral("cn1y"))
        QTest::sendKeyEvent(QTest::Click, code, Qt::Key_unknown, QString(c), {});
      QCOMPARE(code->text(), QStringLiteral("CNY"));
      auto* language = dialog->findChild<QComboBox*>("Language");
      // Index 0 is the "(не выбран)" entry, so a new currency starts with no language file.
      QCOMPARE(language->currentIndex(), 0);
      language->setCurrentIndex(language->findText(QStringLiteral("usd.lng")));
      test::click(dialog, "OKBtn");
    });
    test::click(&window, "AddBtn");
    QCOMPARE(input.asked.last().caption, QStringLiteral("Новая валюта"));
    QCOMPARE(properties.dialogName(), QStringLiteral("TCurrencyPropertiesForm"));
    QVERIFY(!properties.leftOpen());
    QCOMPARE(column(session.data(), "Код", QStringLiteral("Юань \"Жэньминьби\"")), QStringLiteral("CNY"));
    QCOMPARE(column(session.data(), "Язык", QStringLiteral("Юань \"Жэньминьби\"")), QStringLiteral("usd.lng"));
    // Once properties are saved, the last journal entry is the properties change. The addition
    // itself is journalled exactly once, which the next check counts.
    QCOMPARE(lastAction(session.data()), QStringLiteral("Изменение свойств валюты Юань \"Жэньминьби\""));
    QCOMPARE(session.data().count("Протокол", "Действие=:a",
                                  {{"a", QStringLiteral("Добавление валюты Юань \"Жэньминьби\"")}}),
             1);
    QCOMPARE(window.countText(), QStringLiteral("Всего валют: 4"));

    // Taken in other letters: refused before anything is asked.
    input.answers = {QStringLiteral("ЮАНЬ \"жэньминьби\"")};
    test::click(&window, "AddBtn");
    QCOMPARE(messages.last().text, QStringLiteral("Валюта с данным наименованием уже существует!"));
    QCOMPARE(session.data().count("Валюты"), 4);
  }

  // One accepted code, the empty code, and a code that is too short.
  void codeIsThreeLettersOrNone_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("three letters") << "GBP" << true;
    QTest::newRow("none, as for the rouble") << "" << true;
    QTest::newRow("too short") << "GB" << false;
  }
  // Starts from the stored USD code, so a refused code can be seen to leave the USD value
  // unchanged.
  void codeIsThreeLettersOrNone() {
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    test::TestSession session;
    test::RecordingMessages messages;
    CurrencyPropertiesDialog form(session.context());
    QVERIFY(form.startEdit(QStringLiteral("Доллар США")));
    QCOMPARE(form.findChild<QLineEdit*>("Code")->text(), QStringLiteral("USD"));
    QCOMPARE(form.findChild<QComboBox*>("Language")->currentText(), QStringLiteral("usd.lng"));
    form.findChild<QLineEdit*>("Code")->setText(code);
    test::click(&form, "OKBtn");
    // A refused code leaves the stored USD, while an accepted one, including the empty code, is
    // stored as typed.
    QCOMPARE(column(session.data(), "Код", QStringLiteral("Доллар США")), accepted ? code : QStringLiteral("USD"));
    QCOMPARE(messages.shown.isEmpty(), accepted);
    if (!accepted)
      QCOMPARE(
          messages.last().text,
          QStringLiteral("Код валюты состоит из трёх латинских букв, например USD. Для рубля код не указывается."));
  }

  // The rate kept for a code belongs to it: a new code drops it, an unchanged one keeps it.
  void newCodeDropsTheKeptRate() {
    test::TestSession session;
    // Every currency that has a code gets a rate and an update time. Рубль has no code and is left
    // out.
    session.data().exec(QStringLiteral("UPDATE Валюты SET Курс=92.5, Обновлено='2026-12-10 10:00:00' WHERE Код<>''"));
    // Доллар США is saved with its code unchanged. Евро is saved with the new code XEU, which must
    // clear both its rate and its update time.
    for (const QString& currency : {QStringLiteral("Доллар США"), QStringLiteral("Евро")}) {
      CurrencyPropertiesDialog form(session.context());
      QVERIFY(form.startEdit(currency));
      if (currency == u"Евро")
        form.findChild<QLineEdit*>("Code")->setText(QStringLiteral("XEU"));
      test::click(&form, "OKBtn");
    }
    QCOMPARE(column(session.data(), "Курс", QStringLiteral("Доллар США")).toDouble(), 92.5);
    QCOMPARE(column(session.data(), "Курс", QStringLiteral("Евро")).toDouble(), 0.0);
    QVERIFY(column(session.data(), "Обновлено", QStringLiteral("Евро")).isEmpty());
  }

  // kzt.lng is not one of the shipped files, yet a stored reference to it must survive being
  // opened and saved.
  void languageChoiceKeepsAnUnknownStoredFile() {
    test::TestSession session;
    session.data().exec(QStringLiteral("UPDATE Валюты SET Язык='kzt.lng' WHERE Валюта='Рубль'"));
    CurrencyPropertiesDialog form(session.context());
    QVERIFY(form.startEdit(QStringLiteral("Рубль")));
    auto* language = form.findChild<QComboBox*>("Language");
    QStringList shown;
    for (int i = 0; i < language->count(); ++i)
      shown.append(language->itemText(i));
    // The list shows the "(не выбран)" entry first, then the files found, then the stored unknown
    // file with a marker. The marker is only in the shown text; the item data holds the plain file
    // name that gets saved.
    QCOMPARE(shown, (QStringList{"(не выбран)", "eur.lng", "rub.lng", "usd.lng", "kzt.lng (файл не найден)"}));
    QCOMPARE(language->currentData().toString(), QStringLiteral("kzt.lng"));
    test::click(&form, "OKBtn");
    QCOMPARE(column(session.data(), "Язык", QStringLiteral("Рубль")), QStringLiteral("kzt.lng"));

    // Choosing index 0 and saving stores an empty language, not the "(не выбран)" text.
    CurrencyPropertiesDialog cleared(session.context());
    QVERIFY(cleared.startEdit(QStringLiteral("Рубль")));
    cleared.findChild<QComboBox*>("Language")->setCurrentIndex(0);
    test::click(&cleared, "OKBtn");
    QVERIFY(column(session.data(), "Язык", QStringLiteral("Рубль")).isEmpty());
  }

  // The files the fixed currencies name are shipped, complete, with their own currency words.
  void languageFilesAreComplete_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("minor");
    QTest::newRow("rouble") << "rub.lng"
                            << "рубль;рубля;рублей"
                            << "копейка;копейки;копеек";
    QTest::newRow("dollar") << "usd.lng"
                            << "доллар;доллара;долларов"
                            << "цент;цента;центов";
    QTest::newRow("euro") << "eur.lng"
                          << "евро;евро;евро"
                          << "евроцент;евроцента;евроцентов";
  }
  // Every listed key must be present with exactly the given number of forms. For example, Month1
  // and Month2 need 12 each and DayOfWeek needs 7.
  void languageFilesAreComplete() {
    QFETCH(QString, file);
    QFETCH(QString, currency);
    QFETCH(QString, minor);
    QVERIFY(languageFiles().contains(file));
    const auto table = readLanguageFile(file);
    const QHash<QString, int> forms{{"One", 12},  {"Ten", 10},    {"Twen", 8},     {"Hndr", 9},         {"Thou", 3},
                                    {"Mill", 3},  {"Bill", 3},    {"Currency", 3}, {"CurrencyMale", 1}, {"Cop", 3},
                                    {"Comma", 1}, {"Month1", 12}, {"Month2", 12},  {"DayOfWeek", 7}};
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
      QVERIFY2(table.contains(it.key()), qPrintable(it.key()));
      QCOMPARE(table.value(it.key()).size(), it.value());
    }
    QCOMPARE(table.value("Currency").join(u';'), currency);
    QCOMPARE(table.value("Cop").join(u';'), minor);
    // Every one of these currency words is masculine: "один рубль", "два доллара".
    QCOMPARE(table.value("CurrencyMale"), QStringList{"1"});
    // Spot checks of one known form each from the tens, millions and hundreds lists, at fixed
    // positions.
    QCOMPARE(table.value("Twen").at(3), QStringLiteral("пятьдесят"));
    QCOMPARE(table.value("Mill").at(1), QStringLiteral("миллиона"));
    QCOMPARE(table.value("Hndr").at(4), QStringLiteral("пятьсот"));
  }
};

VH_TEST_MAIN(TestCurrencies)
#include "tst_currencies.moc"
