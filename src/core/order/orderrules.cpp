#include "core/order/orderrules.h"

namespace vh {

SourceDetail sourceDetailOf(const QString& source) {
  if (source == u"Реклама")
    return SourceDetail::Advert;
  if (source == u"Диспетчер")
    return SourceDetail::Dispatcher;
  return SourceDetail::None;
}

QString sourceDetailCaption(SourceDetail detail) {
  return detail == SourceDetail::Advert ? QStringLiteral("Вид рекламы:") : QStringLiteral("ФИО диспетчера:");
}

const QList<RequiredField>& requiredFields() {
  using F = OrderField;
  static const QList<RequiredField> fields = {
      {F::Client, {}},          {F::ContactPerson, F::Client},
      {F::VehicleType, {}},     {F::Route, {}},
      {F::Cargo, {}},           {F::Carrier, {}},
      {F::Vehicle, F::Carrier}, {F::Driver, F::Vehicle},
      {F::Manager, F::Carrier}, {F::Source, {}},
      {F::SourceDetail, {}},    {F::Currency, {}},
      {F::CashType, {}},        {F::Tariff, {}},
  };
  return fields;
}

bool isFilled(const OrderInput& o, OrderField field) {
  switch (field) {
  case OrderField::Client: return o.clientId != 0;
  case OrderField::ContactPerson: return o.contactPersonId != 0;
  case OrderField::VehicleType: return o.vehicleTypeId != 0;
  case OrderField::Route: return !o.route.trimmed().isEmpty();
  case OrderField::Cargo: return !o.cargo.trimmed().isEmpty();
  case OrderField::Carrier: return o.carrierId != 0;
  case OrderField::Vehicle: return o.vehicleId != 0;
  case OrderField::Driver: return o.driverId != 0;
  case OrderField::Manager: return o.managerId != 0;
  case OrderField::Source: return o.sourceId != 0;
  case OrderField::SourceDetail:
    return sourceDetailOf(o.shown.source) == SourceDetail::None || o.adId != 0 || o.dispatcherId != 0;
  case OrderField::Currency: return o.currencyId != 0;
  case OrderField::CashType: return o.cashType >= 0 && o.cashType < kCashTypes.size();
  case OrderField::Tariff: return o.tariffId != 0;
  }
  return true;
}

std::optional<OrderField> firstMissingField(const OrderInput& order, const std::function<bool(OrderField)>& fillable) {
  for (const RequiredField& required : requiredFields()) {
    if (isFilled(order, required.field) || !fillable(required.field) ||
        (required.owner && !isFilled(order, *required.owner)))
      continue;
    return required.field;
  }
  return std::nullopt;
}

bool startsBeforeEnd(const OrderRecord& order) {
  return order.start <= order.end;
}

} // namespace vh
