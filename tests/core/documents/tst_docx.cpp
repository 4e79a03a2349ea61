#include "core/documents/clientlist.h"
#include "core/documents/documentfile.h"
#include "core/documents/docxtemplate.h"
#include "core/documents/orderrequest.h"
#include "core/documents/ziparchive.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "support/documentreader.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vh;
using test::DocxReader;

namespace {

const QString kWordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// A template as a word processor saves it: paragraphs of runs, some
// placeholders split over runs of different look, one in the header.
QByteArray fixtureTemplate() {
  const QString body = QStringLiteral(
      "<w:p><w:r><w:t>Заявка № $ID$ от $ORDER_DATE$</w:t></w:r></w:p>"
      // "$ROUTE$" split over three runs, the first one bold.
      "<w:p><w:r><w:t xml:space=\"preserve\">Маршрут: </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>$RO</w:t></w:r>"
      "<w:proofErr w:type=\"spellStart\"/><w:r><w:t>UT</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>E$ "
      "(км)</w:t></w:r></w:p>"
      // The same placeholder twice in one paragraph and once more in a table.
      "<w:p><w:r><w:t>$FIRM$ и снова $FIRM$</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>$FIRM$</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:t>Прочее: $MEMO$; $$ID$; $5 за $NOT_A_PLACEHOLDER$</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>Ставка $WAY_</w:t></w:r><w:r><w:t>PRICE$</w:t></w:r></w:p>");
  const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                          "<w:document xmlns:w=\"%1\"><w:body>%2</w:body></w:document>")
                               .arg(kWordNs, body);
  const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr xmlns:w=\"%1\">"
                                        "<w:p><w:r><w:t>$FIRM$, тел. $FIRM_CONTACT_INFORMATION$</w:t></w:r></w:p>"
                                        "</w:hdr>")
                             .arg(kWordNs);
  ZipArchive archive;
  archive.put(QStringLiteral("[Content_Types].xml"), "<Types/>");
  archive.put(QStringLiteral("word/document.xml"), document.toUtf8());
  archive.put(QStringLiteral("word/header1.xml"), header.toUtf8());
  archive.put(QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG not really", 15));
  return *archive.write();
}

// A zip archive written byte by byte, as a damaged or hostile file may be:
// stored parts whose declared sizes need not be true, names that may repeat.
struct ZipPart {
  QString name;
  QByteArray data;
  quint64 declared = 0; // the uncompressed size the directory claims; 0: the true one
};

void put16(QByteArray& out, quint16 value) {
  out.append(char(value & 0xff)).append(char(value >> 8));
}
void put32(QByteArray& out, quint32 value) {
  put16(out, quint16(value & 0xffff));
  put16(out, quint16(value >> 16));
}
void put64(QByteArray& out, quint64 value) {
  put32(out, quint32(value & 0xffffffff));
  put32(out, quint32(value >> 32));
}

quint32 crc32Of(const QByteArray& data) {
  quint32 crc = 0xffffffff;
  for (const char byte : data) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

QByteArray handMadeZip(const QList<ZipPart>& parts) {
  QByteArray out;
  QByteArray directory;
  for (const ZipPart& part : parts) {
    const QByteArray name = part.name.toUtf8();
    const quint64 size = part.declared ? part.declared : quint64(part.data.size());
    // A size beyond 32 bits goes into a zip64 extra field.
    const bool zip64 = size >= 0xffffffff;
    QByteArray extra;
    if (zip64) {
      put16(extra, 0x0001);
      put16(extra, 8);
      put64(extra, size);
    }
    const quint32 offset = quint32(out.size());
    const auto header = [&](QByteArray& to, bool central) {
      put32(to, central ? 0x02014b50 : 0x04034b50);
      if (central)
        put16(to, 45);
      put16(to, zip64 ? 45 : 20);
      put16(to, 0x0800); // UTF-8 names
      put16(to, 0);      // stored
      put32(to, 0);      // time and date
      put32(to, crc32Of(part.data));
      put32(to, quint32(part.data.size()));
      put32(to, zip64 ? 0xffffffff : quint32(size));
      put16(to, quint16(name.size()));
      put16(to, quint16(extra.size()));
      if (central) {
        put16(to, 0); // comment
        put16(to, 0); // disk
        put16(to, 0);
        put32(to, 0);
        put32(to, offset);
      }
      to.append(name).append(extra);
    };
    header(out, false);
    out.append(part.data);
    header(directory, true);
  }
  const quint32 directoryAt = quint32(out.size());
  out.append(directory);
  put32(out, 0x06054b50);
  put32(out, 0);
  put16(out, quint16(parts.size()));
  put16(out, quint16(parts.size()));
  put32(out, quint32(directory.size()));
  put32(out, directoryAt);
  put16(out, 0);
  return out;
}

QByteArray wordDocument(const QString& body) {
  return QStringLiteral("<w:document xmlns:w=\"%1\"><w:body>%2</w:body></w:document>").arg(kWordNs, body).toUtf8();
}

QString shippedTemplate() {
  return QFINDTESTDATA("../../../resources/БланкЗаявки.docx");
}

} // namespace

