#include "core/documents/summaryreport.h"

#include "core/db/statement.h"
#include "core/documents/xlsxsheet.h"

#include <QHash>

#include <algorithm>

namespace vh {

namespace {

// Orders asked for in one statement; well below every engine's limit of parameters.
constexpr qsizetype kChunk = 500;
constexpr int kColumns = 11;
// Wider texts wrap onto further lines instead of widening the page.
constexpr double kWidestText = 40;
const int kFirstRow = 3;

SummaryRow readRow(const Statement& q) {
  SummaryRow r;
  r.id = q.integer(QStringLiteral("ID"));
  r.start = q.dateTime(QStringLiteral("НачалоЗаказа"));
  r.client = q.text(QStringLiteral("Организация"));
  r.contactPerson = q.text(QStringLiteral("ФИО"));
  r.source = q.text(QStringLiteral("Источник"));
  r.route = q.text(QStringLiteral("Маршрут"));
  r.carrier = q.text(QStringLiteral("Исполнитель"));
  r.driver = q.text(QStringLiteral("Водитель"));
  r.clientRoubles = q.money(QStringLiteral("СуммаКлиентаРуб"));
  r.profit = q.money(QStringLiteral("Прибыль"));
  r.margin = q.money(QStringLiteral("Маржа"));
  return r;
}

} // namespace

Result<QList<SummaryRow>> SummaryRepository::rows(const QList<qint64>& ids) {
  return attempt([&] {
    QHash<qint64, SummaryRow> found;
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
      const QList<qint64> chunk = ids.mid(from, kChunk);
      QStringList names;
      for (qsizetype i = 0; i < chunk.size(); ++i)
        names.append(QStringLiteral(":ID%1").arg(i));
      // Outer joins: an order whose driver or source was deleted is still listed.
      Statement q(m_db, QStringLiteral("SELECT Заявки.ID, НачалоЗаказа, Клиенты.Организация, Заказчики.ФИО, "
                                       "Источники.Наименование AS Источник, Маршрут, "
                                       "Исполнители.Исполнитель, Водители.Водитель, СуммаКлиентаРуб, Прибыль, Маржа "
                                       "FROM Заявки "
                                       "LEFT JOIN Клиенты ON Клиенты.ID=Заявки.Клиент_ID "
                                       "LEFT JOIN Заказчики ON Заказчики.ID=Заявки.Заказчик_ID "
                                       "LEFT JOIN Источники ON Источники.ID=Заявки.Источник_ID "
                                       "LEFT JOIN Исполнители ON Исполнители.ID=Заявки.Исполнитель_ID "
                                       "LEFT JOIN Водители ON Водители.ID=Заявки.Водитель_ID "
                                       "WHERE Заявки.ID IN (%1)")
                            .arg(names.join(QStringLiteral(", "))));
      for (qsizetype i = 0; i < chunk.size(); ++i)
        q.bind(QStringLiteral("ID%1").arg(i), chunk[i]);
      q.exec();
      while (q.next()) {
        const SummaryRow row = readRow(q);
        found.insert(row.id, row);
      }
    }
    QList<SummaryRow> out;
    out.reserve(ids.size());
    for (const qint64 id : ids) {
      SummaryRow row = found.value(id);
      row.id = id;
      out.append(row);
    }
    return out;
  });
}

