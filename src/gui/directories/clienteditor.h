#pragma once

#include "core/directories/listentry.h"
#include "gui/directories/entryeditor.h"

#include <memory>

namespace Ui {
class ClientEditor;
}

namespace vh {

class DependentList;
class PaymentTermsBox;

// A client with its group, details and contact persons. A new client is
// stored when its first contact person is added (the person needs an owner);
// from then on OK updates it, and it stays stored if the editor is cancelled.
// Opened by the clients window and by the order editor: prepare(Create,
// "Создание Клиента", "Создать"), exec(), then read organization().
class ClientEditor final : public EntryEditor {
  Q_OBJECT

public:
  explicit ClientEditor(AppContext& context, QWidget* parent = nullptr);
  ~ClientEditor() override;

  // Edit mode: reads the client; false when it no longer exists, or on a
  // failure (already shown).
  bool load(const QString& organization);

  QString organization() const;
  // The client's name as last stored; empty while nothing is stored.
  QString storedName() const { return m_storedName; }
  // The client's row once stored or loaded; 0 before.
  qint64 storedId() const { return m_id; }

protected:
  bool save() override;

private:
  bool storeBeforeFirstPerson();
  void reloadGroups();
  void openClientGroups();

  std::unique_ptr<Ui::ClientEditor> m_ui;
  DependentList* m_persons = nullptr;
  class RequisitesPart* m_requisites = nullptr;
  PaymentTermsBox* m_terms = nullptr;
  qint64 m_id = 0; // 0 until the client is stored
  QString m_storedName;
};

} // namespace vh