class TestDocx : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Every occurrence is replaced, split ones too; inserted texts are never
  // read for placeholders; texts that are not placeholders stay.
  void placeholdersAreFilled() {
    const Placeholders values{
        {QStringLiteral("$ID$"), QStringLiteral("42")},
        {QStringLiteral("$ORDER_DATE$"), QStringLiteral("02.03.2026")},
        {QStringLiteral("$ROUTE$"), QStringLiteral("Москва — $MEMO$ — Берлин")},
        {QStringLiteral("$FIRM$"), QStringLiteral("ООО \"Верхольм\" <Логистик> & Co")},
        {QStringLiteral("$FIRM_CONTACT_INFORMATION$"), QStringLiteral("+7 812 000-00-00")},
        {QStringLiteral("$MEMO$"), QStringLiteral("первая строка\r\nвторая строка\nтретья")},
        // A control character cannot stand in XML: it is dropped.
        {QStringLiteral("$WAY_PRICE$"), QStringLiteral("1500,5\u0001 Евро")},
    };
    const auto filled = fillDocxTemplate(fixtureTemplate(), values);
    VH_VERIFY_OK(filled);
    const DocxReader doc = DocxReader::fromBytes(*filled);
    const QStringList texts = doc.texts();
    QCOMPARE(texts.value(0), QStringLiteral("Заявка № 42 от 02.03.2026"));
    QCOMPARE(texts.value(1), QStringLiteral("Маршрут: Москва — $MEMO$ — Берлин (км)"));
    QCOMPARE(texts.value(2),
             QStringLiteral("ООО \"Верхольм\" <Логистик> & Co и снова ООО \"Верхольм\" <Логистик> & Co"));
    QCOMPARE(texts.value(3), QStringLiteral("ООО \"Верхольм\" <Логистик> & Co"));
    QCOMPARE(texts.value(4),
             QStringLiteral("Прочее: первая строка\nвторая строка\nтретья; $42; $5 за $NOT_A_PLACEHOLDER$"));
    QCOMPARE(texts.value(5), QStringLiteral("Ставка 1500,5 Евро"));
    QCOMPARE(doc.text(QStringLiteral("word/header1.xml")),
             QStringLiteral("ООО \"Верхольм\" <Логистик> & Co, тел. +7 812 000-00-00"));
    // The split placeholder's value takes the look of the run it began in.
    QCOMPARE(doc.paragraphs().value(1).runsBold, (QList<bool>{false, true, false, false}));
    // Other parts travel unchanged.
    const ZipArchive archive = *ZipArchive::read(*filled);
    QCOMPARE(*archive.find(QStringLiteral("word/media/image1.png")), QByteArray("\x89PNG not really", 15));
    QVERIFY(doc.part(QStringLiteral("word/document.xml")).contains("&lt;Логистик&gt; &amp; Co"));
  }

  void notADocument() {
    const auto filled = fillDocxTemplate(QByteArray("plain text, not a zip"), {});
    QVERIFY(!filled);
    ZipArchive noBody;
    noBody.put(QStringLiteral("word/styles.xml"), "<w:styles/>");
    QVERIFY(!fillDocxTemplate(*noBody.write(), {}));
  }

  // Files found by fuzzing: each is refused with a message, the program
  // neither crashes nor sets aside the memory the file claims.
  void brokenArchivesAreRefused_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("message");
    const QByteArray body = wordDocument(QStringLiteral("<w:p><w:r><w:t>$ID$</w:t></w:r></w:p>"));
    QTest::newRow("zip64 part declaring 2^62 bytes")
        << handMadeZip({{QStringLiteral("word/document.xml"), body, quint64(1) << 62}})
        << "часть word/document.xml объявляет размер 4611686018427387904 байта";
    QTest::newRow("part declaring 4 GB") << handMadeZip({{QStringLiteral("word/document.xml"), body, 0xfffffffe}})
                                         << "часть word/document.xml объявляет размер 4294967294 байта";
    QTest::newRow("part longer than the file holds")
        << handMadeZip({{QStringLiteral("word/document.xml"), body, quint64(body.size()) + 10}})
        << "часть word/document.xml повреждена";
    QTest::newRow("two bodies") << handMadeZip({{QStringLiteral("word/document.xml"), body},
                                                {QStringLiteral("word/document.xml"), wordDocument(QString())}})
                                << "часть word/document.xml записана в архиве дважды";
  }
  void brokenArchivesAreRefused() {
    QFETCH(QByteArray, archive);
    QFETCH(QString, message);
    // The builder itself makes readable archives.
    VH_VERIFY_OK(ZipArchive::read(handMadeZip({{QStringLiteral("word/document.xml"), "<x/>"}})));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("БланкЗаявки.docx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    const auto built = buildOrderRequest(path, {{QStringLiteral("$ID$"), QStringLiteral("42")}});
    QVERIFY(!built);
    QVERIFY2(built.error().text.startsWith(QStringLiteral("Не удалось прочитать бланк заявки %1: файл не является "
                                                          "документом Word (.docx) или поврежден: %2")
                                               .arg(path, message)),
             qPrintable(built.error().text));
  }

  // Elements nested two hundred thousand deep, around a paragraph and inside
  // one, are walked without recursion: the placeholder at the bottom is filled.
  void deepNestingIsFilled() {
    constexpr int kDepth = 200000;
    QString body;
    body.reserve(kDepth * 16);
    for (int i = 0; i < kDepth; ++i)
      body += QStringLiteral("<w:sdt>");
    body += QStringLiteral("<w:p>");
    for (int i = 0; i < kDepth; ++i)
      body += QStringLiteral("<w:r>");
    body += QStringLiteral("<w:t>№ $ID$</w:t>");
    for (int i = 0; i < kDepth; ++i)
      body += QStringLiteral("</w:r>");
    body += QStringLiteral("</w:p>");
    for (int i = 0; i < kDepth; ++i)
      body += QStringLiteral("</w:sdt>");
    ZipArchive archive;
    archive.put(QStringLiteral("word/document.xml"), wordDocument(body));
    const auto filled = fillDocxTemplate(*archive.write(), {{QStringLiteral("$ID$"), QStringLiteral("42")}});
    VH_VERIFY_OK(filled);
    const QByteArray document = *ZipArchive::read(*filled)->find(QStringLiteral("word/document.xml"));
    QVERIFY(document.contains("№ 42</w:t>"));
    QVERIFY(!document.contains("$ID$"));
  }

  void missingTemplateNamesItsPath() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("БланкЗаявки.docx"));
    const auto built = buildOrderRequest(missing, {});
    QVERIFY(!built);
    QCOMPARE(built.error().text, QStringLiteral("Не найден бланк заявки %1.").arg(QDir::toNativeSeparators(missing)));

    const QString broken = dir.filePath(QStringLiteral("broken.docx"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    const auto unreadable = buildOrderRequest(broken, {});
    QVERIFY(!unreadable);
    QVERIFY(unreadable.error().text.startsWith(
        QStringLiteral("Не удалось прочитать бланк заявки %1:").arg(QDir::toNativeSeparators(broken))));
  }

  // The shipped template carries each of the 28 placeholders, and a filled
  // request has none left.
  void shippedTemplateCarriesEveryPlaceholder() {
    const QString path = shippedTemplate();
    QVERIFY(!path.isEmpty());
    const Placeholders values = requestPlaceholders(OrderRequestData(), Penalties());
    QCOMPARE(values.size(), 28);
    const QString text = DocxReader(path).text();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      QVERIFY2(text.contains(it.key()), qPrintable(it.key()));

    Placeholders marked;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      marked.insert(it.key(), QStringLiteral("<%1>").arg(it.key().mid(1, it.key().size() - 2)));
    const auto filled = buildOrderRequest(path, marked);
    VH_VERIFY_OK(filled);
    const QString result = DocxReader::fromBytes(*filled).text();
    QVERIFY2(!result.contains(u'$'), qPrintable(result));
    QVERIFY(result.contains(QStringLiteral("ЗАЯВКА № <ID> от <ORDER_DATE>")));
  }

  // The carrier reads the price agreed with him, in his currency, never what
  // the client is charged; an order without one shows the freight rate.
  void requestShowsTheCarriersRate() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    const qint64 euro = data.scalar("SELECT ID FROM Валюты WHERE Код='EUR'").toLongLong();
    const qint64 dollar = data.scalar("SELECT ID FROM Валюты WHERE Код='USD'").toLongLong();
    OrderInput input = fixture.order();
    input.currencyId = euro;
    input.freightRate = 5800_money;
    input.carrierRate = 4700_money;
    input.carrierCurrencyId = dollar;
    OrderRepository orders(data.db());
    const qint64 id = *orders.insert(input, data.adminId(), journal);
    const auto price = [&] {
      const auto loaded = OrderRequestRepository(data.db()).load(id, QString());
      return loaded && loaded->has_value() ? requestPlaceholders(**loaded, {})[QStringLiteral("$WAY_PRICE$")]
                                           : QStringLiteral("(no order)");
    };
    QCOMPARE(price(), QStringLiteral("4\u00A0700,00 USD"));
    // The rouble has no letter code: its name stands instead.
    data.exec("UPDATE Заявки SET ВалютаИсполнителя_ID=:v, СтавкаИсполнителю=350000 WHERE ID=:id",
              {{"v", fixture.roubleId}, {"id", id}});
    QCOMPARE(price(), QStringLiteral("350\u00A0000,00 Рубль"));
    // A row written without a carrier currency means the order's.
    data.exec("UPDATE Заявки SET ВалютаИсполнителя_ID=0 WHERE ID=:id", {{"id", id}});
    QCOMPARE(price(), QStringLiteral("350\u00A0000,00 EUR"));
    data.exec("UPDATE Заявки SET СтавкаИсполнителю=0 WHERE ID=:id", {{"id", id}});
    QCOMPARE(price(), QStringLiteral("5800 Евро"));
  }

  // The request's texts come from the order, its carrier's entries and the chosen firm.
  void requestReadsTheOrder() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    OrderInput input = fixture.order();
    input.freightRate = 1500.5_money;
    input.comment = QStringLiteral("Пломба");
    const qint64 id = *OrderRepository(data.db()).insert(input, data.adminId(), journal);
    data.exec("INSERT INTO Фирмы (Фирма, Телефон) VALUES ('ООО «Верхольм»', '+7 812 555-00-00')");
    data.exec("UPDATE Заявки SET Создано='2026-02-27 10:15:00' WHERE ID=:id", {{"id", id}});

    auto loaded = OrderRequestRepository(data.db()).load(id, QStringLiteral("ООО «Верхольм»"));
    VH_VERIFY_OK(loaded);
    QVERIFY(loaded->has_value());
    Placeholders values =
        requestPlaceholders(**loaded, {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("t")});
    QCOMPARE(values[QStringLiteral("$ID$")], QString::number(id));
    QCOMPARE(values[QStringLiteral("$FIRM_CONTACT_INFORMATION$")], QStringLiteral("+7 812 555-00-00"));
    QCOMPARE(values[QStringLiteral("$WORKER_NAME$")], QString::fromUtf8(test::OrderFixture::kCarrier));
    QCOMPARE(values[QStringLiteral("$WORKER_MANAGER$")], QString::fromUtf8(test::OrderFixture::kManager));
    QCOMPARE(values[QStringLiteral("$WORKER_FAX$")], QStringLiteral("111-11-12"));
    QCOMPARE(values[QStringLiteral("$ORDER_DATE$")], QStringLiteral("27.02.2026"));
    QCOMPARE(values[QStringLiteral("$BEGIN_DATETIME$")], QStringLiteral("02.03.2026 09:00"));
    QCOMPARE(values[QStringLiteral("$END_DATETIME$")], QStringLiteral("04.03.2026 18:30"));
    QCOMPARE(values[QStringLiteral("$TRANSPORT_NUMBER$")], QStringLiteral("А123ВС 78"));
    QCOMPARE(values[QStringLiteral("$DRIVER_PHONE$")], QStringLiteral("+7 921 000-00-01"));
    QCOMPARE(values[QStringLiteral("$MEMO$")], QStringLiteral("Пломба"));
    // The carrier reads the 900 agreed with him, not the client's freight rate.
    QCOMPARE(values[QStringLiteral("$WAY_PRICE$")], QStringLiteral("900,00 Рубль"));
    QCOMPARE(values[QStringLiteral("$CASH_TYPE$")], QStringLiteral("Б/н"));
    QCOMPARE(values[QStringLiteral("$DOWNTIME$")], QStringLiteral("t"));

    // A deleted driver leaves the rest of the request as it was.
    data.exec("DELETE FROM Водители");
    data.exec("UPDATE Заявки SET Расчет=0 WHERE ID=:id", {{"id", id}});
    loaded = OrderRequestRepository(data.db()).load(id, QStringLiteral("Нет такой фирмы"));
    VH_VERIFY_OK(loaded);
    values = requestPlaceholders(**loaded, {});
    QCOMPARE(values[QStringLiteral("$DRIVER$")], QString());
    QCOMPARE(values[QStringLiteral("$ROUTE$")], input.route);
    QCOMPARE(values[QStringLiteral("$FIRM_CONTACT_INFORMATION$")], QString());
    QCOMPARE(values[QStringLiteral("$CASH_TYPE$")], QStringLiteral("Нал"));

    data.exec("DELETE FROM Заявки");
    loaded = OrderRequestRepository(data.db()).load(id, QString());
    VH_VERIFY_OK(loaded);
    QVERIFY(!loaded->has_value());
  }

  // The request prints an amount in its shortest form, without digit groups.
  void plainNumbers_data() {
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << 1500.5_money << QStringLiteral("1500,5");
    QTest::newRow("whole") << 1000_money << QStringLiteral("1000");
    QTest::newRow("million") << 2500000_money << QStringLiteral("2500000");
    QTest::newRow("cents") << 0.07_money << QStringLiteral("0,07");
  }
  void plainNumbers() {
    QFETCH(Money, value);
    QFETCH(QString, text);
    QCOMPARE(value.toShortString(), text);
  }

  // The client list: title, two empty paragraphs, then each client in the
  // list's order with its contacts and numbered contact persons.
  void clientList() {
    test::TestDatabase data;
    const qint64 first = data.exec("INSERT INTO Клиенты (Организация, Контакты) VALUES ('Альфа', 'Москва\nИНН 1')");
    data.exec("INSERT INTO Клиенты (Организация, Контакты) VALUES ('Бета', '')");
    data.exec("INSERT INTO Клиенты (Организация, Контакты) VALUES ('Альфа', 'второй с тем же именем')");
    data.exec("INSERT INTO Заказчики (Клиент_ID, ФИО) VALUES (:c, 'Иванов')", {{"c", first}});
    data.exec("INSERT INTO Заказчики (Клиент_ID, ФИО) VALUES (:c, 'Петров')", {{"c", first}});

    const auto clients = ClientListRepository(data.db()).load({QStringLiteral("Альфа"), QStringLiteral("Бета")});
    VH_VERIFY_OK(clients);
    const auto written = writeClientList(QDate(2026, 3, 5), *clients);
    VH_VERIFY_OK(written);
    const auto paragraphs = DocxReader::fromBytes(*written).paragraphs();
    QStringList texts;
    for (const auto& p : paragraphs)
      texts.append(p.text);
    QCOMPARE(texts, (QStringList{QStringLiteral("Клиенты — 05.03.2026"), QString(), QString(), QStringLiteral("Альфа"),
                                 QStringLiteral("Контакты: Москва\nИНН 1"), QStringLiteral("1. Иванов"),
                                 QStringLiteral("2. Петров"), QString(), QStringLiteral("Бета"),
                                 QStringLiteral("Контакты: "), QString()}));
    QVERIFY(paragraphs[0].centred && paragraphs[0].runsBold == QList<bool>{true});
    QCOMPARE(paragraphs[0].size, 36);
    QVERIFY(!paragraphs[3].centred && paragraphs[3].runsBold == QList<bool>{true});
    QCOMPARE(paragraphs[3].size, 24);
    QCOMPARE(paragraphs[4].runsBold, QList<bool>{false});

    const auto empty = writeClientList(QDate(2026, 3, 5), {});
    VH_VERIFY_OK(empty);
    QCOMPARE(DocxReader::fromBytes(*empty).texts().size(), 3);
  }

  // A saved document replaces the old one whole; a file that cannot be
  // written is named in the error and nothing half-written stays behind.
  void savingDocuments() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Отчеты/2026"));
    const auto first = saveDocument(folder, requestFileName(7), "first");
    VH_VERIFY_OK(first);
    QCOMPARE(*first, QDir(folder).filePath(QStringLiteral("Заявка_7.docx")));
    VH_VERIFY_OK(saveDocument(folder, requestFileName(7), "second"));
    QFile saved(*first);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("second"));

    // A folder in the file's place cannot be replaced.
    QVERIFY(QDir(folder).mkdir(invoiceFileName(3, 7)));
    const auto blocked = saveDocument(folder, invoiceFileName(3, 7), "x");
    QVERIFY(!blocked);
    QVERIFY(blocked.error().text.contains(
        QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Счет_3_заказ_7.xlsx")))));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Заявка_7.docx")});

    // A file in the folder's place cannot hold documents.
    const QString notAFolder = dir.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const auto noFolder = saveDocument(notAFolder, clientListFileName(QDate(2026, 3, 5)), "x");
    QVERIFY(!noFolder);
    QVERIFY(noFolder.error().text.contains(QDir::toNativeSeparators(notAFolder)));
  }

  void documentNamesAndFolder() {
    QCOMPARE(summaryFileName(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))),
             QStringLiteral("Сводный_отчет_2026-03-05_14-07-09.xlsx"));
    QCOMPARE(clientListFileName(QDate(2026, 3, 5)), QStringLiteral("Клиенты_2026-03-05.docx"));
    QTemporaryDir dir;
    QCOMPARE(resolveDocumentsFolder(QString(), dir.path()), QDir(dir.path()).filePath(QStringLiteral("Отчеты")));
    QCOMPARE(resolveDocumentsFolder(QStringLiteral("docs"), dir.path()),
             QDir(dir.path()).filePath(QStringLiteral("docs")));
    QCOMPARE(resolveDocumentsFolder(QDir::rootPath() + QStringLiteral("srv/docs/"), dir.path()),
             QDir::rootPath() + QStringLiteral("srv/docs"));
  }
};

VH_TEST_MAIN(TestDocx)
#include "tst_docx.moc"
