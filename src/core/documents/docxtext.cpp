#include "core/documents/docxtext.h"

namespace vh {

namespace {

// Unpaired surrogates need no care here: the UTF-8 encoder replaces them.
bool allowedInXml(QChar c) {
  if (c == u'\t' || c == u'\n')
    return true;
  return c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF;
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
  for (const QChar c : std::as_const(normalised)) {
    if (allowedInXml(c))
      out.append(c);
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
