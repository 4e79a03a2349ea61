#include "core/documents/closingdocument.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/documents/xlsxsheet.h"

namespace vh {

namespace {

// Columns A to F: line number, service, quantity, unit, price, sum.
constexpr double kWidths[] = {5, 50, 8, 7, 20, 16};
constexpr int kColumns = 6;
const QString kMoney = QStringLiteral("#,##0.00");

CellStyle styled(CellStyle::Align align, bool bold = false, bool box = false) {
  CellStyle s;
  s.align = align;
  s.bold = bold;
  s.box = box;
  s.middle = box;
  return s;
}

CellStyle moneyStyle(bool bold = false, bool box = false) {
  CellStyle s = styled(CellStyle::Align::Right, bold, box);
  s.numberFormat = kMoney;
  return s;
}

CellStyle wrapped(bool bold = false) {
  CellStyle s = styled(CellStyle::Align::Left, bold);
  s.wrap = true;
  return s;
}

double widthOf(int first, int last) {
  double width = 0;
  for (int c = first; c <= last; ++c)
    width += kWidths[c - 1];
  return width;
}

// A text across columns first..last, its row as high as its wrapped lines.
void paragraph(XlsxSheet& sheet, int row, int first, int last, const QString& text, const CellStyle& style) {
  sheet.merge(row, first, row, last, text, style);
  sheet.rowHeight(row,
                  XlsxSheet::linesHeight(XlsxSheet::wrappedLines(text, widthOf(first, last), style.size), style.size));
}

QString joined(const QStringList& parts) {
  QStringList filled;
  for (const QString& part : parts)
    if (!part.trimmed().isEmpty())
      filled.append(part.trimmed());
  return filled.join(QStringLiteral(", "));
}

} // namespace

int generalVatRate(QDate date) {
  return date.year() >= 2026 ? 22 : 20;
}

std::optional<int> chargedVatRate(const Firm& firm, bool international, QDate date) {
  if (!firm.vatPayer)
    return std::nullopt;
  return international ? firm.internationalVatRate : generalVatRate(date);
}

QString vatRateText(std::optional<int> rate) {
  return rate ? QStringLiteral("%1%").arg(*rate) : QStringLiteral("Без НДС");
}

QString serviceLine(const ClosingData& data) {
  QString line = QStringLiteral("Транспортно-экспедиционные услуги по перевозке груза");
  if (!data.order.cargo.trimmed().isEmpty())
    line += QStringLiteral(" (%1)").arg(data.order.cargo.trimmed());
  if (!data.order.route.trimmed().isEmpty())
    line += QStringLiteral(" по маршруту %1").arg(data.order.route.trimmed());
  if (!data.plate.trimmed().isEmpty())
    line += QStringLiteral(", а/м %1").arg(data.plate.trimmed());
  return line;
}

InvoiceTotals closingTotals(const ClosingData& data) {
  InvoiceData order = data.order;
  order.settings.vatRate = data.vatRate.value_or(0);
  return invoiceTotals(order);
}

QString partyLine(const Requisites& r, const QString& shortName) {
  const QString name = r.fullName.isEmpty() ? shortName : r.fullName;
  const bool foreign = !r.country.isEmpty() && r.country != QStringLiteral("Россия");
  return joined({name, r.inn.isEmpty() ? QString() : QStringLiteral("ИНН ") + r.inn,
                 r.kpp.isEmpty() ? QString() : QStringLiteral("КПП ") + r.kpp,
                 foreign && !r.foreignTaxId.isEmpty() ? QStringLiteral("налоговый номер ") + r.foreignTaxId : QString(),
                 r.legalAddress, foreign ? r.country : QString()});
}

QString bankLine(const Requisites& r) {
  if (!r.account.isEmpty())
    return joined({QStringLiteral("р/с %1").arg(r.account) +
                       (r.bankName.isEmpty() ? QString() : QStringLiteral(" в ") + r.bankName),
                   r.bik.isEmpty() ? QString() : QStringLiteral("БИК ") + r.bik,
                   r.corrAccount.isEmpty() ? QString() : QStringLiteral("к/с ") + r.corrAccount});
  if (!r.iban.isEmpty())
    return joined({QStringLiteral("IBAN ") + r.iban, r.bankName,
                   r.swift.isEmpty() ? QString() : QStringLiteral("SWIFT ") + r.swift});
  return {};
}

Result<qint64> ClosingDocumentRepository::firmOfOrder(qint64 orderId) {
  return attempt([&]() -> qint64 {
    Statement issued(m_db, QStringLiteral("SELECT Фирма_ID FROM ВыданныеДокументы WHERE Заявка_ID=:Заявка AND "
                                          "Фирма_ID IN (SELECT ID FROM Фирмы) ORDER BY ID DESC"));
    issued.bind(QStringLiteral("Заявка"), orderId);
    if (issued.first())
      return issued.integer(QStringLiteral("Фирма_ID"));
    Statement fallback(m_db, QStringLiteral("SELECT ID FROM Фирмы WHERE Умолчание=True ORDER BY ID DESC"));
    return fallback.first() ? fallback.integer(QStringLiteral("ID")) : 0;
  });
}

Result<std::optional<Firm>> ClosingDocumentRepository::firm(qint64 firmId) {
  return attempt([&]() -> std::optional<Firm> {
    Statement q(m_db, QStringLiteral("SELECT Фирма FROM Фирмы WHERE ID=:ID"));
    q.bind(QStringLiteral("ID"), firmId);
    if (!q.first())
      return std::nullopt;
    const auto found = FirmRepository(m_db).byName(q.text(QStringLiteral("Фирма")));
    if (!found)
      fail(found.error());
    return *found;
  });
}

Result<std::optional<ClosingData>> ClosingDocumentRepository::load(qint64 orderId, qint64 firmId, QDate date) {
  return attempt([&]() -> std::optional<ClosingData> {
    const auto firm = this->firm(firmId);
    if (!firm)
      fail(firm.error());
    if (!firm->has_value())
      return std::nullopt;
    const auto order = InvoiceRepository(m_db).load(orderId, (*firm)->name);
    if (!order)
      fail(order.error());
    if (!order->has_value())
      return std::nullopt;
    ClosingData d;
    d.order = **order;
    d.order.date = date;
    d.firm = **firm;
    d.date = date;
    const auto seller = RequisitesRepository(m_db, RequisitesRepository::Party::Firm).read(firmId);
    if (!seller)
      fail(seller.error());
    d.seller = *seller;

    Statement q(m_db, QStringLiteral("SELECT Заявки.Клиент_ID, Авто.Номер, Валюты.Код FROM Заявки "
                                     "LEFT JOIN Авто ON Авто.ID=Заявки.Автомобиль_ID "
                                     "LEFT JOIN Валюты ON Валюты.ID=Заявки.Валюта_ID WHERE Заявки.ID=:ID"));
    q.bind(QStringLiteral("ID"), orderId);
    if (!q.first())
      return std::nullopt;
    d.plate = q.text(QStringLiteral("Номер"));
    d.currencyCode = q.text(QStringLiteral("Код")).trimmed();
    const auto buyer =
        RequisitesRepository(m_db, RequisitesRepository::Party::Client).read(q.integer(QStringLiteral("Клиент_ID")));
    if (!buyer)
      fail(buyer.error());
    d.buyer = *buyer;
    // Carriage priced in a foreign currency or for a foreign client is
    // international: taxed at the firm's rate of international services.
    d.international = !d.currencyCode.isEmpty() || (!d.buyer.country.isEmpty() && d.buyer.country != u"Россия");
    d.vatRate = chargedVatRate(d.firm, d.international, date);
    return d;
  });
}

QString actFileName(const QString& number, qint64 orderId) {
  QString safe = number;
  for (QChar& c : safe)
    if (QStringLiteral("\\/:*?\"<>|").contains(c))
      c = u'_';
  return QStringLiteral("Акт_%1_заказ_%2.xlsx").arg(safe).arg(orderId);
}

// The act of services follows the mandatory details of a primary document,
// Federal law of 06.12.2011 № 402-ФЗ "О бухгалтерском учете", art. 9 p. 2:
// the document's name and date, the entity that drew it up, the content of
// the fact (the service line), its measure with units (quantity, unit, sums
// in the order's currency), and the positions, names and signatures of the
// responsible persons of both parties.
Result<QByteArray> writeAct(const ClosingData& data, const QString& amountInWords) {
  XlsxSheet sheet(QStringLiteral("Акт № %1").arg(data.number));
  for (int c = 0; c < kColumns; ++c)
    sheet.columnWidth(c + 1, kWidths[c]);
  sheet.pageSetup(false);
  const auto left = styled(CellStyle::Align::Left);

  CellStyle title = styled(CellStyle::Align::Centre, true);
  title.size = 14;
  sheet.merge(1, 1, 1, kColumns,
              QStringLiteral("Акт № %1 от %2").arg(data.number, data.date.toString(QStringLiteral("dd.MM.yyyy"))),
              title);
  sheet.rowHeight(1, XlsxSheet::linesHeight(1, title.size));
  sheet.merge(2, 1, 2, kColumns, QStringLiteral("об оказании транспортно-экспедиционных услуг"),
              styled(CellStyle::Align::Centre));

  paragraph(sheet, 4, 1, kColumns, QStringLiteral("Исполнитель: ") + partyLine(data.seller, data.firm.name), wrapped());
  paragraph(sheet, 5, 1, kColumns, bankLine(data.seller), wrapped());
  paragraph(sheet, 6, 1, kColumns, QStringLiteral("Заказчик: ") + partyLine(data.buyer, data.order.client), wrapped());
  sheet.merge(7, 1, 7, kColumns, QStringLiteral("Основание: заказ № %1").arg(data.order.orderId), left);

  const int header = 9;
  const QString currency = data.order.currency.isEmpty() ? QString() : QStringLiteral(", ") + data.order.currency;
  const QString heads[] = {
      QStringLiteral("№"),   QStringLiteral("Наименование работ, услуг"), QStringLiteral("Кол-во"),
      QStringLiteral("Ед."), QStringLiteral("Цена") + currency,           QStringLiteral("Сумма") + currency};
  for (int c = 0; c < kColumns; ++c)
    sheet.text(header, c + 1, heads[c], styled(CellStyle::Align::Centre, true, true));
  sheet.rowHeight(header, 24);

  int row = header;
  int count = 0;
  const auto line = [&](const QString& name, Money amount) {
    ++row;
    ++count;
    CellStyle nameStyle = styled(CellStyle::Align::Left, false, true);
    nameStyle.wrap = true;
    sheet.text(row, 1, QString::number(count), styled(CellStyle::Align::Centre, false, true));
    sheet.text(row, 2, name, nameStyle);
    sheet.text(row, 3, QStringLiteral("1"), styled(CellStyle::Align::Centre, false, true));
    sheet.text(row, 4, QStringLiteral("усл."), styled(CellStyle::Align::Centre, false, true));
    sheet.amount(row, 5, amount, moneyStyle(false, true));
    sheet.amount(row, 6, amount, moneyStyle(false, true));
    // The spreadsheet wraps a little earlier than the estimate: a margin keeps the last line inside.
    sheet.rowHeight(row, XlsxSheet::linesHeight(XlsxSheet::wrappedLines(name, kWidths[1] * 0.85)));
  };
  line(serviceLine(data), data.order.freightRate);
  for (const InvoiceLine& expense : data.order.expenses)
    line(expense.name, expense.amount);

  const InvoiceTotals totals = closingTotals(data);
  const int last = row;
  sheet.text(last + 1, 5, QStringLiteral("Итого:"), styled(CellStyle::Align::Right, true));
  sheet.amount(last + 1, 6, totals.total, moneyStyle(true));
  if (data.vatRate) {
    sheet.text(last + 2, 5, QStringLiteral("В том числе НДС %1:").arg(vatRateText(data.vatRate)),
               styled(CellStyle::Align::Right, true));
    sheet.amount(last + 2, 6, totals.vat, moneyStyle(true));
  } else {
    sheet.text(last + 2, 5, QStringLiteral("Без НДС"), styled(CellStyle::Align::Right, true));
  }
  sheet.text(last + 3, 5, QStringLiteral("Всего к оплате:"), styled(CellStyle::Align::Right, true));
  sheet.amount(last + 3, 6, totals.total, moneyStyle(true));

  paragraph(sheet, last + 5, 1, kColumns,
            QStringLiteral("Всего оказано услуг %1, на сумму %2 %3")
                .arg(count)
                .arg(totals.total.toString(), data.order.currency),
            wrapped());
  paragraph(sheet, last + 6, 1, kColumns, amountInWords, wrapped(true));
  paragraph(sheet, last + 8, 1, kColumns,
            QStringLiteral("Вышеперечисленные услуги выполнены полностью и в срок. Заказчик претензий по объему, "
                           "качеству и срокам оказания услуг не имеет."),
            wrapped());

  // Both parties' responsible persons: position, signature line, name.
  const int signs = last + 10;
  sheet.merge(signs, 1, signs, 3, QStringLiteral("ИСПОЛНИТЕЛЬ"), styled(CellStyle::Align::Left, true));
  sheet.merge(signs, 4, signs, 6, QStringLiteral("ЗАКАЗЧИК"), styled(CellStyle::Align::Left, true));
  sheet.merge(signs + 1, 1, signs + 1, 3, data.firm.directorPosition, left);
  sheet.merge(signs + 1, 4, signs + 1, 6, QStringLiteral("Должность: ______________________"), left);
  sheet.merge(signs + 3, 1, signs + 3, 3,
              QStringLiteral("______________ / %1 /")
                  .arg(data.firm.director.isEmpty() ? QStringLiteral("__________") : data.firm.director),
              left);
  sheet.merge(signs + 3, 4, signs + 3, 6, QStringLiteral("______________ / ______________ /"), left);
  sheet.text(signs + 4, 1, QStringLiteral("М.П."));
  sheet.text(signs + 4, 4, QStringLiteral("М.П."));
  return sheet.finish();
}

} // namespace vh
