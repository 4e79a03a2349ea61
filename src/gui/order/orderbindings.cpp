// The one table that binds an order's fields to the editor's parts: filling
// a window from an order and collecting an order from it both read it, so a
// field is mapped in one place.
#include "core/order/orderdata.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/guarded.h"
#include "gui/order/carrierpart.h"
#include "gui/order/clientpart.h"
#include "gui/order/documentspage.h"
#include "gui/order/moneypage.h"
#include "gui/order/ordereditor.h"
#include "gui/order/sourcepart.h"
#include "gui/order/termspart.h"

#include "ui_ordereditor.h"

namespace vh {

QList<OrderEditor::Binding> OrderEditor::bindings() {
  Ui::OrderEditor& ui = *m_ui;
  ClientPart* client = ui.ClientGroup;
  TermsPart* terms = ui.TermsGroup;
  CarrierPart* carrier = ui.TransportGroup;
  SourcePart* source = ui.SourceGroup;
  MoneyPage* money = ui.PaymentSheet;
  const auto field = [](auto member, auto* part, auto get, auto set) -> Binding {
    return {[=](const OrderRecord& o) { (part->*set)(o.*member); }, [=](OrderInput& o) { o.*member = (part->*get)(); }};
  };
  // Long texts show from their start.
  const auto text = [](QString OrderTexts::*member, QLineEdit* edit) -> Binding {
    return {[=](const OrderRecord& o) {
              edit->setText(o.*member);
              edit->setCursorPosition(0);
            },
            [=](OrderInput& o) { o.*member = edit->text().trimmed(); }};
  };
  const auto memo = [](auto member, QPlainTextEdit* edit) -> Binding {
    return {[=](const OrderRecord& o) { edit->setPlainText(o.*member); },
            [=](OrderInput& o) { o.*member = edit->toPlainText(); }};
  };
  const auto payment = [money](PaymentSide side, bool OrderRecord::*paid, Money OrderRecord::*sum,
                               QDate OrderRecord::*date, Money OrderRecord::*roubles) -> Binding {
    // A payment date is stored only while paid; unpaid, the page offers today.
    return {[=](const OrderRecord& o) {
              money->setPayment(side, {o.*paid, o.*sum, o.*paid ? o.*date : QDate(), o.*roubles});
            },
            [=](OrderInput& o) {
              const PaymentMark mark = money->payment(side);
              o.*paid = mark.paid;
              o.*sum = mark.sum;
              o.*date = mark.date;
              o.*roubles = mark.roubles;
            }};
  };
  // Filled in this order: a client before its contact person, a carrier
  // before its vehicle and the vehicle before its driver, a currency before
  // its tariff.
  return {
      field(&OrderRecord::start, terms, &TermsPart::start, &TermsPart::setStart),
      field(&OrderRecord::end, terms, &TermsPart::end, &TermsPart::setEnd),
      field(&OrderRecord::totalMinutes, terms, &TermsPart::totalMinutes, &TermsPart::setTotalMinutes),
      field(&OrderRecord::clientId, client, &ClientPart::clientId, &ClientPart::setClientId),
      field(&OrderRecord::contactPersonId, client, &ClientPart::contactPersonId, &ClientPart::setContactPersonId),
      // The stored total stays as it was saved; only the type's minutes are read.
      {[this, terms](const OrderRecord& o) {
         selectComboIdQuietly(m_ui->AutoType, o.vehicleTypeId);
         terms->setVehicleTypeTimes(o.vehicleTypeId == 0 ? VehicleTypeTimes()
                                                         : unwrap(m_lookups.vehicleTypeTimes(o.vehicleTypeId)));
       },
       [this](OrderInput& o) { o.vehicleTypeId = selectedComboId(m_ui->AutoType); }},
      text(&OrderTexts::transportDescription, ui.TransportDescription),
      field(&OrderRecord::sourceId, source, &SourcePart::sourceId, &SourcePart::setSourceId),
      {[source](const OrderRecord& o) { source->setDetail(o.adId, o.dispatcherId); },
       [source](OrderInput& o) {
         o.adId = source->adId();
         o.dispatcherId = source->dispatcherId();
       }},
      text(&OrderTexts::route, ui.Route),
      text(&OrderTexts::load, ui.Load),
      text(&OrderTexts::unload, ui.Unload),
      text(&OrderTexts::destinationCustoms, ui.TO_CUSTOM),
      text(&OrderTexts::cargo, ui.FREIGHT),
      text(&OrderTexts::receiver, ui.RECEIVER),
      memo(&OrderTexts::expedition, ui.EXPEDITION),
      memo(&OrderRecord::comment, ui.Comment),
      field(&OrderRecord::carrierId, carrier, &CarrierPart::carrierId, &CarrierPart::setCarrierId),
      field(&OrderRecord::vehicleId, carrier, &CarrierPart::vehicleId, &CarrierPart::setVehicleId),
      field(&OrderRecord::driverId, carrier, &CarrierPart::driverId, &CarrierPart::setDriverId),
      field(&OrderRecord::managerId, carrier, &CarrierPart::managerId, &CarrierPart::setManagerId),
      // Only an edit archives: a new or duplicated order is stored active.
      {[this](const OrderRecord& o) { m_ui->GoToDone->setChecked(o.done); },
       [this](OrderInput& o) { o.done = !m_insert && m_ui->GoToDone->isChecked(); }},
      field(&OrderRecord::currencyId, money, &MoneyPage::currencyId, &MoneyPage::setCurrencyId),
      field(&OrderRecord::cashType, money, &MoneyPage::cashType, &MoneyPage::setCashType),
      {[money](const OrderRecord& o) { money->setTariff(o.tariffId, o.currencyId); },
       [money](OrderInput& o) { o.tariffId = money->tariffId(); }},
      field(&OrderRecord::freightRate, money, &MoneyPage::freightRate, &MoneyPage::setFreightRate),
      field(&OrderRecord::sum, money, &MoneyPage::sum, &MoneyPage::setSum),
      payment(PaymentSide::Client, &OrderRecord::clientPaid, &OrderRecord::clientSum, &OrderRecord::clientPaymentDate,
              &OrderRecord::clientRoubles),
      payment(PaymentSide::Carrier, &OrderRecord::carrierPaid, &OrderRecord::carrierSum,
              &OrderRecord::carrierPaymentDate, &OrderRecord::carrierRoubles),
      field(&OrderRecord::profit, money, &MoneyPage::profit, &MoneyPage::setProfit),
      field(&OrderRecord::carrierRate, money, &MoneyPage::carrierRate, &MoneyPage::setCarrierRate),
      field(&OrderRecord::carrierCurrencyId, money, &MoneyPage::carrierCurrencyId, &MoneyPage::setCarrierCurrencyId),
      field(&OrderRecord::margin, money, &MoneyPage::margin, &MoneyPage::setMargin),
      // After the parties and the end: the order's own terms and paper trail.
      {[this](const OrderRecord& o) { m_documents->fill(o); }, [this](OrderInput& o) { m_documents->collect(o); }},
  };
}

} // namespace vh
