#include "core/rates/dailyrates.h"
#include "support/testmain.h"

#include <QFile>

using namespace vh;

namespace {

QByteArray valute(const QByteArray& code, const QByteArray& nominal, const QByteArray& value,
                  const QByteArray& unitRate = {}) {
  QByteArray out = "<Valute ID=\"R0\"><NumCode>000</NumCode><CharCode>" + code + "</CharCode><Nominal>" + nominal +
                   "</Nominal><Name>Валюта</Name><Value>" + value + "</Value>";
  if (!unitRate.isNull())
    out += "<VunitRate>" + unitRate + "</VunitRate>";
  return out + "</Valute>";
}

QByteArray ratesDocument(const QByteArray& valutes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ValCurs Date=\"11.12.2026\" name=\"Foreign Currency Market\">" +
         valutes + "</ValCurs>";
}

QByteArray testFile(const QString& name) {
  QFile file(qEnvironmentVariable("VERHOLM_TEST_DATA") + QStringLiteral("/rates/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("cannot read %s", qPrintable(file.fileName()));
  return file.readAll();
}

} // namespace

class TestDailyRates : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void readsOneCurrency_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<double>("unitRate");

    const QByteArray usd = valute("USD", "1", "78,4512", "78,4512");
    QTest::newRow("one unit") << ratesDocument(usd) << "USD" << true << 78.4512 << 1 << 78.4512;
    QTest::newRow("decimal comma, four decimals")
        << ratesDocument(valute("AUD", "1", "16,0102")) << "AUD" << true << 16.0102 << 1 << 16.0102;
    QTest::newRow("per 100 units: value divided by nominal, unrounded")
        << ratesDocument(valute("KZT", "100", "15,3210")) << "KZT" << true << 15.321 << 100 << 0.15321;
    QTest::newRow("per 100 units: the unit rate given is taken")
        << ratesDocument(valute("JPY", "100", "52,1234", "0,5213")) << "JPY" << true << 52.1234 << 100 << 0.5213;
    QTest::newRow("more decimals kept as given")
        << ratesDocument(valute("KZT", "100", "15,32164", "0,153216")) << "KZT" << true << 15.32164 << 100 << 0.153216;
    QTest::newRow("a decimal point read as well")
        << ratesDocument(valute("USD", "1", "78.4512")) << "USD" << true << 78.4512 << 1 << 78.4512;
    // Found by fuzzing: tiny rates were rounded to nothing after the check for zero.
    QTest::newRow("a tiny value is kept, not rounded to zero")
        << ratesDocument(valute("XAA", "1", "0,00004")) << "XAA" << true << 0.00004 << 1 << 0.00004;
    QTest::newRow("nominal of 100 000") << ratesDocument(valute("XAB", "100000", "1,0000")) << "XAB" << true << 1.0
                                        << 100000 << 0.00001;
    QTest::newRow("blanks around the texts")
        << ratesDocument(valute(" CNY\n", "\n 10 ", "\n  108,0340 \n")) << "CNY" << true << 108.034 << 10 << 10.8034;
    QTest::newRow("fields by name, in any order, unknown ones skipped")
        << ratesDocument("<Valute><Value>91,2345</Value><Extra><Part>1</Part></Extra><Nominal>1</Nominal>"
                         "<CharCode>EUR</CharCode></Valute>")
        << "EUR" << true << 91.2345 << 1 << 91.2345;
    QTest::newRow("a broken neighbour does not spoil it")
        << ratesDocument(valute("EUR", "1", "n/a") + usd) << "USD" << true << 78.4512 << 1 << 78.4512;
    QTest::newRow("first of two entries")
        << ratesDocument(usd + valute("USD", "1", "1,0000")) << "USD" << true << 78.4512 << 1 << 78.4512;

    QTest::newRow("currency not quoted") << ratesDocument(usd) << "CHF" << false << 0.0 << 0 << 0.0;
    QTest::newRow("no currencies at all") << ratesDocument({}) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("value not a number") << ratesDocument(valute("USD", "1", "78,45x")) << "USD" << false << 0.0 << 0
                                        << 0.0;
    QTest::newRow("value empty") << ratesDocument(valute("USD", "1", "")) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("value zero") << ratesDocument(valute("USD", "1", "0,0000")) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("value negative") << ratesDocument(valute("USD", "1", "-78,4512")) << "USD" << false << 0.0 << 0
                                    << 0.0;
    QTest::newRow("value missing") << ratesDocument("<Valute><CharCode>USD</CharCode><Nominal>1</Nominal></Valute>")
                                   << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("nominal zero") << ratesDocument(valute("KZT", "0", "15,3210")) << "KZT" << false << 0.0 << 0 << 0.0;
    QTest::newRow("nominal negative") << ratesDocument(valute("KZT", "-100", "15,3210")) << "KZT" << false << 0.0 << 0
                                      << 0.0;
    // Only digits and a decimal comma are a rate: an exponent overflowed to
    // infinity and was stored.
    for (const char* value : {"1e305", "1E+305", "+78,4512", "inf", "nan", "0x10", "78,", ",5", "78,45,12", "7 8"})
      QTest::newRow(qPrintable(QStringLiteral("value %1").arg(QLatin1String(value))))
          << ratesDocument(valute("USD", "1", value)) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("value beyond the largest number")
        << ratesDocument(valute("USD", "1", "1" + QByteArray(400, '0'))) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("value too small to hold")
        << ratesDocument(valute("USD", "1", "0," + QByteArray(400, '0') + "1")) << "USD" << false << 0.0 << 0 << 0.0;
    QTest::newRow("unit rate zero") << ratesDocument(valute("KZT", "100", "15,3210", "0,0000")) << "KZT" << false << 0.0
                                    << 0 << 0.0;
    QTest::newRow("unit rate in exponent form")
        << ratesDocument(valute("KZT", "100", "15,3210", "1e305")) << "KZT" << false << 0.0 << 0 << 0.0;
    QTest::newRow("nominal not a number")
        << ratesDocument(valute("KZT", "1OO", "15,3210")) << "KZT" << false << 0.0 << 0 << 0.0;
    QTest::newRow("unit rate not a number")
        << ratesDocument(valute("KZT", "100", "15,3210", "n/a")) << "KZT" << false << 0.0 << 0 << 0.0;
  }
  void readsOneCurrency() {
    QFETCH(QByteArray, document);
    QFETCH(QString, code);
    QFETCH(bool, found);
    const auto rates = parseDailyRates(document);
    QVERIFY2(rates, "the document itself is sound");
    QCOMPARE(rates->contains(code), found);
    if (!found)
      return;
    const DailyRate rate = rates->value(code);
    QTEST(rate.value, "value");
    QTEST(rate.nominal, "nominal");
    QTEST(rate.unitRate, "unitRate");
  }

