#pragma once

#include "core/directories/firmrepository.h"
#include "gui/directories/entryeditor.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace Ui {
class FirmEditor;
}

namespace vh {

// One of the forwarder's own firms: name, telephones, bank details as free
// text, its requisites and how it issues its closing documents.
class FirmEditor final : public EntryEditor {
  Q_OBJECT

public:
  explicit FirmEditor(AppContext& context, QWidget* parent = nullptr);
  ~FirmEditor() override;
  // False when no firm has this name.
  bool load(const QString& name);
  QString storedName() const;

protected:
  bool save() override;

private:
  // The group of what the firm's documents need: VAT, signatories, numbering.
  QWidget* buildDocumentSettings();

  std::unique_ptr<Ui::FirmEditor> m_ui;
  class RequisitesPart* m_requisites = nullptr;
  QCheckBox* m_vatPayer = nullptr;
  QSpinBox* m_vatRate = nullptr;
  QLineEdit* m_director = nullptr;
  QLineEdit* m_directorPosition = nullptr;
  QLineEdit* m_accountant = nullptr;
  QLineEdit* m_accountantPosition = nullptr;
  QLineEdit* m_prefix = nullptr;
  QComboBox* m_closingDocuments = nullptr;
  Firm m_stored; // the firm being edited, as it was read
};

} // namespace vh
