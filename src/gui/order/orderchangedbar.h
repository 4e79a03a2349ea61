#pragma once

#include "core/order/orderdata.h"

#include <QFrame>

class QLabel;

namespace vh {

// The bar over the order editor that tells the user another user saved the
// order open in it, and lets him load it anew or go on typing.
class OrderChangedBar final : public QFrame {
  Q_OBJECT

public:
  explicit OrderChangedBar(QWidget* parent = nullptr);

  void showChange(const OrderChange& change);
  QString text() const;

Q_SIGNALS:
  // "Обновить": the order is to be loaded anew.
  void reloadRequested();

private:
  QLabel* m_text;
};

} // namespace vh
