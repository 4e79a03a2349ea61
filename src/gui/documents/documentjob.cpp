#include "gui/documents/documentjob.h"

#include "core/documents/documentfile.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/common/waitwork.h"

#include <QDir>
#include <QUrl>

#include <optional>

namespace vh {

Result<QString> runDocumentJob(QWidget* parent, const QString& label, const QString& folder, const QString& fileName,
                               std::function<Result<QByteArray>()> build) {
  std::optional<Result<QString>> outcome;
  runAndWait(parent, label, [&] {
    const Result<QByteArray> document = build();
    outcome = document ? saveDocument(folder, fileName, *document) : Result<QString>(document.error());
  });
  return outcome ? std::move(*outcome) : Result<QString>(Error{QStringLiteral("Документ не создан.")});
}

void deliverDocument(QWidget* parent, AppContext& context, const QString& path, const QString& action) {
  const Result<void> recorded = context.journal().write(action);
  if (!recorded)
    msg::failure(parent, recorded.error());
  if (!Desktop::instance().open(QUrl::fromLocalFile(path)))
    msg::information(parent, QStringLiteral("Документ сохранен в файле\n%1\n\nНе найдена программа, которая может "
                                            "его открыть.")
                                 .arg(QDir::toNativeSeparators(path)));
}

} // namespace vh
