-- Every reference of the issued documents has an index of its own, as the
-- other tables' references do: the order's documents, a firm's, an author's
-- and the correction of a document are each found without a scan.
DROP INDEX ВыданныеДокументы_Заявка_ID;
DROP INDEX ВыданныеДокументы_Номер;
CREATE INDEX ВыданныеДокументы_Заявка_ID ON ВыданныеДокументы (Заявка_ID);
CREATE INDEX ВыданныеДокументы_Фирма_ID ON ВыданныеДокументы (Фирма_ID);
CREATE INDEX ВыданныеДокументы_Автор_ID ON ВыданныеДокументы (Автор_ID);
CREATE INDEX ВыданныеДокументы_Исправляет_ID ON ВыданныеДокументы (Исправляет_ID);
CREATE INDEX НомераДокументов_Фирма_ID ON НомераДокументов (Фирма_ID);
