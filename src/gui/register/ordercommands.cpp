#include "gui/register/ordercommands.h"

#include "core/order/orderrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"
#include "gui/register/orderpropertiesdialog.h"
#include "gui/register/registerwindow.h"

#include <QCoreApplication>

namespace vh {

OrderCommands::OrderCommands(RegisterWindow& main, AppContext& context) :
    QObject(&main), m_main(main), m_context(context) {}

OrderCommands::~OrderCommands() = default;

OrderEditor& OrderCommands::editor() {
  if (!m_editor)
    m_editor = new OrderEditor(m_context, &m_main);
  return *m_editor;
}

OrderPropertiesDialog& OrderCommands::propertiesForm() {
  if (!m_properties)
    m_properties = new OrderPropertiesDialog(&m_main);
  return *m_properties;
}

std::optional<qint64> OrderCommands::orderToOpen() {
  const std::optional<qint64> id = m_main.selectedOrder();
  if (!id)
    msg::information(&m_main, QStringLiteral("Выберите заказ в списке."));
  return id;
}

void OrderCommands::runEditor() {
  const bool saved = editor().exec() == QDialog::Accepted;
  QCoreApplication::processEvents();
  // A directory window opened from the editor may have renamed what other
  // orders show; otherwise only the saved order can differ from the grid.
  if (editor().directoriesOpened())
    m_main.refresh();
  else if (saved)
    m_main.reloadOrder(editor().orderId());
  if (saved && editor().insertsOnSave())
    m_main.selectOrder(editor().orderId());
}

void OrderCommands::orderCreateBtnClick() {
  if (editor().prepareNewOrder())
    runEditor();
}

void OrderCommands::openStored(OrderEditor::Opening opening) {
  const std::optional<qint64> id = orderToOpen();
  if (id && editor().loadOrder(*id, opening))
    runEditor();
}

void OrderCommands::orderEditBtnClick() {
  openStored(OrderEditor::Opening::Edit);
}

void OrderCommands::paymentBtnClick() {
  openStored(OrderEditor::Opening::Payment);
}

void OrderCommands::openPayment(qint64 orderId) {
  if (editor().loadOrder(orderId, OrderEditor::Opening::Payment))
    runEditor();
}

void OrderCommands::dublicateBtnClick() {
  openStored(OrderEditor::Opening::Duplicate);
}

void OrderCommands::orderDeleteBtnClick() {
  const std::optional<qint64> id = m_main.selectedOrder();
  if (!id || !msg::confirm(&m_main, QStringLiteral("Вы действительно хотите удалить Заказ?"),
                           QStringLiteral("Подтверждение удаления")))
    return;
  const Result<void> removed = OrderRepository(m_context.db()).remove(*id, m_context.journal());
  if (!removed) {
    msg::failure(&m_main, removed.error());
    return;
  }
  m_main.removeOrderRow(*id);
}

void OrderCommands::propertiesBtnClick() {
  const std::optional<qint64> id = m_main.selectedOrder();
  if (!id)
    return;
  const auto properties = OrderRepository(m_context.db()).properties(*id);
  if (!properties) {
    msg::failure(&m_main, properties.error());
    return;
  }
  if (!properties->has_value()) {
    msg::warning(&m_main, OrderRepository::notFoundText(*id));
    return;
  }
  propertiesForm().showProperties(*id, **properties);
  propertiesForm().exec();
}

} // namespace vh
