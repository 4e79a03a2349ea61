#include "core/register/registerrepository.h"

#include "core/db/rowcursor.h"
#include "core/db/statement.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vh {

namespace {

const QString kRegisterColumns =
    QStringLiteral("SELECT Заявки.ID, НачалоЗаказа, ОкончаниеЗаказа, Клиенты.Организация, Заказчики.ФИО AS Заказчик, "
                   "ТС.Наименование AS ТипТС, Маршрут, Груз, Получатель, Экспедиция, Исполнители.Исполнитель, "
                   "Авто.Номер, Водители.Водитель, Сумма, Валюты.Валюта, СуммаКлиента, СуммаКлиентаРуб, "
                   "СуммаИсполнителюРуб, Прибыль, Пользователи.ФИО AS Автор, Пользователи.Цвет, "
                   "Заявки.Клиент_ID, Заявки.Заказчик_ID, Заявки.ТипТС_ID, Заявки.Исполнитель_ID, "
                   "Заявки.Автомобиль_ID, Заявки.Водитель_ID, Заявки.Валюта_ID, Заявки.Creator_ID, Заявки.Маржа");
const QString kRegisterFrom = QStringLiteral("\nFROM Заявки\n"
                                             "LEFT JOIN Клиенты ON Клиенты.ID=Заявки.Клиент_ID\n"
                                             "LEFT JOIN Заказчики ON Заказчики.ID=Заявки.Заказчик_ID\n"
                                             "LEFT JOIN ТС ON ТС.ID=Заявки.ТипТС_ID\n"
                                             "LEFT JOIN Исполнители ON Исполнители.ID=Заявки.Исполнитель_ID\n"
                                             "LEFT JOIN Авто ON Авто.ID=Заявки.Автомобиль_ID\n"
                                             "LEFT JOIN Водители ON Водители.ID=Заявки.Водитель_ID\n"
                                             "LEFT JOIN Валюты ON Валюты.ID=Заявки.Валюта_ID\n"
                                             "LEFT JOIN Пользователи ON Пользователи.ID=Заявки.Creator_ID\n");
const QString kRegisterSelect = kRegisterColumns + kRegisterFrom;
// The columns a read of changes adds after the register's own.
constexpr int kChangedByColumn = 30;
constexpr int kListedColumn = 31;

const QString kActiveOrders = QStringLiteral("Заявки.Done=False");

using Ref = RegisterTexts::Ref;

// Values each made once and found again by the bytes they are read from,
// without decoding these: texts that repeat (routes, cargoes) and moments
// (orders start and end at a few thousand, and making a local date and time
// costs a time-zone look-up). One flat table: a look-up reads a slot and the
// bytes it compares, where a general hash would also visit scattered nodes
// and keys, which a register of 100 000 orders notices.
template <typename T> class BytesPool final {
public:
  // The value of bytes seen before, or the one make() gives now.
  template <typename Make> T operator()(QByteArrayView utf8, Make make) {
    if (2 * (m_count + 1) > m_slots.size())
      grow();
    const size_t size = size_t(utf8.size());
    const size_t hash = qHashBits(utf8.data(), size);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = m_slots[i];
      if (slot.size == kFree) {
        slot = {hash, m_bytes.size(), size, make()};
        m_bytes.append(utf8.data(), size);
        ++m_count;
        return slot.value;
      }
      if (slot.hash == hash && slot.size == size && std::memcmp(m_bytes.data() + slot.offset, utf8.data(), size) == 0)
        return slot.value;
    }
  }

private:
  static constexpr size_t kFree = ~size_t(0);
  struct Slot {
    size_t hash = 0;
    size_t offset = 0;
    size_t size = kFree;
    T value{};
  };

  void grow() {
    std::vector<Slot> table(std::max<size_t>(64, 2 * m_slots.size()));
    for (Slot& slot : m_slots) {
      if (slot.size == kFree)
        continue;
      size_t i = slot.hash & (table.size() - 1);
      while (table[i].size != kFree)
        i = (i + 1) & (table.size() - 1);
      table[i] = std::move(slot);
    }
    m_slots = std::move(table);
  }

