-- Structured requisites of every party: the closing documents print them,
-- and the bank statement is matched by ИНН and settlement account. The free
-- texts (Контакты, Реквизиты) stay as they were and are shown beside them.

ALTER TABLE Клиенты ADD COLUMN ПолноеНаименование TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN Страна TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ИНН TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN КПП TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ОГРН TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ЮрАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ПочтАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN Банк TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN БИК TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN КоррСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN РасчСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ИнНалоговыйНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN ИнРегНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN IBAN TEXT NOT NULL DEFAULT '';
ALTER TABLE Клиенты ADD COLUMN SWIFT TEXT NOT NULL DEFAULT '';

ALTER TABLE Исполнители ADD COLUMN ПолноеНаименование TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN Страна TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ИНН TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN КПП TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ОГРН TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ЮрАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ПочтАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN Банк TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN БИК TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN КоррСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN РасчСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ИнНалоговыйНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN ИнРегНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN IBAN TEXT NOT NULL DEFAULT '';
ALTER TABLE Исполнители ADD COLUMN SWIFT TEXT NOT NULL DEFAULT '';

ALTER TABLE Фирмы ADD COLUMN ПолноеНаименование TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN Страна TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ИНН TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN КПП TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ОГРН TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ЮрАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ПочтАдрес TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN Банк TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN БИК TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN КоррСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN РасчСчет TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ИнНалоговыйНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ИнРегНомер TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN IBAN TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN SWIFT TEXT NOT NULL DEFAULT '';

-- Our firm's own settings for the documents it issues: whether it pays VAT,
-- the rate of its international services (0 under the Tax code), who signs,
-- the prefix of its document numbers and which closing documents it issues
-- (0 an act and a VAT invoice, 1 a universal transfer document).
ALTER TABLE Фирмы ADD COLUMN ПлательщикНДС BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE Фирмы ADD COLUMN СтавкаНДС INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Фирмы ADD COLUMN Директор TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ДолжностьДиректора TEXT NOT NULL DEFAULT 'Генеральный директор';
ALTER TABLE Фирмы ADD COLUMN Главбух TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ДолжностьГлавбуха TEXT NOT NULL DEFAULT 'Главный бухгалтер';
ALTER TABLE Фирмы ADD COLUMN Префикс TEXT NOT NULL DEFAULT '';
ALTER TABLE Фирмы ADD COLUMN ЗакрывающиеДокументы INTEGER NOT NULL DEFAULT 0;
