#pragma once

#include "core/app/config.h"
#include "core/rights/loginservice.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class LoginDialog;
}

namespace vh {

class Database;

// The first window of a run: checks the login and password and, on success,
// holds what the run needs to know about the user.
class LoginDialog final : public QDialog {
  Q_OBJECT

public:
  explicit LoginDialog(Database& db, QWidget* parent = nullptr);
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
  Database& m_db;
  std::optional<LoginOutcome> m_outcome;
  SupportAddresses m_support;
};

} // namespace vh
