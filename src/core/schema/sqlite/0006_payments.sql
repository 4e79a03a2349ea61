-- The payments of an order, each with its own date, rate and rouble amount:
-- clients pay in parts (a prepayment, the rest after unloading), and each
-- part is converted at the rate of its own day. Сторона: 0 the client's
-- payment, 1 the payment to the carrier. Источник: empty for a payment typed
-- in the editor, otherwise the bank statement file it was read from, with
-- its line. РублиВручную: the rouble amount was typed, not converted.
CREATE TABLE Платежи (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  Заявка_ID     INTEGER NOT NULL,
  Сторона       INTEGER NOT NULL DEFAULT 0,
  Дата          TEXT,
  Сумма         REAL NOT NULL DEFAULT 0,
  Курс          REAL NOT NULL DEFAULT 0,
  СуммаРуб      REAL NOT NULL DEFAULT 0,
  РублиВручную  INTEGER NOT NULL DEFAULT 0,
  Документ      TEXT NOT NULL DEFAULT '',
  Источник      TEXT NOT NULL DEFAULT '',
  СтрокаИсточника INTEGER NOT NULL DEFAULT 0,
  Автор_ID      INTEGER NOT NULL DEFAULT 0,
  Создано       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX Платежи_Заявка_ID ON Платежи (Заявка_ID);
CREATE INDEX Платежи_Автор_ID ON Платежи (Автор_ID);

-- Every paid side of an existing order becomes one payment of its stored
-- amount, rouble amount and date; the rate is what the two give.
INSERT INTO Платежи (Заявка_ID, Сторона, Дата, Сумма, Курс, СуммаРуб, Автор_ID, Создано)
SELECT ID, 0, COALESCE(ДатаОплатыКлиента, Создано), СуммаКлиента,
  CASE WHEN СуммаКлиента<>0 THEN ROUND(СуммаКлиентаРуб/СуммаКлиента, 6) ELSE 0 END, СуммаКлиентаРуб, Creator_ID, Создано
FROM Заявки WHERE ОплатаКлиента=1 AND (СуммаКлиента<>0 OR СуммаКлиентаРуб<>0);

INSERT INTO Платежи (Заявка_ID, Сторона, Дата, Сумма, Курс, СуммаРуб, Автор_ID, Создано)
SELECT ID, 1, COALESCE(ДатаОплатыИсполнителю, Создано), СуммаИсполнителю,
  CASE WHEN СуммаИсполнителю<>0 THEN ROUND(СуммаИсполнителюРуб/СуммаИсполнителю, 6) ELSE 0 END, СуммаИсполнителюРуб,
  Creator_ID, Создано
FROM Заявки WHERE ОплатаИсполнителю=1 AND (СуммаИсполнителю<>0 OR СуммаИсполнителюРуб<>0);

-- The official rate of a currency on each day it was asked for, so that
-- payments on different days each find their own without asking again.
CREATE TABLE КурсыВалют (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  Валюта_ID  INTEGER NOT NULL,
  Дата       TEXT NOT NULL,
  Курс       REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX КурсыВалют_Валюта_ID ON КурсыВалют (Валюта_ID, Дата);
INSERT INTO КурсыВалют (Валюта_ID, Дата, Курс)
SELECT ID, substr(Обновлено, 1, 10) || ' 00:00:00', Курс FROM Валюты WHERE Обновлено IS NOT NULL AND Курс>0 AND Код<>'';
