#pragma once

#include <QString>

class QLocale;

#include <optional>

namespace vh {

// Money as the windows show it: two decimals, decimal comma, no grouping ("1234,50").
QString formatAmount(double value);
// Money in a report: two decimals, decimal comma, thousands apart ("1 234,50").
QString formatMoney(double value);
// A number in the general form: the shortest decimal text of up to 15
// significant digits, the locale's decimal separator, no grouping, never an
// exponent ("100000", "1500000,5", "0,1").
QString formatGeneral(double value, const QLocale& locale);
// Reads an amount typed by a user: comma or point as decimal separator,
// blanks ignored; empty text is nothing, not zero.
std::optional<double> parseAmount(const QString& text);
// Rounds to two decimals, the precision amounts are shown and stored with.
double roundAmount(double value);

// Minutes as "{h} ч. {m} мин.", without leading zeros.
QString formatDuration(int minutes);

} // namespace vh
