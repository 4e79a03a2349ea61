-- Change numbers: every insert and update of an order gives it the next
-- number of one counter, and a deleted order leaves its ID and number in a
-- small log, so that a register that has shown everything up to a number
-- reads only what changed since. The directories have a number of their own.
-- The counter's row is written in the changing transaction, so the file's
-- write lock hands the numbers out in the order the changes are committed.

CREATE TABLE Изменения (
  ID            INTEGER PRIMARY KEY CHECK (ID = 1),
  -- the last number given to a change of an order
  Заказы        INTEGER NOT NULL DEFAULT 0,
  -- raised by every change of a directory
  Справочники   INTEGER NOT NULL DEFAULT 0,
  -- every deletion numbered above this one is in the log
  ЖурналС       INTEGER NOT NULL DEFAULT 0,
  -- how many changes back the log of deletions reaches
  ДлинаЖурнала  INTEGER NOT NULL DEFAULT 10000
);
INSERT INTO Изменения (ID) VALUES (1);

CREATE TABLE УдаленныеЗаявки (
  Изменение  INTEGER PRIMARY KEY,
  Заявка_ID  INTEGER NOT NULL
);
CREATE INDEX УдаленныеЗаявки_Заявка_ID ON УдаленныеЗаявки (Заявка_ID);

-- The order's change number, when it changed and who changed it (the program
-- writes the user; a change made otherwise keeps the one before).
ALTER TABLE Заявки ADD COLUMN Изменение INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN Изменено TEXT;
ALTER TABLE Заявки ADD COLUMN Изменил_ID INTEGER NOT NULL DEFAULT 0;
UPDATE Заявки SET Изменение = ID, Изменено = Создано, Изменил_ID = Creator_ID;
UPDATE Изменения SET Заказы = (SELECT coalesce(max(ID), 0) FROM Заявки);
CREATE INDEX Заявки_Изменение ON Заявки (Изменение);
CREATE INDEX Заявки_Изменил_ID ON Заявки (Изменил_ID);

-- An order inserted with a number of its own (a copy of a database) keeps it.
CREATE TRIGGER Заявки_Вставка AFTER INSERT ON Заявки WHEN NEW.Изменение = 0
BEGIN
  UPDATE Изменения SET Заказы = Заказы + 1;
  UPDATE Заявки SET Изменение = (SELECT Заказы FROM Изменения),
                    Изменено = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
  WHERE ID = NEW.ID;
END;

-- The trigger's own update keeps the number it sets, as does an update that
-- sets a number itself.
CREATE TRIGGER Заявки_Правка AFTER UPDATE ON Заявки WHEN NEW.Изменение = OLD.Изменение
BEGIN
  UPDATE Изменения SET Заказы = Заказы + 1;
  UPDATE Заявки SET Изменение = (SELECT Заказы FROM Изменения),
                    Изменено = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
  WHERE ID = NEW.ID;
END;

-- Deletions older than the log's length are let go; a register that has
-- not read since then reads everything again.
CREATE TRIGGER Заявки_Удаление AFTER DELETE ON Заявки
BEGIN
  UPDATE Изменения SET Заказы = Заказы + 1;
  INSERT INTO УдаленныеЗаявки (Изменение, Заявка_ID) SELECT Заказы, OLD.ID FROM Изменения;
  UPDATE Изменения SET ЖурналС = max(ЖурналС, Заказы - ДлинаЖурнала);
  DELETE FROM УдаленныеЗаявки WHERE Изменение <= (SELECT ЖурналС FROM Изменения);
END;

-- Directories: what the register and the editor's lists show of them.
CREATE TRIGGER Клиенты_Вставка AFTER INSERT ON Клиенты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Клиенты_Правка AFTER UPDATE ON Клиенты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Клиенты_Удаление AFTER DELETE ON Клиенты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Группы_Вставка AFTER INSERT ON Группы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Группы_Правка AFTER UPDATE ON Группы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Группы_Удаление AFTER DELETE ON Группы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Заказчики_Вставка AFTER INSERT ON Заказчики BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Заказчики_Правка AFTER UPDATE ON Заказчики BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Заказчики_Удаление AFTER DELETE ON Заказчики BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Исполнители_Вставка AFTER INSERT ON Исполнители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Исполнители_Правка AFTER UPDATE ON Исполнители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Исполнители_Удаление AFTER DELETE ON Исполнители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Авто_Вставка AFTER INSERT ON Авто BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Авто_Правка AFTER UPDATE ON Авто BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Авто_Удаление AFTER DELETE ON Авто BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Водители_Вставка AFTER INSERT ON Водители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Водители_Правка AFTER UPDATE ON Водители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Водители_Удаление AFTER DELETE ON Водители BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Менеджеры_Вставка AFTER INSERT ON Менеджеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Менеджеры_Правка AFTER UPDATE ON Менеджеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Менеджеры_Удаление AFTER DELETE ON Менеджеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER ТС_Вставка AFTER INSERT ON ТС BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER ТС_Правка AFTER UPDATE ON ТС BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER ТС_Удаление AFTER DELETE ON ТС BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Источники_Вставка AFTER INSERT ON Источники BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Источники_Правка AFTER UPDATE ON Источники BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Источники_Удаление AFTER DELETE ON Источники BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Реклама_Вставка AFTER INSERT ON Реклама BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Реклама_Правка AFTER UPDATE ON Реклама BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Реклама_Удаление AFTER DELETE ON Реклама BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Диспетчеры_Вставка AFTER INSERT ON Диспетчеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Диспетчеры_Правка AFTER UPDATE ON Диспетчеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Диспетчеры_Удаление AFTER DELETE ON Диспетчеры BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Валюты_Вставка AFTER INSERT ON Валюты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Валюты_Правка AFTER UPDATE ON Валюты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Валюты_Удаление AFTER DELETE ON Валюты BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Тарифы_Вставка AFTER INSERT ON Тарифы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Тарифы_Правка AFTER UPDATE ON Тарифы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Тарифы_Удаление AFTER DELETE ON Тарифы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияТарифов_Вставка AFTER INSERT ON УмолчанияТарифов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияТарифов_Правка AFTER UPDATE ON УмолчанияТарифов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияТарифов_Удаление AFTER DELETE ON УмолчанияТарифов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Расходы_Вставка AFTER INSERT ON Расходы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Расходы_Правка AFTER UPDATE ON Расходы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Расходы_Удаление AFTER DELETE ON Расходы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияРасходов_Вставка AFTER INSERT ON УмолчанияРасходов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияРасходов_Правка AFTER UPDATE ON УмолчанияРасходов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER УмолчанияРасходов_Удаление AFTER DELETE ON УмолчанияРасходов BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Фирмы_Вставка AFTER INSERT ON Фирмы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Фирмы_Правка AFTER UPDATE ON Фирмы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Фирмы_Удаление AFTER DELETE ON Фирмы BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
-- Of the users, only what the register shows: the name and the order colour.
CREATE TRIGGER Пользователи_Вставка AFTER INSERT ON Пользователи BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Пользователи_Правка AFTER UPDATE OF ФИО, Цвет ON Пользователи BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
CREATE TRIGGER Пользователи_Удаление AFTER DELETE ON Пользователи BEGIN UPDATE Изменения SET Справочники = Справочники + 1; END;
