#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/documents/documentfile.h"
#include "core/documents/invoice.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/directories/directories.h"
#include "gui/directories/directorywindow.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/documentreader.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>

using namespace vh;
using namespace vh::test;

namespace {

const QString kFirm = QStringLiteral("ООО «Верхольм»");
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 9));

// Opens nothing: a desktop without an application for the file.
class NoApplicationDesktop final : public Desktop {
public:
  NoApplicationDesktop() { Desktop::install(this); }
  ~NoApplicationDesktop() override { Desktop::install(nullptr); }
  bool open(const QUrl&) override { return false; }
};

// A register of three orders with a default firm, the request template next
// to the program, and the documents folder beside it.
struct Office {
  explicit Office(const QList<PermissionRow>& rights = {}) : session(false, rights), fixture(session.data()) {
    Clock::setNow([] { return kNow; });
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    for (int i = 0; i < 3; ++i) {
      OrderInput order = fixture.order();
      order.route = QStringLiteral("Маршрут %1").arg(i + 1);
      ids.append(*OrderRepository(session.db()).insert(order, session.data().adminId(), journal));
    }
    data().exec("INSERT INTO Фирмы (Фирма, Телефон, Реквизиты) VALUES ('АО «Альфа»', '1', 'ИНН 1')");
    data().exec("INSERT INTO Фирмы (Фирма, Телефон, Реквизиты, Умолчание) VALUES (:f, '+7 812 555-00-00', "
                "'ИНН 7801234567', True)",
                {{"f", kFirm}});
    QFile::copy(QFINDTESTDATA("../../../resources/БланкЗаявки.docx"), templatePath());
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
  }
  ~Office() { Clock::reset(); }

