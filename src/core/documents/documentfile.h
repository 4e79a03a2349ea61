#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace vh {

// Where documents are saved: the [Documents] Folder of config.ini (relative
// to the program's folder), by default "Отчеты" next to the program when the
// program may write there, else "Verholm/Отчеты" in the user's documents folder.
QString resolveDocumentsFolder(const QString& configured, const QString& programFolder);

// The documents' file names.
QString requestFileName(qint64 orderId);             // "Заявка_{ID}.docx"
QString invoiceFileName(int number, qint64 orderId); // "Счет_{number}_заказ_{ID}.xlsx"
QString summaryFileName(const QDateTime& at);        // "Сводный_отчет_{yyyy-MM-dd_HH-mm-ss}.xlsx"
QString clientListFileName(const QDate& day);        // "Клиенты_{yyyy-MM-dd}.docx"

// What becomes of an existing file of the document's name.
enum class ExistingDocument {
  // Replaced: the document of one order or invoice made again.
  Replace,
  // Kept: the new one is numbered "_2", "_3", ... (reports named by the
  // second they were made, two of which may share it).
  Keep,
};

// Writes a finished document to folder/fileName, creating the folder. An
// existing file of that name is replaced only once the new one is complete,
// so a failure never leaves a half-written file. Returns the file's path, or
// an error that names the file.
Result<QString> saveDocument(const QString& folder, const QString& fileName, const QByteArray& bytes,
                             ExistingDocument existing = ExistingDocument::Replace);

} // namespace vh
