-- The price agreed with the carrier and its currency, apart from what the
-- client is charged: a client may pay in euros while the carrier is paid in
-- roubles. Existing orders take the order's currency and, where an amount
-- for the carrier was entered, that amount as the agreed rate.

ALTER TABLE Заявки ADD COLUMN СтавкаИсполнителю NUMERIC(18,2) NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN ВалютаИсполнителя_ID INTEGER NOT NULL DEFAULT 0;
UPDATE Заявки SET ВалютаИсполнителя_ID=Валюта_ID,
  СтавкаИсполнителю=CASE WHEN СуммаИсполнителю>0 THEN СуммаИсполнителю ELSE 0 END;
CREATE INDEX Заявки_ВалютаИсполнителя_ID ON Заявки (ВалютаИсполнителя_ID);