  TestDatabase& data() { return session.data(); }
  QString templatePath() { return QDir(data().folder()).filePath(QStringLiteral("БланкЗаявки.docx")); }
  QString documents() { return QDir(data().folder()).filePath(QStringLiteral("Отчеты")); }
  QString document(const QString& name) { return QDir(documents()).filePath(name); }
  QAction* command(const char* name) const { return main->findChild<QAction*>(QLatin1String(name)); }
  QString constant(const char* key) {
    return data().scalar("SELECT Значение FROM Константы WHERE Ключ=:k", {{"k", QString::fromLatin1(key)}}).toString();
  }
  qint64 journalSize() { return data().count(QStringLiteral("Протокол")); }
  // Adds the order's row to the selection, as a Ctrl+click does.
  void alsoSelect(qint64 id) {
    const QModelIndex source = main->registerModel()->index(main->registerModel()->rowOfId(id), 0);
    auto* proxy = qobject_cast<QAbstractProxyModel*>(main->grid()->model());
    main->grid()->selectionModel()->select(proxy->mapFromSource(source),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  TestSession session;
  OrderFixture fixture;
  RecordingMessages messages;
  RecordingDesktop desktop;
  QList<qint64> ids;
  std::unique_ptr<RegisterWindow> main;
};

QStringList actionTexts(const QList<QAction*>& actions) {
  QStringList out;
  for (const QAction* action : actions) {
    if (action->isVisible())
      out.append(action->isSeparator() ? QStringLiteral("|") : action->text().remove(u'&'));
  }
  return out;
}

} // namespace

class TestDocumentWindows : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void commandsTakeTheirPlaces() {
    Office office;
    auto* reports = office.main->findChild<QMenu*>(QStringLiteral("ReportSubBtn"));
    QCOMPARE(actionTexts(reports->actions()),
             (QStringList{QStringLiteral("Заявка"), QStringLiteral("Счет"), QStringLiteral("Акт"),
                          QStringLiteral("Счет-фактура"), QStringLiteral("|"),
                          QStringLiteral("Сводный отчет по выделенным заказам"), QStringLiteral("|"),
                          QStringLiteral("Задолженность..."), QStringLiteral("Документы и оплаты"),
                          QStringLiteral("Аналитика...")}));
    QCOMPARE(office.command("WordReportBtn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    QCOMPARE(office.command("TotalPriceBtn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
    QCOMPARE(office.command("WordReportBtn")->toolTip(), QStringLiteral("Выгрузить заявку"));
    QCOMPARE(office.command("TotalPriceBtn")->toolTip(), QStringLiteral("Счет по заказу"));
    const auto toolbar = office.main->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions();
    const auto popup = office.main->findChild<QMenu*>(QStringLiteral("GridPopup"))->actions();
    for (const char* name : {"WordReportBtn", "TotalPriceBtn"}) {
      QVERIFY(toolbar.contains(office.command(name)));
      QVERIFY(popup.contains(office.command(name)));
    }
    QVERIFY(popup.contains(office.command("ActBtn")));
    QVERIFY(popup.contains(office.command("VatInvoiceBtn")));

    // Each command goes with its right, from every place at once.
    Office restricted(
        {{QStringLiteral("WordReportBtn"), true, false}, {QStringLiteral("ExcelReportBtn"), true, false}});
    QVERIFY(!restricted.command("WordReportBtn")->isVisible());
    QVERIFY(!restricted.command("ExcelReportBtn")->isVisible());
    QVERIFY(restricted.command("TotalPriceBtn")->isVisible());
    QVERIFY(!restricted.main->findChild<QMenu*>(QStringLiteral("GridPopup"))
                 ->actions()
                 .contains(restricted.command("WordReportBtn")));
  }

  void documentsNeedASelectedOrder() {
    Office office;
    office.main->grid()->setCurrentIndex({});
    office.command("WordReportBtn")->trigger();
    office.command("TotalPriceBtn")->trigger();
    QCOMPARE(office.messages.texts(),
             (QStringList{QStringLiteral("Выберите заказ в списке."), QStringLiteral("Выберите заказ в списке.")}));
    office.main->grid()->clearSelection();
    office.command("ExcelReportBtn")->trigger();
    QVERIFY(!QDir(office.documents()).exists());
  }

  // The request: default firm chosen, penalties shown and stored, the file
  // saved under the order's number and opened, the journal entry written.
  void orderRequest() {
    Office office;
    const qint64 id = office.ids[1];
    office.main->selectOrder(id);
    QStringList firms;
    QString delayShown;
    NextModal answer([&](QDialog* dialog) {
      auto* company = child<QComboBox>(dialog, "Company");
      for (int i = 0; i < company->count(); ++i)
        firms.append(company->itemText(i));
      QCOMPARE(company->currentText(), kFirm);
      QCOMPARE(dialog->focusWidget(), child(dialog, "ReportBtn"));
      delayShown = child<QLineEdit>(dialog, "DELAY")->text();
      type(dialog, "DELAY", QStringLiteral("500 ₽ за каждый час & \"сутки\""));
      click(dialog, "ReportBtn");
    });
    office.command("WordReportBtn")->trigger();
    QCOMPARE(answer.dialogName(), QStringLiteral("TOrderToWordForm"));
    QVERIFY(!answer.leftOpen());
    QCOMPARE(firms, (QStringList{QStringLiteral("АО «Альфа»"), kFirm}));
    QCOMPARE(delayShown, QStringLiteral("штраф 100 евро за каждые сутки просрочки подачи транспорта"));
    QCOMPARE(office.constant("DELAY"), QStringLiteral("500 ₽ за каждый час & \"сутки\""));

    const QString path = office.document(QStringLiteral("Заявка_%1.docx").arg(id));
    QCOMPARE(office.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(lastAction(office.data()), QStringLiteral("Выгрузка заявки № %1").arg(id));
    const QString text = DocxReader(path).text();
    QVERIFY(text.contains(QStringLiteral("ЗАЯВКА № %1 от ").arg(id)));
    QVERIFY(text.contains(QStringLiteral("Маршрут 2")));
    QVERIFY(text.contains(QStringLiteral("тел.: +7 812 555-00-00")));
    QVERIFY(text.contains(QStringLiteral("500 ₽ за каждый час & \"сутки\"")));
    QVERIFY(office.messages.shown.isEmpty());
  }

  // Without the template: a message naming it, no document, no journal
  // entry, the penalties stored all the same, the window still open.
  void requestWithoutTemplate() {
    Office office;
    QFile::remove(office.templatePath());
    office.main->selectOrder(office.ids[0]);
    const qint64 journal = office.journalSize();
    NextModal answer([&](QDialog* dialog) {
      type(dialog, "DOWNTIME", QStringLiteral("новый простой"));
      click(dialog, "ReportBtn");
    });
    office.command("WordReportBtn")->trigger();
    QVERIFY(answer.leftOpen());
    QCOMPARE(
        office.messages.texts(),
        QStringList{QStringLiteral("Не найден бланк заявки %1.").arg(QDir::toNativeSeparators(office.templatePath()))});
    QCOMPARE(office.messages.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(office.constant("DOWNTIME"), QStringLiteral("новый простой"));
    QCOMPARE(office.journalSize(), journal);
    QVERIFY(office.desktop.opened.isEmpty());
  }

  // A file that cannot be written is named; nothing is journalled or opened.
  void unwritableDocument() {
    Office office;
    const qint64 id = office.ids[0];
    const QString path = office.document(QStringLiteral("Заявка_%1.docx").arg(id));
    QVERIFY(QDir().mkpath(path));
    office.main->selectOrder(id);
    const qint64 journal = office.journalSize();
    NextModal answer([](QDialog* dialog) { click(dialog, "ReportBtn"); });
    office.command("WordReportBtn")->trigger();
    QVERIFY(answer.leftOpen());
    QCOMPARE(office.messages.shown.size(), 1);
    QVERIFY(office.messages.last().text.startsWith(
        QStringLiteral("Не удалось сохранить документ %1:").arg(QDir::toNativeSeparators(path))));
    QCOMPARE(office.journalSize(), journal);
    QVERIFY(office.desktop.opened.isEmpty());
  }

  // The invoice: number proposed after the last one, settings remembered,
  // the file named by number and order, the journal entry written.
  void invoice() {
    Office office;
    office.data().exec("UPDATE Константы SET Значение='41' WHERE Ключ='Number'");
    const qint64 id = office.ids[2];
    office.main->selectOrder(id);
    NextModal answer([&](QDialog* dialog) {
      QCOMPARE(child<QComboBox>(dialog, "Company")->currentText(), kFirm);
      QCOMPARE(child<QSpinBox>(dialog, "Number")->value(), 42);
      QCOMPARE(child<QSpinBox>(dialog, "NDS")->value(), 22);
      child<QSpinBox>(dialog, "NDS")->setValue(0);
      type(dialog, "Director", QStringLiteral("Петров П. П."));
      click(dialog, "ReportBtn");
    });
    office.command("TotalPriceBtn")->trigger();
    QCOMPARE(answer.dialogName(), QStringLiteral("TActReportForm"));
    QVERIFY(!answer.leftOpen());
    QCOMPARE(office.constant("Number"), QStringLiteral("42"));
    QCOMPARE(office.constant("NDS"), QStringLiteral("0"));
    QCOMPARE(office.constant("Director"), QStringLiteral("Петров П. П."));
    const QString path = office.document(QStringLiteral("Счет_42_заказ_%1.xlsx").arg(id));
    QCOMPARE(office.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(lastAction(office.data()), QStringLiteral("Выгрузка Акта выполненных работ"));
    QCOMPARE(office.data().scalar("SELECT Детализация FROM Протокол ORDER BY ID DESC").toString(),
             QStringLiteral("Счет № 42 по заказу № %1").arg(id));
    const XlsxReader sheet(path);
    QCOMPARE(sheet.text(QStringLiteral("A1")), QStringLiteral("Продавец: ") + kFirm);
    QCOMPARE(sheet.text(QStringLiteral("E7")), QStringLiteral("05.03.2026"));
    QCOMPARE(sheet.text(QStringLiteral("D13")), QStringLiteral("Без НДС"));
    QCOMPARE(sheet.text(QStringLiteral("A16")), QStringLiteral("Одна тысяча сто пятьдесят рублей, 00 копеек"));
  }

  // A currency without a language file: the invoice is refused by name, the
  // rate and signatories are kept, no number is taken, nothing is saved or
  // journalled.
  void invoiceWithoutLanguageFile() {
    Office office;
    office.data().exec("UPDATE Валюты SET Язык=''");
    office.main->selectOrder(office.ids[0]);
    const qint64 journal = office.journalSize();
    const QString number = office.constant("Number");
    NextModal answer([](QDialog* dialog) {
      child<QSpinBox>(dialog, "Number")->setValue(7);
      type(dialog, "Director", QStringLiteral("Петров П. П."));
      click(dialog, "ReportBtn");
    });
    office.command("TotalPriceBtn")->trigger();
    QVERIFY(answer.leftOpen());
    QCOMPARE(office.messages.shown.size(), 1);
    QVERIFY(office.messages.last().text.startsWith(QStringLiteral("Для валюты «Рубль» не задан файл языка")));
    QCOMPARE(office.constant("Number"), number);
    QCOMPARE(office.constant("Director"), QStringLiteral("Петров П. П."));
    QCOMPARE(office.journalSize(), journal);
    QVERIFY(!QDir(office.documents()).exists());
  }

  // Another workplace issued the proposed number while the window was open:
  // the invoice takes the next free one, the window says so, and the file and
  // the sheet carry the number taken.
  void invoiceNumberTakenMeanwhile() {
    Office office;
    office.data().exec("UPDATE Константы SET Значение='41' WHERE Ключ='Number'");
    const qint64 id = office.ids[1];
    office.main->selectOrder(id);
    NextModal answer([&](QDialog* dialog) {
      QCOMPARE(child<QSpinBox>(dialog, "Number")->value(), 42);
      auto other = office.data().openAnother();
      JournalWriter journal(*other, QStringLiteral("smirnov"));
      InvoiceRepository invoices(*other);
      VH_VERIFY_OK(invoices.issue(office.ids[0], *invoices.proposal(), journal, [&](int number) {
        return saveDocument(office.documents(), invoiceFileName(number, office.ids[0]), QByteArrayLiteral("x"));
      }));
      click(dialog, "ReportBtn");
    });
    office.command("TotalPriceBtn")->trigger();
    QVERIFY(!answer.leftOpen());
    QCOMPARE(office.messages.texts(),
             QStringList{QStringLiteral("Счет № 42 тем временем выставил другой пользователь. Этот счет выставлен "
                                        "под следующим свободным номером: № 43.")});
    QCOMPARE(office.constant("Number"), QStringLiteral("43"));
    const QString path = office.document(QStringLiteral("Счет_43_заказ_%1.xlsx").arg(id));
    QCOMPARE(office.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(XlsxReader(path).text(QStringLiteral("B7")), QStringLiteral("43"));
  }

  // The summary takes the selected rows in the register's order.
  void summary() {
    Office office;
    office.main->selectOrder(office.ids[2]);
    office.alsoSelect(office.ids[0]);
    office.command("ExcelReportBtn")->trigger();
    const QString path = office.document(QStringLiteral("Сводный_отчет_2026-03-05_14-07-09.xlsx"));
    QCOMPARE(office.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(lastAction(office.data()), QStringLiteral("Выгрузка сводной таблицы заказов"));
    const XlsxReader sheet(path);
    QStringList routes{sheet.text(QStringLiteral("F3")), sheet.text(QStringLiteral("F4"))};
    routes.sort();
    QCOMPARE(routes, (QStringList{QStringLiteral("Маршрут 1"), QStringLiteral("Маршрут 3")}));
    QCOMPARE(sheet.rows(), (QList<int>{1, 2, 3, 4, 6}));
  }

  // Two summaries made in the same second are both kept; and when the
  // desktop's opener runs but finds no application for them, each is still
  // named to the user.
  void summariesOfOneSecondAreBothKept() {
    Office office;
    QTemporaryDir bin;
    QFile opener(QDir(bin.path()).filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\n# as xdg-open answers when no application takes the file\nexit 3\n");
    opener.close();
    QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    Desktop::install(nullptr); // the program's own desktop, which runs the opener

    office.main->selectOrder(office.ids[0]);
    office.command("ExcelReportBtn")->trigger();
    office.command("ExcelReportBtn")->trigger();
    QTRY_COMPARE(office.messages.shown.size(), 2);
    qputenv("PATH", path);
    QStringList said = office.messages.texts();
    said.sort();
    QStringList expected;
    for (const char* name : {"Сводный_отчет_2026-03-05_14-07-09.xlsx", "Сводный_отчет_2026-03-05_14-07-09_2.xlsx"}) {
      const QString file = office.document(QString::fromUtf8(name));
      QCOMPARE(XlsxReader(file).text(QStringLiteral("F3")), QStringLiteral("Маршрут 1"));
      expected.append(QStringLiteral("Документ сохранен в файле\n%1\n\nНе найдена программа, которая может его "
                                     "открыть.")
                          .arg(QDir::toNativeSeparators(file)));
    }
    QCOMPARE(said, expected);
  }

  // The client directory's export: every client of the list, in its order;
  // a document nothing can open is named to the user.
  void clientListExport() {
    Office office;
    NoApplicationDesktop desktop;
    DirectoryWindow window(office.session.context(), clientsDirectory());
    QCOMPARE(child(&window, "ExportBtn")->text(), QStringLiteral("Экспорт в Word"));
    click(&window, "ExportBtn");
    const QString path = office.document(QStringLiteral("Клиенты_2026-03-05.docx"));
    QCOMPARE(lastAction(office.data()), QStringLiteral("Выгрузка клиентов"));
    QCOMPARE(office.messages.texts(),
             QStringList{QStringLiteral("Документ сохранен в файле\n%1\n\nНе найдена программа, которая может его "
                                        "открыть.")
                             .arg(QDir::toNativeSeparators(path))});
    const QStringList texts = DocxReader(path).texts();
    QCOMPARE(texts.value(0), QStringLiteral("Клиенты — 05.03.2026"));
    QCOMPARE(texts.value(3), QString::fromUtf8(OrderFixture::kOtherClient));
    QCOMPARE(texts.value(7), QString::fromUtf8(OrderFixture::kClient));
    QCOMPARE(texts.value(9), QStringLiteral("1. ") + QString::fromUtf8(OrderFixture::kContactPerson));
    QVERIFY(window.isEnabled());
  }

  // The act: numbered by the firm's prefix, recorded, read back; issued
  // again it is reprinted under its number or corrected under a new one; a
  // firm that issues УПД has the command disabled and refused.
  void act() {
    Office office;
    office.data().exec("UPDATE Фирмы SET Префикс='ВХ-', ПлательщикНДС=True, Директор='Петров П. П.', "
                       "ИНН='7801234564', КПП='780101001' WHERE Умолчание=True");
    const qint64 id = office.ids[1];
    office.main->selectOrder(id);
    office.command("ActBtn")->trigger();
    const QString path = office.document(QStringLiteral("Акт_ВХ-1_заказ_%1.xlsx").arg(id));
    QCOMPARE(office.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(lastAction(office.data()), QStringLiteral("Выдача документа"));
    QCOMPARE(office.data().scalar("SELECT Детализация FROM Протокол ORDER BY ID DESC").toString(),
             QStringLiteral("Акт № ВХ-1 от 05.03.2026 по заказу № %1").arg(id));
    const XlsxReader sheet(path);
    QCOMPARE(sheet.text(QStringLiteral("A1")), QStringLiteral("Акт № ВХ-1 от 05.03.2026"));
    QVERIFY(sheet.text(QStringLiteral("A4")).contains(QStringLiteral("ИНН 7801234564, КПП 780101001")));
    QVERIFY(sheet.text(QStringLiteral("B10")).contains(QStringLiteral("Маршрут 2, а/м А123ВС 78")));
    QCOMPARE(office.data().count("ВыданныеДокументы", "Вид=1 AND Заявка_ID=:id", {{"id", id}}), 1);

    office.messages.answers = {QMessageBox::Yes};
    office.command("ActBtn")->trigger();
    QVERIFY(office.messages.last().text.startsWith(
        QStringLiteral("По заказу № %1 уже выдан акт № ВХ-1 от 05.03.2026.").arg(id)));
    QCOMPARE(office.data().count("ВыданныеДокументы", "Вид=1"), 1);
    QCOMPARE(lastAction(office.data()), QStringLiteral("Повторная печать документа"));

    office.messages.answers = {QMessageBox::No};
    office.command("ActBtn")->trigger();
    QCOMPARE(office.data().count("ВыданныеДокументы", "Вид=1"), 2);
    QCOMPARE(office.data().scalar("SELECT НомерДокумента FROM ВыданныеДокументы ORDER BY ID DESC").toString(),
             QStringLiteral("ВХ-2"));
    QVERIFY(QFile::exists(office.document(QStringLiteral("Акт_ВХ-2_заказ_%1.xlsx").arg(id))));

    // The VAT invoice names the act and has its own series.
    office.command("VatInvoiceBtn")->trigger();
    const QString vatInvoice = office.document(QStringLiteral("Счет-фактура_ВХ-1_заказ_%1.xlsx").arg(id));
    QCOMPARE(office.desktop.opened.last(), QUrl::fromLocalFile(vatInvoice));
    QCOMPARE(XlsxReader(vatInvoice).text(QStringLiteral("A10")),
             QStringLiteral("Документ об отгрузке № п/п 1-2 № ВХ-2 от 05.03.2026 (5а)"));
    office.main->selectOrder(office.ids[0]);
    office.command("VatInvoiceBtn")->trigger();
    QVERIFY(
        office.messages.last().text.startsWith(QStringLiteral("По заказу № %1 еще не выдан акт").arg(office.ids[0])));

    office.data().exec("UPDATE Фирмы SET ЗакрывающиеДокументы=1");
    auto* reports = office.main->findChild<QMenu*>(QStringLiteral("ReportSubBtn"));
    Q_EMIT reports->aboutToShow();
    QVERIFY(!office.command("ActBtn")->isEnabled());
    QVERIFY(!office.command("VatInvoiceBtn")->isEnabled());
    office.data().exec("UPDATE Фирмы SET ЗакрывающиеДокументы=0");
    Q_EMIT reports->aboutToShow();
    QVERIFY(office.command("ActBtn")->isEnabled());
  }
};

VH_TEST_MAIN(TestDocumentWindows)
#include "tst_documentwindows.moc"
