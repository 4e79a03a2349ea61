#include "gui/register/ordercommands.h"

#include "core/order/orderrepository.h"
#include "gui/app/appcontext.h"
#include "gui/app/commandhost.h"
#include "gui/common/messages.h"
#include "gui/register/orderpropertiesdialog.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace vh {

OrderCommands::OrderCommands(CommandHost& host) : QObject(host.window()), m_host(host), m_context(host.context()) {}

OrderCommands::~OrderCommands() = default;

OrderEditor& OrderCommands::editor() {
  if (!m_editor)
    m_editor = new OrderEditor(m_context, m_host.window());
  return *m_editor;
}

OrderPropertiesDialog& OrderCommands::propertiesForm() {
  if (!m_properties)
    m_properties = new OrderPropertiesDialog(m_host.window());
  return *m_properties;
}

std::optional<qint64> OrderCommands::orderToOpen() {
  const std::optional<qint64> id = m_host.selectedOrder();
  if (!id)
    msg::information(m_host.window(), QStringLiteral("Выберите заказ в списке."));
  return id;
}

void OrderCommands::runEditor() {
  editor().exec();
  // The closed window's last events are handled now: left for its next
  // opening, they would move the focus it opens with.
  QCoreApplication::processEvents();
}

void OrderCommands::createOrder() {
  if (editor().prepareNewOrder())
    runEditor();
}

void OrderCommands::openStored(OrderEditor::Opening opening) {
  const std::optional<qint64> id = orderToOpen();
  if (id && editor().loadOrder(*id, opening))
    runEditor();
}

void OrderCommands::editOrder() {
  openStored(OrderEditor::Opening::Edit);
}

void OrderCommands::editPayment() {
  openStored(OrderEditor::Opening::Payment);
}

void OrderCommands::openPayment(qint64 orderId) {
  if (editor().loadOrder(orderId, OrderEditor::Opening::Payment))
    runEditor();
}

void OrderCommands::duplicateOrder() {
  openStored(OrderEditor::Opening::Duplicate);
}

void OrderCommands::deleteOrder() {
  const std::optional<qint64> id = m_host.selectedOrder();
  if (!id || !msg::confirm(m_host.window(), QStringLiteral("Вы действительно хотите удалить Заказ?"),
                           QStringLiteral("Подтверждение удаления")))
    return;
  const Result<void> removed = OrderRepository(m_context.db()).remove(*id, m_context.journal());
  if (!removed) {
    msg::failure(m_host.window(), removed.error());
    return;
  }
  Q_EMIT m_context.orderEvents().orderRemoved(*id);
}

void OrderCommands::showProperties() {
  const std::optional<qint64> id = m_host.selectedOrder();
  if (!id)
    return;
  const auto properties = OrderRepository(m_context.db()).properties(*id);
  if (!properties) {
    msg::failure(m_host.window(), properties.error());
    return;
  }
  if (!properties->has_value()) {
    msg::warning(m_host.window(), OrderRepository::notFoundText(*id));
    return;
  }
  propertiesForm().showProperties(*id, **properties);
  propertiesForm().exec();
}

} // namespace vh
