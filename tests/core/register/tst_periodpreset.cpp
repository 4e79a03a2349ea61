#include "core/register/periodpreset.h"
#include "support/testmain.h"

using namespace vh;

Q_DECLARE_METATYPE(vh::PeriodPreset)

class TestPeriodPreset : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void reckonsFromToday_data() {
    QTest::addColumn<PeriodPreset>("preset");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("this month, a leap February")
        << PeriodPreset::ThisMonth << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("last month across the new year")
        << PeriodPreset::LastMonth << QDate(2027, 1, 31) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("last month, short after long")
        << PeriodPreset::LastMonth << QDate(2026, 3, 31) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("this quarter, its first day")
        << PeriodPreset::ThisQuarter << QDate(2026, 4, 1) << QDate(2026, 4, 1) << QDate(2026, 6, 30);
    QTest::newRow("this quarter, its last day")
        << PeriodPreset::ThisQuarter << QDate(2026, 12, 31) << QDate(2026, 10, 1) << QDate(2026, 12, 31);
    QTest::newRow("this year") << PeriodPreset::ThisYear << QDate(2026, 7, 15) << QDate(2026, 1, 1)
                               << QDate(2026, 12, 31);
    QTest::newRow("last 12 months, from the same month a year before")
        << PeriodPreset::Last12Months << QDate(2026, 3, 1) << QDate(2025, 4, 1) << QDate(2026, 3, 31);
    QTest::newRow("last 12 months in December")
        << PeriodPreset::Last12Months << QDate(2026, 12, 31) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
  }
  void reckonsFromToday() {
    QFETCH(PeriodPreset, preset);
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const auto [from, to] = presetPeriod(preset, today);
    QCOMPARE(from, first);
    QCOMPARE(to, last);
  }
};

VH_TEST_MAIN(TestPeriodPreset)
#include "tst_periodpreset.moc"
