#include "core/app/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace vh {

namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

// The text as the editor that saved it meant it.
QString decode(const QByteArray& bytes) {
  if (const auto marked = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*marked);
    return decoder.decode(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  QStringDecoder cyrillic("windows-1251");
  return cyrillic.isValid() ? cyrillic.decode(bytes) : text;
}

enum class LineKind { Other, Header, Pair };

struct Line {
  LineKind kind = LineKind::Other;
  QStringView name; // the section's or the key's
  QStringView value;
};

Line parseLine(QStringView text) {
  const QStringView line = text.trimmed();
  if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
    return {};
  if (line.front() == u'[') {
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
      return {};
    return {LineKind::Header, line.mid(1, close - 1).trimmed(), {}};
  }
  const qsizetype equals = line.indexOf(u'=');
  if (equals <= 0)
    return {};
  return {LineKind::Pair, line.left(equals).trimmed(), line.mid(equals + 1)};
}

bool sameName(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
  IniFile ini;
  QString text = decode(bytes);
  if (text.startsWith(QChar::ByteOrderMark))
    text.remove(0, 1);
  if (text.contains(QStringLiteral("\r\n")))
    ini.m_newline = QStringLiteral("\r\n");
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ini.m_lines = text.split(u'\n');
  if (!ini.m_lines.isEmpty() && ini.m_lines.constLast().isEmpty())
    ini.m_lines.removeLast(); // the break after the last line
  return ini;
}

QString IniFile::valueOf(QStringView written) {
  const QStringView text = written.trimmed();
  if (text.size() >= 2 && text.front() == u'"') {
    const qsizetype close = text.lastIndexOf(u'"');
    const QStringView after = text.mid(close + 1).trimmed();
    if (close > 0 && (after.isEmpty() || after.front() == u';'))
      return text.mid(1, close - 1).toString();
  }
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (text[i] == u';' && isBlank(text[i - 1]))
      return text.left(i).trimmed().toString();
  }
  return text.toString();
}

QString IniFile::textFor(const QString& value) {
  QString line = value;
  // A value is one line; a line break would begin another key.
  line.replace(u'\r', u' ').replace(u'\n', u' ');
  bool quoted = !line.isEmpty() && (isBlank(line.front()) || isBlank(line.back()) || line.front() == u'"');
  for (qsizetype i = 1; i < line.size() && !quoted; ++i)
    quoted = line[i] == u';' && isBlank(line[i - 1]);
  return quoted ? u'"' + line + u'"' : line;
}

IniFile::Place IniFile::find(const QString& section, const QString& key) const {
  Place place;
  bool inSection = false;
  for (qsizetype i = 0; i < m_lines.size(); ++i) {
    const Line line = parseLine(m_lines[i]);
    if (line.kind == LineKind::Header) {
      // A section written twice counts as one: its keys are looked for in
      // both, the first one found wins, a new key follows its last line.
      inSection = sameName(line.name, section);
      if (inSection && place.header < 0)
        place.header = i;
      if (inSection)
        place.sectionEnd = i + 1;
      continue;
    }
    if (!inSection)
      continue;
    if (!m_lines[i].trimmed().isEmpty())
      place.sectionEnd = i + 1;
    if (line.kind == LineKind::Pair && place.key < 0 && sameName(line.name, key))
      place.key = i;
  }
  return place;
}

QString IniFile::value(const QString& section, const QString& key) const {
  const Place place = find(section, key);
  if (place.key < 0)
    return {};
  return valueOf(parseLine(m_lines[place.key]).value);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  const Place place = find(section, key);
  if (place.key >= 0) {
    // The key keeps its spelling as the office wrote it.
    const QString written = parseLine(m_lines[place.key]).name.toString();
    m_lines[place.key] = written + u'=' + textFor(value);
    return;
  }
  const QString line = key + u'=' + textFor(value);
  if (place.header >= 0) {
    m_lines.insert(place.sectionEnd, line);
    return;
  }
  if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
    m_lines.append(QString());
  m_lines.append(u'[' + section + u']');
  m_lines.append(line);
}

QByteArray IniFile::bytes() const {
  QByteArray out;
  for (const QString& line : m_lines) {
    out += line.toUtf8();
    out += m_newline.toLatin1();
  }
  return out;
}

Result<void> IniFile::write(const QString& path) const {
  // An installed program's first start finds no folder of its own yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  const QByteArray content = bytes();
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
    return Error{QStringLiteral("Не удалось записать файл настроек «%1»: %2.")
                     .arg(QDir::toNativeSeparators(path), file.errorString())};
  return {};
}

} // namespace vh
