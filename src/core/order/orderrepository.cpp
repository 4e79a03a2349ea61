#include "core/order/orderrepository.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/reads.h"
#include "core/db/statement.h"
#include "core/journal/journalled.h"
#include "core/order/attachmentcopies.h"

#include <cmath>
#include <functional>
#include <variant>

namespace vh {

namespace {

const QString kId = QStringLiteral("ID");
const QString kOrderId = QStringLiteral("Заявка_ID");
// Who changed the order last; the database numbers the change itself.
const QString kChangedBy = QStringLiteral("Изменил_ID");

using Field = std::variant<QDateTime OrderRecord::*, int OrderRecord::*, qint64 OrderRecord::*, QString OrderRecord::*,
                           Money OrderRecord::*, bool OrderRecord::*, QDate OrderRecord::*>;

// One column of Заявки and the field of the record it holds. A payment date
// is stored only while its payment mark is set.
struct OrderColumn final {
  const char* name;
  Field field;
  bool OrderRecord::*paidBy = nullptr;
};

// The order's columns, once: the insert, the update and the load are made from them.
const OrderColumn kOrderColumns[] = {
    {"НачалоЗаказа", &OrderRecord::start},
    {"ОкончаниеЗаказа", &OrderRecord::end},
    {"ОбщееВремя", &OrderRecord::totalMinutes},
    {"Клиент_ID", &OrderRecord::clientId},
    {"Заказчик_ID", &OrderRecord::contactPersonId},
    {"ТипТС_ID", &OrderRecord::vehicleTypeId},
    {"ПараметрыТС", &OrderRecord::transportDescription},
    {"Источник_ID", &OrderRecord::sourceId},
    {"Реклама_ID", &OrderRecord::adId},
    {"Диспетчер_ID", &OrderRecord::dispatcherId},
    {"Маршрут", &OrderRecord::route},
    {"Загрузка", &OrderRecord::load},
    {"Разгрузка", &OrderRecord::unload},
    {"ТаможняНазначения", &OrderRecord::destinationCustoms},
    {"Груз", &OrderRecord::cargo},
    {"Получатель", &OrderRecord::receiver},
    {"Экспедиция", &OrderRecord::expedition},
    {"Исполнитель_ID", &OrderRecord::carrierId},
    {"Автомобиль_ID", &OrderRecord::vehicleId},
    {"Водитель_ID", &OrderRecord::driverId},
    {"Менеджер_ID", &OrderRecord::managerId},
    {"Валюта_ID", &OrderRecord::currencyId},
    {"Расчет", &OrderRecord::cashType},
    {"Тариф_ID", &OrderRecord::tariffId},
    {"ЦенаПеревозки", &OrderRecord::freightRate},
    {"Сумма", &OrderRecord::sum},
    {"СуммаКлиента", &OrderRecord::clientSum},
    {"СуммаКлиентаРуб", &OrderRecord::clientRoubles},
    {"ОплатаКлиента", &OrderRecord::clientPaid},
    {"ДатаОплатыКлиента", &OrderRecord::clientPaymentDate, &OrderRecord::clientPaid},
    {"СуммаИсполнителю", &OrderRecord::carrierSum},
    {"СуммаИсполнителюРуб", &OrderRecord::carrierRoubles},
    {"ОплатаИсполнителю", &OrderRecord::carrierPaid},
    {"ДатаОплатыИсполнителю", &OrderRecord::carrierPaymentDate, &OrderRecord::carrierPaid},
    {"Прибыль", &OrderRecord::profit},
    {"СтавкаИсполнителю", &OrderRecord::carrierRate},
    {"ВалютаИсполнителя_ID", &OrderRecord::carrierCurrencyId},
    {"Маржа", &OrderRecord::margin},
    {"Дополнительно", &OrderRecord::comment},
    {"Done", &OrderRecord::done},
    {"ДнейОплатыКлиента", &OrderRecord::clientTermDays},
    {"БанковскиеДниКлиента", &OrderRecord::clientBankingDays},
    {"СобытиеОплатыКлиента", &OrderRecord::clientTermEvent},
    {"ДнейОплатыИсполнителю", &OrderRecord::carrierTermDays},
    {"БанковскиеДниИсполнителю", &OrderRecord::carrierBankingDays},
    {"СобытиеОплатыИсполнителю", &OrderRecord::carrierTermEvent},
    {"ДатаСчетаКлиенту", &OrderRecord::clientInvoiceDate},
    {"ДатаСчетаИсполнителя", &OrderRecord::carrierInvoiceDate},
    {"СканыПолучены", &OrderRecord::scansReceived},
    {"ОригиналыПолучены", &OrderRecord::originalsReceived},
    {"ОригиналыОтправлены", &OrderRecord::originalsSent},
    {"ОригиналыДоставлены", &OrderRecord::originalsDelivered},
};

// The due dates the terms give, written with the order and never read into
// it: the debts are aged by them.
const QString kClientDue = QStringLiteral("СрокОплатыКлиента");
const QString kCarrierDue = QStringLiteral("СрокОплатыИсполнителю");

const QStringList& columnNames() {
  static const QStringList names = [] {
    QStringList out;
    for (const OrderColumn& column : kOrderColumns)
      out.append(QString::fromUtf8(column.name));
    return out;
  }();
  return names;
}

// An order as it is stored. A caller that knows only the amount for the
// carrier (an older part of the program, the demo data) agreed that amount
// with him, in the order's currency.
OrderRecord agreedWithCarrier(OrderRecord order) {
  if (order.carrierRate.isZero() && order.carrierSum > Money())
    order.carrierRate = order.carrierSum;
  if (order.carrierCurrencyId == 0)
    order.carrierCurrencyId = order.currencyId;
  return order;
}

void bindOrder(Statement& statement, const OrderRecord& input) {
  const OrderRecord order = agreedWithCarrier(input);
  for (qsizetype n = 0; n < columnNames().size(); ++n) {
    const OrderColumn& column = kOrderColumns[n];
    const QVariant value = std::visit(
        [&](auto field) -> QVariant {
          const auto& held = order.*field;
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, QDate>)
            return (!column.paidBy || order.*column.paidBy) && held.isValid() ? QVariant(QDateTime(held, QTime(0, 0)))
                                                                              : QVariant();
          else if constexpr (std::is_same_v<T, Money>)
            return storedAmount(held);
          else
            return QVariant::fromValue(held);
        },
        column.field);
    statement.bind(columnNames().at(n), value);
  }
  for (const auto& [column, side] : {std::pair(kClientDue, PaymentSide::Client), {kCarrierDue, PaymentSide::Carrier}}) {
    const QDateTime due = dueMomentOf(order, side);
    statement.bind(column, due.isValid() ? QVariant(due) : QVariant());
  }
}

void readOrder(const Statement& statement, OrderRecord& order) {
  for (qsizetype n = 0; n < columnNames().size(); ++n) {
    const OrderColumn& column = kOrderColumns[n];
    const QString& name = columnNames().at(n);
    std::visit(
        [&](auto field) {
          auto& held = order.*field;
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, QDate>)
            held = statement.isNull(name) ? QDate() : statement.dateTime(name).date();
          else if constexpr (std::is_same_v<T, QDateTime>)
            held = statement.isNull(name) ? QDateTime() : statement.dateTime(name);
          else if constexpr (std::is_same_v<T, QString>)
            held = statement.text(name);
          else if constexpr (std::is_same_v<T, Money>)
            held = statement.money(name);
          else if constexpr (std::is_same_v<T, bool>)
            held = statement.boolean(name);
          else
            held = T(statement.integer(name));
        },
        column.field);
  }
}

