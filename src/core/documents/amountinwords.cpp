#include "core/documents/amountinwords.h"

#include "core/directories/currencyrepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vh {

namespace {

// Correctly spelt Russian roubles; the rouble is masculine.
const char* const kBuiltIn[] = {
    "One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль",
    "Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;шестнадцать;семнадцать;"
    "восемнадцать;девятнадцать",
    "Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;восемьдесят;девяносто",
    "Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;девятьсот",
    "Thou=тысяча;тысячи;тысяч",
    "Mill=миллион;миллиона;миллионов",
    "Bill=миллиард;миллиарда;миллиардов",
    "Currency=рубль;рубля;рублей",
    "CurrencyMale=1",
    "Cop=копейка;копейки;копеек",
    "Comma=,",
    "Month1=Января;Февраля;Марта;Апреля;Мая;Июня;Июля;Августа;Сентября;Октября;Ноября;Декабря",
    "Month2=Январь;Февраль;Март;Апрель;Май;Июнь;Июль;Август;Сентябрь;Октябрь;Ноябрь;Декабрь",
    "DayOfWeek=воскресенье;понедельник;вторник;среда;четверг;пятница;суббота",
};

const QString kAsterisks = QString(18, u'*');
const QString kMaleKey = QStringLiteral("CurrencyMale");

// Form 1 for one, 2 for two to four, 3 for the rest (and for 11 to 19).
int formFor(qint64 n) {
  if (n == 1)
    return 1;
  if (n >= 2 && n <= 4)
    return 2;
  return 3;
}

QString nameOf(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? QString() : line.left(equals).trimmed();
}

// A language file's text: UTF-8 when it is valid UTF-8, else windows-1251,
// the encoding such files were written in before.
QString decodeLanguageFile(const QByteArray& bytes) {
  static const QByteArray bom("\xEF\xBB\xBF");
  if (bytes.startsWith(bom))
    return QString::fromUtf8(bytes.mid(bom.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  QStringDecoder cp1251("windows-1251");
  return cp1251.decode(bytes);
}

} // namespace

QString languageFilePath(const QString& name, const QString& programFolder) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty())
    return {};
  if (QDir::isAbsolutePath(trimmed))
    return trimmed;
  const QDir program(programFolder);
  for (const QString& candidate : {program.filePath(trimmed), program.filePath(QStringLiteral("lang/") + trimmed)}) {
    if (QFileInfo(candidate).isFile())
      return candidate;
  }
  return QDir(languageFolder()).filePath(trimmed);
}

AmountInWords::AmountInWords() : m_table(builtInTable()) {
  recompute();
}

QStringList AmountInWords::builtInTable() {
  QStringList lines;
  for (const char* line : kBuiltIn)
    lines.append(QString::fromUtf8(line));
  return lines;
}

void AmountInWords::setValue(Money value) {
  const Money magnitude = value.abs();
  if (magnitude == m_value)
    return;
  m_value = magnitude;
  recompute();
}

void AmountInWords::setMale(bool male) {
  if (male == m_male)
    return;
  m_male = male;
  setTableValue(kMaleKey, male ? QStringLiteral("1") : QStringLiteral("0"));
  recompute();
}

void AmountInWords::setComma(const QString& comma) {
  const QString trimmed = comma.trimmed();
  if (trimmed == m_comma)
    return;
  m_comma = trimmed;
  recompute();
}

void AmountInWords::setSeparator(QChar separator) {
  if (separator == m_separator)
    return;
  m_separator = separator;
  recompute();
}

QString AmountInWords::currencyName() const {
  return word(QStringLiteral("Currency"), 1);
}

Result<void> AmountInWords::setFileName(const QString& fileName) {
  if (fileName.compare(m_fileName, Qt::CaseInsensitive) == 0)
    return {};
  m_fileName = fileName;
  if (!QFileInfo::exists(fileName))
    return Error{QStringLiteral("Файл %1 не найден!").arg(fileName)};
  return loadFromFile(fileName);
}

