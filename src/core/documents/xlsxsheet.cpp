#include "core/documents/xlsxsheet.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace vh {

namespace {

// The widest Cyrillic letters of the default font take about 1.1 of the
// column unit (the width of a digit) at 11 points; a running text averages less.
constexpr double kCharWidth = 1.1;
constexpr double kAverageCharWidth = 0.95;
constexpr double kCellPadding = 2;
// The longest text a cell may hold.
constexpr qsizetype kMaxCellText = 32767;

lxw_row_t rowIndex(int row) {
  return lxw_row_t(row - 1);
}
lxw_col_t columnIndex(int column) {
  return lxw_col_t(column - 1);
}

std::string utf8(const QString& text) {
  return text.left(kMaxCellText).toStdString();
}

// Sheet names may not hold []:*?/\ and have at most 31 characters.
QString sheetName(const QString& name) {
  static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
  QString clean = name;
  clean.replace(forbidden, QStringLiteral(" "));
  return clean.left(31);
}

// A sheet's values with the shortest text that reads back as the same
// number. The library writes 16 significant digits, which shows the binary
// fraction next to most decimals (8822.2 is written 8822.200000000001);
// a reader gets the same number either way.
QByteArray shortestValues(const QByteArray& xml) {
  static const QByteArray open("<v>");
  static const QByteArray close("</v>");
  QByteArray out;
  out.reserve(xml.size());
  qsizetype from = 0;
  for (qsizetype at = xml.indexOf(open); at >= 0; at = xml.indexOf(open, from)) {
    const qsizetype start = at + open.size();
    const qsizetype end = xml.indexOf(close, start);
    if (end < 0)
      break;
    out.append(xml.constData() + from, start - from);
    double value = 0;
    const char* first = xml.constData() + start;
    const char* last = xml.constData() + end;
    char shortest[32];
    const auto read = std::from_chars(first, last, value);
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    if (read.ec == std::errc() && read.ptr == last && written.ec == std::errc())
      out.append(shortest, written.ptr - shortest);
    else
      out.append(first, last - first);
    from = end;
  }
  out.append(xml.constData() + from, xml.size() - from);
  return out;
}

// Rewrites the workbook file's worksheets with shortestValues(). The other
// parts are copied as they are, without being packed again.
Result<void> writeShortestValues(const QString& path) {
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
  const auto failure = [&](const QString& detail) {
    return Error{QStringLiteral("Не удается записать таблицу «%1».").arg(path), detail};
  };
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return failure(text);
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // The replaced parts' bytes are read only when the archive is closed.
  std::vector<QByteArray> sheets;
  sheets.reserve(size_t(count));
  for (zip_int64_t index = 0; index < count; ++index) {
    const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(index), 0));
    if (!name.startsWith(QLatin1String("xl/worksheets/")) || !name.endsWith(QLatin1String(".xml")))
      continue;
    zip_stat_t stat;
    zip_file_t* file = zip_stat_index(archive, zip_uint64_t(index), 0, &stat) == 0
                           ? zip_fopen_index(archive, zip_uint64_t(index), 0)
                           : nullptr;
    QByteArray xml(file ? qsizetype(stat.size) : 0, Qt::Uninitialized);
    const bool read = file && zip_fread(file, xml.data(), stat.size) == zip_int64_t(stat.size);
    if (file)
      zip_fclose(file);
    sheets.push_back(shortestValues(xml));
    zip_source_t* source =
        read ? zip_source_buffer(archive, sheets.back().constData(), zip_uint64_t(sheets.back().size()), 0) : nullptr;
    if (!source || zip_file_replace(archive, zip_uint64_t(index), source, 0) != 0) {
      if (source)
        zip_source_free(source);
      const QString text = QString::fromUtf8(zip_strerror(archive));
      zip_discard(archive);
      return failure(text);
    }
  }
  if (zip_close(archive) != 0) {
    const QString text = QString::fromUtf8(zip_strerror(archive));
    zip_discard(archive);
    return failure(text);
  }
  return {};
}

} // namespace

XlsxSheet::XlsxSheet(const QString& name) {
  m_path = m_folder.filePath(QStringLiteral("document.xlsx"));
  if (!m_folder.isValid()) {
    m_error = LXW_ERROR_CREATING_TMPFILE;
    return;
  }
  m_workbook = workbook_new(m_path.toLocal8Bit().constData());
  if (!m_workbook) {
    m_error = LXW_ERROR_CREATING_XLSX_FILE;
    return;
  }
  m_name = sheetName(name);
  m_sheet = workbook_add_worksheet(m_workbook, utf8(m_name).c_str());
  if (!m_sheet)
    m_error = LXW_ERROR_SHEETNAME_ALREADY_USED;
}

