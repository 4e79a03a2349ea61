#pragma once

#include "core/order/pickerrepository.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace vh {

class AppContext;

// The client and carrier search pickers: one window, two kinds. The user
// looks a text up in one of three fields, optionally within a group (clients)
// or a vehicle type (carriers), and chooses one of the names found.
class PartyPicker final : public QDialog {
  Q_OBJECT

public:
  enum class Kind { Client, Carrier };

  PartyPicker(AppContext& context, Kind kind, QWidget* parent = nullptr);

  // Lets the user find a party and chooses the name found in list, without
  // running the list's change handler; closed, the list stays as it was.
  static void pickInto(AppContext& context, Kind kind, QComboBox* list, QWidget* parent);

  // The name chosen with "Выбрать" or a double click; empty when the picker was closed.
  QString chosen() const { return m_chosen; }

  void search();
  void chooseName();

protected:
  void showEvent(QShowEvent* event) override;

private:
  AppContext& m_context;
  Kind m_kind;
  QComboBox* m_group = nullptr;
  QButtonGroup* m_field = nullptr;
  QLineEdit* m_search = nullptr;
  QListWidget* m_results = nullptr;
  QString m_chosen;
};

} // namespace vh
