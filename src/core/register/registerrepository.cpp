#include "core/register/registerrepository.h"

#include "core/db/rowcursor.h"
#include "core/db/statement.h"

#include <QHash>

#include <optional>
#include <vector>

namespace vh {

namespace {

const QString kRegisterSelect =
    QStringLiteral("SELECT Заявки.ID, НачалоЗаказа, ОкончаниеЗаказа, Клиенты.Организация, Заказчики.ФИО AS Заказчик, "
                   "ТС.Наименование AS ТипТС, Маршрут, Груз, Получатель, Экспедиция, Исполнители.Исполнитель, "
                   "Авто.Номер, Водители.Водитель, Сумма, Валюты.Валюта, СуммаКлиента, СуммаКлиентаРуб, "
                   "СуммаИсполнителюРуб, Прибыль, Пользователи.ФИО AS Автор, Пользователи.Цвет, "
                   "Заявки.Клиент_ID, Заявки.Заказчик_ID, Заявки.ТипТС_ID, Заявки.Исполнитель_ID, "
                   "Заявки.Автомобиль_ID, Заявки.Водитель_ID, Заявки.Валюта_ID, Заявки.Creator_ID\n"
                   "FROM Заявки\n"
                   "LEFT JOIN Клиенты ON Клиенты.ID=Заявки.Клиент_ID\n"
                   "LEFT JOIN Заказчики ON Заказчики.ID=Заявки.Заказчик_ID\n"
                   "LEFT JOIN ТС ON ТС.ID=Заявки.ТипТС_ID\n"
                   "LEFT JOIN Исполнители ON Исполнители.ID=Заявки.Исполнитель_ID\n"
                   "LEFT JOIN Авто ON Авто.ID=Заявки.Автомобиль_ID\n"
                   "LEFT JOIN Водители ON Водители.ID=Заявки.Водитель_ID\n"
                   "LEFT JOIN Валюты ON Валюты.ID=Заявки.Валюта_ID\n"
                   "LEFT JOIN Пользователи ON Пользователи.ID=Заявки.Creator_ID\n");

// Register texts repeat from row to row (clients, carriers, authors, routes),
// and orders start and end at a few thousand distinct moments: each distinct
// value is made once, found again by its bytes without decoding them. That
// also keeps one copy of each text for a register of 100 000 orders, and
// spares the time-zone look-up that making a local date and time costs.
template <typename T> class ValuePool final {
public:
  template <typename Make> T operator()(QByteArrayView utf8, Make make) {
    const auto it = m_pool.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
    if (it != m_pool.constEnd())
      return *it;
    T value = make();
    m_pool.insert(utf8.toByteArray(), value);
    return value;
  }

private:
  QHash<QByteArray, T> m_pool;
};

// The texts of one directory column by the entry's key: a name that a
// thousand orders share is looked up by a number, not by its text. Keys are
// small and dense, so most are places in an array rather than hash look-ups.
class NamesByKey final {
public:
  QString operator()(const RowCursor& c, int keyColumn, int column) {
    const qint64 key = c.integer(keyColumn);
    if (key >= 0 && key < kDenseKeys) {
      if (size_t(key) >= m_dense.size())
        m_dense.resize(size_t(key) + 1);
      std::optional<QString>& name = m_dense[size_t(key)];
      if (!name)
        name = read(c, column);
      return *name;
    }
    const auto it = m_sparse.constFind(key);
    if (it != m_sparse.constEnd())
      return *it;
    return *m_sparse.insert(key, read(c, column));
  }

private:
  static constexpr qint64 kDenseKeys = 1 << 17;

  static QString read(const RowCursor& c, int column) {
    const QByteArrayView utf8 = c.utf8(column);
    return utf8.isEmpty() ? QString() : QString::fromUtf8(utf8);
  }

