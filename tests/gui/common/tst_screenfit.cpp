// Every window on a small screen (1024×768) or, with VERHOLM_TEST_SCREEN=scaled,
// on 1280×1024 at 150 %: each opens within the screen's free area and none of
// its buttons or fields lies beyond the screen or outside its window.
#include "gui/app/logindialog.h"
#include "gui/common/screenfit.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/scriptedrates.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace vh;

namespace {

bool scaledScreen() {
  return qgetenv("VERHOLM_TEST_SCREEN") == "scaled";
}

// The commands of the register that open a window of their own.
const char* const kWindowCommands[] = {
    "OrderCreateBtn",   "OrderEditBtn",    "PaymentBtn",       "DublicateBtn",      "PropertiesBtn",
    "ClientManagerBtn", "GroupManagerBtn", "WorkerManagerBtn", "CommandManagerBtn", "SourceManagerBtn",
    "AdvManagerBtn",    "DispManagerBtn",  "TarifManagerBtn",  "ExpensesManager",   "CurrencyManagerBtn",
    "FirmManagerBtn",   "UserManagerBtn",  "StatusManagerBtn", "DataBasePathBtn",   "FilterBtn",
    "ProtocolBtn",      "WordReportBtn",   "TotalPriceBtn",    "DebtsBtn",          "AboutBtn"};

bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

// The part of the control a user can see or scroll to: a control inside a
// scroll area counts as reachable when the scroll area's own view is.
const QWidget* reachablePart(const QWidget* control) {
  const QWidget* shown = control;
  for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<const QScrollArea*>(w))
      shown = scroll->viewport();
  }
  return shown;
}

QRect globalRect(const QWidget* w) {
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Every problem found on the window, one line each.
QStringList problems(QWidget* window) {
  QStringList out;
  const QRect area = ScreenFit::availableArea(window);
  const QString name = window->objectName();
  if (!area.contains(window->frameGeometry()))
    out.append(QStringLiteral("%1: window %2 beyond the screen %3")
                   .arg(name, QVariant(window->frameGeometry()).toString(), QVariant(area).toString()));
  const QRect inner = globalRect(window);
  const auto children = window->findChildren<QWidget*>();
  for (QWidget* control : children) {
    if (!isControl(control) || !control->isVisible() || control->window() != window)
      continue;
    // A spin box's own buttons are part of it.
    if (qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
      continue;
    const QRect rect = globalRect(reachablePart(control));
    if (!area.contains(rect) || !inner.contains(rect))
      out.append(QStringLiteral("%1: %2 (%3) at %4 is cut off")
                     .arg(name, control->objectName(), QLatin1String(control->metaObject()->className()),
                          QVariant(rect).toString()));
    if (qobject_cast<QAbstractSpinBox*>(control) && control->width() < control->minimumSizeHint().width())
      out.append(QStringLiteral("%1: %2 narrower than its text").arg(name, control->objectName()));
  }
  return out;
}

void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void saveShot(QWidget* window, const QString& what) {
  const QString folder = qEnvironmentVariable("VERHOLM_SHOTS");
  if (folder.isEmpty())
    return;
  QDir().mkpath(folder);
  window->grab().save(QDir(folder).filePath(
      QStringLiteral("desk-%1-%2.png").arg(what, scaledScreen() ? QStringLiteral("150") : QStringLiteral("1024x768"))));
}

} // namespace

class TestScreenFit : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    // Windows open as a first-time user's do, not as an earlier run left them.
    QSettings().clear();
    ScreenFit::install(*qApp);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 1280×1024 at 150 % leaves the program 853×683 pixels of its own.
    const QSize expected = scaledScreen() ? QSize(853, 683) : QSize(1024, 768);
    QVERIFY2(qAbs(screen->size().width() - expected.width()) <= 1 &&
                 qAbs(screen->size().height() - expected.height()) <= 1,
             qPrintable(QVariant(screen->size()).toString()));
  }

  void loginWindowFits() {
    test::TestDatabase data;
    LoginDialog login(data.db());
    login.show();
    settle();
    const QStringList found = problems(&login);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  void everyWindowFits() {
    test::TestSession session(true);
    session.context().setRateSource(std::make_shared<test::ScriptedRates>());
    test::RecordingMessages messages;
    test::RecordingDesktop desktop;
    RegisterWindow main(session.context(), ViewSettings());
    main.show();
    main.reloadRegister(false);
    settle();
    QStringList found = problems(&main);
    QVERIFY(main.selectedOrder() || main.grid()->model()->rowCount() > 0);
    main.grid()->selectRow(0);

    for (const char* command : kWindowCommands) {
      QAction* action = main.findChild<QAction*>(QLatin1String(command));
      QVERIFY2(action, command);
      test::NextModal next([&](QDialog* dialog) {
        settle();
        found += problems(dialog);
        // Every page of a window with pages.
        for (QTabWidget* pages : dialog->findChildren<QTabWidget*>()) {
          for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
              continue;
            pages->setCurrentIndex(i);
            settle();
            found += problems(dialog);
            if (dialog->objectName() == QLatin1String("TTransOrderForm") && qstrcmp(command, "OrderEditBtn") == 0)
              saveShot(dialog, pages->widget(i)->objectName());
            else
              saveShot(dialog, dialog->objectName() + u'-' + pages->widget(i)->objectName());
          }
        }
        // A directory's entry editor too.
        if (auto* create = dialog->findChild<QAbstractButton*>(QStringLiteral("NewBtn"));
            create && create->isVisible() && create->isEnabled()) {
          test::onNextModal([&found](QDialog* editor) {
            settle();
            found += problems(editor);
            editor->reject();
          });
          create->click();
        }
      });
      action->trigger();
      settle();
      QVERIFY2(!next.dialogName().isEmpty(), command);
    }
    // The analytics window stays open beside the register instead.
    main.findChild<QAction*>(QStringLiteral("AnalyticsBtn"))->trigger();
    settle();
    auto* analytics = main.findChild<QDialog*>(QStringLiteral("TAnalyticsForm"));
    QVERIFY(analytics && analytics->isVisible());
    auto* pages = analytics->findChild<QTabWidget*>(QStringLiteral("AnalyticsPages"));
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      settle();
      found += problems(analytics);
      saveShot(analytics, analytics->objectName() + u'-' + pages->widget(i)->objectName());
    }
    analytics->close();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  void oversizedStoredWindowIsShrunk() {
    QDialog window;
    window.setObjectName(QStringLiteral("Oversized"));
    window.resize(3000, 2000);
    window.move(-500, -500);
    window.show();
    settle();
    QVERIFY(ScreenFit::availableArea(&window).contains(window.frameGeometry()));
  }
};

int main(int argc, char** argv) {
  // The screen is chosen before the application starts, as a laptop's is.
  QTemporaryDir dir;
  const bool scaled = scaledScreen();
  const QString config = dir.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly))
    return 1;
  file.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, "height": %2,
      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                 .arg(scaled ? 1280 : 1024)
                 .arg(scaled ? 1024 : 768)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
  if (scaled)
    qputenv("QT_SCALE_FACTOR", "1.5");
  else
    qunsetenv("QT_SCALE_FACTOR");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Verholm-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("Verholm-tests"));
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TestScreenFit tc;
  QTEST_SET_MAIN_SOURCE_PATH
  const int failures = QTest::qExec(&tc, argc, argv);
  qInstallMessageHandler(nullptr);
  AsyncJob::waitForAll();
  return failures;
}

#include "tst_screenfit.moc"
