#pragma once

#include "core/order/orderdata.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vh {

// The sources "Реклама" and "Диспетчер" (recognised by their exact names)
// record an advertising channel or a dispatcher as well.
enum class SourceDetail { None, Advert, Dispatcher };
SourceDetail sourceDetailOf(const QString& source);
// The caption of the detail's list: "Вид рекламы:" or "ФИО диспетчера:".
QString sourceDetailCaption(SourceDetail detail);

// The fields an order is checked for before it is saved.
enum class OrderField {
  Client,
  ContactPerson,
  VehicleType,
  Route,
  Cargo,
  Carrier,
  Vehicle,
  Driver,
  Manager,
  Source,
  SourceDetail,
  Currency,
  CashType,
  Tariff,
};

// A field an order cannot be saved without. Its owner is the field its
// entries depend on (a client's contact persons, a carrier's vehicles):
// without the owner it cannot be filled.
struct RequiredField final {
  OrderField field;
  std::optional<OrderField> owner;
};

// The required fields, in the order the editor asks for them.
const QList<RequiredField>& requiredFields();
// Whether the order holds a value for the field.
bool isFilled(const OrderInput& order, OrderField field);
// The first required field the order lacks, among those the user can fill
// (his rights may hide or lock a field) and whose owner is filled; nothing
// when the order is complete.
std::optional<OrderField> firstMissingField(const OrderInput& order, const std::function<bool(OrderField)>& fillable);

// An order starts no later than it ends.
bool startsBeforeEnd(const OrderRecord& order);

} // namespace vh
