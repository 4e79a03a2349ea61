#include "core/documents/closingdocument.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/documents/xlsxsheet.h"

#include <QHash>

#include <iterator>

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

namespace {
// A number as a file name may hold it.
QString fileSafe(QString text) {
  for (QChar& c : text)
    if (QStringLiteral("\\/:*?\"<>|").contains(c))
      c = u'_';
  return text;
}
} // namespace

QString actFileName(const QString& number, qint64 orderId) {
  return QStringLiteral("Акт_%1_заказ_%2.xlsx").arg(fileSafe(number)).arg(orderId);
}

QString vatInvoiceFileName(const QString& number, qint64 orderId) {
  return QStringLiteral("Счет-фактура_%1_заказ_%2.xlsx").arg(fileSafe(number)).arg(orderId);
}

QList<VatLine> vatLines(const ClosingData& data) {
  QList<VatLine> lines;
  const int rate = data.vatRate.value_or(0);
  const auto add = [&](const QString& name, Money amount) {
    const Money vat = amount.share(rate, 100 + rate);
    lines.append({name, amount, vat, amount - vat});
  };
  add(serviceLine(data), data.order.freightRate);
  for (const InvoiceLine& expense : data.order.expenses)
    add(expense.name, expense.amount);
  return lines;
}

QString currencyLine(const ClosingData& data) {
  static const QHash<QString, std::pair<QString, QString>> known{
      {QString(), {QStringLiteral("Российский рубль"), QStringLiteral("643")}},
      {QStringLiteral("RUB"), {QStringLiteral("Российский рубль"), QStringLiteral("643")}},
      {QStringLiteral("USD"), {QStringLiteral("Доллар США"), QStringLiteral("840")}},
      {QStringLiteral("EUR"), {QStringLiteral("Евро"), QStringLiteral("978")}},
      {QStringLiteral("CNY"), {QStringLiteral("Юань"), QStringLiteral("156")}},
      {QStringLiteral("BYN"), {QStringLiteral("Белорусский рубль"), QStringLiteral("933")}},
      {QStringLiteral("KZT"), {QStringLiteral("Тенге"), QStringLiteral("398")}}};
  const auto it = known.constFind(data.currencyCode.toUpper());
  if (it != known.constEnd())
    return it->first + QStringLiteral(", ") + it->second;
  return data.order.currency + QStringLiteral(", ") + data.currencyCode;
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

namespace vh {

// The VAT invoice follows the form of appendix 1 to Government decree of
// 26.12.2011 № 1137 (as amended): header rows 1 to 8 with their numbers in
// brackets, the table's columns 1 to 13 under their own names and numbers,
// and a column "№ п/п" added left of column 1, which the decree's rules
// allow on paper. A service has no consignor, consignee, country of origin
// or declaration: those rows and columns carry a dash. Landscape, one page wide.
Result<QByteArray> writeVatInvoice(const ClosingData& data, const QString& actNumber, QDate actDate) {
  // № п/п, then columns 1, 1а, 2, 2а, 3 to 9, 10, 10а, 11, 12, 12а, 13.
  static constexpr double widths[] = {5, 40, 7, 6, 8, 8, 12, 14, 9, 8, 12, 14, 7, 9, 14, 6, 8, 15};
  constexpr int columns = int(std::size(widths));
  XlsxSheet sheet(QStringLiteral("Счет-фактура № %1").arg(data.number));
  for (int c = 0; c < columns; ++c)
    sheet.columnWidth(c + 1, widths[c]);
  sheet.pageSetup(true);
  const QString dash = QStringLiteral("--");
  const QString date = data.date.toString(QStringLiteral("dd.MM.yyyy"));
  CellStyle small = styled(CellStyle::Align::Right);
  small.size = 8;
  small.wrap = true;
  sheet.merge(1, 12, 1, columns,
              QStringLiteral("Приложение № 1 к постановлению Правительства Российской Федерации от 26 декабря "
                             "2011 г. № 1137"),
              small);
  sheet.rowHeight(1, XlsxSheet::linesHeight(2, small.size));
  CellStyle title = styled(CellStyle::Align::Left, true);
  title.size = 12;
  sheet.merge(2, 1, 2, 12, QStringLiteral("Счет-фактура № %1 от %2 (1)").arg(data.number, date), title);
  sheet.rowHeight(2, XlsxSheet::linesHeight(1, title.size));
  const QString buyerName = data.buyer.fullName.isEmpty() ? data.order.client : data.buyer.fullName;
  const QString sellerName = data.seller.fullName.isEmpty() ? data.firm.name : data.seller.fullName;
  const auto innKpp = [](const Requisites& r) {
    if (r.inn.isEmpty())
      return r.foreignTaxId.isEmpty() ? QStringLiteral("--") : r.foreignTaxId;
    return r.kpp.isEmpty() ? r.inn : r.inn + u'/' + r.kpp;
  };
  const QStringList header{
      QStringLiteral("Исправление № -- от -- (1а)"),
      QStringLiteral("Продавец: %1 (2)").arg(sellerName),
      QStringLiteral("Адрес: %1 (2а)").arg(data.seller.legalAddress.isEmpty() ? dash : data.seller.legalAddress),
      QStringLiteral("ИНН/КПП продавца: %1 (2б)").arg(innKpp(data.seller)),
      QStringLiteral("Грузоотправитель и его адрес: -- (3)"),
      QStringLiteral("Грузополучатель и его адрес: -- (4)"),
      QStringLiteral("К платежно-расчетному документу № -- от -- (5)"),
      QStringLiteral("Документ об отгрузке № п/п 1-%1 № %2 от %3 (5а)")
          .arg(vatLines(data).size())
          .arg(actNumber, actDate.toString(QStringLiteral("dd.MM.yyyy"))),
      QStringLiteral("Покупатель: %1 (6)").arg(buyerName),
      QStringLiteral("Адрес: %1 (6а)").arg(data.buyer.legalAddress.isEmpty() ? dash : data.buyer.legalAddress),
      QStringLiteral("ИНН/КПП покупателя: %1 (6б)").arg(innKpp(data.buyer)),
      QStringLiteral("Валюта: наименование, код: %1 (7)").arg(currencyLine(data)),
      QStringLiteral("Идентификатор государственного контракта, договора (соглашения) (при наличии): -- (8)")};
  int row = 2;
  for (const QString& text : header) {
    ++row;
    sheet.merge(row, 1, row, columns, text, styled(CellStyle::Align::Left));
  }

  // Two header rows: a group's name over its code and name columns.
  const int top = row + 2;
  CellStyle head = styled(CellStyle::Align::Centre, false, true);
  head.wrap = true;
  head.size = 8;
  const auto span = [&](int first, int last, const QString& text) {
    sheet.merge(top, first, top + 1, last, text, head);
  };
  span(1, 1, QStringLiteral("№ п/п"));
  span(2, 2, QStringLiteral("Наименование товара (описание выполненных работ, оказанных услуг), имущественного права"));
  span(3, 3, QStringLiteral("Код вида товара"));
  sheet.merge(top, 4, top, 5, QStringLiteral("Единица измерения"), head);
  sheet.text(top + 1, 4, QStringLiteral("код"), head);
  sheet.text(top + 1, 5, QStringLiteral("условное обозначение (национальное)"), head);
  span(6, 6, QStringLiteral("Количество (объем)"));
  span(7, 7, QStringLiteral("Цена (тариф) за единицу измерения"));
  span(8, 8, QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав без налога - всего"));
  span(9, 9, QStringLiteral("В том числе сумма акциза"));
  span(10, 10, QStringLiteral("Налоговая ставка"));
  span(11, 11, QStringLiteral("Сумма налога, предъявляемая покупателю"));
  span(12, 12, QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав с налогом - всего"));
  sheet.merge(top, 13, top, 14, QStringLiteral("Страна происхождения товара"), head);
  sheet.text(top + 1, 13, QStringLiteral("цифровой код"), head);
  sheet.text(top + 1, 14, QStringLiteral("краткое наименование"), head);
  span(15, 15,
       QStringLiteral("Регистрационный номер декларации на товары или регистрационный номер партии товара, "
                      "подлежащего прослеживаемости"));
  sheet.merge(top, 16, top, 17,
              QStringLiteral("Количественная единица измерения товара, используемая в целях осуществления "
                             "прослеживаемости"),
              head);
  sheet.text(top + 1, 16, QStringLiteral("код"), head);
  sheet.text(top + 1, 17, QStringLiteral("условное обозначение"), head);
  span(18, 18,
       QStringLiteral("Количество товара, подлежащего прослеживаемости, в количественной единице измерения "
                      "товара, используемой в целях осуществления прослеживаемости"));
  sheet.rowHeight(top, 66);
  sheet.rowHeight(top + 1, 66);
  const QString numbers[] = {QString(),
                             QStringLiteral("1"),
                             QStringLiteral("1а"),
                             QStringLiteral("2"),
                             QStringLiteral("2а"),
                             QStringLiteral("3"),
                             QStringLiteral("4"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("7"),
                             QStringLiteral("8"),
                             QStringLiteral("9"),
                             QStringLiteral("10"),
                             QStringLiteral("10а"),
                             QStringLiteral("11"),
                             QStringLiteral("12"),
                             QStringLiteral("12а"),
                             QStringLiteral("13")};
  row = top + 2;
  for (int c = 0; c < columns; ++c)
    sheet.text(row, c + 1, numbers[c], styled(CellStyle::Align::Centre, false, true));

  const QString rate = data.vatRate ? vatRateText(data.vatRate) : QStringLiteral("без НДС");
  const CellStyle centre = styled(CellStyle::Align::Centre, false, true);
  Money net, vat, withVat;
  int count = 0;
  for (const VatLine& line : vatLines(data)) {
    ++row;
    CellStyle name = styled(CellStyle::Align::Left, false, true);
    name.wrap = true;
    sheet.text(row, 1, QString::number(++count), centre);
    sheet.text(row, 2, line.name, name);
    // A service has no kind code, unit, quantity or unit price.
    for (int c = 3; c <= 7; ++c)
      sheet.text(row, c, dash, centre);
    sheet.amount(row, 8, line.net, moneyStyle(false, true));
    sheet.text(row, 9, QStringLiteral("без акциза"), centre);
    sheet.text(row, 10, rate, centre);
    if (data.vatRate)
      sheet.amount(row, 11, line.vat, moneyStyle(false, true));
    else
      sheet.text(row, 11, QStringLiteral("без НДС"), centre);
    sheet.amount(row, 12, line.withVat, moneyStyle(false, true));
    for (int c = 13; c <= columns; ++c)
      sheet.text(row, c, dash, centre);
    sheet.rowHeight(row, XlsxSheet::linesHeight(XlsxSheet::wrappedLines(line.name, widths[1] * 0.85)));
    net += line.net;
    vat += line.vat;
    withVat += line.withVat;
  }
  ++row;
  sheet.merge(row, 1, row, 7, QStringLiteral("Всего к оплате (9)"), styled(CellStyle::Align::Left, true, true));
  sheet.amount(row, 8, net, moneyStyle(true, true));
  sheet.merge(row, 9, row, 10, QStringLiteral("X"), styled(CellStyle::Align::Centre, false, true));
  if (data.vatRate)
    sheet.amount(row, 11, vat, moneyStyle(true, true));
  else
    sheet.text(row, 11, QStringLiteral("без НДС"), centre);
  sheet.amount(row, 12, withVat, moneyStyle(true, true));

  // The signatories: head of the organisation and chief accountant.
  CellStyle line;
  line.underline = true;
  CellStyle caption = styled(CellStyle::Align::Left);
  caption.wrap = true;
  caption.size = 9;
  const int signs = row + 2;
  sheet.merge(signs, 1, signs, 2, QStringLiteral("Руководитель организации или иное уполномоченное лицо"), caption);
  sheet.merge(signs, 3, signs, 5, QString(), line);
  sheet.merge(signs, 6, signs, 8, data.firm.director, line);
  sheet.merge(signs, 10, signs, 12, QStringLiteral("Главный бухгалтер или иное уполномоченное лицо"), caption);
  sheet.merge(signs, 13, signs, 14, QString(), line);
  sheet.merge(signs, 15, signs, 18, data.firm.accountant, line);
  sheet.rowHeight(signs, XlsxSheet::linesHeight(2, 9));
  CellStyle hint = styled(CellStyle::Align::Centre);
  hint.size = 7;
  sheet.merge(signs + 1, 3, signs + 1, 5, QStringLiteral("(подпись)"), hint);
  sheet.merge(signs + 1, 6, signs + 1, 8, QStringLiteral("(ф.и.о.)"), hint);
  sheet.merge(signs + 1, 13, signs + 1, 14, QStringLiteral("(подпись)"), hint);
  sheet.merge(signs + 1, 15, signs + 1, 18, QStringLiteral("(ф.и.о.)"), hint);
  return sheet.finish();
}

} // namespace vh
