#include "gui/common/mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace vh {

namespace {

// The position of the item's letter in its text, or -1.
int existingMnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'&')
      continue;
    if (text.at(i + 1) != u'&')
      return int(i + 1);
    ++i; // "&&" is a plain ampersand
  }
  return -1;
}

int freeLetter(const QString& text, const QSet<QChar>& used) {
  // First letters of words first, then any letter.
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar ch = text.at(i);
      const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
      if (ch.isLetterOrNumber() && (pass == 1 || wordStart) && !used.contains(ch.toLower()))
        return int(i);
    }
  }
  return -1;
}

} // namespace

void addMnemonics(QWidget* menuOrBar) {
  const QList<QAction*> actions = menuOrBar->actions();
  QSet<QChar> used;
  for (const QAction* action : actions) {
    const int at = existingMnemonic(action->text());
    if (at >= 0)
      used.insert(action->text().at(at).toLower());
  }
  for (QAction* action : actions) {
    if (action->isSeparator())
      continue;
    if (QMenu* menu = action->menu())
      addMnemonics(menu);
    QString text = action->text();
    if (existingMnemonic(text) >= 0)
      continue;
    int at = freeLetter(text, used);
    // A long menu may run out of letters: a letter shared by two items
    // moves between them, as it does on Windows.
    if (at < 0)
      at = freeLetter(text, {});
    if (at < 0)
      continue;
    used.insert(text.at(at).toLower());
    text.insert(at, u'&');
    action->setText(text);
  }
}

} // namespace vh
