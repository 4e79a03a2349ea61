#pragma once

#include "core/journal/journalrepository.h"

#include <QDialog>

#include <memory>

namespace Ui {
class JournalFilterDialog;
}

namespace vh {

// The journal's filter: a period of days and, optionally, a login.
class JournalFilterDialog final : public QDialog {
  Q_OBJECT

public:
  explicit JournalFilterDialog(QWidget* parent = nullptr);
  ~JournalFilterDialog() override;

  // Resets the window for a new opening of the journal.
  void reset(const QDate& begin, const QDate& end, const QStringList& logins);
  JournalFilter filter() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Ui::JournalFilterDialog> m_ui;
};

} // namespace vh
