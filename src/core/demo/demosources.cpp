// Demo order sources: the advertising channels and the outside dispatchers.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"

namespace vh::demo {

Sources addSources(Database& db, Dice& dice) {
  for (const char* name : {"Интернет-сайт", "Яндекс.Директ", "Выставка «ТрансРоссия»", "Отраслевой справочник"})
    insertName(db, QStringLiteral("Реклама"), QStringLiteral("Наименование"), QString::fromUtf8(name));
  Statement dispatcher(db, QStringLiteral("INSERT INTO Диспетчеры (ФИО, Контакты) VALUES (:ФИО, :Контакты)"));
  for (int i = 0; i < 3; ++i) {
    dispatcher.bind(QStringLiteral("ФИО"), personName(dice))
        .bind(QStringLiteral("Контакты"), phone(dice) + QStringLiteral(", Telegram"));
    dispatcher.exec();
  }
  return {idsOf(db, QStringLiteral("SELECT ID FROM Источники ORDER BY ID")),
          idsOf(db, QStringLiteral("SELECT ID FROM Реклама ORDER BY ID")),
          idsOf(db, QStringLiteral("SELECT ID FROM Диспетчеры ORDER BY ID"))};
}

} // namespace vh::demo
