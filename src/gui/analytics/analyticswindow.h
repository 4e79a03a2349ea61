#pragma once

#include "core/analytics/analyticsrepository.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;

namespace vh {

class AppContext;
class AnalyticsModel;
class BonusModel;

// "Аналитика": what the orders of a period earned, grouped by month,
// manager, client, carrier, route or vehicle type, as a table with its total,
// as a chart, and the managers' bonuses. A window of its own beside the
// register: a double click on a group lists its orders there.
class AnalyticsWindow final : public QDialog {
  Q_OBJECT

public:
  // Shows the register filtered by these conditions.
  using OrderLister = std::function<void(const RegisterConditions&)>;

  AnalyticsWindow(AppContext& context, OrderLister listOrders, QWidget* parent = nullptr);
  ~AnalyticsWindow() override;

  // Reads the period's figures again.
  void refresh();
  Period period() const;
  Grouping grouping() const;
  AnalyticsModel& model() const { return *m_model; }
  BonusModel& bonusModel() const { return *m_bonusModel; }
  // Whether the window draws charts (the program was built with Qt Charts).
  static bool hasCharts();

private:
  void presetChosen();
  void datesEdited();
  void ordersChanged();
  void listOrders(const QModelIndex& index);
  void storeRate(qint64 userId, const QString& text);
  void exportSheet();
  void saveChart();
  void showChart();
  QStringList notes() const;

  AppContext& m_context;
  OrderLister m_listOrders;
  QComboBox* m_preset = nullptr;
  QDateEdit* m_from = nullptr;
  QDateEdit* m_to = nullptr;
  QComboBox* m_grouping = nullptr;
  QTabWidget* m_pages = nullptr;
  QTableView* m_table = nullptr;
  QLabel* m_note = nullptr;
  QTableView* m_bonusTable = nullptr;
  QLabel* m_bonusNote = nullptr;
  QWidget* m_chartView = nullptr; // a QChartView where charts are built in
  AnalyticsModel* m_model = nullptr;
  BonusModel* m_bonusModel = nullptr;
  QTimer* m_reloadLater = nullptr;
  Grouping m_shownGrouping = Grouping::Month; // the grouping of the rows shown
  bool m_settingDates = false;
};

} // namespace vh
