#include "gui/common/reportwidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace vh {

QTableView* makeReportTable(QWidget* parent, const QString& name, QAbstractItemModel* model, int stretchColumn) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
  header->setHighlightSections(false);
  return view;
}

QPushButton* makeReportButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout* makeReportButtons(QWidget* window, const std::function<void()>& exportSheet,
                               const std::function<void()>& refresh, const std::function<void()>& close) {
  QPushButton* exportButton = makeReportButton(window, "ExportBtn", QStringLiteral("Экспорт в Excel"));
  QPushButton* refreshButton = makeReportButton(window, "RefreshBtn", QStringLiteral("Обновить"));
  refreshButton->setToolTip(QStringLiteral("Обновить (F5)"));
  QPushButton* closeButton = makeReportButton(window, "CloseBtn", QStringLiteral("Закрыть"));
  QObject::connect(exportButton, &QPushButton::clicked, window, exportSheet);
  QObject::connect(refreshButton, &QPushButton::clicked, window, refresh);
  QObject::connect(closeButton, &QPushButton::clicked, window, close);
  auto* refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), window);
  QObject::connect(refreshKey, &QShortcut::activated, window, refresh);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addWidget(refreshButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  return buttons;
}

} // namespace vh
