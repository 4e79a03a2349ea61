-- What an order earns in roubles, kept as the order was last saved so that
-- the register and the reports list it without converting anything: the
-- client's order sum less the carrier's rate, each in roubles, what is paid
-- at its payments' rates and what is not at the currency's latest rate.
-- Negative for an order that loses money, where the profit shows 0.

ALTER TABLE Заявки ADD COLUMN Маржа NUMERIC(18,2) NOT NULL DEFAULT 0;

UPDATE Заявки SET Маржа=ROUND(
  COALESCE((SELECT sum(СуммаРуб) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=0), 0)
  + CASE WHEN Сумма>COALESCE((SELECT sum(Сумма) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=0), 0)
    THEN (Сумма-COALESCE((SELECT sum(Сумма) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=0), 0))
      * COALESCE((SELECT CASE WHEN Код='' THEN 1 ELSE Курс END FROM Валюты WHERE Валюты.ID=Заявки.Валюта_ID), 0)
    ELSE 0 END
  - COALESCE((SELECT sum(СуммаРуб) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=1), 0)
  - CASE WHEN СтавкаИсполнителю>COALESCE((SELECT sum(Сумма) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=1), 0)
    THEN (СтавкаИсполнителю-COALESCE((SELECT sum(Сумма) FROM Платежи WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=1), 0))
      * COALESCE((SELECT CASE WHEN Код='' THEN 1 ELSE Курс END FROM Валюты WHERE Валюты.ID=Заявки.ВалютаИсполнителя_ID), 0)
    ELSE 0 END, 2);
