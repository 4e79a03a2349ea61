#pragma once

#include "gui/directories/directorydescription.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vh {

class AppContext;

// The one directory window: the sorted list of an entry's names, a search
// field that narrows it as the user types, the count line, and the buttons of
// its description. Edit, rename and delete act on the selected name of the
// list as shown and do nothing without one; a double click edits.
class DirectoryWindow final : public QDialog {
  Q_OBJECT

public:
  DirectoryWindow(AppContext& context, DirectoryDescription description, QWidget* parent = nullptr);

  AppContext& context() { return m_context; }
  const DirectoryDescription& description() const { return m_description; }

  // Reads the list from the database again; keeps the selection by name.
  void reload();
  QString selectedName() const;
  void selectName(const QString& name);
  // Whether the list holds the name, letter case ignored.
  bool containsName(const QString& name) const;
  // Changes the list without reading the table.
  void addName(const QString& name);
  void replaceName(const QString& oldName, const QString& newName);
  void removeName(const QString& name);

  // Every name of the directory, whether the search shows it or not.
  QStringList names() const { return m_names; }
  // The names the list shows: those that contain the search text.
  QStringList shownNames() const { return m_shown; }
  // The count line: the number of names the list shows.
  QString countText() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showNames();
  // Makes the name current if the list shows it, else the first name shown.
  void selectShown(const QString& name);
  void runOnSelection(const DirectoryDescription::NameAction& action);

  AppContext& m_context;
  DirectoryDescription m_description;
  QStringList m_names; // sorted as Russian readers expect, letter case ignored
  QStringList m_shown; // those of m_names that the search lets through
  QLineEdit* m_search = nullptr;
  QListWidget* m_list = nullptr;
  QLabel* m_count = nullptr;
};

} // namespace vh
