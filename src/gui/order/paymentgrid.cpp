#include "gui/order/paymentgrid.h"

#include "core/common/clock.h"
#include "core/rates/currencyrates.h"
#include "core/rates/ratesource.h"
#include "gui/app/appcontext.h"
#include "gui/common/asyncjob.h"
#include "gui/common/messages.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace vh {

namespace {

// Amounts and rates are typed with digits, blanks and one decimal separator.
class NumberDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("[\\d \\x00A0]{0,16}([,.]\\d{0,6})?")), line));
      line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return editor;
  }
};

QString rateText(double rate) {
  return rate > 0 ? QLocale(QLocale::Russian, QLocale::Russia).toString(rate, 'f', 4) : QString();
}

std::optional<double> parseRate(QString text) {
  text.remove(u' ').remove(QChar(0x00A0)).replace(u',', u'.');
  bool ok = false;
  const double rate = text.toDouble(&ok);
  return ok && isUsableRate(rate) ? std::optional(rate) : std::nullopt;
}

} // namespace

PaymentGrid::PaymentGrid(AppContext& context, QTableWidget* table, QLabel* status, QWidget* window) :
    QObject(table), m_context(context), m_table(table), m_status(status), m_window(window), m_job(new AsyncJob(this)) {
  m_table->setColumnCount(ColumnCount);
  m_table->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Сумма"), QStringLiteral("Курс"),
                                      QStringLiteral("В рублях"), QStringLiteral("Документ")});
  m_table->verticalHeader()->hide();
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  m_table->setTabKeyNavigation(false);
  m_table->setWordWrap(false);
  for (const int column : {int(ColAmount), int(ColRate), int(ColRoubles)})
    m_table->setItemDelegateForColumn(column, new NumberDelegate(m_table));
  QHeaderView* header = m_table->horizontalHeader();
  header->setHighlightSections(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ColDocument, QHeaderView::Stretch);
  // A few rows show at once; more scroll.
  m_table->setMinimumHeight(m_table->fontMetrics().lineSpacing() * 5 + header->sizeHint().height());
  m_table->setMaximumHeight(m_table->fontMetrics().lineSpacing() * 8 + header->sizeHint().height());
  connect(m_table, &QTableWidget::itemChanged, this, &PaymentGrid::itemChanged);

  m_status->setWordWrap(true);
  m_status->setForegroundRole(QPalette::PlaceholderText);
  m_status->hide();
  connect(m_job, &AsyncJob::busyChanged, this, [this](bool busy) {
    // Whoever may not see the roubles need not see them being asked for.
    m_status->setVisible(busy && !m_table->isHidden());
  });
  window->installEventFilter(this);
}

bool PaymentGrid::eventFilter(QObject* watched, QEvent* event) {
  // Closing the window abandons the questions; being minimised does not.
  if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
    cancel();
  return QObject::eventFilter(watched, event);
}

void PaymentGrid::setCurrency(const QString& currency) {
  if (currency == m_currency)
    return;
  m_currency = currency;
  cancel();
  ++m_batch;
  for (int row = 0; row < m_payments.size(); ++row) {
    if (!m_payments[row].roublesTyped)
      convert(row);
  }
  --m_batch;
  askNext();
  Q_EMIT changed();
}

void PaymentGrid::setPayments(const QList<Payment>& payments) {
  cancel();
  m_payments = payments;
  show();
}

void PaymentGrid::add(const QDate& date, Money amount) {
  Payment p;
  p.date = date;
  p.amount = amount;
  p.authorId = m_context.session().user.id;
  p.author = m_context.session().user.fullName;
  p.created = Clock::now();
  m_payments.append(p);
  show();
  m_table->setCurrentCell(int(m_payments.size()) - 1, ColAmount);
  convert(int(m_payments.size()) - 1);
  Q_EMIT changed();
}

bool PaymentGrid::removeCurrent() {
  const int row = m_table->currentRow();
  if (row < 0 || row >= m_payments.size())
    return false;
  m_payments.removeAt(row);
  show();
  Q_EMIT changed();
  return true;
}

