#pragma once

#include "core/common/result.h"
#include "core/documents/documentfile.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace vh {

class AppContext;

// Builds a document and saves it as folder/fileName, off the GUI thread. The
// windows keep repainting but take no input meanwhile, the cursor shows that
// the program is busy, and a progress note appears when it takes more than
// a moment. build must not touch the database or any widget. Returns the
// saved file's path, or an error for the user to read.
Result<QString> runDocumentJob(QWidget* parent, const QString& label, const QString& folder, const QString& fileName,
                               std::function<Result<QByteArray>()> build,
                               ExistingDocument existing = ExistingDocument::Replace);

// What follows a saved document: the journal entry, then the document opened
// (see openDocument). A journal that cannot be written is reported; the
// document is opened all the same, since it exists.
void deliverDocument(QWidget* parent, AppContext& context, const QString& path, const QString& action);
// Opens a saved document with the desktop's application, or names the saved
// file when none can open it, also when the desktop's opener gave up only
// after it began.
void openDocument(QWidget* parent, const QString& path);

} // namespace vh
