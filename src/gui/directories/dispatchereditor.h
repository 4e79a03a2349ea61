#pragma once

#include "gui/directories/entryeditor.h"

#include <memory>

namespace Ui {
class DispatcherEditor;
}

namespace vh {

// The dispatcher editor: full name and contact information, both required.
class DispatcherEditor final : public EntryEditor {
  Q_OBJECT

public:
  explicit DispatcherEditor(AppContext& context, QWidget* parent = nullptr);
  ~DispatcherEditor() override;
  // False when no dispatcher has this name.
  bool load(const QString& name);
  QString storedName() const;

protected:
  bool save() override;

private:
  std::unique_ptr<Ui::DispatcherEditor> m_ui;
  qint64 m_id = 0;
};

} // namespace vh
