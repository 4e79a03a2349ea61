#include "support/documentreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace vh::test {

namespace {

ZipArchive readArchive(const QByteArray& bytes, const QString& what) {
  auto archive = ZipArchive::read(bytes);
  if (!archive)
    qFatal("%s is not a zip archive: %s", qPrintable(what), qPrintable(archive.error().text));
  return std::move(archive).value();
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("cannot read %s", qPrintable(path));
  return file.readAll();
}

pugi::xml_document parse(const QByteArray& xml, const QString& what) {
  pugi::xml_document document;
  const auto parsed = document.load_buffer(xml.constData(), size_t(xml.size()),
                                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed)
    qFatal("%s is not well-formed XML: %s", qPrintable(what), parsed.description());
  return document;
}

QString textOf(pugi::xml_node node) {
  return QString::fromUtf8(node.text().get());
}

void collectParagraphText(pugi::xml_node node, QString& text) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const QString name = QString::fromUtf8(child.name());
    if (name == u"w:p")
      continue;
    if (name == u"w:t")
      text += textOf(child);
    else if (name == u"w:br")
      text += u'\n';
    else if (name == u"w:tab")
      text += u'\t';
    else
      collectParagraphText(child, text);
  }
}

void collectParagraphs(pugi::xml_node node, QList<pugi::xml_node>& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (std::strcmp(child.name(), "w:p") == 0)
      out.append(child);
    collectParagraphs(child, out);
  }
}

// The built-in number formats that libxlsxwriter writes by their id alone.
QString builtInFormat(int id) {
  switch (id) {
  case 0: return {};
  case 1: return QStringLiteral("0");
  case 2: return QStringLiteral("0.00");
  case 3: return QStringLiteral("#,##0");
  case 4: return QStringLiteral("#,##0.00");
  default: return QStringLiteral("builtin %1").arg(id);
  }
}

} // namespace

DocxReader::DocxReader(const QString& path) : m_archive(readArchive(fileBytes(path), path)) {}

DocxReader DocxReader::fromBytes(const QByteArray& bytes) {
  DocxReader reader;
  reader.m_archive = readArchive(bytes, QStringLiteral("document"));
  return reader;
}

QByteArray DocxReader::part(const QString& name) const {
  const QByteArray* data = m_archive.find(name);
  if (!data)
    qFatal("no part %s", qPrintable(name));
  return *data;
}

QList<DocxReader::Paragraph> DocxReader::paragraphs(const QString& partName) const {
  const pugi::xml_document document = parse(part(partName), partName);
  QList<pugi::xml_node> nodes;
  collectParagraphs(document, nodes);
  QList<Paragraph> out;
  for (const pugi::xml_node& p : nodes) {
    Paragraph paragraph;
    collectParagraphText(p, paragraph.text);
    paragraph.centred = QString::fromUtf8(p.child("w:pPr").child("w:jc").attribute("w:val").value()) == u"center";
    for (pugi::xml_node r = p.child("w:r"); r; r = r.next_sibling("w:r")) {
      if (!r.child("w:t"))
        continue;
      paragraph.runsBold.append(bool(r.child("w:rPr").child("w:b")));
      if (paragraph.size == 0)
        paragraph.size = r.child("w:rPr").child("w:sz").attribute("w:val").as_int();
    }
    out.append(paragraph);
  }
  return out;
}

QStringList DocxReader::texts(const QString& partName) const {
  QStringList out;
  for (const Paragraph& p : paragraphs(partName))
    out.append(p.text);
  return out;
}

QString DocxReader::text(const QString& partName) const {
  return texts(partName).join(u'\n');
}

