#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vh {

// An INI file as people write it by hand in a text editor: "[Section]"
// lines, "Key=value" lines, and comment lines that begin with ";" or "#".
// Section and key names ignore letter case. A value is taken literally:
// backslashes, commas and semicolons are part of it ("D:\Verholm\",
// "\\server\share\Verholm.db"). Two things are not: a value in double quotes
// loses them, and a ";" after a blank begins a comment (a value that holds
// " ;" or begins or ends with a blank goes in quotes). The file may be UTF-8,
// with or without a byte order mark, or windows-1251 as older editors save it.
class IniFile final {
public:
  // A missing or unreadable file reads as an empty one.
  static IniFile read(const QString& path);
  static IniFile parse(const QByteArray& bytes);

  // The first value of the key in the section; null when there is none.
  QString value(const QString& section, const QString& key) const;
  // Sets the value so that it reads back the same, keeping every other line
  // (comments included) as it was.
  void setValue(const QString& section, const QString& key, const QString& value);

  // The file's text in UTF-8, with the line breaks it came with.
  QByteArray bytes() const;
  // Replaces the file at path in one step, so that a failure leaves the old one.
  Result<void> write(const QString& path) const;

  // What a value line holds after "=", and what is written after "=" for a value.
  static QString valueOf(QStringView written);
  static QString textFor(const QString& value);

private:
  // The line of the key in the section, or -1; the section's header line, or -1.
  struct Place {
    qsizetype header = -1;
    qsizetype key = -1;
    qsizetype sectionEnd = 0; // one past the section's last non-empty line
  };
  Place find(const QString& section, const QString& key) const;

  QStringList m_lines;
  QString m_newline = QStringLiteral("\n");
};

} // namespace vh
