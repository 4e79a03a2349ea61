#include "gui/register/registermodel.h"

#include "core/common/colortext.h"

#include <QBrush>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace vh {

namespace {

const char* const kHeaders[kRegisterColumnCount] = {
    "№ заказа", "Начало",       "Окончание",         "Клиент",      "Заказчик", "Тип транспорта", "Маршрут",
    "Груз",     "Получатель",   "Экспедиция",        "Исполнитель", "Номер ТС", "Водитель",       "Сумма заказа",
    "Валюта",   "Клиент, руб.", "Исполнителю, руб.", "Прибыль",     "Автор",    "Маржа, руб."};

// Rows from which a register shown before is freed on a pool thread.
constexpr size_t kFreedBeside = 10000;

bool isNumeric(int column) {
  return column == RegisterModel::ColId || column == RegisterModel::ColSum || column == RegisterModel::ColClientRub ||
         column == RegisterModel::ColCarrierRub || column == RegisterModel::ColProfit ||
         column == RegisterModel::ColMargin;
}

template <typename T> int compareValues(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {
  m_markTimer.setSingleShot(true);
  m_markTimer.setInterval(kMarkMs);
  connect(&m_markTimer, &QTimer::timeout, this, &RegisterModel::clearMarks);
}

QString RegisterModel::headerText(int column) {
  return QString::fromUtf8(kHeaders[column]);
}

void RegisterModel::setRows(RegisterRows rows) {
  Q_ASSERT(std::is_sorted(rows.rows.cbegin(), rows.rows.cend(),
                          [](const RegisterRow& a, const RegisterRow& b) { return a.id < b.id; }));
  beginResetModel();
  std::shared_ptr<RegisterRows> before = std::exchange(m_register, std::make_shared<RegisterRows>(std::move(rows)));
  m_colors.clear();
  m_marked.clear();
  for (const RegisterRow& row : m_register->rows)
    noteColor(row.texts[RegisterRow::ColorText]);
  endResetModel();
  // Freeing a large register takes a moment that the user need not wait for.
  if (before.use_count() == 1 && before->rows.size() >= kFreedBeside)
    QThreadPool::globalInstance()->start([freed = std::move(before)] {});
}

void RegisterModel::noteColor(RegisterTexts::Ref text) {
  if (text == 0 || m_colors.contains(text))
    return;
  const auto parsed = parseColorText(m_register->texts[text]);
  m_colors.insert(text, parsed && !parsed->isWhite() ? QColor(parsed->red, parsed->green, parsed->blue) : QColor());
}

RegisterRows& RegisterModel::rowsToChange() {
  if (m_register.use_count() > 1)
    m_register = std::make_shared<RegisterRows>(*m_register);
  return *m_register;
}

void RegisterModel::applyChanges(RegisterChanges changes, qint64 me) {
  QList<qint64> marked;
  for (size_t n = 0; n < changes.rows.rows.size(); ++n) {
    RegisterRow& row = changes.rows.rows[n];
    if (!changes.listed[n]) {
      removeOrder(row.id);
      continue;
    }
    if (changes.changedBy[n] != me)
      marked.append(row.id);
    putRow(std::move(row), changes.rows.texts);
  }
  for (const qint64 id : std::as_const(changes.removed))
    removeOrder(id);
  for (const qint64 id : std::as_const(marked)) {
    m_marked.insert(id);
    if (const int at = rowOfId(id); at >= 0)
      emit dataChanged(index(at, 0), index(at, kRegisterColumnCount - 1), {Qt::BackgroundRole});
  }
  if (!marked.isEmpty())
    m_markTimer.start();
}

void RegisterModel::clearMarks() {
  const QSet<qint64> marked = std::exchange(m_marked, {});
  for (const qint64 id : marked) {
    if (const int at = rowOfId(id); at >= 0)
      emit dataChanged(index(at, 0), index(at, kRegisterColumnCount - 1), {Qt::BackgroundRole});
  }
}

void RegisterModel::putRow(RegisterRow row, const RegisterTexts& texts) {
  RegisterRows& shown = rowsToChange();
  // Its texts join the register's; the few a change adds go with the next full read.
  for (RegisterTexts::Ref& text : row.texts)
    text = shown.texts.add(texts[text]);
  noteColor(row.texts[RegisterRow::ColorText]);
  if (const int at = rowOfId(row.id); at >= 0) {
    shown.rows[size_t(at)] = std::move(row);
    emit dataChanged(index(at, 0), index(at, kRegisterColumnCount - 1));
    return;
  }
  const auto place = lowerBound(row.id);
  const int at = int(place - shown.rows.cbegin());
  beginInsertRows({}, at, at);
  shown.rows.insert(place, std::move(row));
  endInsertRows();
}

std::vector<RegisterRow>::const_iterator RegisterModel::lowerBound(qint64 id) const {
  return std::lower_bound(m_register->rows.cbegin(), m_register->rows.cend(), id,
                          [](const RegisterRow& r, qint64 value) { return r.id < value; });
}

int RegisterModel::rowOfId(qint64 id) const {
  const auto at = lowerBound(id);
  return at != m_register->rows.cend() && at->id == id ? int(at - m_register->rows.cbegin()) : -1;
}

void RegisterModel::removeOrder(qint64 id) {
  const int row = rowOfId(id);
  if (row < 0)
    return;
  beginRemoveRows({}, row, row);
  std::vector<RegisterRow>& rows = rowsToChange().rows;
  rows.erase(rows.begin() + row);
  endRemoveRows();
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_register->rows.size());
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kRegisterColumnCount;
}

QString RegisterModel::cellText(const RegisterRows& from, size_t row, int column, const QLocale& locale) {
  const RegisterRow& r = from.rows[row];
  const auto moment = [](const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("dd.MM. — HH:mm")) : QString();
  };
  const auto number = [&locale](Money v) { return v.toShortString(locale); };
  const auto text = [&](RegisterRow::Text which) { return from.text(r, which); };
  switch (column) {
  case ColId: return QString::number(r.id);
  case ColStart: return moment(r.start);
  case ColEnd: return moment(r.end);
  case ColClient: return text(RegisterRow::Client);
  case ColContactPerson: return text(RegisterRow::ContactPerson);
  case ColVehicleType: return text(RegisterRow::VehicleType);
  case ColRoute: return text(RegisterRow::Route);
  case ColCargo: return text(RegisterRow::Cargo);
  case ColReceiver: return text(RegisterRow::Receiver);
  case ColExpedition: return text(RegisterRow::Expedition);
  case ColCarrier: return text(RegisterRow::Carrier);
  case ColPlate: return text(RegisterRow::Plate);
  case ColDriver: return text(RegisterRow::Driver);
  case ColSum: return number(r.sum);
  case ColCurrency: return text(RegisterRow::Currency);
  case ColClientRub: return number(r.clientRub);
  case ColCarrierRub: return number(r.carrierRub);
  case ColProfit: return number(r.profit);
  case ColAuthor: return text(RegisterRow::Author);
  case ColMargin: return number(r.margin);
  default: return {};
  }
}

