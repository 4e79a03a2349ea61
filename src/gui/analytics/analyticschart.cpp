#include "gui/analytics/analyticschart.h"

#include "core/analytics/analyticssheet.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace vh {

namespace {

const QColor kRevenue(0x15, 0x65, 0xC0);
const QColor kMargin(0x2E, 0x7D, 0x32);
const QColor kLoss(0xC6, 0x28, 0x28);

// A set of amounts, its losses drawn red.
QBarSet* amountSet(const QString& name, const QColor& colour, const QList<Money>& amounts) {
  auto* set = new QBarSet(name);
  set->setColor(colour);
  set->setBorderColor(colour);
  set->setSelectedColor(kLoss);
  for (qsizetype i = 0; i < amounts.size(); ++i) {
    set->append(amounts[i].toNumber() / 1000.0); // thousands: readable labels
    if (amounts[i] < Money())
      set->selectBar(int(i));
  }
  return set;
}

QValueAxis* moneyAxis() {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(QStringLiteral("%.0f"));
  axis->setTitleText(QStringLiteral("тыс. руб."));
  return axis;
}

// A range from zero (or below, for losses) that ends on round numbers.
void niceRange(QValueAxis* axis, double low, double high) {
  axis->setRange(std::min(0.0, low), std::max(high, 1.0));
  axis->applyNiceNumbers();
}

void byMonth(QChart* chart, const QList<AnalyticsRow>& rows) {
  QStringList months;
  QList<Money> revenue, margin;
  auto* percent = new QLineSeries;
  percent->setName(QStringLiteral("Маржа, %"));
  percent->setColor(QColor(0xEF, 0x6C, 0x00));
  percent->setPointsVisible(true);
  double low = 0, high = 0, lowPercent = 0, highPercent = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    months.append(rows[i].group);
    revenue.append(rows[i].revenue);
    margin.append(rows[i].margin());
    low = std::min(low, margin.last().toNumber() / 1000.0);
    high = std::max(high, revenue.last().toNumber() / 1000.0);
    if (const auto p = rows[i].marginPercent()) {
      percent->append(double(i), *p);
      lowPercent = std::min(lowPercent, *p);
      highPercent = std::max(highPercent, *p);
    }
  }
  auto* columns = new QBarSeries;
  columns->append(amountSet(QStringLiteral("Выручка, тыс. руб."), kRevenue, revenue));
  columns->append(amountSet(QStringLiteral("Маржа, тыс. руб."), kMargin, margin));
  chart->addSeries(columns);
  chart->addSeries(percent);
  chart->setTitle(QStringLiteral("Выручка и маржа по месяцам"));

  auto* categories = new QBarCategoryAxis;
  categories->append(months);
  chart->addAxis(categories, Qt::AlignBottom);
  columns->attachAxis(categories);
  percent->attachAxis(categories);
  QValueAxis* amounts = moneyAxis();
  chart->addAxis(amounts, Qt::AlignLeft);
  columns->attachAxis(amounts);
  niceRange(amounts, low, high);
  auto* percents = new QValueAxis;
  percents->setLabelFormat(QStringLiteral("%.0f%%"));
  percents->setTitleText(QStringLiteral("Маржа, %"));
  chart->addAxis(percents, Qt::AlignRight);
  percent->attachAxis(percents);
  niceRange(percents, lowPercent, highPercent);
}

void firstGroups(QChart* chart, Grouping grouping, const QList<AnalyticsRow>& rows) {
  // Bars are drawn from the bottom up: the first group goes last, on top.
  QStringList names;
  QList<Money> margin;
  double low = 0, high = 0;
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    names.append(it->group.size() > 40 ? it->group.left(39) + QChar(0x2026) : it->group);
    margin.append(it->margin());
    low = std::min(low, it->margin().toNumber() / 1000.0);
    high = std::max(high, it->margin().toNumber() / 1000.0);
  }
  auto* bars = new QHorizontalBarSeries;
  bars->append(amountSet(QStringLiteral("Маржа, тыс. руб."), kMargin, margin));
  chart->addSeries(bars);
  chart->setTitle(QStringLiteral("Маржа %1: первые %2").arg(groupingCaption(grouping).toLower()).arg(rows.size()));
  chart->legend()->hide();
  auto* categories = new QBarCategoryAxis;
  categories->append(names);
  chart->addAxis(categories, Qt::AlignLeft);
  bars->attachAxis(categories);
  QValueAxis* amounts = moneyAxis();
  chart->addAxis(amounts, Qt::AlignBottom);
  bars->attachAxis(amounts);
  niceRange(amounts, low, high);
}

} // namespace

QChart* makeAnalyticsChart(Grouping grouping, const QList<AnalyticsRow>& rows) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  const QList<AnalyticsRow> shown = chartedRows(grouping, rows);
  if (shown.isEmpty()) {
    chart->setTitle(QStringLiteral("Нет заказов за период"));
    return chart;
  }
  if (grouping == Grouping::Month)
    byMonth(chart, shown);
  else
    firstGroups(chart, grouping, shown);
  return chart;
}

} // namespace vh
