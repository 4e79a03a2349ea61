#pragma once

#include "core/documents/ziparchive.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace vh::test {

// Reads a produced .docx back: the paragraphs' texts as a reader sees them.
class DocxReader final {
public:
  // Fails the test run when the file is not a readable .docx.
  explicit DocxReader(const QString& path);
  static DocxReader fromBytes(const QByteArray& bytes);

  struct Paragraph {
    QString text; // line breaks as "\n", tabs as "\t"
    bool centred = false;
    QList<bool> runsBold; // per run with text
    int size = 0;         // of the first run, in half-points; 0 when not set
  };
  // The body's paragraphs (and those of tables) in document order.
  QList<Paragraph> paragraphs(const QString& part = QStringLiteral("word/document.xml")) const;
  QStringList texts(const QString& part = QStringLiteral("word/document.xml")) const;
  // The whole text of a part, paragraphs joined by "\n".
  QString text(const QString& part = QStringLiteral("word/document.xml")) const;
  QByteArray part(const QString& name) const;

private:
  DocxReader() = default;
  ZipArchive m_archive;
};

// Reads a produced .xlsx back: cells with their values and looks, merged
// ranges, row heights and the filter of the first worksheet.
class XlsxReader final {
public:
  explicit XlsxReader(const QString& path);

  struct Cell {
    bool exists = false;
    bool isNumber = false;
    QString text; // a string's text, or a number's value as the file holds it
    double number = 0;
    QString formula;
    // Look
    QString numberFormat; // the format code; empty for General
    bool bold = false;
    double fontSize = 11;
    QString fontName;
    QString fontColor;  // "FF008000"; empty for automatic
    QString horizontal; // "center", "right", "left" or empty
    QString vertical;
    bool wrap = false;
    bool left = false, right = false, top = false, bottom = false; // borders
  };
  Cell cell(const QString& reference) const;
  QString text(const QString& reference) const { return cell(reference).text; }
  double number(const QString& reference) const { return cell(reference).number; }

  QString sheetName() const { return m_sheetName; }
  QStringList merges() const { return m_merges; }
  QString autoFilter() const { return m_autoFilter; }
  double rowHeight(int row) const { return m_rowHeights.value(row, 0); }
  double columnWidth(int column) const { return m_columnWidths.value(column, 0); }
  // The rows that hold at least one cell.
  QList<int> rows() const;

private:
  QString m_sheetName;
  QStringList m_merges;
  QString m_autoFilter;
  QHash<int, double> m_rowHeights;
  QHash<int, double> m_columnWidths;
  QHash<QString, Cell> m_cells;
};

} // namespace vh::test
