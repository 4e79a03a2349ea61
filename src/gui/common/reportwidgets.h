#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace vh {

// What the report windows (debts, analytics) are made of, so they look and
// behave alike.

// A read-only table of whole rows, one selected at a time, its columns sized
// to their contents but the stretch column, which takes the rest.
QTableView* makeReportTable(QWidget* parent, const QString& name, QAbstractItemModel* model, int stretchColumn);

// A button that Enter in the window does not press.
QPushButton* makeReportButton(QWidget* parent, const char* name, const QString& caption);

// The row of "Экспорт в Excel" (ExportBtn), "Обновить" (RefreshBtn, also F5)
// and, at the right, "Закрыть" (CloseBtn), each connected to its action.
QHBoxLayout* makeReportButtons(QWidget* window, const std::function<void()>& exportSheet,
                               const std::function<void()>& refresh, const std::function<void()>& close);

} // namespace vh
