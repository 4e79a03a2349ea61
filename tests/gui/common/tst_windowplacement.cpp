#include "gui/common/windowplacement.h"
#include "support/testmain.h"

#include <QDialog>
#include <QMainWindow>
#include <QSettings>

using namespace vh;

namespace {

// A window of the kind each test uses, under a name no other test touches.
std::unique_ptr<QDialog> window(const QString& user) {
  auto dialog = std::make_unique<QDialog>();
  dialog->setObjectName(QStringLiteral("TPlacementTestForm"));
  dialog->resize(300, 200);
  new WindowPlacement(dialog.get(), user);
  return dialog;
}

} // namespace

class TestWindowPlacement : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() { QSettings().remove(QStringLiteral("Windows")); }

  // Size and position come back for the same user only.
  void placementIsKeptPerUser() {
    {
      auto first = window(QStringLiteral("petrova"));
      first->show();
      QVERIFY(QTest::qWaitForWindowExposed(first.get()));
      first->setGeometry(40, 60, 520, 410);
      first->hide();
    }
    auto again = window(QStringLiteral("petrova"));
    QCOMPARE(again->size(), QSize(520, 410));
    auto other = window(QStringLiteral("smirnov"));
    QCOMPARE(other->size(), QSize(300, 200));
  }

  void maximisedStateIsKept() {
    {
      auto first = window(QStringLiteral("petrova"));
      first->showMaximized();
      QVERIFY(QTest::qWaitForWindowExposed(first.get()));
      first->hide();
    }
    auto again = window(QStringLiteral("petrova"));
    QVERIFY(again->windowState().testFlag(Qt::WindowMaximized));
  }

  void mainWindowOpensMaximisedOnSmallScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("1366×768") << QSize(1366, 768) << true;
    QTest::newRow("1024×768") << QSize(1024, 768) << true;
    QTest::newRow("1280×1024") << QSize(1280, 1024) << false;
    QTest::newRow("1920×1080") << QSize(1920, 1080) << false;
  }
  void mainWindowOpensMaximisedOnSmallScreens() {
    QFETCH(QSize, screen);
    QFETCH(bool, maximised);
    QCOMPARE(WindowPlacement::maximisedOn(screen), maximised);
  }

  // The first opening follows the screen; a remembered placement wins.
  void firstOpeningOfTheMainWindow() {
    const bool small = WindowPlacement::maximisedOn(QGuiApplication::primaryScreen()->size());
    {
      QMainWindow main;
      main.setObjectName(QStringLiteral("TPlacementMainForm"));
      main.resize(400, 300);
      new WindowPlacement(&main, QStringLiteral("petrova"), WindowPlacement::FirstOpening::MaximisedOnSmallScreens);
      QCOMPARE(main.windowState().testFlag(Qt::WindowMaximized), small);
      if (!small)
        QCOMPARE(main.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
      main.setWindowState(Qt::WindowNoState);
      main.show();
      QVERIFY(QTest::qWaitForWindowExposed(&main));
      main.resize(420, 310);
      main.hide();
    }
    QMainWindow again;
    again.setObjectName(QStringLiteral("TPlacementMainForm"));
    new WindowPlacement(&again, QStringLiteral("petrova"), WindowPlacement::FirstOpening::MaximisedOnSmallScreens);
    QVERIFY(!again.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(again.size(), QSize(420, 310));
  }
};

VH_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
