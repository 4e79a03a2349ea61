#pragma once

#include "core/app/config.h"

#include <QDialog>
#include <QUrl>

namespace vh {

// "О программе": picture, version, title and the support address, on a white
// card without a title bar. A click anywhere but on the address closes it;
// the address starts a letter to the support in the mail program.
class AboutDialog final : public QDialog {
  Q_OBJECT

public:
  explicit AboutDialog(const SupportAddresses& support, QWidget* parent = nullptr);

  // "Версия 1.0": major and minor number of this build.
  static QString versionText();
  // The mailto link of the letter to the support, signed with the name of the
  // account running the program.
  static QUrl supportLetter(const QString& address, const QString& userName);
  static QString accountName();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QString m_address;
};

} // namespace vh