QString buildInsert(bool stamped) {
  QStringList columns = columnNames();
  columns << kClientDue << kCarrierDue;
  columns.append(QStringLiteral("Creator_ID"));
  columns.append(kChangedBy);
  if (stamped)
    columns.append(QStringLiteral("Создано"));
  QStringList values;
  for (const QString& column : columns)
    values.append(u':' + column);
  return QStringLiteral("INSERT INTO Заявки (%1) VALUES (%2)").arg(columns.join(u", "), values.join(u", "));
}

// Whether two copies of an order hold the same values in every column.
bool sameRecord(const OrderRecord& a, const OrderRecord& b) {
  for (const OrderColumn& column : kOrderColumns) {
    const bool same = std::visit([&](auto field) { return a.*field == b.*field; }, column.field);
    if (!same)
      return false;
  }
  return true;
}

const QString& insertStatement(bool stamped) {
  static const QString plain = buildInsert(false);
  static const QString withMoment = buildInsert(true);
  return stamped ? withMoment : plain;
}

QString buildUpdate() {
  QStringList sets;
  for (const QString& column : columnNames() + QStringList{kClientDue, kCarrierDue})
    sets.append(QStringLiteral("%1=:%1").arg(column));
  sets.append(QStringLiteral("%1=:%1").arg(kChangedBy));
  return QStringLiteral("UPDATE Заявки SET %1 WHERE ID=:ID").arg(sets.join(u", "));
}

