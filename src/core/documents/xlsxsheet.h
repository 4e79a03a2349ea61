#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vh {

// The look of one cell.
struct CellStyle final {
  enum class Align { General, Left, Centre, Right };

  bool bold = false;
  double size = 11;
  QString font;   // empty: the workbook's default
  int color = -1; // 0xRRGGBB; -1: automatic
  Align align = Align::General;
  bool middle = false; // centred vertically
  bool wrap = false;
  bool box = false;       // thin borders on all four edges
  bool underline = false; // a thin bottom border, as a signature line
  QString numberFormat;

  bool operator==(const CellStyle&) const = default;

  // The report sheets' title over the table and their boxed column headings.
  static CellStyle reportTitle() {
    CellStyle s;
    s.bold = true;
    s.size = 14;
    return s;
  }
  static CellStyle columnHead() {
    CellStyle s;
    s.bold = true;
    s.align = Align::Centre;
    s.middle = true;
    s.wrap = true;
    s.box = true;
    return s;
  }
};

// A chart drawn by the spreadsheet program itself over cells of the sheet,
// so that it follows any change of them. Rows and columns count from 1.
struct SheetChart final {
  enum class Kind { Columns, Line };
  struct Series {
    QString name;
    int column = 0;
    int color = -1;           // 0xRRGGBB; -1: the program's own
    QList<int> lossRows = {}; // rows whose value is drawn red: the losses
  };

  Kind kind = Kind::Columns;
  QString title;
  int firstRow = 0; // the categories and values, one row each
  int lastRow = 0;
  int categoryColumn = 1;
  QList<Series> series;
  QString valueFormat; // the value axis' number format; empty: general
  int anchorRow = 1;   // the chart's top left cell
  int anchorColumn = 1;
};

// A spreadsheet of one worksheet, written as .xlsx. Rows and columns count
// from 1 (row 1, column 1 is A1), as a user reads them.
class XlsxSheet final {
public:
  explicit XlsxSheet(const QString& sheetName);
  ~XlsxSheet();
  XlsxSheet(const XlsxSheet&) = delete;
  XlsxSheet& operator=(const XlsxSheet&) = delete;

  void text(int row, int column, const QString& text, const CellStyle& style = {});
  void number(int row, int column, double value, const CellStyle& style = {});
  // An amount as a number cell: exactly its two decimals, never binary noise.
  void amount(int row, int column, Money value, const CellStyle& style = {});
  void dateTime(int row, int column, const QDateTime& value, const CellStyle& style = {});
  // A formula that adds amounts, with its sum, so that readers that do not
  // compute see the value.
  void amountFormula(int row, int column, const QString& formula, Money sum, const CellStyle& style = {});
  // An empty cell that still shows its borders.
  void blank(int row, int column, const CellStyle& style);
  void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
             const CellStyle& style = {});

  void columnWidth(int column, double width);
  void rowHeight(int row, double points);
  void autoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn);
  void select(int row, int column);
  void freezeRows(int rows);
  // A4, fitted to one page wide.
  void pageSetup(bool landscape);
  // A native chart; a chart without rows is not drawn.
  void chart(const SheetChart& chart);

  // The width, in the spreadsheet's character units, that shows text whole
  // at that size; the longest line counts. libxlsxwriter cannot autofit.
  static double fittingWidth(const QString& text, double pointSize = 11, bool bold = false);
  // How many lines text takes in a wrapped cell of that width.
  static int wrappedLines(const QString& text, double width, double pointSize = 11);
  // The height of a row of that many lines at that size.
  static double linesHeight(int lines, double pointSize = 11);

  // Closes the workbook and returns the file's bytes; the first failure of
  // any call above is reported here.
  Result<QByteArray> finish();

private:
  lxw_format* format(const CellStyle& style);
  void check(int error);

  QTemporaryDir m_folder;
  QString m_path;
  lxw_workbook* m_workbook = nullptr;
  lxw_worksheet* m_sheet = nullptr;
  QString m_name; // the sheet's name as written, for the charts' ranges
  std::vector<std::pair<CellStyle, lxw_format*>> m_formats;
  int m_error = 0;
};

} // namespace vh
