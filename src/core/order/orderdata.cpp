#include "core/order/orderdata.h"

#include <QFileInfo>

namespace vh {

QString AttachmentEntry::fileName() const {
  return isNew() ? QFileInfo(newPath).fileName() : text;
}

StoredOrder unpaidCopy(StoredOrder order) {
  order.clientPaid = false;
  order.carrierPaid = false;
  order.clientPaymentDate = {};
  order.carrierPaymentDate = {};
  order.clientSum = {};
  order.clientRoubles = {};
  order.carrierRoubles = {};
  order.profit = {};
  return order;
}

} // namespace vh