  std::vector<std::optional<QString>> m_dense;
  QHash<qint64, QString> m_sparse;
};

// A free text column: shared while its texts repeat (routes, freights), made
// afresh once they mostly do not (receivers), where a look-up that misses
// costs more than the copy it would spare.
class TextColumn final {
public:
  QString operator()(const RowCursor& c, int column) {
    const QByteArrayView utf8 = c.utf8(column);
    if (utf8.isEmpty())
      return {};
    if (!m_pooling)
      return QString::fromUtf8(utf8);
    bool made = false;
    QString text = m_pool(utf8, [&] {
      made = true;
      return QString::fromUtf8(utf8);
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
  ValuePool<QString> m_pool;
  int m_seen = 0;
  int m_misses = 0;
  bool m_pooling = true;
};

struct Pools final {
  ValuePool<QDateTime> moments;
  NamesByKey clients, contactPersons, vehicleTypes, carriers, plates, drivers, currencies, authors, colors;
  TextColumn routes, freights, receivers, expeditions;

  QDateTime moment(const RowCursor& c, int column) {
    return c.isNull(column) ? QDateTime() : moments(c.utf8(column), [&] { return c.dateTime(column); });
  }
};

// Columns by position: the select list above fixes them; the directory
// entries' keys follow the shown columns.
RegisterRow readRow(const RowCursor& c, Pools& pool) {
  RegisterRow r;
  r.id = c.integer(0);
  r.start = pool.moment(c, 1);
  r.end = pool.moment(c, 2);
  r.client = pool.clients(c, 21, 3);
  r.contactPerson = pool.contactPersons(c, 22, 4);
  r.vehicleType = pool.vehicleTypes(c, 23, 5);
  r.route = pool.routes(c, 6);
  r.freight = pool.freights(c, 7);
  r.receiver = pool.receivers(c, 8);
  r.expedition = pool.expeditions(c, 9);
  r.carrier = pool.carriers(c, 24, 10);
  r.plate = pool.plates(c, 25, 11);
  r.driver = pool.drivers(c, 26, 12);
  r.sum = c.number(13);
  r.currency = pool.currencies(c, 27, 14);
  r.clientSum = c.number(15);
  r.clientRub = c.number(16);
  r.carrierRub = c.number(17);
  r.profit = c.number(18);
  r.author = pool.authors(c, 28, 19);
  r.colorText = pool.colors(c, 28, 20);
  return r;
}

} // namespace

QString RegisterRepository::statementText(const RegisterConditions* conditions) {
  const QStringList where = conditions ? conditions->clauses : QStringList{QStringLiteral("Заявки.Done=False")};
  QString sql = kRegisterSelect;
  if (!where.isEmpty())
    sql += QStringLiteral("WHERE ") + where.join(QStringLiteral("\nAND ")) + u'\n';
  return sql + QStringLiteral("ORDER BY Заявки.ID");
}

Result<std::vector<RegisterRow>> RegisterRepository::load(const RegisterConditions* conditions) {
  return attempt([&] {
    const auto cursor = openRowCursor(m_db, statementText(conditions), conditions ? conditions->values : QVariantMap());
    std::vector<RegisterRow> rows;
    Pools pool;
    while (cursor->next())
      rows.push_back(readRow(*cursor, pool));
    return rows;
  });
}

Result<std::optional<RegisterRow>> RegisterRepository::loadOrder(qint64 id, const RegisterConditions* conditions) {
  return attempt([&]() -> std::optional<RegisterRow> {
    RegisterConditions one = conditions ? *conditions : RegisterConditions{{QStringLiteral("Заявки.Done=False")}, {}};
    one.clauses.append(QStringLiteral("Заявки.ID=:НомерВРеестре"));
    one.values.insert(QStringLiteral("НомерВРеестре"), id);
    const auto cursor = openRowCursor(m_db, statementText(&one), one.values);
    Pools pool;
    if (!cursor->next())
      return std::nullopt;
    return readRow(*cursor, pool);
  });
}

Result<qint64> RegisterRepository::countActive() {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT count(*) AS cnt FROM Заявки WHERE Done=False"));
    return q.first() ? q.integer(QStringLiteral("cnt")) : qint64(0);
  });
}

} // namespace vh
