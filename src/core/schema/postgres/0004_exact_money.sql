-- Amounts are kept to the kopeck and rates to six decimals, as the bank quotes
-- them: sums over many orders add up exactly instead of drifting in the last
-- digit. Stored doubles are rounded as their decimal text reads.

ALTER TABLE Заявки
  ALTER COLUMN ЦенаПеревозки TYPE NUMERIC(18,2) USING ROUND(ЦенаПеревозки::numeric, 2),
  ALTER COLUMN Сумма TYPE NUMERIC(18,2) USING ROUND(Сумма::numeric, 2),
  ALTER COLUMN СуммаКлиента TYPE NUMERIC(18,2) USING ROUND(СуммаКлиента::numeric, 2),
  ALTER COLUMN СуммаКлиентаРуб TYPE NUMERIC(18,2) USING ROUND(СуммаКлиентаРуб::numeric, 2),
  ALTER COLUMN СуммаИсполнителю TYPE NUMERIC(18,2) USING ROUND(СуммаИсполнителю::numeric, 2),
  ALTER COLUMN СуммаИсполнителюРуб TYPE NUMERIC(18,2) USING ROUND(СуммаИсполнителюРуб::numeric, 2),
  ALTER COLUMN Прибыль TYPE NUMERIC(18,2) USING ROUND(Прибыль::numeric, 2);

ALTER TABLE Расходные
  ALTER COLUMN Расходные TYPE NUMERIC(18,2) USING ROUND(Расходные::numeric, 2);

ALTER TABLE УмолчанияТарифов
  ALTER COLUMN ПоУмолчанию TYPE NUMERIC(18,2) USING ROUND(ПоУмолчанию::numeric, 2);

ALTER TABLE УмолчанияРасходов
  ALTER COLUMN ПоУмолчанию TYPE NUMERIC(18,2) USING ROUND(ПоУмолчанию::numeric, 2);

ALTER TABLE Валюты
  ALTER COLUMN Курс TYPE NUMERIC(18,6) USING ROUND(Курс::numeric, 6);
