#include "core/documents/invoice.h"

#include "core/common/sharedsettingsrepository.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/statement.h"
#include "core/documents/amountinwords.h"
#include "core/documents/documentregister.h"
#include "core/documents/xlsxsheet.h"
#include "core/journal/journalwriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vh {

namespace {

const QString kNumber = QStringLiteral("Number");
const QString kVat = QStringLiteral("NDS");
const QString kDirector = QStringLiteral("Director");
const QString kAccountant = QStringLiteral("Accountant");

constexpr int kLargestNumber = 10000;

int storedInteger(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

// Columns A to E: name, unit, quantity, price, sum.
constexpr double kWidths[] = {50, 8, 11, 21, 17};
constexpr int kColumns = 5;
const QString kMoney = QStringLiteral("#,##0.00");

CellStyle centred() {
  CellStyle s;
  s.align = CellStyle::Align::Centre;
  return s;
}
CellStyle right() {
  CellStyle s;
  s.align = CellStyle::Align::Right;
  return s;
}
CellStyle money() {
  CellStyle s;
  s.numberFormat = kMoney;
  return s;
}
CellStyle bold(CellStyle s) {
  s.bold = true;
  return s;
}
// A cell of the table: framed, its text in the middle of the row's height.
CellStyle boxed(CellStyle s) {
  s.box = true;
  s.middle = true;
  return s;
}

} // namespace

InvoiceTotals invoiceTotals(const InvoiceData& invoice) {
  InvoiceTotals totals;
  totals.total = invoice.freightRate;
  for (const InvoiceLine& line : invoice.expenses)
    totals.total += line.amount;
  totals.vat = totals.total.share(invoice.settings.vatRate, 100 + invoice.settings.vatRate);
  return totals;
}

Result<InvoiceSettings> InvoiceRepository::proposal() {
  auto values = SharedSettingsRepository(m_db).values({kNumber, kVat, kDirector, kAccountant});
  if (!values)
    return values.error();
  InvoiceSettings s;
  s.lastIssued = storedInteger(values->value(kNumber));
  s.number = std::clamp(s.lastIssued + 1, 1, kLargestNumber);
  s.vatRate = std::clamp(storedInteger(values->value(kVat)), 0, 100);
  s.director = values->value(kDirector);
  s.accountant = values->value(kAccountant);
  return s;
}

Result<void> InvoiceRepository::remember(const InvoiceSettings& s) {
  return SharedSettingsRepository(m_db).store(
      {{kVat, QString::number(s.vatRate)}, {kDirector, s.director}, {kAccountant, s.accountant}});
}

int InvoiceRepository::takeNumber(const InvoiceSettings& settings) {
  Statement counter(m_db, QStringLiteral("SELECT Значение FROM Константы WHERE Ключ=:Ключ") +
                              m_db.dialect().lockRowsForUpdate());
  counter.bind(QStringLiteral("Ключ"), kNumber);
  const int last = counter.first() ? storedInteger(counter.text(QStringLiteral("Значение"))) : 0;
  // Unless another invoice came between, the number asked for stands, also
  // one below the last (numbering begun again).
  const bool taken = last != settings.lastIssued && settings.number <= last;
  const int number = taken ? last + 1 : settings.number;
  if (const Result<void> stored = SharedSettingsRepository(m_db).store({{kNumber, QString::number(number)}}); !stored)
    fail(stored.error());
  return number;
}

Result<IssuedInvoice> InvoiceRepository::issue(qint64 orderId, const InvoiceSettings& settings, JournalWriter& journal,
                                               const std::function<Result<QString>(int number)>& save) {
  return issue(orderId, settings, journal, save, nullptr);
}

Result<IssuedInvoice> InvoiceRepository::issue(const InvoiceData& invoice, JournalWriter& journal,
                                               const std::function<Result<QString>(int number)>& save) {
  return issue(invoice.orderId, invoice.settings, journal, save, &invoice);
}

Result<IssuedInvoice> InvoiceRepository::issue(qint64 orderId, const InvoiceSettings& settings, JournalWriter& journal,
                                               const std::function<Result<QString>(int number)>& save,
                                               const InvoiceData* printed) {
  IssuedInvoice issued;
  const Result<void> done = attempt([&] {
    Transaction transaction(m_db);
    issued.number = takeNumber(settings);
    issued.renumbered = issued.number != settings.number;
    const Result<QString> saved = save(issued.number);
    if (!saved)
      fail(saved.error());
    issued.path = *saved;
    if (printed) {
      Statement firm(m_db, QStringLiteral("SELECT ID FROM Фирмы WHERE Фирма=:Фирма ORDER BY ID"));
      firm.bind(QStringLiteral("Фирма"), printed->firm);
      const InvoiceTotals totals = invoiceTotals(*printed);
      DocumentRegister(m_db).record({DocumentKind::Invoice, firm.first() ? firm.integer(QStringLiteral("ID")) : 0,
                                     orderId, printed->date, totals.total, totals.vat, 0},
                                    issued.number, QString::number(issued.number), issued.path);
    }
    journal.record({QStringLiteral("Выгрузка Акта выполненных работ"),
                    {QStringLiteral("Счет № %1 по заказу № %2").arg(issued.number).arg(orderId)}});
    transaction.commit();
  });
  if (!done) {
    // A document of a number not taken would pass for an invoice issued.
    if (!issued.path.isEmpty())
      QFile::remove(issued.path);
    return done.error();
  }
  return issued;
}

Result<std::optional<InvoiceData>> InvoiceRepository::load(qint64 orderId, const QString& firm) {
  return attempt([&]() -> std::optional<InvoiceData> {
    Statement order(m_db, QStringLiteral("SELECT Груз, Маршрут, НачалоЗаказа, ЦенаПеревозки FROM Заявки "
                                         "WHERE ID=:ID"));
    order.bind(QStringLiteral("ID"), orderId);
    if (!order.first())
      return std::nullopt;
    InvoiceData d;
    d.orderId = orderId;
    d.firm = firm;
    d.cargo = order.text(QStringLiteral("Груз"));
    d.route = order.text(QStringLiteral("Маршрут"));
    d.start = order.dateTime(QStringLiteral("НачалоЗаказа"));
    d.freightRate = order.money(QStringLiteral("ЦенаПеревозки"));

    Statement details(m_db, QStringLiteral("SELECT Реквизиты FROM Фирмы WHERE Фирма=:Фирма ORDER BY ID"));
    details.bind(QStringLiteral("Фирма"), firm);
    if (details.first())
      d.bankDetails = details.text(QStringLiteral("Реквизиты"));

    Statement client(m_db, QStringLiteral("SELECT Организация, Контакты FROM Клиенты "
                                          "WHERE ID=(SELECT Клиент_ID FROM Заявки WHERE ID=:ID)"));
    client.bind(QStringLiteral("ID"), orderId);
    if (client.first()) {
      d.client = client.text(QStringLiteral("Организация"));
      d.clientContacts = client.text(QStringLiteral("Контакты"));
    }

    // An expense whose kind was deleted is still owed: it keeps its line.
    Statement expenses(m_db, QStringLiteral("SELECT Расходы.Расход, Расходные.Расходные FROM Расходные "
                                            "LEFT JOIN Расходы ON Расходы.ID=Расходные.Расход_ID "
                                            "WHERE Расходные.Заявка_ID=:ID "
                                            "ORDER BY Расходы.Расход COLLATE ru NULLS FIRST, Расходные.ID"));
    expenses.bind(QStringLiteral("ID"), orderId);
    expenses.exec();
    while (expenses.next()) {
      const QString name = expenses.text(QStringLiteral("Расход"));
      d.expenses.append({name.isEmpty() ? QStringLiteral("Дополнительные расходы") : name,
                         expenses.money(QStringLiteral("Расходные"))});
    }

    Statement currency(m_db, QStringLiteral("SELECT Валюта, Язык FROM Валюты "
                                            "WHERE ID=(SELECT Валюта_ID FROM Заявки WHERE ID=:ID)"));
    currency.bind(QStringLiteral("ID"), orderId);
    if (currency.first()) {
      d.currency = currency.text(QStringLiteral("Валюта"));
      d.language = currency.text(QStringLiteral("Язык")).trimmed();
    }
    return d;
  });
}

Result<QString> invoiceAmountInWords(const InvoiceData& invoice, const QString& programFolder) {
  const QString currency = invoice.currency.isEmpty() ? QStringLiteral("(валюта не найдена)") : invoice.currency;
  if (invoice.language.isEmpty())
    return Error{QStringLiteral("Для валюты «%1» не задан файл языка суммы прописью.\n"
                                "Укажите его в свойствах валюты (справочник «Валюты»).")
                     .arg(currency)};
  const QString path = languageFilePath(invoice.language, programFolder);
  if (!QFileInfo(path).isFile())
    return Error{QStringLiteral("Файл языка «%1» валюты «%2» не найден.").arg(invoice.language, currency)};
  AmountInWords words;
  const Result<void> loaded = words.loadFromFile(path);
  if (!loaded)
    return Error{QStringLiteral("Файл языка «%1» валюты «%2» не удалось прочитать: %3")
                     .arg(invoice.language, currency, loaded.error().text)};
  words.setValue(invoiceTotals(invoice).total);
  return words.text();
}

Result<QByteArray> writeInvoice(const InvoiceData& invoice, const QString& amountInWords) {
  XlsxSheet sheet(QStringLiteral("Счет по заказу № %1").arg(invoice.orderId));
  for (int c = 0; c < kColumns; ++c)
    sheet.columnWidth(c + 1, kWidths[c]);
  sheet.pageSetup(false);

  // Seller and buyer, one line a row across the table's width.
  QStringList lines{QStringLiteral("Продавец: ") + invoice.firm};
  lines += invoice.bankDetails.split(u'\n');
  lines += QString();
  lines += QStringLiteral("Покупатель: ") + invoice.client;
  lines += invoice.clientContacts.split(u'\n');
  lines += QString();
  int row = 0;
  for (QString line : std::as_const(lines)) {
    line.remove(u'\r');
    ++row;
    sheet.merge(row, 1, row, kColumns, line, centred());
  }

  // Title: "Счет № N ... от dd.MM.yyyy".
  ++row;
  CellStyle title;
  title.bold = true;
  title.size = 16;
  CellStyle titleRight = title;
  titleRight.align = CellStyle::Align::Right;
  CellStyle titleCentred = title;
  titleCentred.align = CellStyle::Align::Centre;
  sheet.text(row, 1, QStringLiteral("Счет № "), titleRight);
  sheet.text(row, 2, QString::number(invoice.settings.number), titleCentred);
  sheet.text(row, 4, QStringLiteral("от "), titleRight);
  sheet.text(row, 5, invoice.date.toString(QStringLiteral("dd.MM.yyyy")), title);
  sheet.rowHeight(row, XlsxSheet::linesHeight(1, title.size));

  // The table: header, column numbers, the carriage and the expenses.
  const int header = ++row;
  const CellStyle head = boxed(bold(centred()));
  const QString heads[] = {QStringLiteral("Наименование"), QStringLiteral("Ед. изм."), QStringLiteral("Кол-во"),
                           QStringLiteral("Цена"), QStringLiteral("Сумма")};
  for (int c = 0; c < kColumns; ++c)
    sheet.text(header, c + 1, heads[c], head);
  sheet.rowHeight(header, 24);
  ++row;
  for (int c = 0; c < kColumns; ++c)
    sheet.text(row, c + 1, QString::number(c + 1), boxed(centred()));

  const auto item = [&](const QString& name, Money amount, bool wrap) {
    ++row;
    CellStyle nameStyle = boxed(CellStyle());
    nameStyle.wrap = wrap;
    sheet.text(row, 1, name, nameStyle);
    sheet.text(row, 2, QStringLiteral("усл."), boxed(centred()));
    sheet.text(row, 3, QStringLiteral("1"), boxed(centred()));
    sheet.amount(row, 4, amount, boxed(money()));
    sheet.amount(row, 5, amount, boxed(money()));
    if (wrap)
      sheet.rowHeight(row, XlsxSheet::linesHeight(XlsxSheet::wrappedLines(name, kWidths[0])));
  };
  const QString loading = invoice.start.isValid() ? invoice.start.toString(QStringLiteral("dd.MM.yy")) : QString();
  item(QStringLiteral("Организация перевозки груза (%1), %2, загрузка %3").arg(invoice.cargo, invoice.route, loading),
       invoice.freightRate, true);
  for (const InvoiceLine& line : invoice.expenses)
    item(line.name, line.amount, false);
  const int last = row;

  // Totals under the table.
  const InvoiceTotals totals = invoiceTotals(invoice);
  sheet.text(last + 1, 4, QStringLiteral("Итого:"), right());
  sheet.amount(last + 1, 5, totals.total, money());
  if (invoice.settings.vatRate == 0) {
    sheet.text(last + 2, 4, QStringLiteral("Без НДС"), right());
  } else {
    sheet.text(last + 2, 4, QStringLiteral("в том числе НДС %1%:").arg(invoice.settings.vatRate), right());
    sheet.amount(last + 2, 5, totals.vat, money());
  }
  sheet.text(last + 3, 4, QStringLiteral("Всего к оплате:"), bold(right()));
  sheet.amount(last + 3, 5, totals.total, bold(money()));

  sheet.text(last + 4, 1, QStringLiteral("Сумма прописью:"), bold(CellStyle()));
  CellStyle words;
  words.wrap = true;
  words.align = CellStyle::Align::Left;
  sheet.merge(last + 5, 1, last + 5, kColumns, amountInWords, words);
  double tableWidth = 0;
  for (const double width : kWidths)
    tableWidth += width;
  sheet.rowHeight(last + 5, XlsxSheet::linesHeight(XlsxSheet::wrappedLines(amountInWords, tableWidth)));

  // Signature lines.
  CellStyle signature;
  signature.underline = true;
  const auto signatory = [&](int at, const QString& role, const QString& name) {
    sheet.text(at, 1, role, right());
    for (int c = 2; c <= 4; ++c)
      sheet.blank(at, c, signature);
    sheet.text(at, 5, name);
  };
  signatory(last + 10, QStringLiteral("Руководитель:"), invoice.settings.director);
  signatory(last + 12, QStringLiteral("Главный бухгалтер:"), invoice.settings.accountant);
  return sheet.finish();
}

} // namespace vh
