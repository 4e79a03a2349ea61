#pragma once

#include "core/order/orderlookups.h"

#include <QGroupBox>

#include <optional>

class QComboBox;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;

// The client side of the order editor: the client and his contact person,
// the contact list following the client, the client picker, the adding of
// clients and contact persons, and the clients' directory. Its fill methods
// throw Failure: the editor runs them guarded.
class ClientPart final : public QGroupBox {
  Q_OBJECT

public:
  explicit ClientPart(QWidget* parent = nullptr);

  // Takes its controls from the editor's form.
  void attach(AppContext& context, const Ui::OrderEditor& ui);

  // The clients afresh, nothing chosen.
  void fillLists();

  qint64 clientId() const;
  // Chooses the client's row and lists his contact persons; a row deleted
  // meanwhile leaves the list unchosen.
  void setClientId(qint64 id);
  qint64 contactPersonId() const;
  void setContactPersonId(qint64 id);
  QString clientText() const;
  QString contactPersonText() const;

Q_SIGNALS:
  // The clients' directory window was opened from here.
  void directoryOpened();

private:
  void clientChanged();
  void contactPersonChanged();
  void searchClient();
  void addClient();
  void addContactPerson();
  void openClients();

  AppContext* m_context = nullptr;
  std::optional<OrderLookups> m_lookups;
  QComboBox* m_client = nullptr;
  QComboBox* m_contactPerson = nullptr;
};

} // namespace vh
