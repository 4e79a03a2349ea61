// Measures the register at the sizes of a long-used office: reading it
// whole, reloading only what changed (nothing, ten orders), showing another
// workplace's change by itself and waiting for changes idle, filtering it, preparing the editor for a new order, saving
// an order until the grid shows it, and logging in until the grid is filled; next to each, what the database engine
// alone needs for the same register statement.
//   bench_register [orders ...] [database]
// Without orders it runs 10 000, 100 000 and 300 000. Each size runs in a
// process of its own, so that its peak memory is its own. A database given on
// the command line (for one size) is made when missing and reused otherwise;
// without one, the generated databases are kept in the temporary folder. A
// server's address (postgresql://...) measures the register on that server;
// its database is a generated one copied there with --copy-database.
#include "benchdata.h"
#include "core/db/dialect.h"
#include "core/db/statement.h"
#include "core/register/changewatcher.h"
#include "core/register/orderfilter.h"
#include "core/register/registerrepository.h"
#include "core/rights/loginservice.h"
#include "gui/app/appcontext.h"
#include "gui/app/startup.h"
#include "gui/register/ordercommands.h"
#include "gui/register/quicksearch.h"
#include "gui/register/registermodel.h"
#include "gui/register/registersortproxy.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <time.h>

using vh::bench::peakMemoryMb;

namespace {

constexpr int kRuns = 5;
// Logging in pays for the password hash each time, which is slow by design.
constexpr int kLoginRuns = 3;
const int kDefaultSizes[] = {10000, 100000, 300000};

double median(QList<double> values) {
  if (values.isEmpty())
    return -1;
  std::sort(values.begin(), values.end());
  const qsizetype mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double msSince(const QElapsedTimer& timer) {
  return double(timer.nsecsElapsed()) / 1e6;
}

// Steps through the register statement with SQLite's own interface and
// reads every value once, as any reader must: the floor for a reload.
double sqliteEngineMs(sqlite3* engine, vh::Database& db, const vh::RegisterConditions* conditions) {
  const vh::PositionalStatement statement = vh::toPositional(vh::RegisterRepository::statementText(conditions));
  QElapsedTimer timer;
  timer.start();
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = statement.text.toUtf8();
  if (sqlite3_prepare_v2(engine, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
    return -1;
  for (int i = 0; i < statement.names.size(); ++i) {
    const QVariant value = db.dialect().toEngine(conditions->values.value(statement.names[i]));
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(stmt, i + 1, value.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(stmt, i + 1, value.toDouble()); break;
    default: {
      const QByteArray text = value.toString().toUtf8();
      sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
  }
  qint64 touched = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_INTEGER: touched += sqlite3_column_int64(stmt, c); break;
      case SQLITE_FLOAT: touched += qint64(sqlite3_column_double(stmt, c)); break;
      case SQLITE_NULL: break;
      default: touched += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0);
      }
    }
  }
  sqlite3_finalize(stmt);
  const double ms = msSince(timer);
  // Kept, so that the reads cannot be left out.
  static volatile qint64 sink = 0;
  sink = sink + touched;
  return ms;
}

// The same on a server through libpq: the statement run, its rows received
// and every value looked at once.
double serverEngineMs(PGconn* engine, vh::Database& db, const vh::RegisterConditions* conditions) {
  const vh::PositionalStatement statement = vh::toPositional(vh::RegisterRepository::statementText(conditions), true);
  QElapsedTimer timer;
  timer.start();
  QList<QByteArray> texts;
  std::vector<const char*> params;
  for (const QString& name : statement.names) {
    const QVariant value = db.dialect().toEngine(conditions->values.value(name));
    texts.append(value.isNull() ? QByteArray() : value.toString().toUtf8());
  }
  for (const QByteArray& text : texts)
    params.push_back(text.isNull() ? nullptr : text.constData());
  // Row by row, as the program reads, so that the result is never held whole.
  if (!PQsendQueryParams(engine, statement.text.toUtf8().constData(), int(params.size()), nullptr, params.data(),
                         nullptr, nullptr, 0))
    return -1;
  PQsetSingleRowMode(engine);
  qint64 touched = 0;
  bool failed = false;
  while (PGresult* result = PQgetResult(engine)) {
    const ExecStatusType status = PQresultStatus(result);
    failed = failed || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK);
    for (int row = 0, rows = PQntuples(result), columns = PQnfields(result); row < rows; ++row) {
      for (int column = 0; column < columns; ++column)
        touched += PQgetlength(result, row, column) + *PQgetvalue(result, row, column);
    }
    PQclear(result);
  }
  if (failed)
    return -1;
  const double ms = msSince(timer);
  static volatile qint64 sink = 0;
  sink = sink + touched;
  return ms;
}

double engineMs(vh::Database& db, const vh::RegisterConditions* conditions) {
  if (auto* engine = static_cast<sqlite3*>(vh::engineHandle(db.connection(), "sqlite3*")))
    return sqliteEngineMs(engine, db, conditions);
  return serverEngineMs(static_cast<PGconn*>(vh::engineHandle(db.connection(), "pg_conn*")), db, conditions);
}

// Runs fn on the modal window once its event loop runs.
void whenModal(std::function<void(QDialog*)> fn) {
  QTimer::singleShot(0, [fn] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      fn(dialog);
  });
}

