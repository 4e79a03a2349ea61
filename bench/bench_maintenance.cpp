// Measures the database commands on generated data: a backup written while
// the program's connection stays open, and a compaction in place (copy,
// integrity check, replace, reopen), with the file sizes around them.
//   bench_maintenance [orders=100000] [database path]
#include "benchdata.h"
#include "core/maintenance/databasemaintenance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <thread>

using vh::bench::peakMemoryMb;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.db"));
  auto db = vh::bench::openGenerated(path, orders, out);
  if (!db)
    return 1;
  // As the windows run it: on a thread of its own, waited for.
  const vh::RunInBackground onThread = [](const std::function<void()>& work) { std::thread(work).join(); };
  vh::BackupSettings settings;
  settings.folder = dir.filePath(QStringLiteral("Backups"));
  vh::DatabaseMaintenance maintenance(*db, settings);

  QElapsedTimer timer;
  timer.start();
  const vh::Result<QString> backup = maintenance.backUp(onThread, QDateTime::currentDateTime());
  if (!backup) {
    out << backup.error().text << Qt::endl;
    return 1;
  }
  out << "backup: " << timer.elapsed() << " ms, " << QFileInfo(*backup).size() / 1024 << " KiB" << Qt::endl;

  timer.restart();
  const vh::Result<vh::CompactionOutcome> compacted = maintenance.compact(onThread);
  if (!compacted) {
    out << compacted.error().text << Qt::endl;
    return 1;
  }
  out << "compaction: " << timer.elapsed() << " ms, " << compacted->before / 1024 << " KiB -> "
      << compacted->after / 1024 << " KiB, peak memory " << peakMemoryMb() << " MiB" << Qt::endl;
  return 0;
}
