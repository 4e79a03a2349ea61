#include "gui/maintenance/databaselocationdialog.h"

#include "core/db/database.h"
#include "core/maintenance/databasemaintenance.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/maintenance/backuprestore.h"
#include "ui_databaselocationdialog.h"

#include <QDir>
#include <QFileInfo>

namespace vh {

namespace {

const QString kFilter = QStringLiteral("База данных Verholm (*.db)");

bool sameFile(const QString& a, const QString& b) {
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

DatabaseLocationDialog::DatabaseLocationDialog(AppContext& context, std::function<Result<void>()> beforeChange,
                                               QWidget* parent) :
    QDialog(parent),
    m_ui(std::make_unique<Ui::DatabaseLocationDialog>()), m_context(context), m_beforeChange(std::move(beforeChange)) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TDataBasePathForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const BackupFolder backups(m_context.db().path(), m_context.config().backups());
  m_ui->BackupHint->setText(m_context.db().isServer()
                                ? DatabaseMaintenance::serverBackupsText()
                                : QStringLiteral("Резервные копии этой базы данных хранятся в папке «%1». Чтобы "
                                                 "восстановить базу данных, выберите файл копии и нажмите «Применить».")
                                      .arg(QDir::toNativeSeparators(backups.path())));
  // Wider at will; the height stays what the lines need at the narrowest width.
  setMaximumHeight(sizeHint().height());
  connect(m_ui->Path, &QLineEdit::textChanged, this, [this] { m_ui->ApplyBtn->setEnabled(true); });
  connect(m_ui->BrowseBtn, &QPushButton::clicked, this, &DatabaseLocationDialog::browse);
  connect(m_ui->DefaultBtn, &QPushButton::clicked, this, &DatabaseLocationDialog::useDefaultLocation);
  connect(m_ui->ApplyBtn, &QPushButton::clicked, this, &DatabaseLocationDialog::applyLocation);
  connect(m_ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

DatabaseLocationDialog::~DatabaseLocationDialog() = default;

void DatabaseLocationDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // config.ini as it is now, resolved as at start-up.
  const AppConfig config(m_context.config().programFolder());
  m_ui->Path->setText(Database::shownLocation(config.databasePath()));
  m_ui->ApplyBtn->setEnabled(false);
  m_ui->Path->setFocus();
}

QString DatabaseLocationDialog::chosenPath() const {
  const QString typed = QDir::fromNativeSeparators(m_ui->Path->text().trimmed());
  if (typed.isEmpty())
    return {};
  if (Database::isServerAddress(typed))
    return m_ui->Path->text().trimmed();
  return QDir::cleanPath(QDir(m_context.config().folders().data).absoluteFilePath(typed));
}

void DatabaseLocationDialog::browse() {
  const QString chosen = FileDialogs::instance().openFile(this, QStringLiteral("Укажите файл базы данных..."), kFilter);
  if (chosen.isEmpty())
    return;
  m_ui->Path->setText(QDir::toNativeSeparators(chosen));
  m_ui->ApplyBtn->setEnabled(true); // also when the text stays the same
}

void DatabaseLocationDialog::useDefaultLocation() {
  const QString standard = QDir(m_context.config().folders().data).filePath(AppConfig::kDefaultDatabaseFileName);
  m_ui->Path->setText(QDir::toNativeSeparators(standard));
  m_ui->ApplyBtn->setEnabled(true);
}

void DatabaseLocationDialog::applyLocation() {
  const QString path = chosenPath();
  if (Database::isServerAddress(path)) {
    useServer(path);
    return;
  }
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    msg::error(this, QStringLiteral("Путь к базе данных указан неверно."));
    return;
  }
  if (sameFile(path, m_context.db().path())) {
    // Nothing to switch: only config.ini learns the path, as typed.
    const Result<void> stored = AppConfig::storeDatabasePath(m_context.config().programFolder(), path);
    if (!stored) {
      msg::failure(this, stored.error());
      return;
    }
    accept();
    return;
  }
  // A backup is never worked in: its content is restored into the database file.
  const BackupFolder backups(m_context.db().path(), m_context.config().backups());
  if (const auto made = backups.timeOf(path)) {
    restoreFrom(path, *made);
    return;
  }
  moveTo(path);
}

void DatabaseLocationDialog::useServer(const QString& address) {
  if (address == m_context.db().path()) {
    accept();
    return;
  }
  // Checked as the next start will open it.
  if (const auto checked = Database::openPostgres(address, m_context.config().serverTimeouts()); !checked) {
    msg::failure(this, checked.error());
    return;
  }
  storeForNextStart(address);
}

void DatabaseLocationDialog::storeForNextStart(const QString& location) {
  // The running program stays on its database until it starts again, so
  // nothing open is lost midway.
  if (const Result<void> stored = AppConfig::storeDatabasePath(m_context.config().programFolder(), location); !stored) {
    msg::failure(this, stored.error());
    return;
  }
  msg::information(this, QStringLiteral("Расположение базы данных «%1» записано в config.ini. Программа будет "
                                        "работать с этой базой данных после перезапуска.")
                             .arg(Database::shownLocation(location)));
  accept();
}

void DatabaseLocationDialog::moveTo(const QString& path) {
  // Refused before anything is stored or closed.
  if (const Result<void> ours = Database::checkSqliteFile(path); !ours) {
    msg::error(this, ours.error().text);
    return;
  }
  if (m_context.db().isServer()) {
    storeForNextStart(path);
    return;
  }
  if (const Result<void> kept = m_beforeChange(); !kept) {
    msg::failure(this, kept.error());
    return;
  }
  Database& db = m_context.db();
  const QString previous = db.path();
  if (const Result<void> switched = db.switchTo(path); !switched) {
    msg::failure(this, switched.error());
    return;
  }
  if (const Result<void> stored = AppConfig::storeDatabasePath(m_context.config().programFolder(), path); !stored) {
    // The next start would open the old file: stay on it.
    (void)db.switchTo(previous);
    msg::failure(this, stored.error());
    return;
  }
  finishChange(QStringLiteral("Изменение расположения базы данных: %1").arg(path),
               QStringLiteral("Программа работает с базой данных «%1».").arg(QDir::toNativeSeparators(path)));
}

void DatabaseLocationDialog::restoreFrom(const QString& backup, const QDateTime& made) {
  if (m_context.db().isServer()) {
    msg::error(this, QStringLiteral("Файл «%1» — резервная копия базы данных. Программа не работает в резервных "
                                    "копиях, а восстановить из файла базу данных на сервере нельзя; перенести данные "
                                    "на сервер можно командой verholm --copy-database.")
                         .arg(QDir::toNativeSeparators(backup)));
    return;
  }
  const QString question = QStringLiteral("Файл «%1» — резервная копия базы данных от %2.\nВосстановить базу данных из "
                                          "этой копии? Текущее состояние базы данных будет сохранено в новой "
                                          "резервной копии.")
                               .arg(QFileInfo(backup).fileName(), backupTimeText(made));
  if (!restoreFromBackup(this, m_context, m_beforeChange, backup, made, question))
    return;
  m_changed = true;
  accept();
}

void DatabaseLocationDialog::finishChange(const QString& action, const QString& outcome) {
  m_changed = true;
  announceDatabaseChange(this, m_context, action, outcome);
  accept();
}

} // namespace vh
