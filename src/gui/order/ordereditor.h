#pragma once

#include "core/order/orderdata.h"
#include "core/order/orderlookups.h"
#include "core/order/orderrepository.h"

#include <QDialog>
#include <QSet>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;
class EarlierValuePicker;
class ExpenseGrid;
class MoneyField;
class RoubleConversion;

// The order editor: the one window in which an order is created, changed,
// duplicated or marked as paid. The register's commands prepare it (a new
// order) or load a stored order into it and show it modally. The window saves
// the order itself, closes only after a successful save, and announces what
// it stored through the order events.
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
  int totalMinutes() const { return m_totalMinutes; }

  // The order as the window holds it, as it would be saved.
  OrderInput collectInput() const;

public Q_SLOTS:
  // Esc, "Отмена" and the close button: a changed order is not thrown away
  // without asking.
  void reject() override;
  // Closing after a directory window was opened from the editor announces
  // that the directories may have changed.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The controls of one side of the payment, the client's or the carrier's.
  struct PaymentSide {
    QCheckBox* paid;
    MoneyField* sum;
    QWidget* datePanel;
    QDateEdit* date;
    MoneyField* roubles;
    RoubleConversion* conversion = nullptr;
  };

  void setupControls();
  // Ctrl+F presses the search button of the focused field, Ctrl+Ins its add button.
  void setupFieldShortcuts();
  void pressFieldButton(bool search);
  // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page the user may see.
  void turnPage(int step);
  void connectControls();
  // Runs fn; an engine error is shown and false returned.
  template <typename Fn> bool guarded(Fn&& fn);

  // Whether the user's rights show the page's tab.
  bool pageShown(const QWidget* page) const;
  // Whether the user may fill the control: neither it nor its page is hidden
  // or locked by his rights.
  bool userCanFill(const QWidget* control) const;
  void setOpening(const QString& caption, const QString& okCaption, bool insert, QWidget* page);
  void resetPaymentPage();
  void fillPaymentLists();
  void setCurrencySuffix(const QString& currency);
  void setSpecBlocked(bool blocked);
  void setVehicleTypeTimes(const VehicleTypeTimes& times);
  // What the window opened with: the tracked texts, which the journal's
  // change lines compare, and with the expenses everything the user can
  // change, which is compared before the window closes unsaved.
  void takeSnapshot();
  static QStringList expenseState(const OrderInput& order);
  void updateFileButtons();

  // Look-up cascade.
  void clientNameChange();
  void clientFaceComboChange();
  void autoTypeChange();
  void startDateChange(bool startDateChanged);
  void workerNameChange();
  void autoComboChange();
  void driverComboChange();
  void workerManagerComboChange();
  void orderSourceComboChange();
  void recalcTotalTime();

  // Money page.
  // The chosen currency on the expenses grid, the amounts' suffix and the expense defaults.
  void applyCurrency();
  void currencyTypeChange();
  void tarifChange();
  // The freight rate the chosen tariff gives in the chosen currency.
  Money currentTariffDefault();
  void gridCheckBoxClick(int row, bool ticked);
  void recalcOrderSum();
  void recalcProfit();
  void updateDebt();
  void paymentClick(const PaymentSide& side, bool copyOrderSum);
  void updateRubSum(const PaymentSide& side);

  // Pickers.
  void searchClientBtnClick();
  void searchWorkerBtnClick();
  void selectRouteBtnClick();
  void expeditionSearchBtnClick();
  void commentSearchBtnClick();

  // Directory entries added without leaving the editor.
  void addClientBtnClick();
  void addClientFaceBtnClick();
  void addWorkerBtnClick();
  void addAutoBtnClick();
  void addDriverBtnClick();
  // After a carrier or vehicle was added here: its lists holding one entry are chosen.
  void chooseCarrierSingles();
  void clientManagerBtnClick();
  void workerManagerBtnClick();
  void sourceManagerBtnClick();
  // Refills a list from the directory and selects the entry of the row,
  // without running the list's change handler.
  void refill(QComboBox* combo, const QList<ListEntry>& entries, bool sorted, qint64 selectId = 0);

  // Attachments.
  void addFileBtnClick();
  void delFileBtnClick();
  void openFileBtnClick();
  void saveFileBtnClick();

  // Saving.
  void okBtnClick();
  bool checkComplete();

  struct FieldButtons {
    QWidget* field;
    QAbstractButton* search;
    QAbstractButton* add;
  };

  AppContext& m_context;
  std::unique_ptr<Ui::OrderEditor> m_ui;
  QList<FieldButtons> m_fieldButtons;
  OrderLookups m_lookups;
  OrderRepository m_repository;
  ExpenseGrid* m_grid = nullptr;
  PaymentSide m_client{};
  PaymentSide m_carrier{};
  // The fields with earlier values, in CompletedField order, and those whose
  // list is read when they are next entered.
  QList<QLineEdit*> m_completed;
  QSet<QLineEdit*> m_staleCompletions;

  bool m_insert = true;
  bool m_newOrder = true;
  bool m_directoriesOpened = false;
  qint64 m_orderId = 0;
  // The order as loaded: a save finding it changed since is refused.
  OrderRecord m_loaded;
  int m_totalMinutes = 0;
  int m_minimumMinutes = 0;
  int m_deliveryMinutes = 0;
  bool m_extraShown = false;
  // Set while the window is filled, so that no handler recomputes or cascades.
  bool m_filling = false;
  // The tracked fields as the order was opened; the journal lists what differs.
  QStringList m_snapshot;
  QStringList m_openedState;
  // The default rate of the tariff and currency chosen last: a rate still
  // equal to it was not typed by the user and follows the next tariff.
  Money m_tariffDefault;
  // The remark picker keeps what it showed last between openings.
  std::unique_ptr<EarlierValuePicker> m_remarkPicker;
};

} // namespace vh
