#pragma once

#include <QDate>
#include <QString>

#include <cmath>
#include <optional>
#include <stop_token>

namespace vh {

// One currency's official rate for one day, as the daily rates document gives it.
struct DailyRate final {
  double value = 0;    // roubles for `nominal` units, as quoted
  int nominal = 1;     // units the value is quoted for
  double unitRate = 0; // roubles for one unit
  QString name;        // the currency's name in the document ("Доллар США")
};

// A rate that can price an order: finite and above zero. A rate of zero would
// price it at nothing, an infinite one turn every amount into infinity.
inline bool isUsableRate(double rate) {
  return std::isfinite(rate) && rate > 0;
}

// Where official exchange rates come from. The order editor asks it only
// when the rate for a payment date is not stored yet, from a thread of its
// own: a source serves several threads at once.
class RateSource {
public:
  virtual ~RateSource() = default;
  // The rate of the currency with this letter code ("USD") on this date, or
  // nothing when it cannot be had (no network, no such currency, a broken
  // answer). Blocks for at most the source's timeout, and gives up soon after
  // a stop is requested.
  virtual std::optional<DailyRate> fetch(const QString& code, const QDate& date, std::stop_token stop) = 0;
  std::optional<DailyRate> fetch(const QString& code, const QDate& date) { return fetch(code, date, {}); }
};

} // namespace vh
