#include "core/documents/docxtemplate.h"

#include "core/documents/docxtext.h"
#include "core/documents/ziparchive.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace vh {

namespace {

constexpr qsizetype kLongestPlaceholder = 64;

struct Match {
  qsizetype start = 0;
  qsizetype length = 0;
  QString value;
};

// Placeholders in text, left to right, not overlapping.
QList<Match> findPlaceholders(const QString& text, const Placeholders& values) {
  QList<Match> matches;
  qsizetype at = text.indexOf(u'$');
  while (at >= 0) {
    const qsizetype close = text.indexOf(u'$', at + 1);
    if (close < 0 || close - at + 1 > kLongestPlaceholder) {
      at = text.indexOf(u'$', at + 1);
      continue;
    }
    const auto found = values.constFind(text.mid(at, close - at + 1));
    if (found == values.constEnd()) {
      // The closing dollar may open the next placeholder ("$$ID$").
      at = close;
      continue;
    }
    matches.append({at, close - at + 1, *found});
    at = text.indexOf(u'$', close + 1);
  }
  return matches;
}

// Visits the nodes under root in document order; visit returns whether to go
// into the node's children. A loop, not recursion: a file nested however
// deep cannot exhaust the stack.
template <typename Visit> void walk(pugi::xml_node root, Visit visit) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (visit(node) && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (!node.next_sibling()) {
      node = node.parent();
      if (node == root)
        return;
    }
    node = node.next_sibling();
  }
}

bool named(pugi::xml_node node, const char* name) {
  return std::strcmp(node.name(), name) == 0;
}

// The <w:t> elements of paragraph p, in order, without those of paragraphs
// nested in it (text boxes), which are filled on their own.
QList<pugi::xml_node> textsOf(pugi::xml_node paragraph) {
  QList<pugi::xml_node> out;
  walk(paragraph, [&](pugi::xml_node node) {
    if (named(node, "w:t"))
      out.append(node);
    return !named(node, "w:p") && !named(node, "w:t");
  });
  return out;
}

QList<pugi::xml_node> paragraphsOf(pugi::xml_node root) {
  QList<pugi::xml_node> out;
  walk(root, [&](pugi::xml_node node) {
    if (named(node, "w:p"))
      out.append(node);
    return true;
  });
  return out;
}

void fillParagraph(pugi::xml_node paragraph, const Placeholders& values) {
  const QList<pugi::xml_node> texts = textsOf(paragraph);
  QString joined;
  QList<qsizetype> starts;
  for (const pugi::xml_node& t : texts) {
    starts.append(joined.size());
    joined += QString::fromUtf8(t.text().get());
  }
  const QList<Match> matches = findPlaceholders(joined, values);
  if (matches.isEmpty())
    return;

  // Each text keeps its characters outside the matches; a match's value goes
  // where the match begins and its other characters disappear.
  qsizetype next = 0;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const qsizetype begin = starts[i];
    const qsizetype end = i + 1 < texts.size() ? starts[i + 1] : joined.size();
    QString rebuilt;
    bool changed = false;
    for (qsizetype at = begin; at < end;) {
      while (next < matches.size() && matches[next].start + matches[next].length <= at)
        ++next;
      if (next < matches.size() && matches[next].start <= at) {
        const Match& m = matches[next];
        if (m.start == at)
          rebuilt += m.value;
        at = qMin(end, m.start + m.length);
        changed = true;
        continue;
      }
      rebuilt += joined[at];
      ++at;
    }
    if (changed)
      setRunText(texts[i], rebuilt);
  }
}

Result<QByteArray> fillPart(const QByteArray& xml, const Placeholders& values) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(
      xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
      pugi::encoding_utf8);
  if (!parsed)
    return Error{QString::fromUtf8(parsed.description())};
  for (const pugi::xml_node& paragraph : paragraphsOf(document))
    fillParagraph(paragraph, values);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  const std::string text = out.str();
  return QByteArray(text.data(), qsizetype(text.size()));
}

bool isFilledPart(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
  return pattern.match(name).hasMatch();
}

} // namespace

Result<QByteArray> fillDocxTemplate(const QByteArray& docx, const Placeholders& values) {
  auto archive = ZipArchive::read(docx);
  if (!archive)
    return Error{QStringLiteral("файл не является документом Word (.docx) или поврежден: ") + archive.error().text};
  if (!archive->find(QStringLiteral("word/document.xml")))
    return Error{QStringLiteral("в файле нет текста документа Word (word/document.xml)")};
  ZipArchive filled = *archive;
  for (const ZipArchive::Entry& entry : archive->entries()) {
    if (!isFilledPart(entry.name))
      continue;
    auto part = fillPart(entry.data, values);
    if (!part)
      return Error{QStringLiteral("часть %1 повреждена: %2").arg(entry.name, part.error().text)};
    filled.put(entry.name, std::move(part).value());
  }
  return filled.write();
}

} // namespace vh
