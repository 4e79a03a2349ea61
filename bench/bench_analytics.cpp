// Measures the analytics window with many orders: the one grouped statement of
// each grouping over the last 12 months and over last month, the managers'
// bonuses, the export with its charts, and opening the window.
//   bench_analytics [orders=100000] [database path or postgresql://... address]
// A server's database is a generated file copied there (see the README).
#include "benchdata.h"
#include "core/analytics/analyticssheet.h"
#include "core/register/periodpreset.h"
#include "core/rights/session.h"
#include "gui/analytics/analyticswindow.h"
#include "gui/app/appcontext.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The process' processor time so far, user and system, in milliseconds: on a
// machine shared with other builds it tells the work apart from the waiting.
qint64 cpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
         qint64(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The medians of three runs: wall time and processor time, in milliseconds.
struct Timing {
  qint64 wall = 0;
  qint64 cpu = 0;
};
template <typename Fn> Timing median(Fn&& run) {
  QList<qint64> walls, cpus;
  QElapsedTimer timer;
  for (int i = 0; i < 3; ++i) {
    const qint64 cpu = cpuMs();
    timer.restart();
    run();
    walls.append(timer.elapsed());
    cpus.append(cpuMs() - cpu);
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return {walls[1], cpus[1]};
}

QTextStream& operator<<(QTextStream& out, const Timing& t) {
  return out << qSetFieldWidth(7) << t.wall << qSetFieldWidth(9) << t.cpu << qSetFieldWidth(0);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.db"));
  const auto db = vh::bench::openGenerated(path, orders, out);
  if (!db)
    return 1;

  const QDate today = QDate::currentDate();
  vh::AnalyticsRepository repository(*db);
  bool failed = false;
  out << "   orders  period          view                      rows  wall ms   cpu ms (medians of 3)" << Qt::endl;
  for (const vh::PeriodPreset preset : {vh::PeriodPreset::Last12Months, vh::PeriodPreset::LastMonth}) {
    const auto [from, to] = vh::presetPeriod(preset, today);
    const vh::Period period{from, to};
    const QString periodName =
        preset == vh::PeriodPreset::Last12Months ? QStringLiteral("last 12 months") : QStringLiteral("last month");
    for (const vh::Grouping grouping : vh::kGroupings) {
      qsizetype rows = 0;
      const Timing ms = median([&] {
        const auto read = repository.rows(grouping, period);
        failed = failed || !read;
        rows = read ? read->size() : -1;
      });
      out << qSetFieldWidth(9) << orders << qSetFieldWidth(0) << "  " << periodName.leftJustified(16)
          << vh::groupingCaption(grouping).leftJustified(24) << qSetFieldWidth(6) << rows << ms << Qt::endl;
    }
    qsizetype managers = 0;
    const Timing ms = median([&] {
      const auto read = repository.bonuses(period);
      failed = failed || !read;
      managers = read ? read->size() : -1;
    });
    out << qSetFieldWidth(9) << orders << qSetFieldWidth(0) << "  " << periodName.leftJustified(16)
        << QStringLiteral("бонусы менеджеров").leftJustified(24) << qSetFieldWidth(6) << managers << ms << Qt::endl;
  }

  const auto [from, to] = vh::presetPeriod(vh::PeriodPreset::Last12Months, today);
  for (const vh::Grouping grouping : {vh::Grouping::Month, vh::Grouping::Client}) {
    const auto rows = repository.rows(grouping, {from, to});
    if (!rows)
      return 1;
    vh::AnalyticsSheet sheet{grouping, {from, to}, *rows, {}};
    qint64 size = 0;
    const Timing ms = median([&] {
      const auto bytes = vh::writeAnalyticsSheet(sheet);
      size = bytes ? bytes->size() / 1024 : -1;
    });
    out << "export " << vh::groupingCaption(grouping) << ", " << rows->size() << " rows with charts: " << size
        << " KiB in " << ms.wall << " ms (cpu " << ms.cpu << " ms)" << Qt::endl;
  }

  vh::AppContext context(*db, vh::AppConfig(dir.path()));
  context.startSession(vh::Session{});
  const Timing open = median([&] {
    vh::AnalyticsWindow window(context, {});
    window.show();
    QApplication::processEvents();
  });
  out << "window opened (this month, by month, bonuses, chart) and shown: " << open.wall << " ms (cpu " << open.cpu
      << " ms)" << Qt::endl;
  out << "peak memory: " << vh::bench::peakMemoryMb() << " MB" << Qt::endl;
  return failed ? 1 : 0;
}