const QString& updateStatement() {
  static const QString text = buildUpdate();
  return text;
}

// A row the order points at, with the row it must belong to.
struct Link final {
  qint64 OrderLinks::*id;
  const char* table;
  const char* caption;
  QString OrderChoiceTexts::*shown;
  qint64 OrderLinks::*owner = nullptr;
  const char* ownerColumn = nullptr;
};

const Link kLinks[] = {
    {&OrderLinks::clientId, "Клиенты", "Клиент", &OrderChoiceTexts::client},
    {&OrderLinks::contactPersonId, "Заказчики", "Заказчик", &OrderChoiceTexts::contactPerson, &OrderLinks::clientId,
     "Клиент_ID"},
    {&OrderLinks::vehicleTypeId, "ТС", "Тип транспорта", &OrderChoiceTexts::vehicleType},
    {&OrderLinks::carrierId, "Исполнители", "Транспортная компания", &OrderChoiceTexts::carrier},
    {&OrderLinks::vehicleId, "Авто", "Транспорт", &OrderChoiceTexts::vehicle, &OrderLinks::carrierId, "Исполнитель_ID"},
    {&OrderLinks::driverId, "Водители", "Водитель", &OrderChoiceTexts::driver, &OrderLinks::vehicleId, "Авто_ID"},
    {&OrderLinks::managerId, "Менеджеры", "Менеджер", &OrderChoiceTexts::manager, &OrderLinks::carrierId,
     "Исполнитель_ID"},
    {&OrderLinks::sourceId, "Источники", "Источник заказа", &OrderChoiceTexts::source},
    {&OrderLinks::adId, "Реклама", "Вид рекламы", &OrderChoiceTexts::sourceDetail},
    {&OrderLinks::dispatcherId, "Диспетчеры", "ФИО диспетчера", &OrderChoiceTexts::sourceDetail},
    {&OrderLinks::currencyId, "Валюты", "Валюта", &OrderChoiceTexts::currency},
    {&OrderLinks::tariffId, "Тарифы", "Тариф", &OrderChoiceTexts::tariff},
    {&OrderLinks::carrierCurrencyId, "Валюты", "Валюта исполнителя", &OrderChoiceTexts::carrierCurrency},
};

// A statement prepared when first used: most saves have no file to store
// and no expense to update, and a register of many orders is generated
// through the same path.
class Prepared final {
public:
  Prepared(Database& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}
  Statement* operator->() {
    if (!m_statement)
      m_statement.emplace(m_db, m_sql);
    return &*m_statement;
  }
  Statement& operator*() { return *operator->(); }

private:
  Database& m_db;
  QString m_sql;
  std::optional<Statement> m_statement;
};

