#include "gui/documents/documentjob.h"

#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/common/waitwork.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace vh {

Result<QString> runDocumentJob(QWidget* parent, const QString& label, const QString& folder, const QString& fileName,
                               std::function<Result<QByteArray>()> build, ExistingDocument existing) {
  std::optional<Result<QString>> outcome;
  runAndWait(parent, label, [&] {
    const Result<QByteArray> document = build();
    outcome = document ? saveDocument(folder, fileName, *document, existing) : Result<QString>(document.error());
  });
  return outcome ? std::move(*outcome) : Result<QString>(Error{QStringLiteral("Документ не создан.")});
}

void deliverDocument(QWidget* parent, AppContext& context, const QString& path, const QString& action) {
  const Result<void> recorded = context.journal().write(action);
  if (!recorded)
    msg::failure(parent, recorded.error());
  openDocument(parent, path);
}

void openDocument(QWidget* parent, const QString& path) {
  // The window may be closed by the time the opener gives up.
  const QPointer<QWidget> owner(parent);
  const auto notOpened = [owner, path] {
    msg::information(owner ? owner.data() : QApplication::activeWindow(),
                     QStringLiteral("Документ сохранен в файле\n%1\n\nНе найдена программа, которая может его "
                                    "открыть.")
                         .arg(QDir::toNativeSeparators(path)));
  };
  if (!Desktop::instance().openWatched(QUrl::fromLocalFile(path), notOpened))
    notOpened();
}

} // namespace vh
