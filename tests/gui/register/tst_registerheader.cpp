/*
 * Paints a register view's header section into a recording device and checks that a caption too
 * long for its column is shortened beside the sort arrow. TextRecorder accepts every paint call
 * but keeps only the strings of text items, so the test can read exactly what the style drew
 * without a screen.
 */
#include "gui/register/registerview.h"
#include "support/testmain.h"

#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionHeader>

using namespace vh;

namespace {

// A paint device that keeps the texts drawn on it.
class TextRecorder final : public QPaintDevice {
public:
  // One engine for the device's lifetime, so texts gathers across the whole painter session.
  QPaintEngine* paintEngine() const override { return &m_engine; }
  QStringList texts() const { return m_engine.texts; }

protected:
  // Fixed metrics give the painter a 1000 by 1000 surface at 96 dpi; any other query also gets
  // 1000.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth:
    case PdmHeight: return 1000;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    case PdmDepth: return 32;
    default: return 1000;
    }
  }

private:
  class Engine final : public QPaintEngine {
  public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The only drawing kept: each text item's string, in paint order.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    Type type() const override { return User; }
    QStringList texts;
  };
  // Mutable because paintEngine is const yet hands out a writable engine.
  mutable Engine m_engine;
};

} // namespace

class TestRegisterHeader : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void longCaptionIsShortenedBesideTheArrow_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 70;
    QTest::newRow("a little too narrow") << 100;
    QTest::newRow("wide") << 220;
  }
  // However narrow the column, the sort arrow keeps a room of its own, and a
  // caption too long for the rest is shortened with "…" rather than drawn
  // past it and cut.
  void longCaptionIsShortenedBesideTheArrow() {
    QFETCH(int, width);
    QStandardItemModel model(1, 1);
    RegisterView view;
    view.setModel(&model);
    QHeaderView* header = view.horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.rect = QRect(0, 0, width, header->sizeHint().height());
    option.text = QStringLiteral("Дата погрузки");
    option.textAlignment = Qt::AlignCenter;
    option.sortIndicator = QStyleOptionHeader::SortDown;
    TextRecorder device;
    QPainter painter(&device);
    header->style()->drawControl(QStyle::CE_Header, &option, &painter, header);
    painter.end();
    // The header must draw its caption as exactly one text item.
    QCOMPARE(device.texts().size(), 1);
    const QString drawn = device.texts().first();
    const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const QRect arrow = header->style()->subElementRect(QStyle::SE_HeaderArrow, &option, header);
    // The label area must not overlap the arrow, or text could be drawn under it.
    QVERIFY(!room.intersects(arrow));
    QVERIFY2(header->fontMetrics().horizontalAdvance(drawn) <= room.width(), qPrintable(drawn));
    // 0x2026 is the horizontal ellipsis; a shortened caption must be a prefix of the full one
    // followed by it.
    QVERIFY2(drawn == option.text || (drawn.endsWith(QChar(0x2026)) && option.text.startsWith(drawn.chopped(1))),
             qPrintable(drawn));
  }
};

VH_TEST_MAIN(TestRegisterHeader)
#include "tst_registerheader.moc"
