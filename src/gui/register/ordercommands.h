#pragma once

#include "gui/order/ordereditor.h"

#include <QObject>

#include <optional>

namespace vh {

class AppContext;
class CommandHost;
class OrderPropertiesDialog;

// The register's commands on orders: create, edit, payment, duplicate,
// delete and properties. The editor is created once, with the user's rights,
// and reused. What they store or delete is announced through the order
// events, which the register follows.
class OrderCommands final : public QObject {
  Q_OBJECT

public:
  explicit OrderCommands(CommandHost& host);
  ~OrderCommands() override;

  void createOrder();
  void editOrder();
  void editPayment();
  void duplicateOrder();
  void deleteOrder();
  void showProperties();
  // Opens this order on its payment page as the payment command does, and
  // returns once the editor closed.
  void openPayment(qint64 orderId);

  // The order editor, created on first use.
  OrderEditor& editor();
  OrderPropertiesDialog& propertiesForm();

private:
  // The selected order, or nothing with a word to the user.
  std::optional<qint64> orderToOpen();
  void openStored(OrderEditor::Opening opening);
  void runEditor();

  CommandHost& m_host;
  AppContext& m_context;
  // Children of the main window, which deletes them.
  OrderEditor* m_editor = nullptr;
  OrderPropertiesDialog* m_properties = nullptr;
};

} // namespace vh
