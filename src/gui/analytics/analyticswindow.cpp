#include "gui/analytics/analyticswindow.h"

#include "core/analytics/analyticssheet.h"
#include "core/common/clock.h"
#include "core/order/orderevents.h"
#include "core/register/periodpreset.h"
#include "gui/analytics/analyticsmodel.h"
#include "gui/analytics/bonusmodel.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/common/reportwidgets.h"
#include "gui/documents/documentjob.h"

#ifdef VERHOLM_HAS_CHARTS
#include "gui/analytics/analyticschart.h"

#include <QChart>
#include <QChartView>
#endif

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vh {

namespace {

// Who may change a manager's bonus rate: whoever may manage the users.
const QString kRateRight = QStringLiteral("UserManager");
constexpr PeriodPreset kPresets[] = {PeriodPreset::ThisMonth, PeriodPreset::LastMonth, PeriodPreset::ThisQuarter,
                                     PeriodPreset::ThisYear, PeriodPreset::Last12Months};
// The preset entry that stands for dates typed by the user.
constexpr int kOwnDates = -1;

QDateEdit* makeDate(QWidget* parent, const char* name) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return edit;
}

QLabel* makeNote(QWidget* parent, const char* name) {
  auto* note = new QLabel(parent);
  note->setObjectName(QLatin1String(name));
  note->setWordWrap(true);
  note->hide();
  return note;
}

} // namespace

bool AnalyticsWindow::hasCharts() {
#ifdef VERHOLM_HAS_CHARTS
  return true;
#else
  return false;
#endif
}