XlsxSheet::~XlsxSheet() {
  // An unfinished workbook is closed into the temporary folder, which goes with it.
  if (m_workbook)
    workbook_close(m_workbook);
}

void XlsxSheet::check(int error) {
  if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
    m_error = error;
}

lxw_format* XlsxSheet::format(const CellStyle& style) {
  if (style == CellStyle())
    return nullptr;
  for (const auto& [known, format] : m_formats) {
    if (known == style)
      return format;
  }
  lxw_format* f = workbook_add_format(m_workbook);
  if (style.bold)
    format_set_bold(f);
  if (style.size != CellStyle().size)
    format_set_font_size(f, style.size);
  if (!style.font.isEmpty())
    format_set_font_name(f, utf8(style.font).c_str());
  if (style.color >= 0)
    format_set_font_color(f, lxw_color_t(style.color));
  switch (style.align) {
  case CellStyle::Align::General: break;
  case CellStyle::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
  case CellStyle::Align::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
  case CellStyle::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
  }
  if (style.middle)
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  if (style.wrap)
    format_set_text_wrap(f);
  if (style.box)
    format_set_border(f, LXW_BORDER_THIN);
  else if (style.underline)
    format_set_bottom(f, LXW_BORDER_THIN);
  if (!style.numberFormat.isEmpty())
    format_set_num_format(f, utf8(style.numberFormat).c_str());
  m_formats.emplace_back(style, f);
  return f;
}

void XlsxSheet::text(int row, int column, const QString& text, const CellStyle& style) {
  if (!m_sheet)
    return;
  if (text.isEmpty()) {
    blank(row, column, style);
    return;
  }
  check(worksheet_write_string(m_sheet, rowIndex(row), columnIndex(column), utf8(text).c_str(), format(style)));
}

void XlsxSheet::number(int row, int column, double value, const CellStyle& style) {
  if (m_sheet)
    check(worksheet_write_number(m_sheet, rowIndex(row), columnIndex(column), value, format(style)));
}

void XlsxSheet::dateTime(int row, int column, const QDateTime& value, const CellStyle& style) {
  if (!m_sheet)
    return;
  if (!value.isValid()) {
    blank(row, column, style);
    return;
  }
  const QDate d = value.date();
  const QTime t = value.time();
  lxw_datetime at{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
  check(worksheet_write_datetime(m_sheet, rowIndex(row), columnIndex(column), &at, format(style)));
}

void XlsxSheet::amount(int row, int column, Money value, const CellStyle& style) {
  // The double nearest the amount, which finish() writes as its shortest
  // text: the amount's own decimals.
  number(row, column, value.toNumber(), style);
}

void XlsxSheet::amountFormula(int row, int column, const QString& formula, Money sum, const CellStyle& style) {
  if (m_sheet)
    check(worksheet_write_formula_num(m_sheet, rowIndex(row), columnIndex(column), utf8(formula).c_str(), format(style),
                                      sum.toNumber()));
}

void XlsxSheet::blank(int row, int column, const CellStyle& style) {
  if (m_sheet)
    check(worksheet_write_blank(m_sheet, rowIndex(row), columnIndex(column), format(style)));
}

void XlsxSheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                      const CellStyle& style) {
  if (m_sheet)
    check(worksheet_merge_range(m_sheet, rowIndex(firstRow), columnIndex(firstColumn), rowIndex(lastRow),
                                columnIndex(lastColumn), utf8(text).c_str(), format(style)));
}

void XlsxSheet::columnWidth(int column, double width) {
  if (m_sheet)
    check(worksheet_set_column(m_sheet, columnIndex(column), columnIndex(column), width, nullptr));
}

void XlsxSheet::rowHeight(int row, double points) {
  if (m_sheet)
    check(worksheet_set_row(m_sheet, rowIndex(row), points, nullptr));
}

void XlsxSheet::autoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) {
  if (m_sheet)
    check(worksheet_autofilter(m_sheet, rowIndex(firstRow), columnIndex(firstColumn), rowIndex(lastRow),
                               columnIndex(lastColumn)));
}

void XlsxSheet::select(int row, int column) {
  if (m_sheet)
    worksheet_set_selection(m_sheet, rowIndex(row), columnIndex(column), rowIndex(row), columnIndex(column));
}

void XlsxSheet::freezeRows(int rows) {
  if (m_sheet)
    worksheet_freeze_panes(m_sheet, lxw_row_t(rows), 0);
}

void XlsxSheet::pageSetup(bool landscape) {
  if (!m_sheet)
    return;
  worksheet_set_paper(m_sheet, 9); // A4
  if (landscape)
    worksheet_set_landscape(m_sheet);
  worksheet_set_margins(m_sheet, 0.6, 0.4, 0.6, 0.6);
  worksheet_fit_to_pages(m_sheet, 1, 0);
}

