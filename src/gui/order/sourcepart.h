#pragma once

#include "core/order/orderlookups.h"
#include "core/order/orderrules.h"

#include <QGroupBox>

#include <optional>

class QComboBox;
class QLabel;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;

// Where the order came from: its source and, for the sources that record
// one, the advertising channel or the dispatcher; for any other source that
// list is covered. Its fill methods throw Failure: the editor runs them
// guarded.
class SourcePart final : public QGroupBox {
  Q_OBJECT

public:
  explicit SourcePart(QWidget* parent = nullptr);

  void attach(AppContext& context, const Ui::OrderEditor& ui);

  // The sources afresh, nothing chosen, the detail covered.
  void fillLists();

  qint64 sourceId() const;
  void setSourceId(qint64 id);
  // The advertising channel or the dispatcher the order names, at most one
  // of them; nothing for either covers the list.
  qint64 adId() const;
  qint64 dispatcherId() const;
  void setDetail(qint64 adId, qint64 dispatcherId);

  QString sourceText() const;
  // The channel's or dispatcher's name; empty while the list is covered.
  QString detailText() const;

Q_SIGNALS:
  // The sources' directory window was opened from here.
  void directoryOpened();

private:
  void sourceChanged();
  // Lists the channels or the dispatchers under their caption.
  void listDetail(SourceDetail detail);
  void setCovered(bool covered);
  void openSources();

  AppContext* m_context = nullptr;
  std::optional<OrderLookups> m_lookups;
  QComboBox* m_source = nullptr;
  QLabel* m_detailLabel = nullptr;
  QLabel* m_detailStar = nullptr;
  QComboBox* m_detail = nullptr;
  QLabel* m_covered = nullptr;
  bool m_detailShown = false;
};

} // namespace vh