AnalyticsWindow::AnalyticsWindow(AppContext& context, OrderLister listOrders, QWidget* parent) :
    QDialog(parent), m_context(context), m_listOrders(std::move(listOrders)) {
  setObjectName(QStringLiteral("TAnalyticsForm"));
  setWindowTitle(QStringLiteral("Аналитика"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  resize(980, 680);

  m_preset = new QComboBox(this);
  m_preset->setObjectName(QStringLiteral("PeriodPreset"));
  for (const PeriodPreset preset : kPresets)
    m_preset->addItem(presetCaption(preset), int(preset));
  m_preset->addItem(QStringLiteral("Свои даты"), kOwnDates);
  m_from = makeDate(this, "PeriodFrom");
  m_to = makeDate(this, "PeriodTo");
  m_grouping = new QComboBox(this);
  m_grouping->setObjectName(QStringLiteral("Grouping"));
  for (const Grouping g : kGroupings)
    m_grouping->addItem(groupingCaption(g), int(g));

  auto* periodLabel = new QLabel(QStringLiteral("&Период:"), this);
  periodLabel->setBuddy(m_preset);
  auto* fromLabel = new QLabel(QStringLiteral("&с"), this);
  fromLabel->setBuddy(m_from);
  auto* toLabel = new QLabel(QStringLiteral("п&о"), this);
  toLabel->setBuddy(m_to);
  auto* groupingLabel = new QLabel(QStringLiteral("&Группировка:"), this);
  groupingLabel->setBuddy(m_grouping);
  auto* criteria = new QHBoxLayout;
  criteria->addWidget(periodLabel);
  criteria->addWidget(m_preset);
  criteria->addSpacing(8);
  criteria->addWidget(fromLabel);
  criteria->addWidget(m_from);
  criteria->addWidget(toLabel);
  criteria->addWidget(m_to);
  criteria->addSpacing(24);
  criteria->addWidget(groupingLabel);
  criteria->addWidget(m_grouping);
  criteria->addStretch(1);

  m_model = new AnalyticsModel(this);
  m_table = makeReportTable(this, QStringLiteral("AnalyticsTable"), m_model, 0);
  m_table->setToolTip(QStringLiteral("Двойной щелчок по строке показывает ее заказы в реестре"));
  m_note = makeNote(this, "AnalyticsNote");
  auto* tablePage = new QWidget(this);
  tablePage->setObjectName(QStringLiteral("AnalyticsTablePage"));
  auto* tableLayout = new QVBoxLayout(tablePage);
  tableLayout->addWidget(m_table, 1);
  tableLayout->addWidget(m_note);

  m_bonusModel = new BonusModel(this);
  m_bonusModel->setRatesEditable(m_context.session().rights.commandAllowed(kRateRight));
  m_bonusTable = makeReportTable(this, QStringLiteral("BonusTable"), m_bonusModel, 0);
  m_bonusTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  m_bonusNote = makeNote(this, "BonusNote");
  auto* bonusRule = new QLabel(QStringLiteral("Бонус менеджера: его процент от маржи заказов, которые он оформил и "
                                              "которые клиент полностью оплатил в выбранном периоде (последний "
                                              "платеж клиента — в периоде). Убыток бонуса не дает."),
                               this);
  bonusRule->setWordWrap(true);
  auto* bonusPage = new QWidget(this);
  bonusPage->setObjectName(QStringLiteral("BonusPage"));
  auto* bonusLayout = new QVBoxLayout(bonusPage);
  bonusLayout->addWidget(bonusRule);
  bonusLayout->addWidget(m_bonusTable, 1);
  bonusLayout->addWidget(m_bonusNote);

  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("AnalyticsPages"));
  m_pages->addTab(tablePage, QStringLiteral("Таблица"));
#ifdef VERHOLM_HAS_CHARTS
  auto* chartView = new QChartView(this);
  chartView->setObjectName(QStringLiteral("AnalyticsChart"));
  chartView->setRenderHint(QPainter::Antialiasing);
  m_chartView = chartView;
  QPushButton* saveChart = makeReportButton(this, "SaveChartBtn", QStringLiteral("Сохранить как PNG..."));
  connect(saveChart, &QPushButton::clicked, this, &AnalyticsWindow::saveChart);
  auto* chartPage = new QWidget(this);
  chartPage->setObjectName(QStringLiteral("ChartPage"));
  auto* chartLayout = new QVBoxLayout(chartPage);
  chartLayout->addWidget(chartView, 1);
  auto* chartButtons = new QHBoxLayout;
  chartButtons->addStretch(1);
  chartButtons->addWidget(saveChart);
  chartLayout->addLayout(chartButtons);
  m_pages->addTab(chartPage, QStringLiteral("Диаграмма"));
#endif
  m_pages->addTab(bonusPage, QStringLiteral("Бонусы менеджеров"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(criteria);
  layout->addWidget(m_pages, 1);
  layout->addLayout(makeReportButtons(
      this, [this] { exportSheet(); }, [this] { refresh(); }, [this] { reject(); }));

  // Typed dates settle before the figures are read again, not at every digit;
  // a burst of saved orders is read once.
  m_reloadLater = new QTimer(this);
  m_reloadLater->setSingleShot(true);
  m_reloadLater->setInterval(400);
  connect(m_reloadLater, &QTimer::timeout, this, &AnalyticsWindow::refresh);
  connect(m_preset, &QComboBox::currentIndexChanged, this, &AnalyticsWindow::presetChosen);
  connect(m_from, &QDateEdit::dateChanged, this, &AnalyticsWindow::datesEdited);
  connect(m_to, &QDateEdit::dateChanged, this, &AnalyticsWindow::datesEdited);
  connect(m_grouping, &QComboBox::currentIndexChanged, this, &AnalyticsWindow::refresh);
  connect(m_table, &QTableView::doubleClicked, this, &AnalyticsWindow::listOrders);
  // Queued: the rate is stored and the page read again once the cell's editor
  // has let go of the model.
  connect(m_bonusModel, &BonusModel::rateTyped, this, &AnalyticsWindow::storeRate, Qt::QueuedConnection);
  // The figures follow the orders while the window is open beside the register.
  OrderEvents& events = m_context.orderEvents();
  for (const auto signal : {&OrderEvents::directoriesChanged, &OrderEvents::changedElsewhere})
    connect(&events, signal, this, &AnalyticsWindow::ordersChanged);
  connect(&events, &OrderEvents::orderSaved, this, &AnalyticsWindow::ordersChanged);
  connect(&events, &OrderEvents::orderRemoved, this, &AnalyticsWindow::ordersChanged);

  presetChosen();
}

AnalyticsWindow::~AnalyticsWindow() = default;

Period AnalyticsWindow::period() const {
  return Period{m_from->date(), m_to->date()};
}

Grouping AnalyticsWindow::grouping() const {
  return Grouping(m_grouping->currentData().toInt());
}

void AnalyticsWindow::presetChosen() {
  const int preset = m_preset->currentData().toInt();
  if (preset == kOwnDates)
    return;
  const auto [from, to] = presetPeriod(PeriodPreset(preset), Clock::today());
  m_settingDates = true;
  m_from->setDate(from);
  m_to->setDate(to);
  m_settingDates = false;
  refresh();
}

void AnalyticsWindow::datesEdited() {
  if (m_settingDates)
    return;
  m_preset->blockSignals(true);
  m_preset->setCurrentIndex(m_preset->findData(kOwnDates));
  m_preset->blockSignals(false);
  m_reloadLater->start();
}

void AnalyticsWindow::ordersChanged() {
  if (isVisible())
    m_reloadLater->start();
}

void AnalyticsWindow::refresh() {
  m_reloadLater->stop();
  const Period p = period();
  const Grouping g = grouping();
  if (p.from > p.to) {
    m_model->setRows({});
    m_bonusModel->setRows({});
    m_note->setText(QStringLiteral("Начало периода позже его окончания: укажите даты заново."));
    m_note->show();
    m_bonusNote->hide();
    showChart();
    return;
  }
  AnalyticsRepository repository(m_context.db());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Result<QList<AnalyticsRow>> rows = repository.rows(g, p);
  Result<QList<BonusRow>> bonuses = rows ? repository.bonuses(p) : Result<QList<BonusRow>>(QList<BonusRow>());
  QApplication::restoreOverrideCursor();
  if (!rows || !bonuses) {
    m_model->setRows({});
    m_bonusModel->setRows({});
    showChart();
    msg::failure(this, rows ? bonuses.error() : rows.error());
    return;
  }
  m_shownGrouping = g;
  m_model->setRows(*rows);
  m_bonusModel->setRows(*bonuses);
  const QStringList lines = notes();
  m_note->setText(lines.join(u'\n'));
  m_note->setVisible(!lines.isEmpty());
  int unpricedBonus = 0;
  for (const BonusRow& b : *bonuses)
    unpricedBonus += b.unpriced;
  m_bonusNote->setText(QStringLiteral("Не вошли в маржу заказы в валюте без известного курса: %1.").arg(unpricedBonus));
  m_bonusNote->setVisible(unpricedBonus > 0);
  showChart();
}

QStringList AnalyticsWindow::notes() const {
  QStringList lines;
  const QList<AnalyticsRow>& rows = m_model->rows();
  if (rows.isEmpty()) {
    lines.append(QStringLiteral("За период с %1 по %2 заказов нет.")
                     .arg(m_from->date().toString(QStringLiteral("dd.MM.yyyy")),
                          m_to->date().toString(QStringLiteral("dd.MM.yyyy"))));
    return lines;
  }
  const int unpriced = analyticsTotal(rows).unpriced;
  if (unpriced > 0)
    lines.append(QStringLiteral("Не вошли в суммы заказы в валюте без известного курса: %1. Курс запрашивается "
                                "на странице оплаты заказа.")
                     .arg(unpriced));
  return lines;
}

void AnalyticsWindow::showChart() {
#ifdef VERHOLM_HAS_CHARTS
  auto* view = static_cast<QChartView*>(m_chartView);
  QChart* old = view->chart();
  view->setChart(makeAnalyticsChart(m_shownGrouping, m_model->rows()));
  delete old;
#endif
}

void AnalyticsWindow::listOrders(const QModelIndex& index) {
  const AnalyticsRow* row = m_model->groupAt(index.row());
  if (!row || !m_listOrders)
    return;
  m_listOrders(AnalyticsRepository::conditions(m_shownGrouping, row->key, period()));
}

void AnalyticsWindow::storeRate(qint64 userId, const QString& text) {
  bool ok = false;
  QString typed = text.trimmed();
  typed.replace(u'.', QLocale().decimalPoint());
  const double rate = QLocale().toDouble(typed, &ok);
  if (!ok || rate < 0 || rate > 100) {
    msg::warning(this, QStringLiteral("Процент бонуса — число от 0 до 100, например 5 или 7,5."));
    return;
  }
  const Result<void> stored =
      AnalyticsRepository(m_context.db()).setBonusRate(userId, std::round(rate * 100) / 100, m_context.journal());
  if (!stored) {
    msg::failure(this, stored.error());
    return;
  }
  refresh();
}

void AnalyticsWindow::exportSheet() {
  AnalyticsSheet content;
  content.grouping = m_shownGrouping;
  content.period = period();
  content.rows = m_model->rows();
  content.notes = notes();
  const Result<QString> saved = runDocumentJob(
      this, QStringLiteral("Формирование отчета аналитики…"), m_context.config().documentsFolder(),
      analyticsSheetFileName(Clock::now()), [content] { return writeAnalyticsSheet(content); }, ExistingDocument::Keep);
  if (!saved) {
    msg::error(this, saved.error().text);
    return;
  }
  deliverDocument(this, m_context, *saved, QStringLiteral("Выгрузка аналитики"));
}

void AnalyticsWindow::saveChart() {
#ifdef VERHOLM_HAS_CHARTS
  const QString proposed =
      QDir(m_context.config().documentsFolder())
          .filePath(
              QStringLiteral("Диаграмма_%1.png").arg(Clock::now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))));
  const QString path = FileDialogs::instance().saveFile(this, QStringLiteral("Сохранить диаграмму"), proposed,
                                                        QStringLiteral("Изображения PNG (*.png)"));
  if (path.isEmpty())
    return;
  if (!m_chartView->grab().save(path, "PNG"))
    msg::error(this, QStringLiteral("Не удалось сохранить диаграмму в файл %1.").arg(QDir::toNativeSeparators(path)));
#endif
}

} // namespace vh
