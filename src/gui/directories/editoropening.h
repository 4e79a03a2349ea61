#pragma once

#include "gui/common/messages.h"
#include "gui/directories/dependentlist.h"
#include "gui/directories/directorydescription.h"
#include "gui/directories/directorywindow.h"
#include "gui/directories/entryeditor.h"

#include <functional>
#include <memory>

namespace vh {

// The captions a directory window gives its entry editor.
struct EditorCaptions final {
  QString create;
  QString createOk = QStringLiteral("Создать");
  QString edit;
  QString editOk = QStringLiteral("Сохранить");
};

// Wires a directory's create and edit buttons to its entry editor. make(window)
// returns a fresh editor (a std::unique_ptr) that derives from EntryEditor and has
//   bool load(const QString& name);  the stored entry's fields; false when there is none
//   QString storedName() const;      the name it stored; empty when it stored nothing
// When the editor has closed, the window reads its list again (an editor may
// store entries even when it is cancelled) and selects the entry stored.
template <typename MakeEditor>
void useEntryEditor(DirectoryDescription& description, const EditorCaptions& captions, MakeEditor make) {
  const auto showStored = [](DirectoryWindow& window, const QString& stored) {
    window.reload();
    if (!stored.isEmpty())
      window.selectName(stored);
  };
  description.onCreate = [captions, make, showStored](DirectoryWindow& window) {
    auto editor = make(window);
    editor->prepare(EntryEditor::Mode::Create, captions.create, captions.createOk);
    editor->exec();
    showStored(window, editor->storedName());
  };
  description.onEdit = [captions, make, showStored](DirectoryWindow& window, const QString& name) {
    auto editor = make(window);
    editor->prepare(EntryEditor::Mode::Edit, captions.edit, captions.editOk);
    if (!editor->load(name))
      return;
    editor->exec();
    showStored(window, editor->storedName());
  };
}

// The same for an editor made from the application context alone.
template <typename Editor> void useEntryEditor(DirectoryDescription& description, const EditorCaptions& captions) {
  useEntryEditor(description, captions,
                 [](DirectoryWindow& window) { return std::make_unique<Editor>(window.context(), &window); });
}

// What the buttons of one dependent list do: a client's contact persons, a
// carrier's vehicles and managers, a vehicle's drivers.
struct DependentFlow final {
  EditorCaptions captions;
  QString deleteQuestion; // asked with the caption "Подтверждение удаления"
  // Stores the owner if it is not stored yet (its first entry needs an owner);
  // false, with the message shown, when it could not be.
  std::function<bool()> storeOwner;
  // Deletes the entry with its journal entry.
  std::function<Result<void>(const ListEntry& entry)> remove;
};

// Wires a dependent list's add, edit and delete buttons. make() returns a
// fresh editor (a std::unique_ptr) that derives from EntryEditor and has
//   bool load(qint64 id);      the stored entry's fields; false when there is none
//   qint64 storedId() const;   the entry's row once stored; 0 before
// The list is read again after each action, with the entry stored or edited
// selected (an editor may store even when it is cancelled).
template <typename MakeEditor> void useDependentEditor(DependentList& list, DependentFlow flow, MakeEditor make) {
  DependentList* const self = &list;
  list.onAdd = [self, flow, make] {
    if (flow.storeOwner && !flow.storeOwner())
      return;
    auto editor = make();
    editor->prepare(EntryEditor::Mode::Create, flow.captions.create, flow.captions.createOk);
    editor->exec();
    self->reload(editor->storedId());
  };
  list.onEdit = [self, flow, make](const ListEntry& entry) {
    auto editor = make();
    editor->prepare(EntryEditor::Mode::Edit, flow.captions.edit, flow.captions.editOk);
    if (editor->load(entry.id))
      editor->exec();
    self->reload(entry.id);
  };
  list.onRemove = [self, flow](const ListEntry& entry) {
    if (!msg::confirm(self->window(), flow.deleteQuestion, QStringLiteral("Подтверждение удаления")))
      return;
    const Result<void> removed = flow.remove(entry);
    if (!removed) {
      msg::failure(self->window(), removed.error());
      return;
    }
    self->reload();
  };
}

} // namespace vh
