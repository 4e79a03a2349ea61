#include "core/common/searchindex.h"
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

  // An index finds what searching every cell finds, in the columns asked for only.
  void indexFindsRowsByAnyColumn() {
    const QList<QStringList> table = {
        {"1", "ООО «Ромашка»", "Москва — Берлин"},
        {"2", "АО «Вектор»", "Королёв — Минск"},
        {"3", "ооо «ромашка»", "Берлин — Москва"},
        {"12", "", "Ёлкино — Казань"},
    };
    SearchIndex index(3);
    index.reserve(int(table.size()));
    for (const QStringList& row : table)
      index.appendRow([&](int column) { return row[column]; });
    QCOMPARE(index.rowCount(), 4);

    const auto found = [&](const char* typed, const QList<int>& columns) {
      const std::vector<bool> matches = index.matches(SearchText(QString::fromUtf8(typed)), columns);
      QString rows;
      for (size_t row = 0; row < matches.size(); ++row) {
        if (matches[row])
          rows += table[int(row)][0] + u' ';
      }
      return rows.trimmed();
    };
    QCOMPARE(found("", {0, 1, 2}), QStringLiteral("1 2 3 12"));
    QCOMPARE(found("РОМАШ", {0, 1, 2}), QStringLiteral("1 3"));
    QCOMPARE(found("москва", {0, 1, 2}), QStringLiteral("1 3"));
    QCOMPARE(found("москва", {0, 1}), QString());
    QCOMPARE(found("королев", {2}), QStringLiteral("2"));
    QCOMPARE(found("елк", {2}), QStringLiteral("12"));
    QCOMPARE(found("1", {0}), QStringLiteral("1 12"));
    QCOMPARE(found("1", {}), QString());
  }
};

VH_TEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
