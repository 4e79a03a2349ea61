#include "core/directories/requisites.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

using namespace vh;

class TestRequisites : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Valid numbers from the tax service's and the Bank of Russia's own examples,
  // each followed by the same number with one digit changed.
  void checkDigits_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bik");
    QTest::addColumn<bool>("valid");
    const auto row = [](const char* name, const char* kind, const char* number, const char* bik, bool valid) {
      QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(number) << QString::fromLatin1(bik)
                          << valid;
    };
    row("inn10", "inn", "7707083893", "", true);
    row("inn10 wrong check", "inn", "7707083894", "", false);
    row("inn10 digit swapped", "inn", "7707083839", "", false);
    row("inn12", "inn", "500100732259", "", true);
    row("inn12 wrong 11th", "inn", "500100732269", "", false);
    row("inn12 wrong 12th", "inn", "500100732258", "", false);
    row("inn 11 digits", "inn", "77070838931", "", false);
    row("inn letters", "inn", "77070838O3", "", false);
    row("inn empty", "inn", "", "", false);
    row("ogrn", "ogrn", "1027700132195", "", true);
    row("ogrn 2", "ogrn", "1117746358608", "", true);
    row("ogrn remainder 10", "ogrn", "1037739010891", "", true);
    row("ogrn wrong", "ogrn", "1117746358609", "", false);
    row("ogrnip", "ogrn", "304500116000157", "", true);
    row("ogrnip wrong", "ogrn", "304500116000158", "", false);
    row("ogrn 14 digits", "ogrn", "30450011600015", "", false);
    row("kpp", "kpp", "773601001", "", true);
    row("kpp letters", "kpp", "7736AB001", "", true);
    row("kpp letter out of place", "kpp", "77A601001", "", false);
    row("kpp short", "kpp", "77360100", "", false);
    row("account", "account", "40602810700000000025", "049805746", true);
    row("account wrong key", "account", "40602810800000000025", "049805746", false);
    row("account other bank", "account", "40602810700000000025", "044525593", false);
    row("account 19 digits", "account", "4060281070000000002", "049805746", false);
    row("corr account", "corr", "30101810800000000746", "049805746", true);
    row("corr account wrong", "corr", "30101810700000000746", "049805746", false);
    row("sber account", "account", "40702810938000000001", "044525225", true);
    row("sber account wrong", "account", "40702810938000000002", "044525225", false);
    row("sber corr", "corr", "30101810400000000225", "044525225", true);
  }
  void checkDigits() {
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, bik);
    QFETCH(bool, valid);
    if (kind == u"inn")
      QCOMPARE(checkdigits::inn(number), valid);
    else if (kind == u"ogrn")
      QCOMPARE(checkdigits::ogrn(number), valid);
    else if (kind == u"kpp")
      QCOMPARE(checkdigits::kpp(number), valid);
    else if (kind == u"account")
      QCOMPARE(checkdigits::account(number, bik), valid);
    else
      QCOMPARE(checkdigits::corrAccount(number, bik), valid);
  }

  // Empty fields are no fault; a wrong БИК is its own fault, not its accounts'.
  void faultsNameTheField() {
    Requisites r;
    r.fullName = QStringLiteral("Общество с ограниченной ответственностью \"Ромашка\"");
    QVERIFY(requisiteFaults(r).isEmpty());
    r.inn = QStringLiteral("7707083894");
    r.bik = QStringLiteral("04980574");
    r.account = QStringLiteral("40602810700000000025");
    r.corrAccount = QStringLiteral("30101810800000000746");
    auto faults = requisiteFaults(r);
    QCOMPARE(faults.size(), 2);
    QCOMPARE(faults.at(0).field, QStringLiteral("INN"));
    QCOMPARE(faults.at(0).reason, QStringLiteral("ИНН: неверное контрольное число."));
    QCOMPARE(faults.at(1).field, QStringLiteral("BIK"));
    r.inn = QStringLiteral("7707083893");
    r.bik = QStringLiteral("044030790"); // another bank: neither account is of it
    faults = requisiteFaults(r);
    QCOMPARE(faults.size(), 2);
    QCOMPARE(faults.at(0).field, QStringLiteral("CorrAccount"));
    QCOMPARE(faults.at(1).field, QStringLiteral("Account"));
    QCOMPARE(faults.at(1).reason,
             QStringLiteral("Расчетный счет не сходится с БИК банка: проверьте номер счета и БИК."));
    r.bik = QStringLiteral(" 049805746 ");
    QVERIFY(requisiteFaults(r).isEmpty());
  }

  // The requisites are written with the party's own change or not at all.
  void savedWithTheParty() {
    test::TestDatabase data;
    const qint64 id = data.exec(QStringLiteral("INSERT INTO Исполнители (Исполнитель) VALUES ('Трансфер')"));
    RequisitesRepository carriers(data.db(), RequisitesRepository::Party::Carrier);
    Requisites r;
    r.fullName = QStringLiteral("ООО \"Трансфер\"");
    r.inn = QStringLiteral("7707083893");
    r.iban = QStringLiteral("DE89370400440532013000");
    const auto saved = carriers.saveWith(r, [&]() -> Result<qint64> {
      data.exec(QStringLiteral("UPDATE Исполнители SET Телефон='1' WHERE ID=:id"), {{QStringLiteral("id"), id}});
      return id;
    });
    QVERIFY(saved);
    QCOMPARE(*carriers.read(id), r);
    QCOMPARE(data.scalar(QStringLiteral("SELECT ИНН FROM Исполнители WHERE ID=:id"), {{QStringLiteral("id"), id}})
                 .toString(),
             r.inn);

    Requisites changed = r;
    changed.inn = QStringLiteral("500100732259");
    const auto refused = carriers.saveWith(changed, [&]() -> Result<qint64> { return Error(QStringLiteral("нет")); });
    QVERIFY(!refused);
    QCOMPARE(refused.error().text, QStringLiteral("нет"));
    QCOMPARE(carriers.read(id)->inn, r.inn);

    // The change done, the requisites refused: the change is undone too.
    data.refuse(QStringLiteral("UPDATE"), QStringLiteral("Исполнители"), QStringLiteral("диск полон"));
    QVERIFY(!carriers.saveWith(changed, [&]() -> Result<qint64> {
      data.exec(QStringLiteral("INSERT INTO Исполнители (Исполнитель) VALUES ('Второй')"));
      return id;
    }));
    data.stopRefusing(QStringLiteral("Исполнители"));
    QCOMPARE(data.count(QStringLiteral("Исполнители")), 1);
  }
};

VH_TEST_MAIN(TestRequisites)
#include "tst_requisites.moc"