// Deletes the rows of one of the order's tables that dropped() picks: all are
// read first, then deleted, so that no read is open while rows go. table and
// columns (what dropped() reads besides the ID) are the program's own
// identifiers; a file's content is never read for it.
void deleteChildRows(Database& db, const QString& table, const QString& columns, qint64 orderId,
                     const std::function<bool(const Statement&)>& dropped) {
  Statement stored(db, QStringLiteral("SELECT ID%1 FROM %2 WHERE Заявка_ID=:Заявка_ID").arg(columns, table));
  stored.bind(kOrderId, orderId);
  stored.exec();
  QList<qint64> ids;
  while (stored.next()) {
    if (dropped(stored))
      ids.append(stored.integer(kId));
  }
  Statement remove(db, QStringLiteral("DELETE FROM %1 WHERE ID=:ID").arg(table));
  for (const qint64 id : ids) {
    remove.bind(kId, id);
    remove.exec();
  }
}

// A file added to an order, as it is stored: its name and its bytes.
struct NewAttachment final {
  QString name;
  QByteArray content;
};

// The files added to the order, read before the save's transaction starts:
// reading a large file must not hold the database's write lock meanwhile.
Result<QList<NewAttachment>> readNewAttachments(const OrderInput& order) {
  QList<NewAttachment> files;
  for (const AttachmentEntry& entry : order.attachments) {
    if (!entry.isNew())
      continue;
    Result<QByteArray> content = readFileContent(entry.newPath);
    if (!content)
      return content.error();
    files.append({entry.fileName(), std::move(content).value()});
  }
  return files;
}

void storeNewAttachments(Database& db, qint64 orderId, const QList<NewAttachment>& files) {
  if (files.isEmpty())
    return;
  Statement insert(db, QStringLiteral("INSERT INTO Файлы (Заявка_ID, Файл, Описание) "
                                      "VALUES (:Заявка_ID, :Файл, :Описание)"));
  for (const NewAttachment& file : files) {
    insert.bind(kOrderId, orderId)
        .bind(QStringLiteral("Файл"), file.content)
        .bind(QStringLiteral("Описание"), file.name);
    insert.exec();
  }
}

} // namespace

// A row chosen in the editor and deleted in another window before the save:
// writing its ID would cut the order off its client or carrier, so the save
// is refused, naming the entry as the user saw it.
void OrderRepository::checkLinks(const OrderInput& order) {
  // One statement asks for every row at once: a save stays one round of
  // reads however many lists the order has.
  QStringList probes;
  QList<const Link*> asked;
  QVariantMap values;
  for (const Link& link : kLinks) {
    const qint64 id = order.*link.id;
    if (id == 0)
      continue;
    const QString n = QString::number(asked.size());
    QString probe = QStringLiteral("EXISTS(SELECT 1 FROM %1 WHERE ID=:id%2").arg(QString::fromUtf8(link.table), n);
    values.insert(QStringLiteral("id") + n, id);
    if (link.owner) {
      probe += QStringLiteral(" AND %1=:owner%2").arg(QString::fromUtf8(link.ownerColumn), n);
      values.insert(QStringLiteral("owner") + n, order.*link.owner);
    }
    probes.append(probe + u')');
    asked.append(&link);
  }
  if (asked.isEmpty())
    return;
  Statement q(m_db, QStringLiteral("SELECT ") + probes.join(QStringLiteral(", ")));
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    q.bind(it.key(), it.value());
  q.first();
  for (int n = 0; n < asked.size(); ++n) {
    if (q.value(n).toBool())
      continue;
    const Link& link = *asked.at(n);
    fail(QStringLiteral("«%1» (%2) нет в справочнике: возможно, запись удалили в другом окне. "
                        "Выберите значение заново.")
             .arg(order.shown.*link.shown, QString::fromUtf8(link.caption)));
  }
}

void OrderRepository::removeDroppedAttachments(qint64 orderId, const OrderInput& order) {
  // Stored files no longer listed are deleted; names compare regardless of case.
  QStringList kept;
  for (const AttachmentEntry& entry : order.attachments) {
    if (!entry.isNew())
      kept.append(entry.text);
  }
  deleteChildRows(m_db, QStringLiteral("Файлы"), QStringLiteral(", Описание"), orderId, [&](const Statement& stored) {
    return !kept.contains(stored.text(QStringLiteral("Описание")), Qt::CaseInsensitive);
  });
}

