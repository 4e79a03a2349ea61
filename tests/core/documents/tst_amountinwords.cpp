#include "core/documents/amountinwords.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace vh;

namespace {

// A feminine currency, so that a file's gender visibly changes the words.
const QString kHryvnia = QStringLiteral(
    "One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль\n"
    "Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;шестнадцать;семнадцать;восемнадцать;"
    "девятнадцать\n"
    "Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;восемьдесят;девяносто\n"
    "Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;девятьсот\n"
    "Thou=тысяча;тысячи;тысяч\n"
    "Mill=миллион;миллиона;миллионов\n"
    "Bill=миллиард;миллиарда;миллиардов\n"
    "Currency=гривна;гривны;гривен\n"
    "CurrencyMale=0\n"
    "Cop=копейка;копейки;копеек\n"
    "Comma=:\n");

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

} // namespace

class TestAmountInWords : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void builtInTable_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("words");
    const auto row = [](const char* name, double value, const char* words) {
      QTest::newRow(name) << value << QString::fromUtf8(words);
    };
    row("zero", 0, "Ноль рублей, 00 копеек");
    row("15.21", 15.21, "Пятнадцать рублей, 21 копейка");
    row("one million", 1'000'000, "Один миллион рублей, 00 копеек");
    row("3 212", 3212, "Три тысячи двести двенадцать рублей, 00 копеек");
    row("11.12 takes копеек", 11.12, "Одиннадцать рублей, 12 копеек");
    row("0.2", 0.2, "Ноль рублей, 20 копеек");
    row("0.22", 0.22, "Ноль рублей, 22 копейки");
    row("negative", -5, "Пять рублей, 00 копеек");
    row("one rouble", 1, "Один рубль, 00 копеек");
    row("two roubles", 2, "Два рубля, 00 копеек");
    row("11", 11, "Одиннадцать рублей, 00 копеек");
    row("12", 12, "Двенадцать рублей, 00 копеек");
    row("13", 13, "Тринадцать рублей, 00 копеек");
    row("14", 14, "Четырнадцать рублей, 00 копеек");
    row("21", 21, "Двадцать один рубль, 00 копеек");
    row("111", 111, "Сто одиннадцать рублей, 00 копеек");
    row("empty thousands", 1'000'025, "Один миллион двадцать пять рублей, 00 копеек");
    row("feminine thousands", 2'001, "Две тысячи один рубль, 00 копеек");
    row("tens and hundreds", 578'964.31,
        "Пятьсот семьдесят восемь тысяч девятьсот шестьдесят четыре рубля, 31 копейка");
    row("milliards", 2'052'000'000, "Два миллиарда пятьдесят два миллиона рублей, 00 копеек");
    row("largest", 999'999'999'999.99,
        "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот девяносто девять "
        "тысяч девятьсот девяносто девять рублей, 99 копеек");
    row("too large", 1'000'000'000'000, "******************");
    row("1,995 rounds up", 1.995, "Два рубля, 00 копеек");
    row("1,005 rounds up", 1.005, "Один рубль, 01 копейка");
  }
  void builtInTable() {
    QFETCH(double, value);
    QFETCH(QString, words);
    AmountInWords amount;
    amount.setValue(Money::fromNumber(value));
    QCOMPARE(amount.text(), words);
    QCOMPARE(amount.value(), Money::fromNumber(std::abs(value)));
  }

  // A language file is read in the encoding it was written in.
  void languageFileEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << kHryvnia.toUtf8();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + kHryvnia.toUtf8();
    QStringEncoder cp1251("windows-1251");
    QByteArray single = cp1251.encode(kHryvnia);
    single.replace("\n", "\r\n");
    QTest::newRow("windows-1251, CR LF") << single;
  }
  void languageFileEncodings() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    AmountInWords amount;
    VH_VERIFY_OK(amount.loadFromFile(writeFile(dir, QStringLiteral("uah.lng"), bytes)));
    QVERIFY(!amount.male());
    QCOMPARE(amount.comma(), QStringLiteral(":"));
    QCOMPARE(amount.currencyName(), QStringLiteral("гривна "));
    amount.setValue(1.01_money);
    QCOMPARE(amount.text(), QStringLiteral("Одна гривна: 01 копейка"));
    amount.setValue(22_money);
    QCOMPARE(amount.text(), QStringLiteral("Двадцать две гривны: 00 копеек"));
  }

  // A file without the word for nine is refused and the built-in roubles stay.
  void notALanguageFile() {
    QTemporaryDir dir;
    AmountInWords amount;
    amount.setValue(2_money);
    const Result<void> loaded =
        amount.loadFromFile(writeFile(dir, QStringLiteral("x.lng"), QByteArray("One=один;два\nCop=цент")));
    QVERIFY(!loaded);
    QCOMPARE(loaded.error().text, QStringLiteral("Это не файл поддержки языка!"));
    QCOMPARE(amount.text(), QStringLiteral("Два рубля, 00 копеек"));
    QCOMPARE(amount.table(), AmountInWords::builtInTable());
  }

  void fileNameProperty() {
    QTemporaryDir dir;
    AmountInWords amount;
    const QString missing = dir.filePath(QStringLiteral("none.lng"));
    const Result<void> chosen = amount.setFileName(missing);
    QVERIFY(!chosen);
    QCOMPARE(chosen.error().text, QStringLiteral("Файл %1 не найден!").arg(missing));

    const QString path = writeFile(dir, QStringLiteral("uah.lng"), kHryvnia.toUtf8());
    VH_VERIFY_OK(amount.setFileName(path));
    QCOMPARE(amount.fileName(), path);
    // The same name again, letter case aside, reads nothing.
    QFile::remove(path);
    VH_VERIFY_OK(amount.setFileName(path.toUpper()));
    QCOMPARE(amount.currencyName(), QStringLiteral("гривна "));
  }

  // The shipped files serve the default currencies.
  void shippedLanguageFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("words");
    QTest::newRow("rub") << "rub.lng" << QStringLiteral("Двадцать один рубль, 01 копейка");
    QTest::newRow("usd") << "usd.lng" << QStringLiteral("Двадцать один доллар, 01 цент");
    QTest::newRow("eur") << "eur.lng" << QStringLiteral("Двадцать один евро, 01 евроцент");
  }
  void shippedLanguageFiles() {
    QFETCH(QString, file);
    QFETCH(QString, words);
    AmountInWords amount;
    VH_VERIFY_OK(amount.loadFromFile(languageFilePath(file, QStringLiteral("/nonexistent"))));
    amount.setValue(21.01_money);
    QCOMPARE(amount.text(), words);
  }

  // Gender and comma take effect at once; the gender is written into the table.
  void properties() {
    AmountInWords amount;
    amount.setValue(1_money);
    amount.setMale(false);
    QCOMPARE(amount.text(), QStringLiteral("Одна рубль, 00 копеек"));
    QVERIFY(amount.table().contains(QStringLiteral("CurrencyMale=0")));
    amount.setMale(true);
    amount.setComma(QStringLiteral("  . "));
    QCOMPARE(amount.text(), QStringLiteral("Один рубль. 00 копеек"));
  }

  void saveAndLoadAgain() {
    QTemporaryDir dir;
    AmountInWords amount;
    amount.setMale(false);
    const QString path = dir.filePath(QStringLiteral("copy.lng"));
    VH_VERIFY_OK(amount.saveToFile(path));
    AmountInWords again;
    VH_VERIFY_OK(again.loadFromFile(path));
    QVERIFY(!again.male());
    QCOMPARE(again.table(), amount.table());
    const Result<void> failed = amount.saveToFile(dir.path());
    QVERIFY(!failed);
    QVERIFY(failed.error().text.contains(QDir::toNativeSeparators(dir.path())));
  }
};

VH_TEST_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