Result<void> AmountInWords::loadFromFile(const QString& path) {
  const auto fail = [this](const QString& text) -> Result<void> {
    m_table = builtInTable();
    recompute();
    return Error{text};
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(
        QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
  QStringList lines = decodeLanguageFile(file.readAll()).split(u'\n');
  // A file's last line ends in a line break too.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(u'\r'))
      line.chop(1);
  }
  m_table = lines;
  if (word(QStringLiteral("One"), 9).isEmpty())
    return fail(QStringLiteral("Это не файл поддержки языка!"));
  static const QString yes = QStringLiteral("YES,Y,T,TRUE,ДА,Д,М,M,1");
  const QString male = word(kMaleKey, 1).trimmed().toUpper();
  m_male = !male.isEmpty() && yes.contains(male);
  m_comma = word(QStringLiteral("Comma"), 1).trimmed();
  recompute();
  return {};
}

Result<void> AmountInWords::saveToFile(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((m_table.join(u'\n') + u'\n').toUtf8()) < 0)
    return Error{QStringLiteral("Ошибка записи файла %1").arg(QDir::toNativeSeparators(path))};
  return {};
}

QString AmountInWords::tableValue(const QString& key) const {
  for (const QString& line : m_table) {
    if (nameOf(line).compare(key, Qt::CaseInsensitive) == 0)
      return line.mid(line.indexOf(u'=') + 1);
  }
  return {};
}

void AmountInWords::setTableValue(const QString& key, const QString& value) {
  for (QString& line : m_table) {
    if (nameOf(line).compare(key, Qt::CaseInsensitive) == 0) {
      line = key + u'=' + value;
      return;
    }
  }
  m_table.append(key + u'=' + value);
}

QString AmountInWords::word(const QString& key, int n) const {
  if (n <= 0)
    return {};
  const QString value = tableValue(key);
  if (value.isEmpty())
    return {};
  const QStringList forms = value.split(m_separator);
  if (n > forms.size())
    return {};
  return forms.at(n - 1).trimmed() + u' ';
}

QString AmountInWords::triad(int digits, int scale) const {
  const bool feminine = scale == 1 || (scale == 0 && !m_male);
  if (digits == 0 && scale != 0)
    return {};
  QString out = word(QStringLiteral("Hndr"), digits / 100);
  int t = digits % 100;
  if (t >= 20) {
    out += word(QStringLiteral("Twen"), t / 10 - 1);
    t %= 10;
  }
  if (t >= 10)
    out += word(QStringLiteral("Ten"), t - 9);
  else if ((t == 1 || t == 2) && feminine)
    out += word(QStringLiteral("One"), t + 9);
  else
    out += word(QStringLiteral("One"), t);
  static const QString scaleKeys[] = {QStringLiteral("Currency"), QStringLiteral("Thou"), QStringLiteral("Mill"),
                                      QStringLiteral("Bill")};
  return out + word(scaleKeys[scale], formFor(t));
}

void AmountInWords::recompute() {
  if (m_value > kLargest) {
    m_text = kAsterisks;
    return;
  }
  qint64 whole = m_value.minor() / Money::kMinorPerUnit;
  const int minor = int(m_value.minor() % Money::kMinorPerUnit);
  QString text;
  if (whole == 0) {
    text = word(QStringLiteral("One"), 12);
  } else {
    text = triad(int(whole / 1'000'000'000), 3);
    whole %= 1'000'000'000;
    text += triad(int(whole / 1'000'000), 2);
    whole %= 1'000'000;
    text += triad(int(whole / 1000), 1);
    whole %= 1000;
  }
  text += triad(int(whole), 0);
  if (!word(QStringLiteral("Cop"), 1).trimmed().isEmpty()) {
    text = text.trimmed() + m_comma + u' ' + QStringLiteral("%1").arg(minor, 2, 10, QChar(u'0')) + u' ';
    text += word(QStringLiteral("Cop"), formFor(minor > 20 ? minor % 10 : minor));
  }
  text = text.trimmed();
  if (!text.isEmpty())
    text[0] = text[0].toUpper();
  m_text = text;
}

} // namespace vh