void OrderRepository::storeExpenses(qint64 orderId, const OrderInput& order, bool storedBefore) {
  // An expense row, once created, is kept: unticking sets its amount to 0.
  QHash<qint64, qint64> rowOfKind;
  if (storedBefore) {
    Statement existing(m_db, QStringLiteral("SELECT ID, Расход_ID FROM Расходные WHERE Заявка_ID=:Заявка_ID "
                                            "ORDER BY ID"));
    existing.bind(kOrderId, orderId);
    existing.exec();
    while (existing.next()) {
      const qint64 kind = existing.integer(QStringLiteral("Расход_ID"));
      if (!rowOfKind.contains(kind))
        rowOfKind.insert(kind, existing.integer(kId));
    }
  }
  Prepared update(m_db, QStringLiteral("UPDATE Расходные SET Расходные=:Расходные WHERE ID=:ID"));
  Prepared insert(m_db, QStringLiteral("INSERT INTO Расходные (Заявка_ID, Расход_ID, Расходные) "
                                       "VALUES (:Заявка_ID, :Расход_ID, :Расходные)"));
  for (const ExpenseLine& line : order.expenses) {
    if (const auto row = rowOfKind.constFind(line.kindId); row != rowOfKind.constEnd()) {
      update->bind(QStringLiteral("Расходные"), line.amount.value_or(Money())).bind(kId, *row);
      update->exec();
    } else if (line.amount) {
      insert->bind(kOrderId, orderId)
          .bind(QStringLiteral("Расход_ID"), line.kindId)
          .bind(QStringLiteral("Расходные"), *line.amount);
      insert->exec();
    }
  }
}

namespace {

// The columns of a payment that a save writes, bound from the payment.
void bindPayment(Statement& statement, const Payment& p) {
  statement.bind(QStringLiteral("Дата"), QDateTime(p.date, QTime(0, 0)))
      .bind(QStringLiteral("Сумма"), p.amount)
      // Six decimals, as the server keeps rates: both engines hold the same.
      .bind(QStringLiteral("Курс"), std::round(p.rate * 1e6) / 1e6)
      .bind(QStringLiteral("СуммаРуб"), p.roubles)
      .bind(QStringLiteral("РублиВручную"), p.roublesTyped)
      .bind(QStringLiteral("Документ"), p.document);
}

} // namespace

void OrderRepository::storePayments(qint64 orderId, const OrderInput& order, bool storedBefore) {
  const OrderPayments payments = paymentsToStore(order);
  if (storedBefore) {
    QList<qint64> kept;
    for (const QList<Payment>* side : {&payments.client, &payments.carrier}) {
      for (const Payment& p : *side)
        kept.append(p.id);
    }
    deleteChildRows(m_db, QStringLiteral("Платежи"), QString(), orderId,
                    [&](const Statement& stored) { return !kept.contains(stored.integer(kId)); });
  }
  Prepared update(m_db, QStringLiteral("UPDATE Платежи SET Дата=:Дата, Сумма=:Сумма, Курс=:Курс, СуммаРуб=:СуммаРуб, "
                                       "РублиВручную=:РублиВручную, Документ=:Документ "
                                       "WHERE ID=:ID AND Заявка_ID=:Заявка_ID"));
  Prepared insert(m_db, QStringLiteral("INSERT INTO Платежи (Заявка_ID, Сторона, Дата, Сумма, Курс, СуммаРуб, "
                                       "РублиВручную, Документ, Источник, СтрокаИсточника, Автор_ID) "
                                       "VALUES (:Заявка_ID, :Сторона, :Дата, :Сумма, :Курс, :СуммаРуб, "
                                       ":РублиВручную, :Документ, :Источник, :СтрокаИсточника, :Автор_ID)"));
  for (const PaymentSide side : {PaymentSide::Client, PaymentSide::Carrier}) {
    for (const Payment& p : payments.of(side)) {
      if (p.id != 0 && storedBefore) {
        bindPayment(*update, p);
        update->bind(kId, p.id).bind(kOrderId, orderId);
        update->exec();
        continue;
      }
      bindPayment(*insert, p);
      insert->bind(kOrderId, orderId)
          .bind(QStringLiteral("Сторона"), int(side))
          .bind(QStringLiteral("Источник"), p.source)
          .bind(QStringLiteral("СтрокаИсточника"), p.sourceLine)
          .bind(QStringLiteral("Автор_ID"), p.authorId);
      insert->exec();
    }
  }
}

