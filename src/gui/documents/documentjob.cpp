#include "gui/documents/documentjob.h"

#include "core/documents/documentfile.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

#include <memory>
#include <optional>

namespace vh {

namespace {
// Quicker work shows only the busy cursor.
constexpr int kProgressDelayMs = 400;
} // namespace

Result<QString> runDocumentJob(QWidget* parent, const QString& label, const QString& folder, const QString& fileName,
                               std::function<Result<QByteArray>()> build) {
  auto outcome = std::make_shared<std::optional<Result<QString>>>();
  QFutureWatcher<void> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run([outcome, build = std::move(build), folder, fileName] {
    const Result<QByteArray> document = build();
    *outcome = document ? saveDocument(folder, fileName, *document) : Result<QString>(document.error());
  }));

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<QProgressDialog> progress;
  QTimer delay;
  delay.setSingleShot(true);
  QObject::connect(&delay, &QTimer::timeout, [&] {
    progress = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
    progress->setObjectName(QStringLiteral("DocumentProgress"));
    progress->setWindowTitle(msg::kAppTitle);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->show();
  });
  delay.start(kProgressDelayMs);
  // Clicks and keys wait until the document is done, so nothing is started twice.
  if (!watcher.isFinished())
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  watcher.waitForFinished();
  delay.stop();
  progress.reset();
  QApplication::restoreOverrideCursor();
  return outcome->has_value() ? std::move(**outcome) : Result<QString>(Error{QStringLiteral("Документ не создан.")});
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