  void refusesWhatIsNotADocument_data() {
    QTest::addColumn<QByteArray>("document");
    const QByteArray whole = ratesDocument(valute("USD", "1", "78,4512"));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << whole.left(whole.size() - 20);
    QTest::newRow("elements crossed") << ratesDocument("<Valute><CharCode>USD</Valute></CharCode>");
    QTest::newRow("markup inside a value")
        << ratesDocument("<Valute><CharCode>USD</CharCode><Nominal>1</Nominal><Value>7<b/>8</Value></Valute>");
    QTest::newRow("junk after the root") << whole + "<ValCurs>";
    QTest::newRow("an error page") << QByteArray("<html><body><h1>Сервис недоступен</h1></body></html>");
    QTest::newRow("plain text") << QByteArray("Service Unavailable");
    // Found by fuzzing: the reader's time grows with the square of the
    // attributes of an element; an answer this large is refused unread.
    QByteArray attributes;
    for (int i = 0; i < 50000; ++i)
      attributes += " a" + QByteArray::number(i, 36) + "=\"\"";
    QTest::newRow("50 000 attributes on the root")
        << "<?xml version=\"1.0\"?><ValCurs" + attributes + ">" + valute("USD", "1", "1") + "</ValCurs>";
    QTest::newRow("a sound document past 256 KB")
        << ratesDocument(valute("USD", "1", "78,4512") + QByteArray(kMaxDailyRatesBytes, ' '));
    QTest::newRow("an unknown encoding") << QByteArray(
                                                "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><ValCurs>") +
                                                valute("USD", "1", "1") + "</ValCurs>";
  }
  void refusesWhatIsNotADocument() {
    QFETCH(QByteArray, document);
    QVERIFY(!parseDailyRates(document));
  }

  void readsADocumentUpTo256KB() {
    QByteArray document = ratesDocument(valute("USD", "1", "78,4512"));
    document.insert(document.indexOf("<Valute"), QByteArray(kMaxDailyRatesBytes - document.size(), ' '));
    QCOMPARE(document.size(), kMaxDailyRatesBytes);
    const auto rates = parseDailyRates(document);
    QVERIFY(rates);
    QCOMPARE(rates->value(QStringLiteral("USD")).unitRate, 78.4512);
  }

  // The bank writes windows-1251; a mirror may write UTF-8. Both are read by
  // their own declaration, which the Cyrillic names show.
  void followsTheDeclaredEncoding_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("unitRate");
    QTest::newRow("windows-1251") << testFile("daily-windows-1251.xml") << "GBP"
                                  << "Фунт стерлингов Соединенного королевства" << 104.8821;
    QTest::newRow("UTF-8") << testFile("daily-utf-8.xml") << "HUF"
                           << "Венгерских форинтов" << 0.230456;
    QTest::newRow("no declaration") << QByteArray("<ValCurs>") + valute("USD", "1", "78,4512") + "</ValCurs>"
                                    << "USD"
                                    << "Валюта" << 78.4512;
  }
  void followsTheDeclaredEncoding() {
    QFETCH(QByteArray, document);
    QFETCH(QString, code);
    const auto rates = parseDailyRates(document);
    QVERIFY(rates);
    QVERIFY(rates->contains(code));
    QTEST(rates->value(code).name, "name");
    QTEST(rates->value(code).unitRate, "unitRate");
  }
};

VH_TEST_MAIN(TestDailyRates)
#include "tst_dailyrates.moc"