  std::vector<Slot> m_slots;
  std::string m_bytes;
  size_t m_count = 0;
};

// The name of one directory column by the entry's key: a name that a
// thousand orders share is looked up by a number, not by its text. Keys are
// small and dense, so most are places in an array rather than hash look-ups.
class NamesByKey final {
public:
  Ref operator()(const RowCursor& c, int keyColumn, int column, RegisterTexts& texts) {
    const qint64 key = c.integer(keyColumn);
    if (key >= 0 && key < kDenseKeys) {
      if (size_t(key) >= m_dense.size())
        m_dense.resize(size_t(key) + 1, kUnread);
      Ref& name = m_dense[size_t(key)];
      if (name == kUnread)
        name = texts.add(QString::fromUtf8(c.utf8(column)));
      return name;
    }
    const auto it = m_sparse.constFind(key);
    if (it != m_sparse.constEnd())
      return *it;
    return *m_sparse.insert(key, texts.add(QString::fromUtf8(c.utf8(column))));
  }

private:
  static constexpr qint64 kDenseKeys = 1 << 17;
  static constexpr Ref kUnread = ~Ref(0);

  std::vector<Ref> m_dense;
  QHash<qint64, Ref> m_sparse;
};

// A free text column: shared while its texts repeat (routes, cargoes), kept
// apiece once they mostly do not (receivers), where a look-up that misses
// costs more than the copy it would spare.
class TextColumn final {
public:
  Ref operator()(const RowCursor& c, int column, RegisterTexts& texts) {
    const QByteArrayView utf8 = c.utf8(column);
    if (utf8.isEmpty())
      return 0;
    if (!m_pooling)
      return texts.add(QString::fromUtf8(utf8));
    bool made = false;
    const Ref text = m_pool(utf8, [&] {
      made = true;
      return texts.add(QString::fromUtf8(utf8));
    });
    m_misses += made;
    if (++m_seen == kTrial && m_misses > kTrial / 4) {
      m_pooling = false;
      m_pool = {};
    }
    return text;
  }

private:
  static constexpr int kTrial = 2048;
  BytesPool<Ref> m_pool;
  int m_seen = 0;
  int m_misses = 0;
  bool m_pooling = true;
};

// Reads the rows of one statement into a register, columns by position: the
// select list above fixes them; the directory entries' keys follow the shown
// columns.
class RowReader final {
public:
  explicit RowReader(RegisterRows& out) : m_out(out) {}

  void read(const RowCursor& c) {
    RegisterTexts& texts = m_out.texts;
    RegisterRow& r = m_out.rows.emplace_back();
    r.id = c.integer(0);
    r.start = moment(c, 1);
    r.end = moment(c, 2);
    r.texts[RegisterRow::Client] = m_clients(c, 21, 3, texts);
    r.texts[RegisterRow::ContactPerson] = m_contactPersons(c, 22, 4, texts);
    r.texts[RegisterRow::VehicleType] = m_vehicleTypes(c, 23, 5, texts);
    r.texts[RegisterRow::Route] = m_routes(c, 6, texts);
    r.texts[RegisterRow::Cargo] = m_cargoes(c, 7, texts);
    r.texts[RegisterRow::Receiver] = m_receivers(c, 8, texts);
    r.texts[RegisterRow::Expedition] = m_expeditions(c, 9, texts);
    r.texts[RegisterRow::Carrier] = m_carriers(c, 24, 10, texts);
    r.texts[RegisterRow::Plate] = m_plates(c, 25, 11, texts);
    r.texts[RegisterRow::Driver] = m_drivers(c, 26, 12, texts);
    r.sum = c.money(13);
    r.texts[RegisterRow::Currency] = m_currencies(c, 27, 14, texts);
    r.clientSum = c.money(15);
    r.clientRub = c.money(16);
    r.carrierRub = c.money(17);
    r.profit = c.money(18);
    r.margin = c.money(29);
    r.texts[RegisterRow::Author] = m_authors(c, 28, 19, texts);
    r.texts[RegisterRow::ColorText] = m_colors(c, 28, 20, texts);
  }

private:
  QDateTime moment(const RowCursor& c, int column) {
    const QByteArrayView utf8 = c.utf8(column);
    return utf8.isEmpty() ? QDateTime() : m_moments(utf8, [&] { return c.dateTime(column); });
  }

