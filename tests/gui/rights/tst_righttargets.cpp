// Rights are stored and applied under objectNames: this test builds every
// window a right names and checks that each control, command or page it
// governs exists there under that name, so that a renamed control can never
// silently escape its right.
#include "core/rights/rights.h"
#include "gui/directories/clienteditor.h"
#include "gui/directories/directories.h"
#include "gui/directories/directorywindow.h"
#include "gui/order/ordereditor.h"
#include "gui/register/registerwindow.h"
#include "gui/rights/usereditor.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <functional>
#include <map>
#include <memory>

using namespace vh;

namespace {

// Targets whose window has not been built yet, each with the window that will
// bring it. When that window lands, its lines go: the test fails while a
// target listed here exists, and while one not listed is missing.
struct PendingTarget {
  const char* window;
  const char* object;
  const char* broughtBy;
};
// Every window a right names is built now; a new one lists its targets here
// until it lands, e.g. {"TMainForm", "WordReportBtn", "the order request document"}.
const QList<PendingTarget> kPending = {};

const PendingTarget* pendingFor(const RightTarget& target) {
  for (const PendingTarget& pending : kPending) {
    if (target.window == QLatin1String(pending.window) && target.object == QLatin1String(pending.object))
      return &pending;
  }
  return nullptr;
}

using WindowBuilder = std::function<std::unique_ptr<QWidget>(AppContext&)>;

template <typename Window> WindowBuilder built() {
  return [](AppContext& context) { return std::make_unique<Window>(context); };
}

WindowBuilder directory(DirectoryDescription (*describe)()) {
  return [describe](AppContext& context) { return std::make_unique<DirectoryWindow>(context, describe()); };
}

// Every window a right targets, by its objectName.
const std::map<QString, WindowBuilder>& builders() {
  static const std::map<QString, WindowBuilder> windows = {
      {QStringLiteral("TMainForm"),
       [](AppContext& context) { return std::make_unique<RegisterWindow>(context, ViewSettings()); }},
      {QStringLiteral("TTransOrderForm"), built<OrderEditor>()},
      {QStringLiteral("TClientEditForm"), built<ClientEditor>()},
      {QStringLiteral("TUserEditForm"), built<UserEditor>()},
      {QStringLiteral("TSourceManagerForm"), directory(&orderSourcesDirectory)},
      {QStringLiteral("TClientManagerForm"), directory(&clientsDirectory)},
      {QStringLiteral("TWorkerManagerForm"), directory(&carriersDirectory)},
      {QStringLiteral("TStatusManagerForm"), directory(&statusesDirectory)},
      {QStringLiteral("TUserManagerForm"), directory(&usersDirectory)},
  };
  return windows;
}

} // namespace

class TestRightTargets : public QObject {
  Q_OBJECT

  // Each window is built once, on one database, for all its targets.
  QWidget* windowNamed(const QString& name) {
    auto& window = m_windows[name];
    if (!window)
      window = builders().at(name)(m_session->context());
    return window.get();
  }

  std::unique_ptr<test::TestSession> m_session;
  std::map<QString, std::unique_ptr<QWidget>> m_windows;

private Q_SLOTS:
  void initTestCase() { m_session = std::make_unique<test::TestSession>(); }
  void cleanupTestCase() {
    m_windows.clear();
    m_session.reset();
  }

  void everyTargetExistsUnderItsName_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    for (const QString& key : Rights::keys()) {
      for (const RightTarget& target : Rights::targetsOf(key))
        QTest::addRow("%s: %s.%s", qPrintable(key), qPrintable(target.window), qPrintable(target.object))
            << key << target.window << target.object;
    }
  }
  void everyTargetExistsUnderItsName() {
    QFETCH(QString, window);
    QFETCH(QString, object);
    const auto builder = builders().find(window);
    QVERIFY2(builder != builders().end(), qPrintable(QStringLiteral("no window %1 is known to this test").arg(window)));
    QWidget* built = windowNamed(window);
    QCOMPARE(built->objectName(), window);
    const bool present = built->findChild<QObject*>(object) != nullptr;
    if (const PendingTarget* pending = pendingFor({window, object, RightEffect::Field})) {
      QVERIFY2(
          !present,
          qPrintable(QStringLiteral("%1 now has %2: take it out of the list of pending targets").arg(window, object)));
      qInfo("%s.%s comes with %s", qPrintable(window), qPrintable(object), pending->broughtBy);
      return;
    }
    QVERIFY2(present, qPrintable(QStringLiteral("%1 has no %2").arg(window, object)));
  }

  // The pending list names only targets a right really has.
  void pendingTargetsAreRightTargets() {
    for (const PendingTarget& pending : kPending) {
      bool named = false;
      for (const QString& key : Rights::keys()) {
        for (const RightTarget& target : Rights::targetsOf(key))
          named = named ||
                  (target.window == QLatin1String(pending.window) && target.object == QLatin1String(pending.object));
      }
      QVERIFY2(named, pending.object);
    }
  }
};

VH_TEST_MAIN(TestRightTargets)
#include "tst_righttargets.moc"