// The program at rest, as a user finds it: the quick search has indexed the
// orders a reload brought in the background.
void settle(vh::RegisterWindow& main) {
  while (main.quickSearch()->isIndexing())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The processor time this process has used, in milliseconds.
double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Another workplace changes orders: their cargo texts, in one transaction.
void changeElsewhere(vh::Database& other, const QList<qint64>& ids, const QString& cargo) {
  vh::Transaction transaction(other);
  for (const qint64 id : ids) {
    vh::Statement q(other, QStringLiteral("UPDATE Заявки SET Груз=:Груз WHERE ID=:ID"));
    q.bind(QStringLiteral("Груз"), cargo).bind(QStringLiteral("ID"), id);
    q.exec();
  }
  transaction.commit();
}

// Until the grid has painted what it shows.
void paint(vh::RegisterWindow& main) {
  main.grid()->viewport()->repaint();
}

// A filter as an office uses it: orders of one route town started within
// two months, archived ones included.
vh::RegisterConditions sampleFilter() {
  vh::OrderFilter filter;
  filter.routeKeyword = QStringLiteral("москва");
  const QDateTime today(QDate::currentDate(), QTime(0, 0));
  filter.started = vh::Bounds<QDateTime>{today.addDays(-60), today};
  return vh::registerConditions(filter);
}

// One line of the result, for the process that prints the table.
void report(QTextStream& out, const char* key, const QString& label, double programMs, double engineMs = -1) {
  out << "@" << key << '\t' << label << '\t' << programMs << '\t' << engineMs << Qt::endl;
}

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

// The measurements at one size, in this process.
int measure(const QString& path, QTextStream& out) {
  auto opened = vh::Database::open(path);
  if (!opened) {
    out << opened.error().text << Qt::endl;
    return 1;
  }
  vh::Database& db = **opened;
  vh::RegisterRepository repository(db);
  const auto active = repository.countActive();
  out << "@active\t" << (active ? *active : -1) << Qt::endl;
  QElapsedTimer timer;

  // Logging in until the grid is filled, as start-up does it.
  std::optional<vh::LoginOutcome> session;
  QList<double> login, loginEngine;
  for (int run = 0; run < kLoginRuns; ++run) {
    loginEngine.append(engineMs(db, nullptr));
    timer.restart();
    auto outcome = vh::LoginService(db).login(QStringLiteral("Administrator"), QStringLiteral("admin"));
    if (!outcome || !*outcome) {
      out << "cannot log in as Administrator with the password \"admin\"" << Qt::endl;
      return 1;
    }
    vh::AppContext context(db, vh::AppConfig(QDir::tempPath()));
    context.startSession((*outcome)->session);
    vh::RegisterWindow main(context, (*outcome)->view);
    main.show();
    main.reloadRegister(false);
    paint(main);
    login.append(msSince(timer));
    session = std::move(*outcome);
  }

  vh::AppContext context(db, vh::AppConfig(QDir::tempPath()));
  context.startSession(session->session);
  vh::RegisterWindow main(context, session->view);
  main.show();
  main.reloadRegister(false);
  QApplication::processEvents();

  QList<double> reload, reloadEngine;
  for (int run = 0; run < kRuns; ++run) {
    settle(main);
    reloadEngine.append(engineMs(db, nullptr));
    timer.restart();
    main.readAll(false);
    paint(main);
    reload.append(msSince(timer));
  }

  // Reloads that read only what changed since the last one: nothing, and
  // ten orders saved at another workplace.
  auto opened2 = vh::Database::open(path);
  if (!opened2) {
    out << opened2.error().text << Qt::endl;
    return 1;
  }
  vh::Database& other = **opened2;
  // These paint what the grid asks to paint (the changed rows), not the whole grid.
  QList<double> unchanged, tenChanged;
  for (int run = 0; run < kRuns; ++run) {
    settle(main);
    timer.restart();
    main.reloadRegister(false);
    QCoreApplication::processEvents();
    unchanged.append(msSince(timer));
  }
  const int shownRows = main.registerModel()->rowCount();
  for (int run = 0; run < kRuns; ++run) {
    QList<qint64> ids;
    for (int n = 0; n < 10; ++n)
      ids.append(main.registerModel()->rowAt((shownRows / 10) * n + run).id);
    changeElsewhere(other, ids, QStringLiteral("Груз %1").arg(run));
    settle(main);
    timer.restart();
    main.reloadRegister(false);
    QCoreApplication::processEvents();
    tenChanged.append(msSince(timer));
  }

  // From another workplace's commit until the grid shows its change, and
  // what waiting for changes costs while nothing changes.
  main.changeWatcher()->setActive(true);
  QList<double> live;
  for (int run = 0; run < kRuns; ++run) {
    settle(main);
    const qint64 id = main.registerModel()->rowAt(run).id;
    const QString cargo = QStringLiteral("Живой груз %1").arg(run);
    changeElsewhere(other, {id}, cargo);
    timer.restart();
    const auto shownCargo = [&] {
      const int row = main.registerModel()->rowOfId(id);
      return row >= 0 ? main.registerModel()->cellText(row, vh::RegisterModel::ColCargo) : QString();
    };
    while (shownCargo() != cargo && timer.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    paint(main);
    live.append(msSince(timer));
  }
  settle(main);
  const double idleSeconds = 20;
  const double idleCpu = cpuMs();
  timer.restart();
  QEventLoop idle;
  QTimer::singleShot(int(idleSeconds * 1000), &idle, &QEventLoop::quit);
  idle.exec();
  const double idlePercent = (cpuMs() - idleCpu) / msSince(timer) * 100;
  main.changeWatcher()->setActive(false);

  const vh::RegisterConditions conditions = sampleFilter();
  main.setFilter(conditions);
  QList<double> filter, filterEngine;
  for (int run = 0; run < kRuns; ++run) {
    settle(main);
    filterEngine.append(engineMs(db, &conditions));
    timer.restart();
    main.readAll(true);
    paint(main);
    filter.append(msSince(timer));
  }
  const int filtered = main.registerModel()->rowCount();
  main.reloadRegister(false);

  vh::OrderEditor& editor = main.orderCommands().editor();
  QList<double> prepare;
  settle(main);
  for (int run = 0; run < kRuns; ++run) {
    timer.restart();
    editor.prepareNewOrder();
    prepare.append(msSince(timer));
  }

  // A copy of the last order, stored from the editor: from the click on "OK"
  // until the grid shows the new order selected.
  QAction* duplicate = main.findChild<QAction*>(QStringLiteral("DublicateBtn"));
  QList<double> save;
  bool saved = true;
  for (int run = 0; run < kRuns && saved; ++run) {
    settle(main);
    const int rows = main.registerModel()->rowCount();
    main.selectOrder(main.registerModel()->rowAt(rows - 1).id);
    whenModal([&](QDialog* dialog) {
      timer.restart();
      dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    duplicate->trigger();
    paint(main);
    save.append(msSince(timer));
    saved =
        main.registerModel()->rowCount() == rows + 1 && main.selectedOrder() == main.registerModel()->rowAt(rows).id;
  }
  if (!saved)
    out << "the saved order did not show in the grid" << Qt::endl;

  report(out, "reload", QStringLiteral("reload"), median(reload), median(reloadEngine));
  report(out, "unchanged", QStringLiteral("reload, nothing changed"), median(unchanged), median(reloadEngine));
  report(out, "changed", QStringLiteral("reload, 10 changed"), median(tenChanged), median(reloadEngine));
  report(out, "live", QStringLiteral("other's commit to grid"), median(live));
  out << "@idle\t" << idlePercent << Qt::endl;
  report(out, "filter", QStringLiteral("filter (%1 orders)").arg(filtered), median(filter), median(filterEngine));
  report(out, "editor", QStringLiteral("prepare new order"), median(prepare));
  report(out, "save", QStringLiteral("save, grid shows it"), median(save));
  report(out, "login", QStringLiteral("login to filled grid"), median(login), median(loginEngine));
  out << "@peak\t" << peakMemoryMb() << Qt::endl;

  measureQuickSearch(repository, out);
  return saved ? 0 : 1;
}

struct Timing {
  QString key;
  QString label;
  double programMs = -1;
  double engineMs = -1;
};

struct Measured {
  qint64 active = 0;
  long peakMb = 0;
  double idlePercent = -1;
  QList<Timing> timings;

  double programMs(const QString& key) const {
    for (const Timing& t : timings) {
      if (t.key == key)
        return t.programMs;
    }
    return -1;
  }
};

// Runs this program with the arguments; its "@" lines are results, the rest is passed on.
bool runChild(const QStringList& arguments, QTextStream& out, Measured* measured) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  if (!child.waitForStarted())
    return false;
  QByteArray pending;
  const auto takeLines = [&] {
    pending += child.readAllStandardOutput();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      if (!line.startsWith(u'@') || !measured) {
        out << line << Qt::endl;
        continue;
      }
      const QStringList parts = line.mid(1).split(u'\t');
      if (parts[0] == u"active")
        measured->active = parts.value(1).toLongLong();
      else if (parts[0] == u"peak")
        measured->peakMb = parts.value(1).toLong();
      else if (parts[0] == u"idle")
        measured->idlePercent = parts.value(1).toDouble();
      else
        measured->timings.append({parts[0], parts.value(1), parts.value(2).toDouble(), parts.value(3).toDouble()});
    }
  };
  while (!child.waitForFinished(200))
    takeLines();
  takeLines();
  return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QString cell(double value, int width, int precision = 0) {
  return (value < 0 ? QStringLiteral("-") : QString::number(value, 'f', precision)).rightJustified(width);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vh::prepareApplication(app);
  QTextStream out(stdout);
  const QStringList args = app.arguments().mid(1);

  if (args.value(0) == u"--generate" || args.value(0) == u"--measure") {
    const int orders = args.value(1).toInt();
    const QString path = args.value(2);
    if (args[0] == u"--generate")
      return vh::bench::openGenerated(path, orders, out) ? 0 : 1;
    return measure(path, out);
  }

  QList<int> sizes;
  QString path;
  for (const QString& arg : args) {
    bool number = false;
    const int orders = arg.toInt(&number);
    if (number && orders > 0)
      sizes.append(orders);
    else
      path = arg;
  }
  if (sizes.isEmpty())
    sizes = QList<int>(std::begin(kDefaultSizes), std::end(kDefaultSizes));
  if (!path.isEmpty() && sizes.size() > 1) {
    out << "a database path goes with one size of register only" << Qt::endl;
    return 2;
  }
  const QString keep = QDir::temp().filePath(QStringLiteral("verholm-bench"));
  QDir().mkpath(keep);

  QList<QPair<int, Measured>> results;
  for (const int orders : sizes) {
    const QString file =
        path.isEmpty() ? QDir(keep).filePath(QStringLiteral("register-%1-orders-v2.db").arg(orders)) : path;
    out << "== " << orders << " orders, " << file << Qt::endl;
    Measured measured;
    // A server's database is made by copying a generated file onto it.
    const bool server = vh::Database::isServerAddress(file);
    if ((!server && !runChild({QStringLiteral("--generate"), QString::number(orders), file}, out, nullptr)) ||
        !runChild({QStringLiteral("--measure"), QString::number(orders), file}, out, &measured)) {
      out << "the measurement at " << orders << " orders failed" << Qt::endl;
      return 1;
    }
    results.append({orders, measured});
  }

  out << Qt::endl
      << "Medians of " << kRuns << " runs (login " << kLoginRuns
      << "); engine = the same register statement through the engine's C API (SQLite, libpq on a server)" << Qt::endl;
  out << "  orders  active  operation                      program ms  engine ms  ratio" << Qt::endl;
  for (const auto& [orders, m] : results) {
    for (const Timing& t : m.timings) {
      out << QString::number(orders).rightJustified(8) << QString::number(m.active).rightJustified(8) << "  "
          << t.label.leftJustified(29) << cell(t.programMs, 12) << cell(t.engineMs, 11)
          << (t.engineMs > 0 ? cell(t.programMs / t.engineMs, 7, 2) : cell(-1, 7)) << Qt::endl;
    }
    out << QString::number(orders).rightJustified(8) << QString::number(m.active).rightJustified(8) << "  "
        << QStringLiteral("peak memory, MB").leftJustified(29) << cell(double(m.peakMb), 12) << Qt::endl;
    out << QString::number(orders).rightJustified(8) << QString::number(m.active).rightJustified(8) << "  "
        << QStringLiteral("idle, % of one core").leftJustified(29) << cell(m.idlePercent, 12, 2) << Qt::endl;
  }
  if (results.size() > 1) {
    const Measured& small = results.first().second;
    const Measured& large = results.last().second;
    out << Qt::endl
        << "Growth from " << results.first().first << " to " << results.last().first << " orders (active rows x"
        << QString::number(double(large.active) / double(qMax<qint64>(1, small.active)), 'f', 1) << "):" << Qt::endl;
    for (const Timing& t : large.timings) {
      out << "  " << t.key.leftJustified(12) << " time x"
          << QString::number(t.programMs / qMax(0.001, small.programMs(t.key)), 'f', 1) << Qt::endl;
    }
    out << "  memory       x" << QString::number(double(large.peakMb) / double(qMax(1L, small.peakMb)), 'f', 1)
        << Qt::endl;
  }
  return 0;
}
