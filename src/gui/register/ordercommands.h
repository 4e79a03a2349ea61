#pragma once

#include "gui/order/ordereditor.h"

#include <QObject>

#include <optional>

namespace vh {

class AppContext;
class RegisterWindow;
class OrderPropertiesDialog;

// The register's commands on orders: create, edit, payment, duplicate,
// delete and properties. The editor is created once, with the user's rights,
// and reused; after it closes the register shows the saved order as a reload
// would, a newly saved one selected, and nothing is read again after a cancel.
class OrderCommands final : public QObject {
  Q_OBJECT

public:
  OrderCommands(RegisterWindow& main, AppContext& context);
  ~OrderCommands() override;

  void orderCreateBtnClick();
  void orderEditBtnClick();
  void paymentBtnClick();
  void dublicateBtnClick();
  void orderDeleteBtnClick();
  void propertiesBtnClick();
  // Opens this order on its payment page as the payment command does, and
  // returns once the editor closed and the register was reloaded.
  void openPayment(qint64 orderId);

  // The order editor, created on first use.
  OrderEditor& editor();
  OrderPropertiesDialog& propertiesForm();

private:
  // The selected order, or nothing with a word to the user.
  std::optional<qint64> orderToOpen();
  void openStored(OrderEditor::Opening opening);
  void runEditor();

  RegisterWindow& m_main;
  AppContext& m_context;
  // Children of the main window, which deletes them.
  OrderEditor* m_editor = nullptr;
  OrderPropertiesDialog* m_properties = nullptr;
};

} // namespace vh