void XlsxSheet::chart(const SheetChart& spec) {
  if (!m_sheet || spec.lastRow < spec.firstRow || spec.series.isEmpty())
    return;
  const uint8_t type = spec.kind == SheetChart::Kind::Line ? LXW_CHART_LINE : LXW_CHART_COLUMN;
  lxw_chart* chart = workbook_add_chart(m_workbook, type);
  if (!chart) {
    check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return;
  }
  const std::string sheet = utf8(m_name);
  const lxw_row_t first = rowIndex(spec.firstRow), last = rowIndex(spec.lastRow);
  for (const SheetChart::Series& s : spec.series) {
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    if (!series) {
      check(LXW_ERROR_MEMORY_MALLOC_FAILED);
      return;
    }
    chart_series_set_categories(series, sheet.c_str(), first, columnIndex(spec.categoryColumn), last,
                                columnIndex(spec.categoryColumn));
    chart_series_set_values(series, sheet.c_str(), first, columnIndex(s.column), last, columnIndex(s.column));
    chart_series_set_name(series, utf8(s.name).c_str());
    lxw_chart_fill fill{};
    lxw_chart_line line{};
    if (s.color >= 0) {
      fill.color = lxw_color_t(s.color);
      line.color = lxw_color_t(s.color);
      if (spec.kind == SheetChart::Kind::Line)
        chart_series_set_line(series, &line);
      else
        chart_series_set_fill(series, &fill);
    }
    if (!s.lossRows.isEmpty() && spec.kind != SheetChart::Kind::Line) {
      // One point per row; a point without a fill keeps the series' own.
      lxw_chart_fill red{};
      red.color = 0xC62828;
      std::vector<lxw_chart_point> points(size_t(spec.lastRow - spec.firstRow + 1));
      std::vector<lxw_chart_point*> pointers;
      for (size_t i = 0; i < points.size(); ++i) {
        if (s.lossRows.contains(spec.firstRow + int(i)))
          points[i].fill = &red;
        pointers.push_back(&points[i]);
      }
      pointers.push_back(nullptr);
      check(chart_series_set_points(series, pointers.data()));
    }
  }
  chart_title_set_name(chart, utf8(spec.title).c_str());
  chart_legend_set_position(chart, spec.series.size() > 1 ? LXW_CHART_LEGEND_BOTTOM : LXW_CHART_LEGEND_NONE);
  if (!spec.valueFormat.isEmpty())
    chart_axis_set_num_format(chart->y_axis, utf8(spec.valueFormat).c_str());
  lxw_chart_options options{};
  options.x_scale = 1.8;
  options.y_scale = 1.4;
  check(worksheet_insert_chart_opt(m_sheet, rowIndex(spec.anchorRow), columnIndex(spec.anchorColumn), chart, &options));
}

double XlsxSheet::fittingWidth(const QString& text, double pointSize, bool bold) {
  qsizetype longest = 0;
  for (const QStringView line : QStringView(text).split(u'\n'))
    longest = qMax(longest, line.size());
  const double scale = pointSize / 11.0 * (bold ? 1.08 : 1.0);
  return std::ceil(double(longest) * kCharWidth * scale + kCellPadding);
}

int XlsxSheet::wrappedLines(const QString& text, double width, double pointSize) {
  const int perLine = qMax(1, int((width - 1) / (kAverageCharWidth * pointSize / 11.0)));
  int lines = 0;
  for (const QStringView line : QStringView(text).split(u'\n')) {
    int used = 0;
    int count = 1;
    for (const QStringView word : line.split(u' ', Qt::SkipEmptyParts)) {
      const int length = int(word.size());
      const int needed = used == 0 ? length : used + 1 + length;
      if (needed <= perLine) {
        used = needed;
        continue;
      }
      // A word longer than a line is broken over several.
      count += used == 0 ? 0 : 1;
      count += (length - 1) / perLine;
      used = (length - 1) % perLine + 1;
    }
    lines += count;
  }
  return qMax(1, lines);
}

double XlsxSheet::linesHeight(int lines, double pointSize) {
  return std::ceil(double(lines) * pointSize * 1.36);
}

Result<QByteArray> XlsxSheet::finish() {
  if (!m_workbook)
    return Error{QString::fromUtf8(lxw_strerror(lxw_error(m_error)))};
  check(workbook_close(m_workbook));
  m_workbook = nullptr;
  m_sheet = nullptr;
  if (m_error != LXW_NO_ERROR)
    return Error{QString::fromUtf8(lxw_strerror(lxw_error(m_error)))};
  if (const Result<void> rewritten = writeShortestValues(m_path); !rewritten)
    return rewritten.error();
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly))
    return Error{file.errorString()};
  return file.readAll();
}

} // namespace vh
