#include "gui/maintenance/maintenancecommands.h"

#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/maintenance/databasemaintenance.h"
#include "gui/app/appcontext.h"
#include "gui/common/backgroundwork.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/maintenance/aboutdialog.h"
#include "gui/maintenance/backuprestore.h"
#include "gui/maintenance/dailybackup.h"
#include "gui/maintenance/databaselocationdialog.h"
#include "gui/maintenance/linklabel.h"
#include "gui/register/registerwindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QtDebug>

namespace vh {

namespace {

QString sizeText(qint64 bytes) {
  const QLocale locale;
  if (bytes < 1024 * 1024)
    return QStringLiteral("%1 КБ").arg(locale.toString(double(bytes) / 1024, 'f', 0));
  return QStringLiteral("%1 МБ").arg(locale.toString(double(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

MaintenanceCommands::MaintenanceCommands(RegisterWindow& main) : QObject(&main), m_main(main) {
  AppContext& context = main.context();
  m_daily = new DailyBackup(main, BackupFolder(context.db().path(), context.config().backups()));
  connect(m_daily, &DailyBackup::damageFound, this, &MaintenanceCommands::offerRestore);
}

void MaintenanceCommands::addDatabaseCommands(QMenu* manage) {
  QMenu* database = manage->addMenu(QStringLiteral("База данных"));
  database->setObjectName(QStringLiteral("DataBaseSubBtn"));
  connect(m_main.addCommand(database, "DataBasePathBtn", QStringLiteral("Расположение базы данных...")),
          &QAction::triggered, this, &MaintenanceCommands::dataBasePathBtnClick);
  connect(m_main.addCommand(database, "CompactBaseBtn", QStringLiteral("Сжать и восстановить базу данных...")),
          &QAction::triggered, this, &MaintenanceCommands::compactBaseBtnClick);
  connect(m_main.addCommand(database, "BackupBtn", QStringLiteral("Создать резервную копию")), &QAction::triggered,
          this, &MaintenanceCommands::backupBtnClick);
}

void MaintenanceCommands::addHelpCommands(QMenu* help) {
  connect(m_main.addCommand(help, "HelpBtn", QStringLiteral("Инструкция"), {}, QKeySequence(Qt::Key_F1)),
          &QAction::triggered, this, &MaintenanceCommands::helpBtnClick);
  connect(m_main.addCommand(help, "AboutBtn", QStringLiteral("О программе")), &QAction::triggered, this,
          &MaintenanceCommands::aboutBtnClick);
}

QWidget* MaintenanceCommands::createLinkLine(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("LinkPanel"));
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  auto* line = new QHBoxLayout(panel);
  line->setContentsMargins(8, 6, 8, 6);
  line->setSpacing(4);
  line->addStretch();
  line->addWidget(new QLabel(QStringLiteral("Сайт:"), panel));
  const SupportAddresses& support = m_main.context().config().support();
  auto* link = new LinkLabel(support.site, panel);
  link->setObjectName(QStringLiteral("SiteLink"));
  link->setToolTip(support.productPage);
  connect(link, &LinkLabel::clicked, this,
          [this] { Desktop::instance().open(QUrl(m_main.context().config().support().productPage)); });
  line->addWidget(link);
  line->addStretch();
  return panel;
}

void MaintenanceCommands::startDailyBackup() {
  // A server database is copied by the server's own tools.
  if (!m_main.context().db().isServer())
    m_daily->start();
}

QString MaintenanceCommands::helpIndex(const QString& programFolder) {
  return QDir(programFolder).filePath(QStringLiteral("help/index.html"));
}

void MaintenanceCommands::dataBasePathBtnClick() {
  m_daily->wait();
  DatabaseLocationDialog dialog(
      m_main.context(), [this] { return m_main.saveSettings(); }, &m_main);
  dialog.exec();
  if (dialog.databaseChanged())
    m_main.closeForRelogin();
}

void MaintenanceCommands::compactBaseBtnClick() {
  m_daily->wait();
  AppContext& context = m_main.context();
  DatabaseMaintenance maintenance(context.db(), context.config().backups());
  const Result<CompactionOutcome> compacted =
      maintenance.compact(backgroundRunner(&m_main, QStringLiteral("Сжатие и проверка базы данных...")));
  if (!compacted) {
    msg::failure(&m_main, compacted.error());
    return;
  }
  msg::information(&m_main, QStringLiteral("База данных сжата и проверена.\nРазмер файла: было %1, стало %2.")
                                .arg(sizeText(compacted->before), sizeText(compacted->after)));
}

void MaintenanceCommands::backupBtnClick() {
  m_daily->wait();
  AppContext& context = m_main.context();
  DatabaseMaintenance maintenance(context.db(), context.config().backups());
  std::optional<DamagedDatabase> damage;
  const Result<QString> made = maintenance.backUp(
      backgroundRunner(&m_main, QStringLiteral("Создание резервной копии базы данных...")), Clock::now(), &damage);
  if (damage) {
    offerRestore(*damage);
    return;
  }
  if (!made) {
    msg::failure(&m_main, made.error());
    return;
  }
  msg::information(
      &m_main,
      QStringLiteral("Резервная копия базы данных сохранена в файле «%1».").arg(QDir::toNativeSeparators(*made)));
}

void MaintenanceCommands::offerRestore(const DamagedDatabase& damage) {
  const QString found = QStringLiteral("Файл базы данных поврежден (%1).\nРезервная копия не создана, чтобы "
                                       "поврежденные данные не вытеснили исправные копии; прежние резервные копии "
                                       "сохранены.")
                            .arg(damage.finding.simplified().left(200));
  AppContext& context = m_main.context();
  const BackupFolder folder(context.db().path(), context.config().backups());
  const std::optional<QDateTime> made = damage.goodBackup ? folder.timeOf(*damage.goodBackup) : std::nullopt;
  if (!made) {
    msg::error(&m_main, found + QStringLiteral("\n\nИсправной резервной копии нет. Прекратите работу с программой "
                                               "и обратитесь к администратору."));
    return;
  }
  const QString question = found + QStringLiteral("\n\nВосстановить базу данных из последней исправной резервной "
                                                  "копии от %1? Поврежденный файл будет сохранен в папке резервных "
                                                  "копий.")
                                       .arg(backupTimeText(*made));
  // Settings that cannot be stored in a damaged database do not stand in the way.
  const auto keepSettings = [this] {
    if (const Result<void> kept = m_main.saveSettings(); !kept)
      qWarning().noquote() << "view settings not stored before restoring:" << kept.error().fullText();
    return Result<void>();
  };
  if (restoreFromBackup(&m_main, context, keepSettings, *damage.goodBackup, *made, question))
    m_main.closeForRelogin();
}

void MaintenanceCommands::helpBtnClick() {
  const QString index = helpIndex(m_main.context().config().programFolder());
  if (!QFileInfo(index).isFile()) {
    msg::error(&m_main,
               QStringLiteral("Не найдена инструкция пользователя «%1».").arg(QDir::toNativeSeparators(index)));
    return;
  }
  const auto notOpened = [this, index] {
    msg::error(&m_main, QStringLiteral("Не удалось открыть инструкцию «%1»: не найдена программа для просмотра "
                                       "веб-страниц.")
                            .arg(QDir::toNativeSeparators(index)));
  };
  if (!Desktop::instance().openWatched(QUrl::fromLocalFile(index), notOpened))
    notOpened();
}

void MaintenanceCommands::aboutBtnClick() {
  AboutDialog about(m_main.context().config().support(), &m_main);
  about.exec();
}

} // namespace vh
