#pragma once

#include "core/rates/ratesource.h"

#include <QList>

#include <mutex>
#include <utility>

namespace vh::test {

// Answers rate questions with a prepared rate (or none) and records them.
// The editor asks from a pool thread: read `asked` once the answer arrived.
class ScriptedRates final : public RateSource {
public:
  using RateSource::fetch;
  std::optional<DailyRate> fetch(const QString& code, const QDate& date, std::stop_token) override {
    const std::lock_guard lock(m_mutex);
    asked.append({code, date});
    return answer;
  }

  std::optional<DailyRate> answer;
  QList<std::pair<QString, QDate>> asked;

private:
  std::mutex m_mutex;
};

} // namespace vh::test
