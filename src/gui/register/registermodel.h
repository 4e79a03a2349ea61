#pragma once

#include "core/register/registerrepository.h"
#include "core/register/registerrow.h"
#include "core/register/viewsettingsrepository.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <memory>

namespace vh {

// The register's rows as a table of 19 columns. Texts are formatted when a
// cell is drawn, so loading a large register costs one pass over the rows.
class RegisterModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column {
    ColId,
    ColStart,
    ColEnd,
    ColClient,
    ColContactPerson,
    ColVehicleType,
    ColRoute,
    ColCargo,
    ColReceiver,
    ColExpedition,
    ColCarrier,
    ColPlate,
    ColDriver,
    ColSum,
    ColCurrency,
    ColClientRub,
    ColCarrierRub,
    ColProfit,
    ColAuthor,
    ColMargin
  };
  static_assert(ColMargin + 1 == kRegisterColumnCount && ColMargin == kMarginColumn);

  explicit RegisterModel(QObject* parent = nullptr);

  static QString headerText(int column);

  // Shows these rows; they come in the order of their numbers, as read.
  void setRows(RegisterRows rows);
  const RegisterRow& rowAt(int row) const { return m_register->rows.at(size_t(row)); }
  // Row index of an order, or -1.
  int rowOfId(qint64 id) const;
  void removeOrder(qint64 id);
  // Applies what changed since the rows were read: changed orders in place,
  // new ones where their numbers put them, gone ones (deleted, or no longer
  // meeting the conditions) removed. The rows another user than me changed
  // are marked for a moment.
  void applyChanges(RegisterChanges changes, qint64 me);
  // Whether the order's row is marked as just changed by another user.
  bool isMarked(qint64 id) const { return m_marked.contains(id); }
  // How long a changed row stays marked.
  static constexpr int kMarkMs = 4000;

  // The text a cell shows (what the find command and the quick search search).
  QString cellText(int row, int column) const { return cellText(*m_register, size_t(row), column, m_locale); }
  // The same for rows held elsewhere, numbers written in locale; safe on any thread.
  static QString cellText(const RegisterRows& from, size_t row, int column, const QLocale& locale);
  // The same rows for work in the background, without a copy; a change made
  // while it still reads them copies them first.
  std::shared_ptr<const RegisterRows> sharedRows() const { return m_register; }
  // Orders two rows by one column's value (not its text): numbers and dates compare as such.
  int compare(int rowA, int rowB, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  void noteColor(RegisterTexts::Ref text);
  // Puts a row read with its own texts in place of the one it had, or adds
  // it where the register's order by number puts it.
  void putRow(RegisterRow row, const RegisterTexts& texts);
  void clearMarks();
  RegisterRows& rowsToChange();
  // The first row whose number is not below id.
  std::vector<RegisterRow>::const_iterator lowerBound(qint64 id) const;

  std::shared_ptr<RegisterRows> m_register = std::make_shared<RegisterRows>();
  // Parsed order colours by colour text; an invalid text gives no colour.
  QHash<RegisterTexts::Ref, QColor> m_colors;
  QLocale m_locale;
  QSet<qint64> m_marked;
  QTimer m_markTimer;
};

} // namespace vh
