-- The last number a firm gave in a year to each series of its documents:
-- Серия 0 the invoices, 1 the acts, 2 the VAT invoices and УПД (one
-- chronological series per seller). A number is taken by raising Последний in
-- the transaction that records the document, so two workplaces issuing at
-- once wait for each other and never share a number.
CREATE TABLE НомераДокументов (
  Фирма_ID   INTEGER NOT NULL,
  Год        INTEGER NOT NULL,
  Серия      INTEGER NOT NULL,
  Последний  INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (Фирма_ID, Год, Серия)
);

-- Every document issued for an order, under its number. Вид: 0 invoice,
-- 1 act, 2 VAT invoice, 3 УПД. A reprint keeps the row and its number; a
-- corrected document is a new row with a new number, Исправляет_ID naming the
-- one it replaces. The order's document of a kind is its latest row.
CREATE TABLE ВыданныеДокументы (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  Вид            INTEGER NOT NULL,
  Фирма_ID       INTEGER NOT NULL,
  Год            INTEGER NOT NULL,
  Номер          INTEGER NOT NULL,
  НомерДокумента TEXT NOT NULL DEFAULT '',
  Дата           TEXT NOT NULL,
  Заявка_ID      INTEGER NOT NULL,
  Сумма          REAL NOT NULL DEFAULT 0,
  НДС            REAL NOT NULL DEFAULT 0,
  Файл           TEXT NOT NULL DEFAULT '',
  Автор_ID       INTEGER NOT NULL DEFAULT 0,
  Время          TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  Исправляет_ID  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ВыданныеДокументы_Заявка_ID ON ВыданныеДокументы (Заявка_ID, Вид);
CREATE INDEX ВыданныеДокументы_Номер ON ВыданныеДокументы (Фирма_ID, Год, Вид, Номер);
