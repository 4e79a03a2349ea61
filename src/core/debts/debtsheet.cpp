#include "core/debts/debtsheet.h"

#include "core/documents/xlsxsheet.h"

#include <algorithm>

namespace vh {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadRow = 3;
// Longer names wrap instead of widening the page.
constexpr double kWidestName = 45;
const QString kMoneyFormat = QStringLiteral("#,##0.00");

// The amounts of a row: the debt, then its age columns.
void writeAmounts(XlsxSheet& sheet, int row, Money debt, const AgeAmounts& byAge, const CellStyle& style,
                  QList<double>& widths) {
  sheet.amount(row, 4, debt, style);
  widths[3] = std::max(widths[3], XlsxSheet::fittingWidth(debt.toPlainString(), 11, style.bold) + 2);
  for (int age = 0; age < kDebtAgeCount; ++age) {
    const Money amount = byAge[size_t(age)];
    sheet.amount(row, 5 + age, amount, style);
    widths[4 + age] = std::max(widths[4 + age], XlsxSheet::fittingWidth(amount.toPlainString(), 11, style.bold) + 2);
  }
}

} // namespace

QString debtSheetFileName(DebtSide side, const QDateTime& at) {
  return QStringLiteral("Задолженность_%1_%2.xlsx")
      .arg(side == DebtSide::Clients ? QStringLiteral("клиентов") : QStringLiteral("исполнителям"),
           at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

Result<QByteArray> writeDebtSheet(const DebtSheet& content) {
  const QStringList titles = debtColumnTitles(content.side);
  const int columns = int(titles.size());
  XlsxSheet sheet(QStringLiteral("Задолженность"));
  sheet.pageSetup(true);

  const CellStyle title = CellStyle::reportTitle();
  sheet.merge(
      kTitleRow, 1, kTitleRow, columns,
      QStringLiteral("%1 на %2").arg(debtTitle(content.side), content.day.toString(QStringLiteral("dd.MM.yyyy"))),
      title);
  sheet.rowHeight(kTitleRow, 20);

  const CellStyle head = CellStyle::columnHead();
  QList<double> widths;
  for (int c = 0; c < columns; ++c) {
    sheet.text(kHeadRow, c + 1, titles[c], head);
    widths.append(XlsxSheet::fittingWidth(titles[c], 11, true));
  }

  CellStyle text;
  text.box = true;
  text.wrap = true;
  text.align = CellStyle::Align::Left;
  CellStyle count;
  count.box = true;
  CellStyle money = count;
  money.numberFormat = kMoneyFormat;

  int row = kHeadRow;
  QList<QString> names;
  for (const DebtGroup& g : content.groups) {
    ++row;
    const QString name = debtPartyName(g);
    names.append(name);
    sheet.text(row, 1, name, text);
    sheet.text(row, 2, g.currency, text);
    sheet.number(row, 3, g.orders, count);
    writeAmounts(sheet, row, g.debt, g.byAge, money, widths);
    widths[0] = std::max(widths[0], std::min(kWidestName, XlsxSheet::fittingWidth(name)));
    widths[1] = std::max(widths[1], XlsxSheet::fittingWidth(g.currency));
    widths[2] = std::max(widths[2], XlsxSheet::fittingWidth(QString::number(g.orders)) + 1);
  }
  const int lastGroup = row;
  for (int i = 0; i < names.size(); ++i) {
    const int lines = XlsxSheet::wrappedLines(names[i], widths[0]);
    if (lines > 1)
      sheet.rowHeight(kHeadRow + 1 + i, XlsxSheet::linesHeight(lines));
  }

  CellStyle totalText = text;
  totalText.bold = true;
  CellStyle totalCount = count;
  totalCount.bold = true;
  CellStyle totalMoney = money;
  totalMoney.bold = true;
  for (const DebtTotal& t : content.totals) {
    ++row;
    sheet.text(row, 1, QStringLiteral("Итого"), totalText);
    sheet.text(row, 2, t.currency, totalText);
    sheet.number(row, 3, t.orders, totalCount);
    writeAmounts(sheet, row, t.debt, t.byAge, totalMoney, widths);
    widths[1] = std::max(widths[1], XlsxSheet::fittingWidth(t.currency, 11, true));
  }

  row += 1;
  for (const QString& note : content.notes)
    sheet.text(++row, 1, note);

  for (int c = 0; c < columns; ++c)
    sheet.columnWidth(c + 1, widths[c]);
  sheet.autoFilter(kHeadRow, 1, std::max(kHeadRow, lastGroup), columns);
  sheet.freezeRows(kHeadRow);
  return sheet.finish();
}

} // namespace vh
