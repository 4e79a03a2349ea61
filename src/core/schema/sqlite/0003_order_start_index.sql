-- The order filter's period: the orders started within it are found through
-- the index instead of a pass over every order.

CREATE INDEX IF NOT EXISTS Заявки_НачалоЗаказа ON Заявки (НачалоЗаказа);
