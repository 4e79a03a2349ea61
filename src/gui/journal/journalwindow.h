#pragma once

#include "core/journal/journalrepository.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class JournalWindow;
}

namespace vh {

class AppContext;
class JournalModel;
class JournalFilterDialog;

// "Журнал действий": the entries of the users this user may see, newest
// first, with a filter by period and login and each entry's detail.
class JournalWindow final : public QDialog {
  Q_OBJECT

public:
  JournalWindow(AppContext& context, QWidget* parent = nullptr);
  ~JournalWindow() override;

  JournalFilterDialog* filterForm() const { return m_filterForm; }
  int entryCount() const;

  void chooseFilter();
  void clearFilter();
  void showDetails();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void open();
  void refill();
  // The entries read that match the search field.
  void showFound();

  std::unique_ptr<Ui::JournalWindow> m_ui;
  AppContext& m_context;
  JournalRepository m_repository;
  JournalModel* m_model = nullptr;
  JournalFilterDialog* m_filterForm = nullptr;
  QStringList m_logins;
  QList<JournalEntry> m_entries;
  std::optional<JournalFilter> m_filter;
};

} // namespace vh
