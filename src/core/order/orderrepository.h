#pragma once

#include "core/common/result.h"
#include "core/order/orderdata.h"

#include <QByteArray>
#include <QHash>

#include <optional>

namespace vh {

class Database;
class JournalWriter;

// Who registered a new order and when; an invalid moment is the moment of
// saving, as the database sets it.
struct OrderStamp final {
  OrderStamp(qint64 creatorId, QDateTime created = {}) : creatorId(creatorId), created(std::move(created)) {}

  qint64 creatorId;
  QDateTime created;
};

// An order's own statements: loading it into the editor, saving it with its
// attached files, expenses and journal entry, deleting it with its children,
// and its properties. Every change runs in one transaction: all of it is
// stored, or nothing.
class OrderRepository final {
public:
  explicit OrderRepository(Database& db) : m_db(db) {}

  // The order as stored, or nothing when it no longer exists. Its rows are
  // read as stored, also where a directory entry was deleted meanwhile.
  Result<std::optional<StoredOrder>> load(qint64 orderId);
  // The amounts of the expenses stored for the order, by expense kind.
  Result<QHash<qint64, Money>> expenses(qint64 orderId);
  // The order's payments of both sides, in the order they were made.
  Result<OrderPayments> payments(qint64 orderId);
  // The carrier's documents of the order, in the order they were entered.
  Result<QList<CarrierDocument>> carrierDocuments(qint64 orderId);
  // A stored file's content, or nothing when the order has no file of that name.
  Result<std::optional<QByteArray>> attachmentContent(qint64 orderId, const QString& name);

  // Stores a new order and records "Создание заказа № {ID}" at the stamp's
  // moment; returns its ID. A chosen row deleted meanwhile refuses the save,
  // naming the entry as the order's shown texts hold it.
  Result<qint64> insert(const OrderInput& order, const OrderStamp& stamp, JournalWriter& journal);
  // Stores the changes of an order and records "Редактирование заказа № {ID}"
  // with the change lines as the entry's detail; refused like insert(). loaded
  // is the order as the editor read it: when the stored row or its list of
  // files differs from it, another user saved the order meanwhile and the save
  // is refused.
  Result<void> update(qint64 orderId, const StoredOrder& loaded, const OrderInput& order, const QStringList& changes,
                      JournalWriter& journal);
  // Deletes the order with its expenses and files and records "Удаление заказа № {ID}".
  Result<void> remove(qint64 orderId, JournalWriter& journal);

  // Nothing when the order no longer exists.
  Result<std::optional<OrderProperties>> properties(qint64 orderId);
  // The order's last change; nothing when the order no longer exists.
  Result<std::optional<OrderChange>> lastChange(qint64 orderId);

  // What the user reads when an order was deleted meanwhile.
  static QString notFoundText(qint64 orderId);
  // What the user reads when another user saved the order since it was loaded.
  static QString changedMeanwhileText(qint64 orderId);

private:
  void checkLinks(const OrderInput& order);
  void removeDroppedAttachments(qint64 orderId, const OrderInput& order);
  QStringList storedAttachments(qint64 orderId);
  // storedBefore: the order may have expense rows already (an update).
  void storeExpenses(qint64 orderId, const OrderInput& order, bool storedBefore);
  // Deletes the payments no longer listed, changes the changed ones and adds the new.
  void storePayments(qint64 orderId, const OrderInput& order, bool storedBefore);
  // The carrier's documents as the order lists them now.
  void storeCarrierDocuments(qint64 orderId, const OrderInput& order, bool storedBefore);

  Database& m_db;
};

} // namespace vh
