#include "gui/directories/paymenttermsbox.h"

#include "core/directories/paymenttermsrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"
#include "gui/common/moneyfield.h"
#include "gui/common/paymenttermsfields.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vh {

PaymentTermsBox::PaymentTermsBox(AppContext& context, PaymentSide side, QWidget* parent) :
    QGroupBox(QStringLiteral("Условия оплаты"), parent), m_context(context), m_side(side) {
  setObjectName(QStringLiteral("PaymentTermsGroup"));
  auto* form = new QFormLayout(this);
  m_terms = new PaymentTermsFields(QString(), this);
  auto* termsLabel = new QLabel(QStringLiteral("Срок &оплаты:"), this);
  termsLabel->setBuddy(m_terms->firstField());
  form->addRow(termsLabel, m_terms);
  if (side == PaymentSide::Client) {
    m_limit = new MoneyField(this);
    m_limit->setObjectName(QStringLiteral("CreditLimit"));
    m_limit->setRange(0, 1e12);
    m_limit->setSuffix(QStringLiteral(" руб."));
    m_limit->setToolTip(QStringLiteral("Долг клиента, выше которого новый заказ сохраняется только после "
                                       "предупреждения; 0 — без лимита"));
    auto* limitLabel = new QLabel(QStringLiteral("Кредитный &лимит:"), this);
    limitLabel->setBuddy(m_limit);
    form->addRow(limitLabel, m_limit);
  }
}

void PaymentTermsBox::insertInto(QVBoxLayout* layout, QWidget* lastField, QWidget* okButton) {
  layout->insertWidget(layout->count() - 1, this);
  setTabOrder(lastField, m_terms->firstField());
  if (m_limit) {
    setTabOrder(m_terms->lastField(), m_limit);
    setTabOrder(m_limit, okButton);
  } else {
    setTabOrder(m_terms->lastField(), okButton);
  }
}

bool PaymentTermsBox::load(qint64 partyId) {
  const Result<PartyTerms> terms = PaymentTermsRepository(m_context.db()).read(m_side, partyId);
  if (!terms) {
    msg::failure(window(), terms.error());
    return false;
  }
  m_terms->setTerms(terms->terms);
  if (m_limit)
    m_limit->setAmount(terms->creditLimit);
  return true;
}

bool PaymentTermsBox::store(qint64 partyId, const QString& name) {
  const PartyTerms terms{m_terms->terms(), m_limit ? m_limit->amount() : Money()};
  const Result<void> stored =
      PaymentTermsRepository(m_context.db()).store(m_side, partyId, name, terms, m_context.journal());
  if (!stored)
    msg::failure(window(), stored.error());
  return stored.ok();
}

} // namespace vh