Result<OrderPayments> OrderRepository::payments(qint64 orderId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT Платежи.ID, Сторона, Дата, Сумма, Курс, СуммаРуб, РублиВручную, "
                                     "Документ, Источник, СтрокаИсточника, Автор_ID, Платежи.Создано, "
                                     "Пользователи.ФИО "
                                     "FROM Платежи LEFT JOIN Пользователи ON Пользователи.ID=Платежи.Автор_ID "
                                     "WHERE Заявка_ID=:Заявка_ID ORDER BY Дата, Платежи.ID"));
    q.bind(kOrderId, orderId);
    q.exec();
    OrderPayments out;
    while (q.next()) {
      Payment p;
      p.id = q.integer(kId);
      if (!q.isNull(QStringLiteral("Дата")))
        p.date = q.dateTime(QStringLiteral("Дата")).date();
      p.amount = q.money(QStringLiteral("Сумма"));
      p.rate = q.number(QStringLiteral("Курс"));
      p.roubles = q.money(QStringLiteral("СуммаРуб"));
      p.roublesTyped = q.boolean(QStringLiteral("РублиВручную"));
      p.document = q.text(QStringLiteral("Документ"));
      p.source = q.text(QStringLiteral("Источник"));
      p.sourceLine = int(q.integer(QStringLiteral("СтрокаИсточника")));
      p.authorId = q.integer(QStringLiteral("Автор_ID"));
      p.author = q.text(QStringLiteral("ФИО"));
      p.created = q.dateTime(QStringLiteral("Создано"));
      out.of(q.integer(QStringLiteral("Сторона")) == int(PaymentSide::Carrier) ? PaymentSide::Carrier
                                                                               : PaymentSide::Client)
          .append(p);
    }
    return out;
  });
}

void OrderRepository::storeCarrierDocuments(qint64 orderId, const OrderInput& order, bool storedBefore) {
  if (storedBefore) {
    Statement clear(m_db, QStringLiteral("DELETE FROM ДокументыИсполнителя WHERE Заявка_ID=:Заявка_ID"));
    clear.bind(kOrderId, orderId);
    clear.exec();
  }
  if (order.carrierDocuments.isEmpty())
    return;
  Statement insert(m_db, QStringLiteral("INSERT INTO ДокументыИсполнителя (Заявка_ID, Вид, Номер, Дата, Сумма, "
                                        "СтавкаНДС) VALUES (:Заявка_ID, :Вид, :Номер, :Дата, :Сумма, :СтавкаНДС)"));
  for (const CarrierDocument& d : order.carrierDocuments) {
    insert.bind(kOrderId, orderId)
        .bind(QStringLiteral("Вид"), d.kind)
        .bind(QStringLiteral("Номер"), d.number)
        .bind(QStringLiteral("Дата"), d.date.isValid() ? QVariant(d.date.startOfDay()) : QVariant())
        .bind(QStringLiteral("Сумма"), d.amount)
        .bind(QStringLiteral("СтавкаНДС"), d.vatRate);
    insert.exec();
  }
}

Result<QList<CarrierDocument>> OrderRepository::carrierDocuments(qint64 orderId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT Вид, Номер, Дата, Сумма, СтавкаНДС FROM ДокументыИсполнителя "
                                     "WHERE Заявка_ID=:Заявка_ID ORDER BY ID"));
    q.bind(kOrderId, orderId);
    q.exec();
    QList<CarrierDocument> out;
    while (q.next()) {
      CarrierDocument d;
      d.kind = q.text(QStringLiteral("Вид"));
      d.number = q.text(QStringLiteral("Номер"));
      if (!q.isNull(QStringLiteral("Дата")))
        d.date = q.dateTime(QStringLiteral("Дата")).date();
      d.amount = q.money(QStringLiteral("Сумма"));
      d.vatRate = int(q.integer(QStringLiteral("СтавкаНДС")));
      out.append(d);
    }
    return out;
  });
}

