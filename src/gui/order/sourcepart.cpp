#include "gui/order/sourcepart.h"

#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/directories/directories.h"

#include "ui_ordereditor.h"

namespace vh {

SourcePart::SourcePart(QWidget* parent) : QGroupBox(parent) {}

void SourcePart::attach(AppContext& context, const Ui::OrderEditor& ui) {
  m_context = &context;
  m_lookups.emplace(context.db());
  m_source = ui.OrderSourceCombo;
  m_detailLabel = ui.SpecLabel;
  m_detailStar = ui.SpecStar;
  m_detail = ui.SpecCombo;
  m_covered = ui.Blocked;
  m_covered->setMinimumHeight(m_detail->sizeHint().height());
  setTextColor(m_covered, palette().color(QPalette::Disabled, QPalette::WindowText));
  keepRoomWhenHidden({m_detailLabel, m_detailStar, m_detail, m_covered});
  connect(m_source, &QComboBox::currentIndexChanged, this, &SourcePart::sourceChanged);
  connect(ui.SourceManagerBtn, &QAbstractButton::clicked, this, &SourcePart::openSources);
}

void SourcePart::fillLists() {
  setComboEntries(m_source, unwrap(m_lookups->sources()), false);
  setCovered(true);
}

qint64 SourcePart::sourceId() const {
  return selectedComboId(m_source);
}

void SourcePart::setSourceId(qint64 id) {
  selectComboIdQuietly(m_source, id);
}

qint64 SourcePart::adId() const {
  return m_detailShown && sourceDetailOf(sourceText()) == SourceDetail::Advert ? selectedComboId(m_detail) : 0;
}

qint64 SourcePart::dispatcherId() const {
  return m_detailShown && sourceDetailOf(sourceText()) == SourceDetail::Dispatcher ? selectedComboId(m_detail) : 0;
}

void SourcePart::setDetail(qint64 adId, qint64 dispatcherId) {
  if (adId == 0 && dispatcherId == 0) {
    m_detail->clear();
    return;
  }
  listDetail(adId != 0 ? SourceDetail::Advert : SourceDetail::Dispatcher);
  selectComboIdQuietly(m_detail, adId != 0 ? adId : dispatcherId);
  setCovered(false);
}

QString SourcePart::sourceText() const {
  return selectedComboText(m_source);
}

QString SourcePart::detailText() const {
  return m_detailShown ? selectedComboText(m_detail) : QString();
}

void SourcePart::listDetail(SourceDetail detail) {
  const bool advert = detail == SourceDetail::Advert;
  setComboEntries(m_detail, unwrap(advert ? m_lookups->adChannels() : m_lookups->dispatchers()), true);
  m_detailLabel->setText(sourceDetailCaption(detail));
}

void SourcePart::setCovered(bool covered) {
  m_detailShown = !covered;
  m_covered->setVisible(covered);
  for (QWidget* field : std::initializer_list<QWidget*>{m_detailLabel, m_detailStar, m_detail})
    field->setVisible(!covered);
}

void SourcePart::sourceChanged() {
  const SourceDetail detail = sourceDetailOf(sourceText());
  if (detail == SourceDetail::None) {
    setCovered(true);
    return;
  }
  const bool listed = guarded(window(), [&] { listDetail(detail); });
  setCovered(!listed);
}

void SourcePart::openSources() {
  Q_EMIT directoryOpened();
  openDirectory(*m_context, orderSourcesDirectory(), window());
  guarded(window(), [&] { setComboEntries(m_source, unwrap(m_lookups->sources()), false); });
}

} // namespace vh