XlsxReader::XlsxReader(const QString& path) {
  const ZipArchive archive = readArchive(fileBytes(path), path);
  const auto xml = [&](const char* name) {
    const QByteArray* data = archive.find(QLatin1String(name));
    if (!data)
      qFatal("%s has no part %s", qPrintable(path), name);
    return parse(*data, QLatin1String(name));
  };

  const pugi::xml_document workbook = xml("xl/workbook.xml");
  m_sheetName = QString::fromUtf8(workbook.child("workbook").child("sheets").child("sheet").attribute("name").value());

  QStringList strings;
  if (archive.find(QStringLiteral("xl/sharedStrings.xml"))) {
    const pugi::xml_document shared = xml("xl/sharedStrings.xml");
    for (pugi::xml_node si = shared.child("sst").child("si"); si; si = si.next_sibling("si")) {
      QString text = textOf(si.child("t"));
      for (pugi::xml_node r = si.child("r"); r; r = r.next_sibling("r"))
        text += textOf(r.child("t"));
      strings.append(text);
    }
  }

  const pugi::xml_document styles = xml("xl/styles.xml");
  const pugi::xml_node sheetStyles = styles.child("styleSheet");
  QHash<int, QString> formats;
  for (pugi::xml_node f = sheetStyles.child("numFmts").child("numFmt"); f; f = f.next_sibling("numFmt"))
    formats.insert(f.attribute("numFmtId").as_int(), QString::fromUtf8(f.attribute("formatCode").value()));
  QList<pugi::xml_node> fonts, borders, xfs;
  for (pugi::xml_node n = sheetStyles.child("fonts").child("font"); n; n = n.next_sibling("font"))
    fonts.append(n);
  for (pugi::xml_node n = sheetStyles.child("borders").child("border"); n; n = n.next_sibling("border"))
    borders.append(n);
  for (pugi::xml_node n = sheetStyles.child("cellXfs").child("xf"); n; n = n.next_sibling("xf"))
    xfs.append(n);

  const pugi::xml_document sheet = xml("xl/worksheets/sheet1.xml");
  const pugi::xml_node worksheet = sheet.child("worksheet");
  for (pugi::xml_node col = worksheet.child("cols").child("col"); col; col = col.next_sibling("col")) {
    for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c)
      m_columnWidths.insert(c, col.attribute("width").as_double());
  }
  static const QRegularExpression reference(QStringLiteral("^([A-Z]+)(\\d+)$"));
  for (pugi::xml_node row = worksheet.child("sheetData").child("row"); row; row = row.next_sibling("row")) {
    if (row.attribute("ht"))
      m_rowHeights.insert(row.attribute("r").as_int(), row.attribute("ht").as_double());
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      Cell cell;
      cell.exists = true;
      const QString type = QString::fromUtf8(c.attribute("t").value());
      const QString value = textOf(c.child("v"));
      if (type == u"s")
        cell.text = strings.value(value.toInt());
      else if (type == u"inlineStr")
        cell.text = textOf(c.child("is").child("t"));
      else if (type == u"str")
        cell.text = value;
      else if (c.child("v")) {
        cell.isNumber = true;
        cell.text = value;
        cell.number = value.toDouble();
      }
      cell.formula = textOf(c.child("f"));
      const int s = c.attribute("s").as_int();
      if (s >= 0 && s < xfs.size()) {
        const pugi::xml_node xf = xfs[s];
        const int formatId = xf.attribute("numFmtId").as_int();
        cell.numberFormat = formats.contains(formatId) ? formats.value(formatId) : builtInFormat(formatId);
        const pugi::xml_node font = fonts.value(xf.attribute("fontId").as_int());
        cell.bold = bool(font.child("b"));
        cell.fontSize = font.child("sz").attribute("val").as_double();
        cell.fontName = QString::fromUtf8(font.child("name").attribute("val").value());
        cell.fontColor = QString::fromUtf8(font.child("color").attribute("rgb").value());
        const pugi::xml_node border = borders.value(xf.attribute("borderId").as_int());
        cell.left = bool(border.child("left").attribute("style"));
        cell.right = bool(border.child("right").attribute("style"));
        cell.top = bool(border.child("top").attribute("style"));
        cell.bottom = bool(border.child("bottom").attribute("style"));
        const pugi::xml_node alignment = xf.child("alignment");
        cell.horizontal = QString::fromUtf8(alignment.attribute("horizontal").value());
        cell.vertical = QString::fromUtf8(alignment.attribute("vertical").value());
        cell.wrap = alignment.attribute("wrapText").as_bool();
      }
      const QString at = QString::fromUtf8(c.attribute("r").value());
      if (!reference.match(at).hasMatch())
        qFatal("bad cell reference %s", qPrintable(at));
      m_cells.insert(at, cell);
    }
  }
  for (pugi::xml_node m = worksheet.child("mergeCells").child("mergeCell"); m; m = m.next_sibling("mergeCell"))
    m_merges.append(QString::fromUtf8(m.attribute("ref").value()));
  m_autoFilter = QString::fromUtf8(worksheet.child("autoFilter").attribute("ref").value());
}

XlsxReader::Cell XlsxReader::cell(const QString& reference) const {
  return m_cells.value(reference);
}

QList<int> XlsxReader::rows() const {
  static const QRegularExpression reference(QStringLiteral("^([A-Z]+)(\\d+)$"));
  QList<int> out;
  for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
    const int row = reference.match(it.key()).captured(2).toInt();
    if (!out.contains(row))
      out.append(row);
  }
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace vh::test