void PaymentGrid::clear() {
  cancel();
  m_payments.clear();
  show();
  Q_EMIT changed();
}

void PaymentGrid::setLatestDate(const QDate& date) {
  int latest = -1;
  for (int row = 0; row < m_payments.size(); ++row) {
    if (latest < 0 || m_payments[row].date >= m_payments[latest].date)
      latest = row;
  }
  if (latest < 0 || m_payments[latest].date == date)
    return;
  m_payments[latest].date = date;
  m_payments[latest].roublesTyped = false;
  showRow(latest);
  convert(latest);
  Q_EMIT changed();
}

void PaymentGrid::reconvert() {
  cancel();
  ++m_batch;
  for (int row = 0; row < m_payments.size(); ++row) {
    m_payments[row].roublesTyped = false;
    showRow(row);
    convert(row);
  }
  --m_batch;
  askNext();
  Q_EMIT changed();
}

void PaymentGrid::showRoubles(bool shown) {
  m_table->setColumnHidden(ColRate, !shown);
  m_table->setColumnHidden(ColRoubles, !shown);
}

bool PaymentGrid::isAsking() const {
  return m_job->isBusy();
}

void PaymentGrid::cancel() {
  m_job->cancel();
  m_waiting.clear();
  m_asking.reset();
  m_unanswered = false;
}

void PaymentGrid::show() {
  m_updating = true;
  m_table->setRowCount(int(m_payments.size()));
  for (int row = 0; row < m_payments.size(); ++row)
    showRow(row);
  m_updating = false;
}

