#pragma once

#include "core/app/config.h"
#include "core/rights/loginservice.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class LoginDialog;
}

namespace vh {

class Database;

// Checks a login and password: nullopt when refused.
using LoginAttempt = std::function<Result<std::optional<LoginOutcome>>(const QString& login, const QString& password)>;

// The first window of a run: checks the login and password and, on success,
// holds what the run needs to know about the user.
class LoginDialog final : public QDialog {
  Q_OBJECT

public:
  // Checks them against the users of an open database.
  explicit LoginDialog(Database& db, QWidget* parent = nullptr);
  // Checks them as attempt does (on a server, by connecting as the user).
  explicit LoginDialog(LoginAttempt attempt, QWidget* parent = nullptr);
  ~LoginDialog() override;

  // Set after a successful login (the dialog is then accepted).
  const std::optional<LoginOutcome>& outcome() const { return m_outcome; }

  // The login last used successfully on this computer ("Administrator" at first).
  static QString rememberedLogin();
  // The addresses the About window shows; a click on the picture opens it.
  void setSupport(const SupportAddresses& support) { m_support = support; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void logIn();

  std::unique_ptr<Ui::LoginDialog> m_ui;
  LoginAttempt m_attempt;
  std::optional<LoginOutcome> m_outcome;
  SupportAddresses m_support;
};

} // namespace vh
