#pragma once

#include "core/order/orderdata.h"
#include "core/order/orderlookups.h"
#include "core/order/orderrepository.h"
#include "core/order/orderrules.h"

#include <QDialog>

class QLabel;

#include <functional>
#include <memory>

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;
class DocumentsPage;
class EarlierCompletion;
class EarlierValuePicker;
class OrderChangedBar;

// The order editor: the one window in which an order is created, changed,
// duplicated or marked as paid. The register's commands prepare it (a new
// order) or load a stored order into it and show it modally. The window saves
// the order itself, closes only after a successful save, and announces what
// it stored through the order events.
//
// It coordinates its parts: the client's and the carrier's side, the terms,
// the source, the money page and the attached files. One table of bindings
// fills them from an order and collects the order from them.
class OrderEditor final : public QDialog {
  Q_OBJECT

public:
  // How a stored order is opened.
  enum class Opening { Edit, Duplicate, Payment };

  explicit OrderEditor(AppContext& context, QWidget* parent = nullptr);
  ~OrderEditor() override;

  // Empties the window for a new order and fills its lists afresh. False,
  // with the error shown, when the directories could not be read.
  bool prepareNewOrder();
  // Fills the window with a stored order. False, with a message shown, when
  // the order no longer exists or could not be read.
  bool loadOrder(qint64 orderId, Opening opening);

  // Saving inserts a new order (a new or duplicated one) rather than updating.
  bool insertsOnSave() const { return m_insert; }
  // The order loaded last, or the one the last save stored.
  qint64 orderId() const { return m_orderId; }
  // The order's total time as shown.
  int totalMinutes() const;

  // The order as the window holds it, as it would be saved.
  OrderInput collectInput() const;
  // Shows the bar when another user saved the open order since it was loaded.
  void checkChangedElsewhere();
  OrderChangedBar* changedBar() const { return m_changedBar; }

public Q_SLOTS:
  // Esc, "Отмена" and the close button: a changed order is not thrown away
  // without asking.
  void reject() override;
  // Closing after a directory window was opened from the editor announces
  // that the directories may have changed.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // One field of the order and where the window shows it.
  struct Binding final {
    std::function<void(const OrderRecord&)> fill;
    std::function<void(OrderInput&)> collect;
  };

  void attachParts();
  void style();
  void makePagesScrollable();
  QList<Binding> bindings();
  // The lists of every part afresh. Throws Failure.
  void fillLists();
  // Throws Failure.
  void fill(const OrderRecord& order);
  // Whether the user's rights show the page's tab.
  bool pageShown(const QWidget* page) const;
  // Whether the user may fill the control: neither it nor its page is hidden
  // or locked by his rights.
  bool userCanFill(const QWidget* control) const;
  void setOpening(const QString& caption, const QString& okCaption, bool insert, QWidget* page);
  // What the window opened with: the tracked texts, which the journal's
  // change lines compare, and with the expenses everything the user can
  // change, which is compared before the window closes unsaved.
  void takeSnapshot();
  static QStringList expenseState(const OrderInput& order);

  // "Обновить" of the bar: the order anew, after asking when something was typed.
  void reloadChanged();
  bool hasUnsavedChanges() const;

  // The payment terms of the side's chosen party onto the documents page.
  void takePartyTerms(PaymentSide side);
  // A new order of a client over his credit limit or late with a payment is
  // saved only when the user says so after the warning.
  bool creditAccepted(const OrderInput& order);
  void vehicleTypeChanged();
  void pickRoute();
  void pickExpedition();
  void pickRemark();

  // The control and caption of a field the order is checked for.
  struct FieldControl final {
    QWidget* field;
    const QLabel* caption;
  };
  FieldControl control(OrderField field) const;
  bool checkComplete(const OrderInput& order);
  void save();

  AppContext& m_context;
  std::unique_ptr<Ui::OrderEditor> m_ui;
  OrderLookups m_lookups;
  OrderRepository m_repository;
  QList<Binding> m_bindings;
  EarlierCompletion* m_completion = nullptr;
  OrderChangedBar* m_changedBar = nullptr;
  DocumentsPage* m_documents = nullptr;
  bool m_filling = false;

  bool m_insert = true;
  bool m_newOrder = true;
  bool m_directoriesOpened = false;
  qint64 m_orderId = 0;
  Opening m_opening = Opening::Edit;
  // The change number of the order as loaded, or as last announced.
  qint64 m_changeSeen = 0;
  // The order as loaded: a save finding it changed since is refused.
  StoredOrder m_loaded;
  // The payments as the order was opened with: the journal names what was
  // added and removed since.
  OrderPayments m_loadedPayments;
  // The tracked fields as the order was opened; the journal lists what differs.
  QStringList m_snapshot;
  QStringList m_openedState;
  // The remark picker keeps what it showed last between openings.
  std::unique_ptr<EarlierValuePicker> m_remarkPicker;
};

} // namespace vh