void PaymentGrid::showRow(int row) {
  const bool updating = m_updating;
  m_updating = true;
  const Payment& p = m_payments.at(row);
  const auto cell = [&](int column) {
    QTableWidgetItem* item = m_table->item(row, column);
    if (!item) {
      item = new QTableWidgetItem;
      m_table->setItem(row, column, item);
    }
    return item;
  };
  cell(ColDate)->setData(Qt::EditRole, p.date);
  for (const int column : {int(ColAmount), int(ColRate), int(ColRoubles)})
    cell(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cell(ColAmount)->setText(p.amount.toString());
  cell(ColRate)->setText(rateText(p.rate));
  QTableWidgetItem* roubles = cell(ColRoubles);
  roubles->setText(p.roubles.toString());
  QFont font = m_table->font();
  font.setItalic(p.roublesTyped);
  roubles->setFont(font);
  roubles->setToolTip(p.roublesTyped ? QStringLiteral("Введено вручную") : QString());
  cell(ColDocument)->setText(p.document);
  QString origin = p.source.isEmpty() ? QStringLiteral("Введен вручную")
                                      : QStringLiteral("Выписка %1, строка %2").arg(p.source).arg(p.sourceLine);
  if (!p.author.isEmpty() || p.created.isValid())
    origin += QStringLiteral(": %1 %2").arg(p.author, p.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
  for (const int column : {int(ColDate), int(ColAmount), int(ColRate), int(ColDocument)})
    cell(column)->setToolTip(origin.trimmed());
  m_updating = updating;
}

void PaymentGrid::itemChanged(QTableWidgetItem* item) {
  if (m_updating)
    return;
  const int row = item->row();
  if (row < 0 || row >= m_payments.size())
    return;
  Payment& p = m_payments[row];
  switch (item->column()) {
  case ColDate:
    if (const QDate date = item->data(Qt::EditRole).toDate(); date.isValid() && date != p.date) {
      p.date = date;
      p.roublesTyped = false;
      showRow(row);
      convert(row);
    }
    break;
  case ColAmount:
    if (const std::optional<Money> amount = Money::parse(item->text()); amount && *amount != p.amount) {
      p.amount = *amount;
      p.roublesTyped = false;
      showRow(row);
      convert(row);
    }
    break;
  case ColRate:
    if (const std::optional<double> rate = parseRate(item->text())) {
      p.roublesTyped = false;
      setRate(p, *rate);
    }
    break;
  case ColRoubles:
    if (const std::optional<Money> roubles = Money::parse(item->text()); roubles && *roubles != p.roubles) {
      p.roubles = *roubles;
      p.roublesTyped = true;
    }
    break;
  case ColDocument: p.document = item->text().trimmed(); break;
  }
  showRow(row); // a text that did not read shows the payment as it is
  Q_EMIT changed();
}

void PaymentGrid::setRate(Payment& payment, double rate) const {
  payment.rate = rate;
  if (!payment.roublesTyped)
    payment.roubles = payment.amount.times(rate).value_or(payment.roubles);
}

void PaymentGrid::convert(int row) {
  Payment& p = m_payments[row];
  if (p.roublesTyped || m_currency.isEmpty())
    return;
  const auto stored = CurrencyRates(m_context.db()).stored(m_currency, p.date);
  if (!stored) {
    msg::failure(m_window, stored.error());
    return;
  }
  if (stored->rate) {
    setRate(p, *stored->rate);
    showRow(row);
    return;
  }
  p.rate = 0;
  showRow(row);
  if (!stored->needsService() || !m_context.rateSource()) {
    m_unanswered = true;
    askNext();
    return;
  }
  const Question question{p.date, m_currency, stored->code, stored->currencyId};
  const auto same = [&](const Question& q) { return q.date == question.date && q.currency == question.currency; };
  if ((m_asking && same(*m_asking)) || std::any_of(m_waiting.cbegin(), m_waiting.cend(), same))
    return;
  // A question nobody waits for any more gives way to this one.
  if (m_asking && !wanted(*m_asking)) {
    m_job->cancel();
    m_asking.reset();
  }
  m_waiting.append(question);
  askNext();
}

bool PaymentGrid::wanted(const Question& question) const {
  if (question.currency != m_currency)
    return false;
  return std::any_of(m_payments.cbegin(), m_payments.cend(),
                     [&](const Payment& p) { return p.date == question.date && !p.roublesTyped && p.rate <= 0; });
}

void PaymentGrid::askNext() {
  if (m_job->isBusy() || m_batch > 0)
    return;
  while (!m_waiting.isEmpty() && !wanted(m_waiting.first()))
    m_waiting.removeFirst();
  if (m_waiting.isEmpty()) {
    warnIfUnanswered();
    return;
  }
  const Question question = m_waiting.takeFirst();
  m_asking = question;
  m_status->setText(QStringLiteral("Запрашивается курс на %1…").arg(question.date.toString(u"dd.MM.yyyy")));
  // The source is shared with the request, so it outlives a window closed meanwhile.
  const std::shared_ptr<RateSource> source = m_context.rateSource();
  m_job->start([source, question](std::stop_token stop) { return source->fetch(question.code, question.date, stop); },
               [this, question](const std::optional<DailyRate>& fetched) { answered(question, fetched); });
}

void PaymentGrid::answered(const Question& question, const std::optional<DailyRate>& fetched) {
  m_asking.reset();
  const bool stillWanted = wanted(question);
  if (fetched && isUsableRate(fetched->unitRate)) {
    // The rate of that day is good whether or not a payment still wants it.
    const auto stored = CurrencyRates(m_context.db()).store(question.currencyId, question.date, fetched->unitRate);
    if (!stored)
      msg::failure(m_window, stored.error());
    if (stillWanted) {
      for (int row = 0; row < m_payments.size(); ++row) {
        Payment& p = m_payments[row];
        if (p.date == question.date && !p.roublesTyped && p.rate <= 0) {
          setRate(p, fetched->unitRate);
          showRow(row);
        }
      }
      Q_EMIT changed();
    }
  } else if (stillWanted) {
    m_unanswered = true;
  }
  askNext();
}

void PaymentGrid::warnIfUnanswered() {
  if (!m_unanswered)
    return;
  m_unanswered = false;
  // The rouble amounts keep their values; the user may type them.
  msg::warning(m_window, QStringLiteral("Не удается определить текущий курс валюты.\n"
                                        "Повторите попытку позднее или впишите значение вручную."));
}

} // namespace vh
