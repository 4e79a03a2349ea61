#include "core/documents/docxtext.h"

#include <QList>

namespace vh {

namespace {

bool allowedInXml(uint c) {
  if (c == u'\t' || c == u'\n')
    return true;
  if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF))
    return false;
  return c != 0xFFFE && c != 0xFFFF;
}

void setPreservedText(pugi::xml_node t, const QString& text) {
  t.text().set(text.toUtf8().constData());
  // Word drops leading and trailing blanks of a text unless told to keep them.
  if (!t.attribute("xml:space"))
    t.append_attribute("xml:space") = "preserve";
}

} // namespace

QString documentText(const QString& text) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QString out;
  out.reserve(normalised.size());
  for (const uint c : normalised.toUcs4()) {
    if (allowedInXml(c))
      out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
  }
  return out;
}

void setRunText(pugi::xml_node t, const QString& text) {
  const QString clean = documentText(text);
  pugi::xml_node run = t.parent();
  pugi::xml_node current = t;
  QString piece;
  bool first = true;
  const auto flush = [&] {
    if (first) {
      setPreservedText(t, piece);
      first = false;
    } else {
      current = run.insert_child_after("w:t", current);
      setPreservedText(current, piece);
    }
    piece.clear();
  };
  for (const QChar c : clean) {
    if (c == u'\n' || c == u'\t') {
      flush();
      current = run.insert_child_after(c == u'\n' ? "w:br" : "w:tab", current);
    } else {
      piece.append(c);
    }
  }
  flush();
}

} // namespace vh
