#include "gui/maintenance/aboutdialog.h"

#include "gui/common/dialogs.h"
#include "gui/maintenance/linklabel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace vh {

AboutDialog::AboutDialog(const SupportAddresses& support, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_address(support.email) {
  setObjectName(QStringLiteral("TAboutForm"));
  setWindowTitle(QStringLiteral("О программе"));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  // The picture runs to the frame; the lines below keep a margin.
  auto* card = new QVBoxLayout(this);
  card->setContentsMargins(1, 1, 1, 18);
  card->setSpacing(12);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(QIcon(QStringLiteral(":/icons/about.svg")).pixmap(QSize(400, 150)));
  card->addWidget(picture);
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(10);
  card->addLayout(layout);

  const auto addLine = [&](const char* name, const QString& text) {
    auto* line = new QLabel(text, this);
    line->setObjectName(QLatin1String(name));
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    return line;
  };
  addLine("Label1", versionText())->setStyleSheet(QStringLiteral("color: #5a6b7d;"));
  QLabel* title = addLine("Label2", QStringLiteral("Автоматизация международных грузоперевозок"));
  title->setWordWrap(false); // one line; the card widens for a large font instead
  QFont bigger = title->font();
  bigger.setPointSizeF(bigger.pointSizeF() * 1.1);
  bigger.setBold(true);
  title->setFont(bigger);
  title->setStyleSheet(QStringLiteral("color: #123a63;"));

  auto* supportLine = new QHBoxLayout;
  supportLine->setSpacing(6);
  supportLine->addStretch();
  auto* caption = new QLabel(QStringLiteral("Поддержка пользователя:"), this);
  caption->setObjectName(QStringLiteral("Label3"));
  supportLine->addWidget(caption);
  auto* link = new LinkLabel(m_address, this);
  link->setObjectName(QStringLiteral("SupportLink"));
  link->setToolTip(QStringLiteral("Написать письмо"));
  connect(link, &LinkLabel::clicked, this,
          [this] { Desktop::instance().open(supportLetter(m_address, accountName())); });
  supportLine->addWidget(link);
  supportLine->addStretch();
  layout->addLayout(supportLine);
  card->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutDialog::versionText() {
  const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(VERHOLM_VERSION));
  return QStringLiteral("Версия %1.%2").arg(version.majorVersion()).arg(version.minorVersion());
}

QString AboutDialog::accountName() {
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty())
      return name;
  }
  return QStringLiteral("Unknown");
}

QUrl AboutDialog::supportLetter(const QString& address, const QString& userName) {
  QUrl letter;
  letter.setScheme(QStringLiteral("mailto"));
  letter.setPath(address);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Verholm"));
  query.addQueryItem(QStringLiteral("body"), QStringLiteral("Здравствуйте, уважаемые разработчики!") +
                                                 QStringLiteral("\r\n").repeated(6) + QStringLiteral("С уважением, ") +
                                                 userName);
  letter.setQuery(query);
  return letter;
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
  event->accept();
  accept();
}

void AboutDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(0x9a, 0xa8, 0xb6));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vh
