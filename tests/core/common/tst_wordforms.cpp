#include "core/common/wordforms.h"
#include "support/testmain.h"

using namespace vh;

class TestWordForms : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void countsTakeTheirForm_data() {
    QTest::addColumn<quint64>("count");
    QTest::addColumn<QString>("text");
    const QList<std::pair<quint64, const char*>> cases{{0, "0 строк"},        {1, "1 строка"},
                                                       {2, "2 строки"},       {4, "4 строки"},
                                                       {5, "5 строк"},        {11, "11 строк"},
                                                       {12, "12 строк"},      {14, "14 строк"},
                                                       {21, "21 строка"},     {22, "22 строки"},
                                                       {31, "31 строка"},     {111, "111 строк"},
                                                       {1002, "1002 строки"}, {4294967294, "4294967294 строки"}};
    for (const auto& [count, text] : cases)
      QTest::addRow("%llu", count) << count << QString::fromUtf8(text);
  }
  void countsTakeTheirForm() {
    QFETCH(quint64, count);
    QFETCH(QString, text);
    QCOMPARE(counted(count, "строка", "строки", "строк"), text);
  }
};

VH_TEST_MAIN(TestWordForms)
#include "tst_wordforms.moc"
