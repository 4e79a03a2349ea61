#pragma once

#include "core/debts/reminders.h"

#include <QDockWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vh {

class AppContext;

// The main window's panel "Документы и оплаты" (`RemindersPanel`): the
// reminders grouped by kind (`ReminderList`); a line opens its order.
class RemindersPanel final : public QDockWidget {
  Q_OBJECT

public:
  RemindersPanel(AppContext& context, std::function<void(qint64)> openOrder, QWidget* parent = nullptr);

  // Reads the reminders as of now; false after the failure box.
  bool reload();
  int count() const { return m_count; }
  QTreeWidget* list() const { return m_list; }

private:
  void open(QTreeWidgetItem* item);

  AppContext& m_context;
  std::function<void(qint64)> m_openOrder;
  QTreeWidget* m_list = nullptr;
  QLabel* m_empty = nullptr;
  int m_count = 0;
};

} // namespace vh
