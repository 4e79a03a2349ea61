#include "core/analytics/analyticssheet.h"

#include "core/documents/xlsxsheet.h"

#include <algorithm>

namespace vh {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadRow = 3;
constexpr int kFirstRow = kHeadRow + 1;
constexpr double kWidestGroup = 45;
const QString kMoneyFormat = QStringLiteral("#,##0.00");
const QString kPercentFormat = QStringLiteral("0.0%");
constexpr int kRevenueColour = 0x1565C0;
constexpr int kMarginColour = 0x2E7D32;

// The figures of one row from column 2 on; the percent as a fraction, shown as a percent.
void writeFigures(XlsxSheet& sheet, int row, const AnalyticsRow& r, const CellStyle& style, QList<double>& widths) {
  CellStyle money = style;
  money.numberFormat = kMoneyFormat;
  CellStyle percent = style;
  percent.numberFormat = kPercentFormat;
  sheet.number(row, 2, r.orders, style);
  const Money amounts[] = {r.revenue, r.cost, r.margin()};
  for (int i = 0; i < 3; ++i) {
    sheet.amount(row, 3 + i, amounts[i], money);
    widths[2 + i] = std::max(widths[2 + i], XlsxSheet::fittingWidth(amounts[i].toString(), 11, style.bold) + 2);
  }
  if (const auto p = r.marginPercent())
    sheet.number(row, 6, *p / 100.0, percent);
  else
    sheet.text(row, 6, QString(), style);
  if (const auto average = r.averageMargin()) {
    sheet.amount(row, 7, *average, money);
    widths[6] = std::max(widths[6], XlsxSheet::fittingWidth(average->toString(), 11, style.bold) + 2);
  } else {
    sheet.text(row, 7, QString(), style);
  }
}

} // namespace

QStringList analyticsColumnTitles() {
  return {QStringLiteral("Группа"),
          QStringLiteral("Заказов"),
          QStringLiteral("Выручка, руб."),
          QStringLiteral("Затраты на перевозчиков, руб."),
          QStringLiteral("Маржа, руб."),
          QStringLiteral("Маржа, %"),
          QStringLiteral("Средняя маржа, руб.")};
}

QList<AnalyticsRow> chartedRows(Grouping grouping, const QList<AnalyticsRow>& rows) {
  if (grouping == Grouping::Month)
    return rows;
  QList<AnalyticsRow> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AnalyticsRow& a, const AnalyticsRow& b) { return a.margin() > b.margin(); });
  return sorted.mid(0, kChartedGroups);
}

QString analyticsSheetFileName(const QDateTime& at) {
  return QStringLiteral("Аналитика_%1.xlsx").arg(at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

Result<QByteArray> writeAnalyticsSheet(const AnalyticsSheet& content) {
  const QStringList titles = analyticsColumnTitles();
  const int columns = int(titles.size());
  XlsxSheet sheet(QStringLiteral("Аналитика"));
  sheet.pageSetup(true);

  const CellStyle title = CellStyle::reportTitle();
  sheet.merge(kTitleRow, 1, kTitleRow, columns,
              QStringLiteral("Аналитика %1 с %2 по %3")
                  .arg(groupingCaption(content.grouping).toLower(),
                       content.period.from.toString(QStringLiteral("dd.MM.yyyy")),
                       content.period.to.toString(QStringLiteral("dd.MM.yyyy"))),
              title);
  sheet.rowHeight(kTitleRow, 20);

  const CellStyle head = CellStyle::columnHead();
  QList<double> widths(columns, 10);
  for (int c = 0; c < columns; ++c)
    sheet.text(kHeadRow, c + 1, titles[c], head);
  widths[0] = 24;
  widths[3] = 20;
  widths[6] = 14;
  sheet.rowHeight(kHeadRow, XlsxSheet::linesHeight(2));

  // The charts' groups are written first, in the charts' order, so that
  // their ranges are one block of rows.
  QList<AnalyticsRow> rows = chartedRows(content.grouping, content.rows);
  for (const AnalyticsRow& r : content.rows) {
    if (std::none_of(rows.begin(), rows.end(), [&](const AnalyticsRow& c) { return c.key == r.key; }))
      rows.append(r);
  }
  const int charted =
      int(std::min(rows.size(), content.grouping == Grouping::Month ? rows.size() : qsizetype(kChartedGroups)));
  int row = kFirstRow;
  CellStyle wrapped;
  wrapped.wrap = true;
  QList<int> losses;
  for (const AnalyticsRow& r : rows) {
    sheet.text(row, 1, r.group, wrapped);
    widths[0] = std::max(widths[0], std::min(kWidestGroup, XlsxSheet::fittingWidth(r.group)));
    writeFigures(sheet, row, r, {}, widths);
    if (r.margin() < Money() && row < kFirstRow + charted)
      losses.append(row);
    ++row;
  }
  const int lastRow = row - 1;
  CellStyle bold;
  bold.bold = true;
  sheet.text(row, 1, QStringLiteral("Итого"), bold);
  writeFigures(sheet, row, analyticsTotal(content.rows), bold, widths);
  row += 2;
  for (const QString& note : content.notes)
    sheet.text(row++, 1, note);
  for (int c = 0; c < columns; ++c)
    sheet.columnWidth(c + 1, widths[c]);
  if (lastRow >= kFirstRow)
    sheet.autoFilter(kHeadRow, 1, lastRow, columns);
  sheet.freezeRows(kHeadRow);

  if (charted > 0) {
    SheetChart chart;
    chart.firstRow = kFirstRow;
    chart.lastRow = kFirstRow + charted - 1;
    chart.anchorRow = kHeadRow;
    chart.anchorColumn = columns + 2;
    chart.valueFormat = QStringLiteral("#,##0");
    if (content.grouping == Grouping::Month) {
      chart.title = QStringLiteral("Выручка и маржа по месяцам, руб.");
      chart.series = {{titles[2], 3, kRevenueColour, {}}, {titles[4], 5, kMarginColour, losses}};
      sheet.chart(chart);
      SheetChart percent = chart;
      percent.kind = SheetChart::Kind::Line;
      percent.title = titles[5];
      percent.series = {{titles[5], 6, kMarginColour, {}}};
      percent.valueFormat = QStringLiteral("0%");
      percent.anchorRow = kHeadRow + 22;
      sheet.chart(percent);
    } else {
      chart.title =
          QStringLiteral("Маржа %1: первые %2, руб.").arg(groupingCaption(content.grouping).toLower()).arg(charted);
      chart.series = {{titles[4], 5, kMarginColour, losses}};
      sheet.chart(chart);
    }
  }
  return sheet.finish();
}

} // namespace vh
