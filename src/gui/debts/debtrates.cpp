#include "gui/debts/debtrates.h"

#include "core/rates/currencyrates.h"
#include "gui/app/appcontext.h"
#include "gui/common/asyncjob.h"

namespace vh {

DebtRates::DebtRates(AppContext& context, QObject* parent) : QObject(parent), m_context(context) {}

void DebtRates::request(const QStringList& currencies, const QDate& day) {
  if (day != m_day) {
    // A new day: every rate is asked for again, and answers still on their way
    // for the old day are dropped with their jobs.
    const auto jobs = findChildren<AsyncJob*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(jobs);
    m_day = day;
    m_known.clear();
    m_pending.clear();
    m_missing.clear();
  }
  QList<Ask> asks;
  for (const QString& currency : currencies) {
    if (handled(currency))
      continue;
    const Result<StoredRate> stored = CurrencyRates(m_context.db()).stored(currency, day);
    if (stored && stored->rate) {
      m_known.insert(currency, *stored->rate);
    } else if (stored && stored->needsService() && m_context.rateSource()) {
      m_pending.insert(currency);
      asks.append({stored->currencyId, currency, stored->code});
    } else {
      // Without a letter code, a rate service or a readable database, the
      // total stays in its currency; the note under the page says so.
      m_missing.insert(currency);
    }
  }
  if (!asks.isEmpty())
    ask(asks);
}

void DebtRates::ask(const QList<Ask>& asks) {
  // A job per request, so that a second page's currencies do not drop the first's.
  auto* job = new AsyncJob(this);
  const QDate day = m_day;
  job->start(
      [source = m_context.rateSource(), asks, day](std::stop_token stop) {
        QList<std::optional<double>> rates;
        for (const Ask& a : asks) {
          const std::optional<DailyRate> rate = stop.stop_requested() ? std::nullopt : source->fetch(a.code, day, stop);
          rates.append(rate && isUsableRate(rate->unitRate) ? std::optional(rate->unitRate) : std::nullopt);
        }
        return rates;
      },
      [this, job, asks, day](const QList<std::optional<double>>& rates) {
        job->deleteLater();
        for (qsizetype i = 0; i < asks.size(); ++i) {
          const Ask& a = asks[i];
          m_pending.remove(a.currency);
          if (!rates[i]) {
            m_missing.insert(a.currency);
            continue;
          }
          m_known.insert(a.currency, *rates[i]);
          // Kept for the editor and the next opening; a rate that cannot be
          // stored still serves the totals shown.
          (void)CurrencyRates(m_context.db()).store(a.currencyId, day, *rates[i]);
        }
        emit changed();
      });
}

} // namespace vh
