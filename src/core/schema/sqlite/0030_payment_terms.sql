-- Payment terms and the paper trail of an order.
--
-- A client pays, and a carrier is paid, a number of days (calendar, or
-- banking: Monday to Friday) after an event: СобытиеОплаты 0 the unloading
-- (the order's end), 1 the invoice date, 2 the day the originals arrived. A
-- client may also have a credit limit in roubles (0: none). An order keeps
-- its own copy of both sides' terms, taken from the parties when they are
-- chosen, and the due date they give, written on every save: NULL while the
-- event has no date yet. The default, 0 days from the unloading, is due at
-- the order's end, as the debts were aged before; such an order is aged
-- from its end whatever its stored due date says.

ALTER TABLE Клиенты ADD COLUMN ДнейОплаты INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Клиенты ADD COLUMN БанковскиеДни BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE Клиенты ADD COLUMN СобытиеОплаты INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Клиенты ADD COLUMN КредитныйЛимит REAL NOT NULL DEFAULT 0;

ALTER TABLE Исполнители ADD COLUMN ДнейОплаты INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Исполнители ADD COLUMN БанковскиеДни BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE Исполнители ADD COLUMN СобытиеОплаты INTEGER NOT NULL DEFAULT 0;

ALTER TABLE Заявки ADD COLUMN ДнейОплатыКлиента INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN БанковскиеДниКлиента BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE Заявки ADD COLUMN СобытиеОплатыКлиента INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN ДнейОплатыИсполнителю INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN БанковскиеДниИсполнителю BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE Заявки ADD COLUMN СобытиеОплатыИсполнителю INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN СрокОплатыКлиента TEXT;
ALTER TABLE Заявки ADD COLUMN СрокОплатыИсполнителю TEXT;

-- The paper trail: our invoice to the client and the carrier's invoice to
-- us; the carrier's scans and originals reaching us, the originals sent on
-- to the client and delivered to him.
ALTER TABLE Заявки ADD COLUMN ДатаСчетаКлиенту TEXT;
ALTER TABLE Заявки ADD COLUMN ДатаСчетаИсполнителя TEXT;
ALTER TABLE Заявки ADD COLUMN СканыПолучены TEXT;
ALTER TABLE Заявки ADD COLUMN ОригиналыПолучены TEXT;
ALTER TABLE Заявки ADD COLUMN ОригиналыОтправлены TEXT;
ALTER TABLE Заявки ADD COLUMN ОригиналыДоставлены TEXT;

-- The carrier's own documents of an order (CMR, act, УПД, invoice ...), as
-- the payment order to him names them. СтавкаНДС: the VAT rate in percent,
-- -1 for a document without VAT.
CREATE TABLE ДокументыИсполнителя (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  Заявка_ID  INTEGER NOT NULL,
  Вид        TEXT NOT NULL DEFAULT '',
  Номер      TEXT NOT NULL DEFAULT '',
  Дата       TEXT,
  Сумма      REAL NOT NULL DEFAULT 0,
  СтавкаНДС  INTEGER NOT NULL DEFAULT -1
);
CREATE INDEX ДокументыИсполнителя_Заявка_ID ON ДокументыИсполнителя (Заявка_ID);
