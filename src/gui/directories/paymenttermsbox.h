#pragma once

#include "core/order/payments.h"

#include <QGroupBox>

class QVBoxLayout;

namespace vh {

class AppContext;
class MoneyField;
class PaymentTermsFields;

// "Условия оплаты" of a client or carrier editor: the payment term, and for
// a client the credit limit (`CreditLimit`, zero: none). It reads and writes
// them itself, so that an editor adds it with a line or two.
class PaymentTermsBox final : public QGroupBox {
  Q_OBJECT

public:
  PaymentTermsBox(AppContext& context, PaymentSide side, QWidget* parent = nullptr);

  // Puts the box into the editor's layout before its buttons, and into the
  // tab order between the last field and OK.
  void insertInto(QVBoxLayout* layout, QWidget* lastField, QWidget* okButton);

  // Reads the entry's terms; false after the failure box.
  bool load(qint64 partyId);
  // Writes them when changed; false after the failure box.
  bool store(qint64 partyId, const QString& name);

private:
  AppContext& m_context;
  PaymentSide m_side;
  PaymentTermsFields* m_terms = nullptr;
  MoneyField* m_limit = nullptr;
};

} // namespace vh
