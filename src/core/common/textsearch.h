#pragma once

#include <QString>
#include <QStringView>

namespace vh {

// A text as search fields compare it: lower case, and "ё" read as "е", since
// users type either letter for the same name.
QString foldForSearch(QStringView text);

// What a user typed into a search field, matched against the texts of a list:
// a text matches when it contains the typed one anywhere, letter case ignored.
class SearchText final {
public:
  SearchText() = default;
  explicit SearchText(QStringView typed) : m_folded(foldForSearch(typed)) {}

  // Nothing typed: every text matches.
  bool isEmpty() const { return m_folded.isEmpty(); }
  bool matches(QStringView text) const { return isEmpty() || foldForSearch(text).contains(m_folded); }
  // For texts folded beforehand with foldForSearch.
  bool matchesFolded(QStringView folded) const { return isEmpty() || folded.contains(m_folded); }
  // Every text this search matches, the earlier one matched too: typing on
  // narrows what the earlier search found and need not look at the rest.
  bool narrows(const SearchText& earlier) const { return m_folded.contains(earlier.m_folded); }

  const QString& folded() const { return m_folded; }

private:
  QString m_folded;
};

} // namespace vh
