#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QCompleter;
class QLabel;
class QModelIndex;

namespace vh {

// Finding an entry of a long choice list by typing any part of its name,
// letter case ignored: what is typed (a space too) narrows a list shown under
// the field; Enter or a click chooses the highlighted entry, Esc or leaving
// the field forgets what was typed. The list's own start-of-name search is
// replaced. What is typed shows in a small note over the field, with
// "Не найдено" when no entry matches. Owned by the list.
class ListSearch final : public QObject {
public:
  explicit ListSearch(QComboBox* combo);

  // What has been typed since the field was entered or an entry chosen.
  QString typed() const { return m_typed; }
  QAbstractItemView* popup() const;
  // The note over the field with what is typed.
  QLabel* note() const { return m_note; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // True when the key changed what is typed.
  bool type(const QString& text, int key);
  void showMatches();
  void choose(const QModelIndex& match);
  void forget();
  void hidePopup();
  void showNote(bool found);

  QComboBox* m_combo;
  QCompleter* m_completer;
  QLabel* m_note;
  QString m_typed;
  // Set while the list is hidden for want of matches: what is typed stays.
  bool m_hidingForNoMatch = false;
};

} // namespace vh
