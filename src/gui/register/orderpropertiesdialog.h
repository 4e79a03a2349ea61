#pragma once

#include "core/order/orderdata.h"

#include <QDialog>

#include <memory>

namespace Ui {
class OrderPropertiesDialog;
}

namespace vh {

// Who registered an order, when, and whether it is archived. Read-only.
class OrderPropertiesDialog final : public QDialog {
  Q_OBJECT

public:
  explicit OrderPropertiesDialog(QWidget* parent = nullptr);
  ~OrderPropertiesDialog() override;

  void showProperties(qint64 orderId, const OrderProperties& properties);

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Ui::OrderPropertiesDialog> m_ui;
};

} // namespace vh
