#pragma once

#include "core/directories/firmrepository.h"
#include "gui/directories/entryeditor.h"

#include <memory>

namespace Ui {
class FirmEditor;
}

namespace vh {

// One of the forwarder's own firms: name, telephones and bank details.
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
  std::unique_ptr<Ui::FirmEditor> m_ui;
  Firm m_stored; // the firm being edited, as it was read
};

} // namespace vh
