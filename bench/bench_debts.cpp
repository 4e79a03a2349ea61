// Measures the debts window with many orders: the grouped statement of each
// page, the orders of the largest row, the export of a page, opening the
// window (the clients' page read and shown) and turning to the carriers' page.
//   bench_debts [orders=100000] [database path]
#include "benchdata.h"
#include "core/debts/debtsheet.h"
#include "core/rights/session.h"
#include "gui/app/appcontext.h"
#include "gui/debts/debtswindow.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

using vh::bench::peakMemoryMb;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.db"));
  auto db = vh::bench::openGenerated(path, orders, out);
  if (!db)
    return 1;

  QElapsedTimer timer;
  const QDateTime now = QDateTime::currentDateTime();
  vh::DebtRepository repository(*db);
  for (const vh::DebtSide side : {vh::DebtSide::Clients, vh::DebtSide::Carriers}) {
    const char* name = side == vh::DebtSide::Clients ? "clients" : "carriers";
    for (int run = 1; run <= 3; ++run) {
      timer.restart();
      const auto groups = repository.groups(side, now);
      if (!groups) {
        out << groups.error().text << Qt::endl;
        return 1;
      }
      out << name << " run " << run << ": " << groups->size() << " rows in " << timer.elapsed() << " ms" << Qt::endl;
      if (run == 3 && !groups->isEmpty()) {
        timer.restart();
        const auto owed = repository.orders(side, groups->first().partyId, groups->first().currencyId);
        out << name << ": orders of the largest row: " << (owed ? owed->size() : -1) << " in " << timer.elapsed()
            << " ms" << Qt::endl;
        vh::DebtSheet sheet{side, now.date(), *groups, vh::totalsByCurrency(*groups), {}};
        timer.restart();
        const auto bytes = vh::writeDebtSheet(sheet);
        out << name << ": export " << (bytes ? bytes->size() / 1024 : -1) << " KiB in " << timer.elapsed() << " ms"
            << Qt::endl;
      }
    }
  }

  vh::AppContext context(*db, vh::AppConfig(dir.path()));
  context.startSession(vh::Session{});
  for (int run = 1; run <= 3; ++run) {
    timer.restart();
    vh::DebtsWindow window(context, {});
    window.show();
    QApplication::processEvents();
    const qint64 openMs = timer.elapsed();
    timer.restart();
    window.findChild<QTabWidget*>(QStringLiteral("DebtPages"))->setCurrentIndex(1);
    QApplication::processEvents();
    out << "window run " << run << ": opened and shown in " << openMs << " ms, carriers' page read and shown in "
        << timer.elapsed() << " ms" << Qt::endl;
  }
  out << "peak memory: " << peakMemoryMb() << " MB" << Qt::endl;
  return 0;
}
