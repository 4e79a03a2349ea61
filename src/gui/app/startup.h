#pragma once

#include <QString>

#include <optional>

class QApplication;

namespace vh {

// A start that logs in without the login window, shows the register and
// quits: tells an installation works. Messages go to the error output.
struct LoginCheck final {
  QString login;
  QString password;
  // The exit code of a login the database refused.
  static constexpr int kRefused = 3;
};

// Sets the application up for Russian users: locale, standard button texts, style.
void prepareApplication(QApplication& app);

// The interactive run: reads config.ini in the program's folder, opens the
// database, logs the user in and shows the register. Returns the exit code.
int runProgram(QApplication& app, const QString& programFolder, const std::optional<LoginCheck>& check = {});

} // namespace vh
