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
  order.clientSum = 0;
  order.clientRoubles = 0;
  order.carrierRoubles = 0;
  order.profit = 0;
  return order;
}

} // namespace vh
