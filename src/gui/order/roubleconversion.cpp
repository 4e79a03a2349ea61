#include "gui/order/roubleconversion.h"

#include "core/rates/currencyrates.h"
#include "core/rates/ratesource.h"
#include "gui/app/appcontext.h"
#include "gui/common/asyncjob.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/common/moneyfield.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>

namespace vh {

RoubleConversion::RoubleConversion(AppContext& context, const Fields& fields, QWidget* group, const QString& statusName,
                                   QWidget* window) :
    QObject(window),
    m_context(context), m_fields(fields), m_window(window), m_status(new QLabel(group)), m_job(new AsyncJob(this)) {
  m_status->setObjectName(statusName);
  m_status->setWordWrap(true);
  m_status->setForegroundRole(QPalette::PlaceholderText);
  m_status->hide();
  if (auto* column = qobject_cast<QBoxLayout*>(group->layout()))
    column->addWidget(m_status);
  connect(m_job, &AsyncJob::busyChanged, this, [this](bool busy) {
    // Whoever may not see the roubles need not see them being asked for.
    m_status->setVisible(busy && !m_fields.roubles->isHidden());
  });
  window->installEventFilter(this);
}

bool RoubleConversion::isAsking() const {
  return m_job->isBusy();
}

void RoubleConversion::cancel() {
  m_job->cancel();
}

bool RoubleConversion::eventFilter(QObject* watched, QEvent* event) {
  // Closing the window abandons the question; being minimised does not.
  if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
    cancel();
  return QObject::eventFilter(watched, event);
}

void RoubleConversion::convert() {
  cancel();
  const QString currency = selectedComboText(m_fields.currency);
  const QDate date = m_fields.date->date();
  const auto stored = CurrencyRates(m_context.db()).stored(currency, date);
  if (!stored) {
    msg::failure(m_window, stored.error());
    return;
  }
  if (stored->rate) {
    apply(*stored->rate);
    return;
  }
  const std::shared_ptr<RateSource> source = m_context.rateSource();
  if (!stored->needsService() || !source) {
    warnNoRate();
    return;
  }
  m_question = {currency, date, stored->currencyId, m_fields.roubles->amount()};
  m_status->setText(QStringLiteral("Запрашивается курс на %1…").arg(date.toString(u"dd.MM.yyyy")));
  // The source is shared with the request, so it outlives a window closed meanwhile.
  m_job->start([source, code = stored->code, date](std::stop_token stop) { return source->fetch(code, date, stop); },
               [this](const std::optional<DailyRate>& fetched) { answered(fetched); });
}

void RoubleConversion::answered(const std::optional<DailyRate>& fetched) {
  const bool stillWanted = selectedComboText(m_fields.currency) == m_question.currency &&
                           m_fields.date->date() == m_question.date &&
                           m_fields.roubles->amount() == m_question.roublesShown;
  if (!fetched || !isUsableRate(fetched->unitRate)) {
    if (stillWanted)
      warnNoRate();
    return;
  }
  // The rate of that day is good whether or not the field still wants it.
  const auto stored = CurrencyRates(m_context.db()).store(m_question.currencyId, m_question.date, fetched->unitRate);
  if (!stored)
    msg::failure(m_window, stored.error());
  if (stillWanted)
    apply(fetched->unitRate);
}

void RoubleConversion::apply(double rate) {
  const std::optional<Money> roubles = m_fields.sum->amount().times(rate);
  // An amount beyond the field would be cut to its limit without a word.
  if (!roubles || *roubles > Money::fromNumber(m_fields.roubles->maximum())) {
    warnNoRate();
    return;
  }
  m_fields.roubles->setAmount(*roubles);
}

void RoubleConversion::warnNoRate() {
  // The field keeps its value; the user may type the amount.
  msg::warning(m_window, QStringLiteral("Не удается определить текущий курс валюты.\n"
                                        "Повторите попытку позднее или впишите значение вручную."));
}

} // namespace vh
