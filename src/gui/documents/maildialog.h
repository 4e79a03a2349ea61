#pragma once

#include "core/mail/mailsettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class MailDialog;
}

namespace vh {

class AppContext;

// "Отправить на E-mail": whom the order request goes to (a carrier's address
// or any typed one) and the office's mail account. "Отправить" checks and
// stores the account, then closes; the request window does the sending.
class MailDialog final : public QDialog {
  Q_OBJECT

public:
  explicit MailDialog(AppContext& context, QWidget* parent = nullptr);
  ~MailDialog() override;

  // Fills the carriers and the stored account, and chooses the order's own
  // carrier with its address (none when the order has no carrier). False
  // when they cannot be read (the user was told).
  bool prepare(qint64 orderId);

  // After "Отправить": the checked account and recipients, and the
  // recipients as typed (for the journal).
  const MailAccount& account() const { return *m_account; }
  QString recipientsText() const;

  void okBtnClick();
  void workerNameChange(int index);

private:
  MailSettings typedSettings() const;
  void showMistake(const MailMistake& mistake);

  std::unique_ptr<Ui::MailDialog> m_ui;
  AppContext& m_context;
  std::optional<MailAccount> m_account;
};

} // namespace vh
