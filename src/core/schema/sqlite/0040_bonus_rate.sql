-- The share of the margin a manager is paid as his bonus, in percent, for
-- the orders he brought once their clients paid them in full.
ALTER TABLE Пользователи ADD COLUMN ПроцентБонуса REAL NOT NULL DEFAULT 0;
