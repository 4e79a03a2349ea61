#pragma once

#include <QStatusBar>

class QLabel;

namespace vh {

// The register's status bar: the active orders, the columns shown, the
// filter (with its icon) or the quick search's finds, the selected rows and
// the user. Its panels keep their objectNames StatusPanel1 to StatusPanel5.
class RegisterStatusBar final : public QStatusBar {
  Q_OBJECT

public:
  explicit RegisterStatusBar(QWidget* parent = nullptr);

  void showActiveOrders(qint64 count);
  void showVisibleFields(int count);
  // The rows shown: count orders, filtered or not; with found, what the
  // quick search found among them.
  void showRows(bool filtered, int count, std::optional<int> found = std::nullopt);
  void showSelected(int count);
  void showUser(const QString& fullName);

  // The text of a panel, 1 to 5, left to right.
  QString panelText(int panel) const;

private:
  QLabel* m_activeOrders;
  QLabel* m_visibleFields;
  QLabel* m_filterIcon;
  QLabel* m_rows;
  QLabel* m_selected;
  QLabel* m_user;
};

} // namespace vh
