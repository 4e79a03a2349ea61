#include "core/documents/documentregister.h"

#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/journal/journalwriter.h"

#include <QFile>

namespace vh {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT ВыданныеДокументы.ID, Вид, Фирма_ID, Фирмы.Фирма, Год, Номер, НомерДокумента, Дата, Заявка_ID, Сумма, "
    "НДС, Файл, Автор_ID, Пользователи.ФИО, Время, Исправляет_ID FROM ВыданныеДокументы "
    "LEFT JOIN Фирмы ON Фирмы.ID=ВыданныеДокументы.Фирма_ID "
    "LEFT JOIN Пользователи ON Пользователи.ID=ВыданныеДокументы.Автор_ID ");

IssuedDocument documentOf(const Statement& q) {
  IssuedDocument d;
  d.id = q.integer(QStringLiteral("ID"));
  d.kind = DocumentKind(q.integer(QStringLiteral("Вид")));
  d.firmId = q.integer(QStringLiteral("Фирма_ID"));
  d.firm = q.text(QStringLiteral("Фирма"));
  d.year = int(q.integer(QStringLiteral("Год")));
  d.number = int(q.integer(QStringLiteral("Номер")));
  d.numberText = q.text(QStringLiteral("НомерДокумента"));
  d.date = q.dateTime(QStringLiteral("Дата")).date();
  d.orderId = q.integer(QStringLiteral("Заявка_ID"));
  d.amount = q.money(QStringLiteral("Сумма"));
  d.vat = q.money(QStringLiteral("НДС"));
  d.file = q.text(QStringLiteral("Файл"));
  d.authorId = q.integer(QStringLiteral("Автор_ID"));
  d.author = q.text(QStringLiteral("ФИО"));
  d.time = q.dateTime(QStringLiteral("Время"));
  d.corrects = q.integer(QStringLiteral("Исправляет_ID"));
  return d;
}

QString journalText(const IssuedDocument& d) {
  return QStringLiteral("%1 № %2 от %3 по заказу № %4")
      .arg(documentKindName(d.kind), d.numberText, d.date.toString(QStringLiteral("dd.MM.yyyy")))
      .arg(d.orderId);
}

} // namespace

QString documentKindName(DocumentKind kind) {
  switch (kind) {
  case DocumentKind::Invoice: return QStringLiteral("Счет");
  case DocumentKind::Act: return QStringLiteral("Акт");
  case DocumentKind::VatInvoice: return QStringLiteral("Счет-фактура");
  case DocumentKind::Upd: break;
  }
  return QStringLiteral("УПД");
}

int numberSeries(DocumentKind kind) {
  return kind == DocumentKind::Upd ? int(DocumentKind::VatInvoice) : int(kind);
}

Result<std::optional<IssuedDocument>> DocumentRegister::current(qint64 orderId, DocumentKind kind) {
  return attempt([&]() -> std::optional<IssuedDocument> {
    Statement q(m_db,
                kSelect + QStringLiteral("WHERE Заявка_ID=:Заявка AND Вид=:Вид ORDER BY ВыданныеДокументы.ID DESC"));
    q.bind(QStringLiteral("Заявка"), orderId).bind(QStringLiteral("Вид"), int(kind));
    if (!q.first())
      return std::nullopt;
    return documentOf(q);
  });
}

Result<QList<IssuedDocument>> DocumentRegister::ofOrder(qint64 orderId) {
  return attempt([&] {
    Statement q(m_db, kSelect + QStringLiteral("WHERE Заявка_ID=:Заявка ORDER BY ВыданныеДокументы.ID DESC"));
    q.bind(QStringLiteral("Заявка"), orderId);
    q.exec();
    QList<IssuedDocument> documents;
    while (q.next())
      documents.append(documentOf(q));
    return documents;
  });
}

int DocumentRegister::takeNumber(qint64 firmId, int year, int series) {
  // One statement on both engines: the first number of a year makes the
  // row, every later one raises it, and the row is locked until the end.
  Statement q(m_db, QStringLiteral("INSERT INTO НомераДокументов (Фирма_ID, Год, Серия, Последний) "
                                   "VALUES (:Фирма, :Год, :Серия, 1) ON CONFLICT (Фирма_ID, Год, Серия) "
                                   "DO UPDATE SET Последний=НомераДокументов.Последний+1 RETURNING Последний"));
  q.bind(QStringLiteral("Фирма"), firmId).bind(QStringLiteral("Год"), year).bind(QStringLiteral("Серия"), series);
  if (!q.first())
    fail(QStringLiteral("База данных не выдала номер документа."));
  return int(q.integer(QStringLiteral("Последний")));
}

