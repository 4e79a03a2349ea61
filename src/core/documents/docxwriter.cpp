#include "core/documents/docxwriter.h"

#include "core/documents/docxtext.h"
#include "core/documents/ziparchive.h"

#include <pugixml.hpp>

#include <sstream>

namespace vh {

namespace {

const char* const kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

QByteArray xmlBytes(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  const std::string text = out.str();
  return QByteArray(text.data(), qsizetype(text.size()));
}

pugi::xml_document newDocument() {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  return document;
}

void setValue(pugi::xml_node parent, const char* name, const char* value) {
  parent.append_child(name).append_attribute("w:val") = value;
}

QByteArray documentPart(const QList<DocxParagraph>& paragraphs) {
  pugi::xml_document document = newDocument();
  pugi::xml_node root = document.append_child("w:document");
  root.append_attribute("xmlns:w") = kWordNamespace;
  pugi::xml_node body = root.append_child("w:body");
  for (const DocxParagraph& paragraph : paragraphs) {
    pugi::xml_node p = body.append_child("w:p");
    pugi::xml_node pPr = p.append_child("w:pPr");
    if (paragraph.keepWithNext)
      pPr.append_child("w:keepNext");
    if (paragraph.centred)
      setValue(pPr, "w:jc", "center");
    const std::string size = std::to_string(paragraph.pointSize * 2);
    // The paragraph mark takes the size too, so that an empty paragraph is as high as its text would be.
    setValue(pPr.append_child("w:rPr"), "w:sz", size.c_str());
    for (const DocxRun& run : paragraph.runs) {
      pugi::xml_node r = p.append_child("w:r");
      pugi::xml_node rPr = r.append_child("w:rPr");
      if (run.bold)
        rPr.append_child("w:b");
      setValue(rPr, "w:sz", size.c_str());
      setValue(rPr, "w:szCs", size.c_str());
      setRunText(r.append_child("w:t"), run.text);
    }
  }
  // A4 with the margins of Russian office papers: 30 mm left, 15 mm right, 20 mm top and bottom.
  pugi::xml_node section = body.append_child("w:sectPr");
  pugi::xml_node size = section.append_child("w:pgSz");
  size.append_attribute("w:w") = "11906";
  size.append_attribute("w:h") = "16838";
  pugi::xml_node margins = section.append_child("w:pgMar");
  for (const auto& [edge, twips] : {std::pair{"w:top", "1134"},
                                    {"w:right", "850"},
                                    {"w:bottom", "1134"},
                                    {"w:left", "1701"},
                                    {"w:header", "709"},
                                    {"w:footer", "709"},
                                    {"w:gutter", "0"}})
    margins.append_attribute(edge) = twips;
  return xmlBytes(document);
}

QByteArray stylesPart() {
  pugi::xml_document document = newDocument();
  pugi::xml_node root = document.append_child("w:styles");
  root.append_attribute("xmlns:w") = kWordNamespace;
  pugi::xml_node defaults = root.append_child("w:docDefaults");
  pugi::xml_node rPr = defaults.append_child("w:rPrDefault").append_child("w:rPr");
  pugi::xml_node fonts = rPr.append_child("w:rFonts");
  for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"})
    fonts.append_attribute(slot) = "Times New Roman";
  setValue(rPr, "w:sz", "24");
  setValue(rPr, "w:szCs", "24");
  pugi::xml_node lang = rPr.append_child("w:lang");
  lang.append_attribute("w:val") = "ru-RU";
  lang.append_attribute("w:eastAsia") = "en-US";
  lang.append_attribute("w:bidi") = "ar-SA";
  pugi::xml_node spacing = defaults.append_child("w:pPrDefault").append_child("w:pPr").append_child("w:spacing");
  spacing.append_attribute("w:after") = "0";
  spacing.append_attribute("w:line") = "240";
  spacing.append_attribute("w:lineRule") = "auto";

  pugi::xml_node normal = root.append_child("w:style");
  normal.append_attribute("w:type") = "paragraph";
  normal.append_attribute("w:default") = "1";
  normal.append_attribute("w:styleId") = "Normal";
  setValue(normal, "w:name", "Normal");
  normal.append_child("w:qFormat");
  return xmlBytes(document);
}

QByteArray corePart(const QString& title) {
  pugi::xml_document document = newDocument();
  pugi::xml_node root = document.append_child("cp:coreProperties");
  root.append_attribute("xmlns:cp") = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
  root.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
  root.append_child("dc:title").text().set(documentText(title).toUtf8().constData());
  root.append_child("dc:creator").text().set("Verholm");
  return xmlBytes(document);
}

QByteArray fixedPart(const char* text) {
  return QByteArray(text);
}

} // namespace

Result<QByteArray> writeDocx(const QList<DocxParagraph>& paragraphs, const QString& title) {
  ZipArchive archive;
  archive.put(
      QStringLiteral("[Content_Types].xml"),
      fixedPart(
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
          R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
          R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)"
          R"(</Types>)"));
  archive.put(
      QStringLiteral("_rels/.rels"),
      fixedPart(
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
          R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
          R"(</Relationships>)"));
  archive.put(
      QStringLiteral("word/_rels/document.xml.rels"),
      fixedPart(
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
          R"(</Relationships>)"));
  archive.put(QStringLiteral("word/document.xml"), documentPart(paragraphs));
  archive.put(QStringLiteral("word/styles.xml"), stylesPart());
  archive.put(QStringLiteral("docProps/core.xml"), corePart(title));
  return archive.write();
}

} // namespace vh