Result<qint64> OrderRepository::insert(const OrderInput& order, const OrderStamp& stamp, JournalWriter& journal) {
  // The payments the user entered are named in the entry, as an edit names them.
  QStringList paymentLines = paymentChangeLines(PaymentSide::Client, {}, order.payments.client, order.shown.currency);
  paymentLines += paymentChangeLines(PaymentSide::Carrier, {}, order.payments.carrier, order.shown.carrierCurrency);
  const auto entry = [&stamp, &paymentLines](qint64 id) {
    return JournalRecord(QStringLiteral("Создание заказа № %1").arg(id), paymentLines, stamp.created);
  };
  const Result<QList<NewAttachment>> files = readNewAttachments(order);
  if (!files)
    return files.error();
  return journalled(m_db, journal, entry, [&] {
    checkLinks(order);
    const bool stamped = stamp.created.isValid();
    Statement insert(m_db, insertStatement(stamped));
    bindOrder(insert, order);
    insert.bind(QStringLiteral("Creator_ID"), stamp.creatorId);
    insert.bind(kChangedBy, stamp.creatorId);
    if (stamped)
      insert.bind(QStringLiteral("Создано"), stamp.created);
    const qint64 id = insert.insert();
    storeNewAttachments(m_db, id, *files);
    storeExpenses(id, order, false);
    storePayments(id, order, false);
    storeCarrierDocuments(id, order, false);
    return id;
  });
}

Result<void> OrderRepository::update(qint64 orderId, const StoredOrder& loaded, const OrderInput& order,
                                     const QStringList& changes, JournalWriter& journal) {
  const JournalRecord entry(QStringLiteral("Редактирование заказа № %1").arg(orderId), changes);
  const Result<QList<NewAttachment>> files = readNewAttachments(order);
  if (!files)
    return files.error();
  return journalled(m_db, journal, entry, [&] {
    // Read inside the save's transaction, with the row locked against other
    // writers until the commit: what another user saved since the editor
    // loaded the order must not be overwritten unseen.
    Statement stored(m_db, QStringLiteral("SELECT %1 FROM Заявки WHERE ID=:ID%2")
                               .arg(columnNames().join(u", "), m_db.dialect().lockRowsForUpdate()));
    stored.bind(kId, orderId);
    if (!stored.first())
      fail(notFoundText(orderId));
    OrderRecord current;
    readOrder(stored, current);
    if (!sameRecord(current, loaded) || storedAttachments(orderId) != loaded.attachments)
      fail(changedMeanwhileText(orderId));
    checkLinks(order);
    Statement update(m_db, updateStatement());
    bindOrder(update, order);
    update.bind(kId, orderId);
    update.bind(kChangedBy, m_db.userId());
    update.exec();
    if (update.rowsAffected() == 0)
      fail(notFoundText(orderId));
    removeDroppedAttachments(orderId, order);
    storeNewAttachments(m_db, orderId, *files);
    storeExpenses(orderId, order, true);
    storePayments(orderId, order, true);
    storeCarrierDocuments(orderId, order, true);
  });
}

Result<void> OrderRepository::remove(qint64 orderId, JournalWriter& journal) {
  return journalled(m_db, journal, QStringLiteral("Удаление заказа № %1").arg(orderId), [&] {
    for (const char* table : {"Расходные", "Файлы", "Платежи", "ДокументыИсполнителя"}) {
      Statement children(m_db,
                         QStringLiteral("DELETE FROM %1 WHERE Заявка_ID=:Заявка_ID").arg(QString::fromUtf8(table)));
      children.bind(kOrderId, orderId);
      children.exec();
    }
    Statement order(m_db, QStringLiteral("DELETE FROM Заявки WHERE ID=:ID"));
    order.bind(kId, orderId);
    order.exec();
    if (order.rowsAffected() == 0)
      fail(notFoundText(orderId));
  });
}

