// Measures the register with many orders: generating them, the one statement
// that loads them, filling the grid's model, and the quick search: indexing
// the loaded orders and each keystroke of a search typed letter by letter.
//   bench_register [orders=100000] [database path]
#include "benchdata.h"
#include "core/register/registerrepository.h"
#include "gui/register/quicksearch.h"
#include "gui/register/registermodel.h"
#include "gui/register/registersortproxy.h"
#include "gui/register/registerview.h"

#include <QApplication>
#include <QTemporaryDir>

using vh::bench::peakMemoryMb;

namespace {

// The grid as the main window shows it, so that a keystroke pays for the
// view's update too.
void measureQuickSearch(vh::RegisterRepository& repository, QTextStream& out) {
  auto rows = repository.load();
  if (!rows)
    return;
  vh::RegisterModel model;
  vh::RegisterSortProxy proxy(&model);
  vh::RegisterView grid;
  grid.setModel(&proxy);
  grid.resize(1200, 800);
  grid.show();
  QList<int> columns;
  for (int column = 0; column < vh::kRegisterColumnCount; ++column)
    columns.append(column);
  vh::QuickSearch search(&model, &proxy, [columns] { return columns; });
  QElapsedTimer timer;
  timer.start();
  model.setRows(std::move(rows).value());
  while (!search.isReady())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  out << "quick search: " << model.rowCount() << " orders indexed in " << timer.elapsed() << " ms (in the background)"
      << Qt::endl;
  QApplication::processEvents();
  // Typed on and then erased, as a user corrects a name.
  const QString typed = QStringLiteral("Мос1");
  QString text;
  const auto keystroke = [&](const QString& now) {
    timer.restart();
    search.setText(now);
    QApplication::processEvents();
    out << "  \"" << now << "\": " << proxy.rowCount() << " found in " << timer.elapsed() << " ms" << Qt::endl;
  };
  for (const bool sorted : {false, true}) {
    if (sorted) {
      proxy.cycle(vh::RegisterModel::ColId);
      out << "  sorted by number:" << Qt::endl;
    }
    for (const QChar ch : typed)
      keystroke(text += ch);
    while (!text.isEmpty()) {
      text.chop(1);
      keystroke(text);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.db"));

  // A database given on the command line is reused when it exists.
  auto db = vh::bench::openGenerated(path, orders, out);
  if (!db)
    return 1;
  QElapsedTimer timer;
  const long before = peakMemoryMb();
  vh::RegisterRepository repository(*db);
  for (int run = 1; run <= 3; ++run) {
    timer.restart();
    auto rows = repository.load();
    const qint64 loadMs = timer.elapsed();
    if (!rows) {
      out << rows.error().text << Qt::endl;
      return 1;
    }
    const size_t count = rows->size();
    timer.restart();
    vh::RegisterModel model;
    model.setRows(std::move(rows).value());
    // Formatting every cell once, as a full scroll through the grid would.
    qsizetype chars = 0;
    for (int r = 0; r < model.rowCount(); ++r)
      for (int c = 0; c < model.columnCount(); ++c)
        chars += model.cellText(r, c).size();
    out << "run " << run << ": load " << count << " active orders " << loadMs << " ms, model " << timer.elapsed()
        << " ms (" << chars << " characters of text)" << Qt::endl;
  }
  measureQuickSearch(repository, out);
  timer.restart();
  const auto active = repository.countActive();
  out << "count active: " << timer.elapsed() << " ms (" << (active ? *active : -1) << ")" << Qt::endl;
  out << "peak memory: " << peakMemoryMb() << " MB (" << peakMemoryMb() - before << " MB for the register)" << Qt::endl;
  return 0;
}
