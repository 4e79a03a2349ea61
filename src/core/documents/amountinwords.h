#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace vh {

// Writes a money amount out in words for the invoice's "Сумма прописью:"
// line: whole units with the currency word, then the minor units as two
// digits with their word ("Пятнадцать рублей, 21 копейка"). The words come
// from a language table of "key=value" lines, each value a list of word
// forms divided by the separator; the built-in table is Russian roubles and
// kopecks, and a language file (named by a currency's Язык) replaces it.
class AmountInWords final {
public:
  // Above this the text is 18 asterisks.
  static constexpr Money kLargest = 999'999'999'999.99_money;

  AmountInWords();

  // The built-in table's lines.
  static QStringList builtInTable();

  // The amount; its absolute value is kept.
  Money value() const { return m_value; }
  void setValue(Money value);
  // The amount in words, recomputed after every change below.
  QString text() const { return m_text; }

  // The grammatical gender of the currency word (true: masculine).
  bool male() const { return m_male; }
  void setMale(bool male);
  // What stands between the currency word and the minor-unit digits.
  QString comma() const { return m_comma; }
  void setComma(const QString& comma);
  // What divides the word forms of a table value.
  QChar separator() const { return m_separator; }
  void setSeparator(QChar separator);
  // The first form of the currency word and a blank ("рубль ").
  QString currencyName() const;

  // The language file last chosen here. Choosing the same name again
  // (letter case ignored) does nothing; a missing file is an error.
  QString fileName() const { return m_fileName; }
  Result<void> setFileName(const QString& fileName);

  // Replaces the table by the lines of a language file, read as UTF-8 (with
  // or without a byte order mark) or else as windows-1251. A file that cannot
  // be read or has no word for nine leaves the built-in table in force.
  Result<void> loadFromFile(const QString& path);
  // Writes the table as UTF-8 lines.
  Result<void> saveToFile(const QString& path) const;
  QStringList table() const { return m_table; }

private:
  QString tableValue(const QString& key) const;
  void setTableValue(const QString& key, const QString& value);
  // Form n (from 1) of the key's value, trimmed, with one blank after it;
  // empty when the value has no such form.
  QString word(const QString& key, int n) const;
  // Three digits with the word of their scale: 0 units, 1 thousands, 2 millions, 3 milliards.
  QString triad(int digits, int scale) const;
  void recompute();

  QStringList m_table;
  Money m_value;
  QString m_text;
  bool m_male = true;
  QString m_comma = QStringLiteral(",");
  QChar m_separator = u';';
  QString m_fileName;
};

// The path of a currency's language file: an absolute name as it stands, a
// file of that name in the program's folder or its "lang" folder, else the
// file shipped with the program. Empty when name is empty.
QString languageFilePath(const QString& name, const QString& programFolder);

} // namespace vh
