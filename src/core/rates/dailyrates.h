#pragma once

#include "core/rates/ratesource.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vh {

// The daily document is some ten kilobytes. A larger answer is refused
// unread: it is not the document, and the XML reader's time grows with the
// square of the attributes an element carries.
constexpr qsizetype kMaxDailyRatesBytes = 256 * 1024;

// The currencies of one daily rates document, by letter code ("USD"), read in
// the encoding the document declares. Nothing when the text is not such a
// document (malformed XML, another root element, larger than
// kMaxDailyRatesBytes). A currency whose code or numbers do not read is left
// out: asking for it fails, the others still serve. Where a code stands twice,
// the first readable entry counts.
//
// Numbers are read as the bank writes them, digits with a decimal comma, and
// kept unrounded. Every rate, the one quoted and the one per unit, is finite
// and above zero, or the currency is left out.
std::optional<QHash<QString, DailyRate>> parseDailyRates(const QByteArray& document);

} // namespace vh
