#include "core/documents/documentfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vh {

namespace {

const QString kReports = QStringLiteral("Отчеты");

// Takes path, or the first free "name_2.ext", "name_3.ext", ... beside it,
// by creating the file empty: another program saving at the same moment
// takes the next one. False when no file could be created there (the saving
// then says why).
bool reserveName(QString& path) {
  const QFileInfo info(path);
  for (int n = 2; n < 1000; ++n) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      return true;
    if (!file.exists())
      return false;
    path = info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
  }
  return false;
}

} // namespace

QString resolveDocumentsFolder(const QString& configured, const QString& programFolder) {
  const QDir program(programFolder);
  if (!configured.trimmed().isEmpty())
    return QDir::cleanPath(program.absoluteFilePath(configured.trimmed()));
  const QFileInfo reports(program.filePath(kReports));
  const bool writable =
      reports.exists() ? reports.isDir() && reports.isWritable() : QFileInfo(program.absolutePath()).isWritable();
  if (writable)
    return reports.absoluteFilePath();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(QStringLiteral("Verholm/") + kReports);
}

QString requestFileName(qint64 orderId) {
  return QStringLiteral("Заявка_%1.docx").arg(orderId);
}

QString invoiceFileName(int number, qint64 orderId) {
  return QStringLiteral("Счет_%1_заказ_%2.xlsx").arg(number).arg(orderId);
}

QString summaryFileName(const QDateTime& at) {
  return QStringLiteral("Сводный_отчет_%1.xlsx").arg(at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

QString clientListFileName(const QDate& day) {
  return QStringLiteral("Клиенты_%1.docx").arg(day.toString(Qt::ISODate));
}

Result<QString> saveDocument(const QString& folder, const QString& fileName, const QByteArray& bytes,
                             ExistingDocument existing) {
  if (!QDir().mkpath(folder))
    return Error{QStringLiteral("Не удалось создать папку для документов %1.\nУкажите другую папку в config.ini "
                                "(раздел [Documents], ключ Folder).")
                     .arg(QDir::toNativeSeparators(folder))};
  QString path = QDir(folder).filePath(fileName);
  const bool reserved = existing == ExistingDocument::Keep && reserveName(path);
  QSaveFile file(path);
  // The new file replaces the old one by a rename; the old file's own
  // permissions are not a reason to keep it.
  file.setDirectWriteFallback(false);
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (!written) {
    const QString reason = file.errorString();
    file.cancelWriting();
    if (reserved)
      QFile::remove(path);
    return Error{QStringLiteral("Не удалось сохранить документ %1: %2.\nВозможно, файл открыт в другой программе "
                                "или нет прав на запись в эту папку.")
                     .arg(QDir::toNativeSeparators(path), reason)};
  }
  return path;
}

} // namespace vh
