#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace vh {

// The keys of a form with pages and with fields that have buttons beside
// them: Ctrl+F presses the search button of the focused field, Ctrl+Ins its
// add button, and Ctrl+Tab and Ctrl+Shift+Tab turn to the next or previous
// page the user may see, the focus on its first field. The buttons' hints
// name their keys.
class FieldShortcuts final : public QObject {
  Q_OBJECT

public:
  struct Field final {
    QWidget* field;
    QAbstractButton* search; // or nullptr
    QAbstractButton* add;    // or nullptr
  };

  FieldShortcuts(QWidget* form, QTabWidget* pages, QList<Field> fields);

private:
  void turnPage(int step);
  void pressFieldButton(bool search);

  QWidget* m_form;
  QTabWidget* m_pages;
  QList<Field> m_fields;
};

} // namespace vh