  RegisterRows& m_out;
  BytesPool<QDateTime> m_moments;
  NamesByKey m_clients, m_contactPersons, m_vehicleTypes, m_carriers, m_plates, m_drivers, m_currencies, m_authors,
      m_colors;
  TextColumn m_routes, m_cargoes, m_receivers, m_expeditions;
};

} // namespace

QString RegisterRepository::statementText(const RegisterConditions* conditions) {
  const QStringList where = conditions ? conditions->clauses : QStringList{kActiveOrders};
  QString sql = kRegisterSelect;
  if (!where.isEmpty())
    sql += QStringLiteral("WHERE ") + where.join(QStringLiteral("\nAND ")) + u'\n';
  return sql + QStringLiteral("ORDER BY Заявки.ID");
}

Result<RegisterRows> RegisterRepository::load(const RegisterConditions* conditions) {
  return attempt([&] {
    const auto cursor = openRowCursor(m_db, statementText(conditions), conditions ? conditions->values : QVariantMap());
    RegisterRows out;
    RowReader reader(out);
    while (cursor->next())
      reader.read(*cursor);
    return out;
  });
}

Result<ChangeMark> RegisterRepository::changeMark() {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT Заказы, Справочники, ЖурналС FROM Изменения WHERE ID=1"));
    ChangeMark mark;
    if (q.first())
      mark = {q.integer(QStringLiteral("Заказы")), q.integer(QStringLiteral("Справочники")),
              q.integer(QStringLiteral("ЖурналС"))};
    return mark;
  });
}

Result<RegisterChanges> RegisterRepository::changesSince(qint64 since, const RegisterConditions* conditions) {
  return attempt([&] {
    // Every changed order, with whether it is listed: one that no longer
    // meets the conditions leaves the register. In the order of the changes,
    // so that the engine finds them by the index of change numbers instead
    // of walking every order by its ID.
    const QStringList where = conditions ? conditions->clauses : QStringList{kActiveOrders};
    const QString listed =
        where.isEmpty() ? QStringLiteral("1")
                        : QStringLiteral("CASE WHEN (%1) THEN 1 ELSE 0 END").arg(where.join(QStringLiteral(") AND (")));
    QVariantMap values = conditions ? conditions->values : QVariantMap();
    values.insert(QStringLiteral("ИзменениеПосле"), since);
    const QString sql = kRegisterColumns + QStringLiteral(", Заявки.Изменил_ID, ") + listed + kRegisterFrom +
                        QStringLiteral("WHERE Заявки.Изменение > :ИзменениеПосле\nORDER BY Заявки.Изменение");
    RegisterChanges out;
    {
      const auto cursor = openRowCursor(m_db, sql, values);
      RowReader reader(out.rows);
      while (cursor->next()) {
        reader.read(*cursor);
        out.changedBy.push_back(cursor->integer(kChangedByColumn));
        out.listed.push_back(cursor->integer(kListedColumn) != 0);
      }
    }
    Statement removed(m_db, QStringLiteral("SELECT Заявка_ID FROM УдаленныеЗаявки WHERE Изменение > :ИзменениеПосле "
                                           "ORDER BY Изменение"));
    removed.bind(QStringLiteral("ИзменениеПосле"), since);
    removed.exec();
    while (removed.next())
      out.removed.append(removed.integer(QStringLiteral("Заявка_ID")));
    return out;
  });
}

Result<qint64> RegisterRepository::countActive() {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT count(*) AS cnt FROM Заявки WHERE Done=False"));
    return q.first() ? q.integer(QStringLiteral("cnt")) : qint64(0);
  });
}

} // namespace vh