QString DocumentRegister::prefixOf(qint64 firmId) {
  Statement q(m_db, QStringLiteral("SELECT Префикс FROM Фирмы WHERE ID=:ID"));
  q.bind(QStringLiteral("ID"), firmId);
  if (!q.first())
    fail(QStringLiteral("Фирма документа не найдена: возможно, её удалили с другого рабочего места."));
  return q.text(QStringLiteral("Префикс"));
}

qint64 DocumentRegister::insert(const IssuedDocument& d) {
  Statement q(m_db,
              QStringLiteral("INSERT INTO ВыданныеДокументы (Вид, Фирма_ID, Год, Номер, НомерДокумента, Дата, "
                             "Заявка_ID, Сумма, НДС, Файл, Автор_ID, Исправляет_ID) VALUES (:Вид, :Фирма, :Год, "
                             ":Номер, :НомерДокумента, :Дата, :Заявка, :Сумма, :НДС, :Файл, :Автор, :Исправляет)"));
  q.bind(QStringLiteral("Вид"), int(d.kind))
      .bind(QStringLiteral("Фирма"), d.firmId)
      .bind(QStringLiteral("Год"), d.year)
      .bind(QStringLiteral("Номер"), d.number)
      .bind(QStringLiteral("НомерДокумента"), d.numberText)
      .bind(QStringLiteral("Дата"), d.date.startOfDay())
      .bind(QStringLiteral("Заявка"), d.orderId)
      .bind(QStringLiteral("Сумма"), d.amount)
      .bind(QStringLiteral("НДС"), d.vat)
      .bind(QStringLiteral("Файл"), d.file)
      .bind(QStringLiteral("Автор"), d.authorId)
      .bind(QStringLiteral("Исправляет"), d.corrects);
  return q.insert();
}

IssuedDocument DocumentRegister::record(const DocumentIssue& issue, int number, const QString& numberText,
                                        const QString& file) {
  IssuedDocument d;
  d.kind = issue.kind;
  d.firmId = issue.firmId;
  d.year = issue.date.year();
  d.number = number;
  d.numberText = numberText;
  d.date = issue.date;
  d.orderId = issue.orderId;
  d.amount = issue.amount;
  d.vat = issue.vat;
  d.file = file;
  d.authorId = m_db.userId();
  d.corrects = issue.corrects;
  d.id = insert(d);
  return d;
}

Result<IssuedDocument> DocumentRegister::issue(const DocumentIssue& issue, JournalWriter& journal,
                                               const std::function<Result<QString>(const IssuedDocument&)>& write) {
  QString written;
  const auto issued = attempt([&] {
    Transaction transaction(m_db);
    IssuedDocument d;
    d.kind = issue.kind;
    d.firmId = issue.firmId;
    d.year = issue.date.year();
    d.number = takeNumber(issue.firmId, d.year, numberSeries(issue.kind));
    d.numberText = prefixOf(issue.firmId) + QString::number(d.number);
    d.date = issue.date;
    d.orderId = issue.orderId;
    d.amount = issue.amount;
    d.vat = issue.vat;
    d.authorId = m_db.userId();
    d.corrects = issue.corrects;
    const Result<QString> file = write(d);
    if (!file)
      fail(file.error());
    written = d.file = *file;
    d.id = insert(d);
    journal.record({QStringLiteral("Выдача документа"),
                    {(issue.corrects ? QStringLiteral("Исправленный ") : QString()) + journalText(d)}});
    transaction.commit();
    return d;
  });
  // A file under a number not taken would pass for a document issued.
  if (!issued && !written.isEmpty())
    QFile::remove(written);
  return issued;
}

Result<IssuedDocument> DocumentRegister::reprint(const IssuedDocument& document, JournalWriter& journal,
                                                 const std::function<Result<QString>(const IssuedDocument&)>& write) {
  return attempt([&] {
    const Result<QString> file = write(document);
    if (!file)
      fail(file.error());
    Transaction transaction(m_db);
    Statement q(m_db, QStringLiteral("UPDATE ВыданныеДокументы SET Файл=:Файл, Время=:Время WHERE ID=:ID"));
    IssuedDocument d = document;
    d.file = *file;
    d.time = Clock::now();
    q.bind(QStringLiteral("Файл"), d.file).bind(QStringLiteral("Время"), d.time).bind(QStringLiteral("ID"), d.id);
    q.exec();
    journal.record({QStringLiteral("Повторная печать документа"), {journalText(d)}});
    transaction.commit();
    return d;
  });
}

} // namespace vh
