-- A file keeps every amount as the number nearest its value in kopecks, the
-- number the program writes, and rates to six decimals: a value written by
-- an older calculation with a stray last digit is brought to it. Sums are
-- made over whole kopecks (see the dialect), so they add up exactly.

UPDATE Заявки SET ЦенаПеревозки=ROUND(ЦенаПеревозки, 2), Сумма=ROUND(Сумма, 2),
  СуммаКлиента=ROUND(СуммаКлиента, 2), СуммаКлиентаРуб=ROUND(СуммаКлиентаРуб, 2),
  СуммаИсполнителю=ROUND(СуммаИсполнителю, 2), СуммаИсполнителюРуб=ROUND(СуммаИсполнителюРуб, 2),
  Прибыль=ROUND(Прибыль, 2);

UPDATE Расходные SET Расходные=ROUND(Расходные, 2);
UPDATE УмолчанияТарифов SET ПоУмолчанию=ROUND(ПоУмолчанию, 2);
UPDATE УмолчанияРасходов SET ПоУмолчанию=ROUND(ПоУмолчанию, 2);
UPDATE Валюты SET Курс=ROUND(Курс, 6);