int RegisterModel::compare(int rowA, int rowB, int column) const {
  const RegisterRow& a = rowAt(rowA);
  const RegisterRow& b = rowAt(rowB);
  switch (column) {
  case ColId: return compareValues(a.id, b.id);
  case ColStart: return compareValues(a.start, b.start);
  case ColEnd: return compareValues(a.end, b.end);
  case ColSum: return compareValues(a.sum, b.sum);
  case ColClientRub: return compareValues(a.clientRub, b.clientRub);
  case ColCarrierRub: return compareValues(a.carrierRub, b.carrierRub);
  case ColProfit: return compareValues(a.profit, b.profit);
  case ColMargin: return compareValues(a.margin, b.margin);
  default: return QString::localeAwareCompare(cellText(rowA, column), cellText(rowB, column));
  }
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const RegisterRow& r = rowAt(index.row());
  switch (role) {
  case Qt::DisplayRole: {
    QString text = cellText(index.row(), index.column());
    // Several lines show as one in the grid; the tooltip has them all.
    if (text.contains(u'\n'))
      text.replace(u'\n', QStringLiteral(" ¶ "));
    return text;
  }
  case Qt::ToolTipRole: {
    const QString& expedition = m_register->text(r, RegisterRow::Expedition);
    if (index.column() == ColExpedition && expedition.contains(u'\n'))
      return expedition;
    return {};
  }
  case Qt::BackgroundRole: {
    // A row just changed by another user stands out for a moment.
    if (!m_marked.isEmpty() && m_marked.contains(r.id))
      return QBrush(QColor(255, 236, 150));
    const QColor color = m_colors.value(r.texts[RegisterRow::ColorText]);
    return color.isValid() ? QVariant(QBrush(color)) : QVariant();
  }
  case Qt::ForegroundRole:
    // An underpaid order, and one that loses money, show in red.
    if ((index.column() == ColClientRub && r.underpaid()) || (index.column() == ColMargin && r.margin < Money()))
      return QBrush(Qt::red);
    return {};
  case Qt::TextAlignmentRole:
    return isNumeric(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  default: return {};
  }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kRegisterColumnCount)
    return {};
  if (role == Qt::DisplayRole)
    return headerText(section);
  if (role == Qt::TextAlignmentRole)
    return QVariant(Qt::AlignCenter);
  return {};
}

} // namespace vh
