#include "gui/app/logindialog.h"

#include "gui/common/messages.h"
#include "gui/maintenance/aboutdialog.h"
#include "ui_logindialog.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSettings>

namespace vh {

namespace {
const QString kLastLoginKey = QStringLiteral("Login/LastLogin");
}

LoginDialog::LoginDialog(Database& db, QWidget* parent) :
    LoginDialog(
        [&db](const QString& login, const QString& password) { return LoginService(db).login(login, password); },
        parent) {}

LoginDialog::LoginDialog(LoginAttempt attempt, QWidget* parent) :
    QDialog(parent), m_ui(std::make_unique<Ui::LoginDialog>()), m_attempt(std::move(attempt)) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TLoginForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  QFont title = m_ui->Label3->font();
  title.setPointSizeF(title.pointSizeF() * 1.25);
  title.setBold(true);
  m_ui->Label3->setFont(title);
  m_ui->Label3->setStyleSheet(QStringLiteral("color: #123a63;"));
  m_ui->Image1->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(56, 56));
  m_ui->Image1->setCursor(Qt::PointingHandCursor);
  m_ui->Image1->setToolTip(QStringLiteral("О программе"));
  m_ui->Image1->installEventFilter(this);

  QFont bold = m_ui->Password->font();
  bold.setBold(true);
  m_ui->Password->setFont(bold);
  // Every character shows as a vertical bar.
  m_ui->Password->setStyleSheet(QStringLiteral("lineedit-password-character: 124;"));

  m_ui->Login->setText(rememberedLogin());
  connect(m_ui->OKBtn, &QPushButton::clicked, this, &LoginDialog::logIn);
  connect(m_ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

LoginDialog::~LoginDialog() = default;

QString LoginDialog::rememberedLogin() {
  return QSettings().value(kLastLoginKey, QStringLiteral("Administrator")).toString();
}

void LoginDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With the last login filled in, the password is what is left to type.
  if (m_ui->Login->text().isEmpty()) {
    m_ui->Login->setFocus();
  } else {
    m_ui->Password->setFocus();
    m_ui->Password->selectAll();
  }
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_ui->Image1 && event->type() == QEvent::MouseButtonPress) {
    AboutDialog about(m_support, this);
    about.exec();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void LoginDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0.0, QColor(0xf4, 0xf8, 0xfc));
  gradient.setColorAt(1.0, QColor(0xc9, 0xda, 0xec));
  painter.fillRect(rect(), gradient);
}

void LoginDialog::logIn() {
  const QString login = m_ui->Login->text();
  const QString password = m_ui->Password->text();
  if (login.isEmpty() || password.isEmpty()) {
    msg::error(this, QStringLiteral("Для входа в программу необходимо ввести логин и пароль."));
    return;
  }
  const auto result = m_attempt(login, password);
  if (!result) {
    msg::failure(this, result.error());
    return;
  }
  if (!*result) {
    msg::error(this, QStringLiteral("Нет доступа!"));
    return;
  }
  m_outcome = **result;
  QSettings().setValue(kLastLoginKey, login);
  accept();
}

} // namespace vh