QString OrderRepository::notFoundText(qint64 orderId) {
  return QStringLiteral("Заказ № %1 не найден: возможно, его удалили.").arg(orderId);
}

QString OrderRepository::changedMeanwhileText(qint64 orderId) {
  return QStringLiteral("Заказ № %1 не сохранен: другой пользователь изменил его, пока он был открыт у вас.\n"
                        "Закройте окно без сохранения, откройте заказ заново и внесите свои изменения еще раз.")
      .arg(orderId);
}

Result<std::optional<StoredOrder>> OrderRepository::load(qint64 orderId) {
  return attempt([&]() -> std::optional<StoredOrder> {
    Statement q(m_db, QStringLiteral("SELECT ID, %1 FROM Заявки WHERE ID=:ID").arg(columnNames().join(u", ")));
    q.bind(kId, orderId);
    if (!q.first())
      return std::nullopt;
    StoredOrder order;
    order.id = q.integer(kId);
    readOrder(q, order);
    order.attachments = storedAttachments(orderId);
    return order;
  });
}

Result<QHash<qint64, Money>> OrderRepository::expenses(qint64 orderId) {
  return attempt([&] {
    return readAmountsByKey(
        m_db, QStringLiteral("SELECT Расход_ID, Расходные FROM Расходные WHERE Заявка_ID=:Заявка_ID ORDER BY ID"),
        {{kOrderId, orderId}});
  });
}

QStringList OrderRepository::storedAttachments(qint64 orderId) {
  return readTexts(m_db, QStringLiteral("SELECT Описание FROM Файлы WHERE Заявка_ID=:Заявка_ID ORDER BY ID"),
                   {{kOrderId, orderId}});
}

Result<std::optional<QByteArray>> OrderRepository::attachmentContent(qint64 orderId, const QString& name) {
  return attempt([&]() -> std::optional<QByteArray> {
    Statement q(m_db, QStringLiteral("SELECT Файл FROM Файлы WHERE Заявка_ID=:Заявка_ID AND Описание=:Описание "
                                     "ORDER BY ID"));
    q.bind(kOrderId, orderId).bind(QStringLiteral("Описание"), name);
    if (!q.first())
      return std::nullopt;
    return q.bytes(QStringLiteral("Файл"));
  });
}

Result<std::optional<OrderProperties>> OrderRepository::properties(qint64 orderId) {
  return attempt([&]() -> std::optional<OrderProperties> {
    Statement q(m_db, QStringLiteral("SELECT Создано, Пользователи.ФИО, Done FROM Заявки "
                                     "LEFT JOIN Пользователи ON Пользователи.ID=Заявки.Creator_ID "
                                     "WHERE Заявки.ID=:ID"));
    q.bind(kId, orderId);
    if (!q.first())
      return std::nullopt;
    return OrderProperties{q.dateTime(QStringLiteral("Создано")), q.text(QStringLiteral("ФИО")),
                           q.boolean(QStringLiteral("Done"))};
  });
}

Result<std::optional<OrderChange>> OrderRepository::lastChange(qint64 orderId) {
  return attempt([&]() -> std::optional<OrderChange> {
    Statement q(m_db, QStringLiteral("SELECT Изменение, Изменил_ID, Изменено, Пользователи.ФИО FROM Заявки "
                                     "LEFT JOIN Пользователи ON Пользователи.ID=Заявки.Изменил_ID "
                                     "WHERE Заявки.ID=:ID"));
    q.bind(kId, orderId);
    if (!q.first())
      return std::nullopt;
    return OrderChange{q.integer(QStringLiteral("Изменение")), q.integer(kChangedBy), q.text(QStringLiteral("ФИО")),
                       q.isNull(QStringLiteral("Изменено")) ? QDateTime() : q.dateTime(QStringLiteral("Изменено"))};
  });
}

} // namespace vh
