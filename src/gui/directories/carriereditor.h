#pragma once

#include "core/directories/carrierrepository.h"
#include "core/directories/listentry.h"
#include "gui/directories/entryeditor.h"

#include <memory>

namespace Ui {
class CarrierEditor;
}

namespace vh {

class DependentList;
class PaymentTermsBox;

// A carrier with its vehicles and managers. Adding a vehicle or a manager to
// a new carrier stores the carrier first (created while adding): OK then
// updates it without a second creation entry, and it stays stored if the
// editor is cancelled. Opened by the carriers window and by the order
// editor: prepare(Create, caption, "Создать"), exec(), then read carrierName().
class CarrierEditor final : public EntryEditor {
  Q_OBJECT

public:
  explicit CarrierEditor(AppContext& context, QWidget* parent = nullptr);
  ~CarrierEditor() override;

  // Edit mode: reads the carrier; false when it no longer exists, or on a
  // failure (already shown).
  bool load(const QString& name);

  QString carrierName() const;
  // The carrier's name as last stored; empty while nothing is stored.
  QString storedName() const { return m_storedName; }
  // The carrier's row once stored or loaded; 0 before.
  qint64 storedId() const { return m_id; }
  bool createdWhileAdding() const { return mode() == Mode::Create && m_id != 0; }

protected:
  bool save() override;

private:
  enum class Lower { Vehicle, Manager };
  // Stores a new carrier before its first vehicle or manager; true when it is stored.
  bool storeBeforeAdding(Lower lower);
  CarrierRecord record() const;

  std::unique_ptr<Ui::CarrierEditor> m_ui;
  DependentList* m_vehicles = nullptr;
  DependentList* m_managers = nullptr;
  class RequisitesPart* m_requisites = nullptr;
  PaymentTermsBox* m_terms = nullptr;
  qint64 m_id = 0; // 0 until the carrier is stored
  QString m_storedName;
};

} // namespace vh
