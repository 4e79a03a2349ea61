#include "gui/debts/debtrates.h"

#include "core/rates/currencyrates.h"
#include "gui/app/appcontext.h"

namespace vh {

DebtRates::DebtRates(AppContext& context, QObject* parent) : QObject(parent), m_context(context) {}

DebtRates::~DebtRates() = default;

void DebtRates::request(const QStringList& currencies, const QDate& day) {
  if (day != m_day) {
    m_day = day;
    m_known.clear();
    m_pending.clear();
    m_missing.clear();
  }
  for (const QString& currency : currencies) {
    if (m_known.contains(currency) || m_pending.contains(currency) || m_missing.contains(currency))
      continue;
    const auto rate = CurrencyRates(m_context.db(), nullptr).rateOn(currency, day);
    if (rate && rate->has_value())
      m_known.insert(currency, **rate);
    else
      m_missing.insert(currency);
  }
}

} // namespace vh
