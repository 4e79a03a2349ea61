#include "core/rates/dailyrates.h"

#include <QXmlStreamReader>

namespace vh {

namespace {

std::optional<double> usableRate(double value) {
  return isUsableRate(value) ? std::optional<double>(value) : std::nullopt;
}

// "78,4512": digits with a decimal comma (a point is taken too). Signs,
// exponents and words such as "inf" are not how the bank writes a rate.
bool isDecimal(QStringView text) {
  qsizetype whole = 0, separators = 0, fraction = 0;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9')
      ++(separators ? fraction : whole);
    else if ((c == u',' || c == u'.') && separators == 0)
      ++separators;
    else
      return false;
  }
  return whole > 0 && (separators == 0 || fraction > 0);
}

std::optional<double> readRate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!isDecimal(trimmed))
    return std::nullopt;
  bool ok = false;
  const double value = QString(trimmed).replace(u',', u'.').toDouble(&ok);
  if (!ok)
    return std::nullopt;
  return usableRate(value);
}

struct Entry final {
  QString code;
  QString name;
  QString nominal;
  QString value;
  QString unitRate; // missing from older documents: the value per nominal then serves
};

std::optional<DailyRate> toRate(const Entry& entry) {
  bool ok = false;
  const int nominal = entry.nominal.trimmed().toInt(&ok);
  const std::optional<double> value = readRate(entry.value);
  if (!ok || nominal <= 0 || !value)
    return std::nullopt;
  // Per unit and unrounded: a currency quoted per 100 units would lose its
  // last digits at four decimals.
  const std::optional<double> unitRate =
      entry.unitRate.trimmed().isEmpty() ? usableRate(*value / nominal) : readRate(entry.unitRate);
  if (!unitRate)
    return std::nullopt;
  DailyRate rate;
  rate.value = *value;
  rate.nominal = nominal;
  rate.unitRate = *unitRate;
  rate.name = entry.name.trimmed();
  return rate;
}

// Reads one <Valute> by element names, not positions, so that layout
// whitespace or an element added to the format later does not shift the fields.
Entry readEntry(QXmlStreamReader& xml) {
  Entry entry;
  while (xml.readNextStartElement()) {
    const QStringView element = xml.name();
    QString* field = element == u"CharCode"    ? &entry.code
                     : element == u"Name"      ? &entry.name
                     : element == u"Nominal"   ? &entry.nominal
                     : element == u"Value"     ? &entry.value
                     : element == u"VunitRate" ? &entry.unitRate
                                               : nullptr;
    if (field)
      *field = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    else
      xml.skipCurrentElement();
  }
  return entry;
}

} // namespace

std::optional<QHash<QString, DailyRate>> parseDailyRates(const QByteArray& document) {
  if (document.size() > kMaxDailyRatesBytes)
    return std::nullopt;
  // Given bytes, the reader decodes by the document's own declaration
  // (windows-1251 from the bank, UTF-8 from some mirrors).
  QXmlStreamReader xml(document);
  if (!xml.readNextStartElement() || xml.name() != u"ValCurs")
    return std::nullopt;
  QHash<QString, DailyRate> rates;
  while (xml.readNextStartElement()) {
    if (xml.name() != u"Valute") {
      xml.skipCurrentElement();
      continue;
    }
    const Entry entry = readEntry(xml);
    const QString code = entry.code.trimmed();
    if (code.isEmpty() || rates.contains(code))
      continue;
    if (const std::optional<DailyRate> rate = toRate(entry))
      rates.insert(code, *rate);
  }
  // Whatever follows the root (or a fault inside it) must still be well-formed.
  while (!xml.atEnd())
    xml.readNext();
  if (xml.hasError())
    return std::nullopt;
  return rates;
}

} // namespace vh