Result<QByteArray> writeSummary(const QList<SummaryRow>& rows) {
  XlsxSheet sheet(QStringLiteral("Сводная таблица"));
  sheet.pageSetup(true);

  CellStyle title;
  title.font = QStringLiteral("Verdana");
  title.size = 18;
  title.color = 0xD7D7D7;
  title.middle = true;
  sheet.merge(1, 1, 1, kColumns, QStringLiteral("Сводная таблица заказов"), title);
  sheet.rowHeight(1, 24);

  CellStyle head = CellStyle::columnHead();
  head.font = QStringLiteral("Tahoma");
  head.size = 8;
  head.color = 0x008000;
  const QString heads[kColumns] = {
      QStringLiteral("№ заказа"),      QStringLiteral("Начало заказа"), QStringLiteral("Клиент"),
      QStringLiteral("Заказчик"),      QStringLiteral("Источник"),      QStringLiteral("Описание маршрута"),
      QStringLiteral("Исполнитель"),   QStringLiteral("Водитель"),      QStringLiteral("Клиент, руб."),
      QStringLiteral("Прибыль, руб."), QStringLiteral("Маржа")};
  double widths[kColumns];
  for (int c = 0; c < kColumns; ++c) {
    sheet.text(2, c + 1, heads[c], head);
    widths[c] = XlsxSheet::fittingWidth(heads[c], head.size, true);
  }
  sheet.rowHeight(2, 24);

  CellStyle text;
  text.box = true;
  text.wrap = true;
  text.align = CellStyle::Align::Left;
  CellStyle date = text;
  date.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm");
  CellStyle money;
  money.box = true;
  money.numberFormat = QStringLiteral("#,##0.00");

  const QString dateSample = QStringLiteral("00.00.0000 00:00");
  int r = kFirstRow - 1;
  Money clientSum;
  Money profitSum;
  Money marginSum;
  QList<QStringList> texts;
  for (const SummaryRow& row : rows) {
    ++r;
    const QStringList cells{
        QString::number(row.id), row.client, row.contactPerson, row.source, row.route, row.carrier, row.driver};
    sheet.text(r, 1, cells[0], text);
    sheet.dateTime(r, 2, row.start, date);
    for (int c = 1; c < cells.size(); ++c)
      sheet.text(r, c + 2, cells[c], text);
    sheet.amount(r, 9, row.clientRoubles, money);
    sheet.amount(r, 10, row.profit, money);
    sheet.amount(r, 11, row.margin, money);
    clientSum += row.clientRoubles;
    profitSum += row.profit;
    marginSum += row.margin;
    texts.append(cells);

    widths[0] = std::max(widths[0], XlsxSheet::fittingWidth(cells[0]));
    if (row.start.isValid())
      widths[1] = std::max(widths[1], XlsxSheet::fittingWidth(dateSample));
    for (int c = 1; c < cells.size(); ++c)
      widths[c + 1] = std::max(widths[c + 1], std::min(kWidestText, XlsxSheet::fittingWidth(cells[c])));
    widths[8] = std::max(widths[8], XlsxSheet::fittingWidth(row.clientRoubles.toPlainString()) + 2);
    widths[9] = std::max(widths[9], XlsxSheet::fittingWidth(row.profit.toPlainString()) + 2);
    widths[10] = std::max(widths[10], XlsxSheet::fittingWidth(row.margin.toPlainString()) + 2);
  }
  const int last = r;

  // Rows whose texts wrap get the height of their longest cell.
  for (int i = 0; i < texts.size(); ++i) {
    int lines = 1;
    for (int c = 1; c < texts[i].size(); ++c)
      lines = std::max(lines, XlsxSheet::wrappedLines(texts[i][c], widths[c + 1]));
    if (lines > 1)
      sheet.rowHeight(kFirstRow + i, XlsxSheet::linesHeight(lines));
  }

  CellStyle sum;
  sum.bold = true;
  sum.numberFormat = money.numberFormat;
  const int sums = last + 2;
  if (last >= kFirstRow) {
    sheet.amountFormula(sums, 9, QStringLiteral("=SUM(I%1:I%2)").arg(kFirstRow).arg(last), clientSum, sum);
    sheet.amountFormula(sums, 10, QStringLiteral("=SUM(J%1:J%2)").arg(kFirstRow).arg(last), profitSum, sum);
    sheet.amountFormula(sums, 11, QStringLiteral("=SUM(K%1:K%2)").arg(kFirstRow).arg(last), marginSum, sum);
  } else {
    for (const int column : {9, 10, 11})
      sheet.amount(sums, column, Money(), sum);
  }
  widths[8] = std::max(widths[8], XlsxSheet::fittingWidth(clientSum.toPlainString(), 11, true) + 2);
  widths[9] = std::max(widths[9], XlsxSheet::fittingWidth(profitSum.toPlainString(), 11, true) + 2);
  widths[10] = std::max(widths[10], XlsxSheet::fittingWidth(marginSum.toPlainString(), 11, true) + 2);

  for (int c = 0; c < kColumns; ++c)
    sheet.columnWidth(c + 1, widths[c]);
  sheet.autoFilter(2, 1, std::max(2, last), kColumns);
  sheet.freezeRows(2);
  sheet.select(last + 3, 1);
  return sheet.finish();
}

} // namespace vh
