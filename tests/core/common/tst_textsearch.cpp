#include "core/common/textsearch.h"
#include "support/testmain.h"

using namespace vh;

class TestTextSearch : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void matchesIgnoringCaseAndYo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("nothing typed") << ""
                                   << "Ромашка" << true;
    QTest::newRow("same case") << "ромаш"
                               << "ООО «Ромашка»" << true;
    QTest::newRow("upper typed") << "РОМАШ"
                                 << "ООО «Ромашка»" << true;
    QTest::newRow("upper text") << "ёлка"
                                << "ЁЛКА" << true;
    QTest::newRow("е for ё") << "Королев"
                             << "Королёв С. П." << true;
    QTest::newRow("ё for е") << "Пётр"
                             << "ПЕТРОВ" << true;
    QTest::newRow("Latin") << "volvo"
                           << "Volvo FH • А123ВС 78" << true;
    QTest::newRow("digits and blanks") << "123в"
                                       << "Volvo FH • А123ВС 78" << true;
    QTest::newRow("absent") << "Вектор"
                            << "ООО «Ромашка»" << false;
    QTest::newRow("й is not и") << "Сергеи"
                                << "Сергей" << false;
  }
  void matchesIgnoringCaseAndYo() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    const SearchText search(typed);
    QCOMPARE(search.matches(text), matches);
    QCOMPARE(search.matchesFolded(foldForSearch(text)), matches);
  }

  void typingOnNarrows() {
    QVERIFY(SearchText(u"ром").narrows(SearchText(u"РО")));
    QVERIFY(SearchText(u"ром").narrows(SearchText()));
    QVERIFY(!SearchText(u"ро").narrows(SearchText(u"ром")));
    QVERIFY(!SearchText(u"мак").narrows(SearchText(u"ром")));
  }
};

VH_TEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
