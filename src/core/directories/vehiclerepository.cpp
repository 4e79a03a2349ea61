#include "core/directories/vehiclerepository.h"

#include "core/db/reads.h"
#include "core/db/statement.h"
#include "core/directories/vehiclelabel.h"
#include "core/journal/journalled.h"

namespace vh {

namespace {
void bindFields(Database& db, Statement& q, const VehicleRecord& vehicle) {
  requireRow(db, QStringLiteral("ТС"), vehicle.typeId,
             QStringLiteral("Тип транспорта «%1» больше не существует.").arg(vehicle.type));
  q.bind(QStringLiteral("Марка"), vehicle.make)
      .bind(QStringLiteral("Номер"), vehicle.number)
      .bind(QStringLiteral("ТипТС_ID"), vehicle.typeId)
      .bind(QStringLiteral("Описание"), vehicle.description);
}
} // namespace

Result<QList<ListEntry>> VehicleRepository::labels(qint64 carrierId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT ID, Марка, Номер FROM Авто WHERE Исполнитель_ID=:Исполнитель_ID"));
    q.bind(QStringLiteral("Исполнитель_ID"), carrierId);
    q.exec();
    QList<ListEntry> out;
    while (q.next()) {
      const VehicleLabel label{q.text(QStringLiteral("Марка")), q.text(QStringLiteral("Номер"))};
      out.append({q.integer(QStringLiteral("ID")), label.text()});
    }
    return out;
  });
}

Result<std::optional<VehicleRecord>> VehicleRepository::find(qint64 id) {
  return attempt([&]() -> std::optional<VehicleRecord> {
    Statement q(m_db, QStringLiteral("SELECT Авто.ID, Исполнитель_ID, Марка, Номер, Описание, ТС.ID AS ТипТС_ID, "
                                     "ТС.Наименование AS Тип "
                                     "FROM Авто LEFT JOIN ТС ON ТС.ID=Авто.ТипТС_ID WHERE Авто.ID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    if (!q.first())
      return std::nullopt;
    return VehicleRecord{q.integer(QStringLiteral("ID")),       q.integer(QStringLiteral("Исполнитель_ID")),
                         q.text(QStringLiteral("Марка")),       q.text(QStringLiteral("Номер")),
                         q.integer(QStringLiteral("ТипТС_ID")), q.text(QStringLiteral("Тип")),
                         q.text(QStringLiteral("Описание"))};
  });
}

Result<bool> VehicleRepository::taken(const QString& make, const QString& number, qint64 exceptId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT count(*) FROM Авто WHERE lower(Марка)=lower(:Марка) "
                                     "AND lower(Номер)=lower(:Номер) AND ID<>:ID"));
    q.bind(QStringLiteral("Марка"), make).bind(QStringLiteral("Номер"), number).bind(QStringLiteral("ID"), exceptId);
    return q.first() && q.value(0).toLongLong() > 0;
  });
}

Result<qint64> VehicleRepository::insert(const VehicleRecord& vehicle, const QString& carrier, JournalWriter& journal) {
  const QString action = QStringLiteral("Создание транспорта %1 исполнителю %2").arg(vehicle.make, carrier);
  return journalled(m_db, journal, action, [&] {
    Statement q(m_db, QStringLiteral("INSERT INTO Авто (Исполнитель_ID, Марка, Номер, ТипТС_ID, Описание) "
                                     "VALUES (:Исполнитель_ID, :Марка, :Номер, :ТипТС_ID, :Описание)"));
    bindFields(m_db, q, vehicle);
    q.bind(QStringLiteral("Исполнитель_ID"), vehicle.carrierId);
    return q.insert();
  });
}

Result<void> VehicleRepository::update(const VehicleRecord& vehicle, const QString& carrier, JournalWriter& journal,
                                       bool createdWhileAdding) {
  const QString action = createdWhileAdding
                             ? QString()
                             : QStringLiteral("Редактирование транспорта %1 исполнителя %2").arg(vehicle.make, carrier);
  return journalled(m_db, journal, action, [&] {
    Statement q(m_db, QStringLiteral("UPDATE Авто SET Марка=:Марка, Номер=:Номер, ТипТС_ID=:ТипТС_ID, "
                                     "Описание=:Описание WHERE ID=:ID"));
    bindFields(m_db, q, vehicle);
    q.bind(QStringLiteral("ID"), vehicle.id);
    q.exec();
  });
}

Result<void> VehicleRepository::remove(const ListEntry& vehicle, const QString& carrier, JournalWriter& journal) {
  return removeRow(m_db, QStringLiteral("Авто"), vehicle.id, journal,
                   QStringLiteral("Удаление транспорта %1 у исполнителя %2").arg(vehicle.text, carrier));
}

} // namespace vh
