#include "core/common/numbers.h"
#include "support/testmain.h"

#include <QLocale>

#include <limits>

using namespace vh;

class TestNumbers : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Round amounts keep all their digits; the locale gives the separator.
  void generalFormNeverUsesAnExponent_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("c");
    QTest::newRow("100 000") << 100000.0 << "100000"
                             << "100000";
    QTest::newRow("200 000") << 200000.0 << "200000"
                             << "200000";
    QTest::newRow("1 000 000") << 1000000.0 << "1000000"
                               << "1000000";
    QTest::newRow("1 500 000,50") << 1500000.5 << "1500000,5"
                                  << "1500000.5";
    QTest::newRow("0,1") << 0.1 << "0,1"
                         << "0.1";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0,3"
                                   << "0.3";
    QTest::newRow("kopecks") << 153210.07 << "153210,07"
                             << "153210.07";
    QTest::newRow("negative") << -2500.25 << "-2500,25"
                              << "-2500.25";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0";
    QTest::newRow("tiny") << 0.00004 << "0,00004"
                          << "0.00004";
    QTest::newRow("large") << 1e17 << "100000000000000000"
                           << "100000000000000000";
  }
  void generalFormNeverUsesAnExponent() {
    QFETCH(double, value);
    QFETCH(QString, russian);
    QFETCH(QString, c);
    QCOMPARE(formatGeneral(value, QLocale(QLocale::Russian, QLocale::Russia)), russian);
    QCOMPARE(formatGeneral(value, QLocale::c()), c);
  }

  // A grouping locale still writes no group separator.
  void noGrouping() {
    QLocale grouped(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(formatGeneral(1234567.25, grouped), QStringLiteral("1234567.25"));
  }
};

VH_TEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
