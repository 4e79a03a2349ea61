-- Change numbers: every insert and update of an order gives it the next
-- number of one counter, and a deleted order leaves its ID and number in a
-- small log, so that a register that has shown everything up to a number
-- reads only what changed since. The directories have a number of their own.
-- The counter is a row rather than a sequence: a sequence hands its numbers
-- out beside the transactions, so a change could be committed after a
-- higher-numbered one had been read, and a register would never see it. The
-- row is locked by the changing transaction until it ends, so the numbers
-- are committed in their order. Each change is announced on the channel
-- "verholm" when it is committed.

CREATE TABLE Изменения (
  ID            INTEGER PRIMARY KEY CHECK (ID = 1),
  -- the last number given to a change of an order
  Заказы        BIGINT NOT NULL DEFAULT 0,
  -- raised by every change of a directory
  Справочники   BIGINT NOT NULL DEFAULT 0,
  -- every deletion numbered above this one is in the log
  ЖурналС       BIGINT NOT NULL DEFAULT 0,
  -- how many changes back the log of deletions reaches
  ДлинаЖурнала  BIGINT NOT NULL DEFAULT 10000
);
INSERT INTO Изменения (ID) VALUES (1);

CREATE TABLE УдаленныеЗаявки (
  Изменение  BIGINT PRIMARY KEY,
  Заявка_ID  BIGINT NOT NULL
);
CREATE INDEX УдаленныеЗаявки_Заявка_ID ON УдаленныеЗаявки (Заявка_ID);

-- The order's change number, when it changed and who changed it (the program
-- writes the user; a change made otherwise keeps the one before).
ALTER TABLE Заявки ADD COLUMN Изменение BIGINT NOT NULL DEFAULT 0;
ALTER TABLE Заявки ADD COLUMN Изменено TIMESTAMP(0);
ALTER TABLE Заявки ADD COLUMN Изменил_ID INTEGER NOT NULL DEFAULT 0;
UPDATE Заявки SET Изменение = ID, Изменено = Создано, Изменил_ID = Creator_ID;
UPDATE Изменения SET Заказы = (SELECT coalesce(max(ID), 0) FROM Заявки);
CREATE INDEX Заявки_Изменение ON Заявки (Изменение);
CREATE INDEX Заявки_Изменил_ID ON Заявки (Изменил_ID);

CREATE FUNCTION заявки_нумеровать() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  номер BIGINT;
BEGIN
  -- An order inserted with a number of its own (a copy of a database) keeps
  -- it, as does an update that sets a number itself.
  IF TG_OP = 'INSERT' THEN
    IF NEW.Изменение <> 0 THEN
      RETURN NEW;
    END IF;
  ELSIF TG_OP = 'UPDATE' THEN
    IF NEW.Изменение <> OLD.Изменение THEN
      RETURN NEW;
    END IF;
  END IF;
  UPDATE Изменения SET Заказы = Заказы + 1 WHERE ID = 1 RETURNING Заказы INTO номер;
  PERFORM pg_notify('verholm', '');
  IF TG_OP = 'DELETE' THEN
    INSERT INTO УдаленныеЗаявки (Изменение, Заявка_ID) VALUES (номер, OLD.ID);
    -- Deletions older than the log's length are let go; a register that has
    -- not read since then reads everything again.
    UPDATE Изменения SET ЖурналС = greatest(ЖурналС, Заказы - ДлинаЖурнала) WHERE ID = 1;
    DELETE FROM УдаленныеЗаявки WHERE Изменение <= (SELECT ЖурналС FROM Изменения WHERE ID = 1);
    RETURN OLD;
  END IF;
  NEW.Изменение := номер;
  NEW.Изменено := LOCALTIMESTAMP(0);
  RETURN NEW;
END
$$;

CREATE TRIGGER Заявки_Нумерация BEFORE INSERT OR UPDATE ON Заявки
  FOR EACH ROW EXECUTE FUNCTION заявки_нумеровать();
CREATE TRIGGER Заявки_Удаление AFTER DELETE ON Заявки
  FOR EACH ROW EXECUTE FUNCTION заявки_нумеровать();

CREATE FUNCTION справочники_нумеровать() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE Изменения SET Справочники = Справочники + 1 WHERE ID = 1;
  PERFORM pg_notify('verholm', '');
  RETURN NULL;
END
$$;

-- Directories: what the register and the editor's lists show of them.
CREATE TRIGGER Клиенты_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Клиенты FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Группы_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Группы FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Заказчики_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Заказчики FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Исполнители_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Исполнители FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Авто_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Авто FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Водители_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Водители FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Менеджеры_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Менеджеры FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER ТС_Нумерация AFTER INSERT OR UPDATE OR DELETE ON ТС FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Источники_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Источники FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Реклама_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Реклама FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Диспетчеры_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Диспетчеры FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Валюты_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Валюты FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Тарифы_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Тарифы FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER УмолчанияТарифов_Нумерация AFTER INSERT OR UPDATE OR DELETE ON УмолчанияТарифов FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Расходы_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Расходы FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER УмолчанияРасходов_Нумерация AFTER INSERT OR UPDATE OR DELETE ON УмолчанияРасходов FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
CREATE TRIGGER Фирмы_Нумерация AFTER INSERT OR UPDATE OR DELETE ON Фирмы FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
-- Of the users, only what the register shows: the name and the order colour.
CREATE TRIGGER Пользователи_Нумерация AFTER INSERT OR UPDATE OF ФИО, Цвет OR DELETE ON Пользователи FOR EACH STATEMENT EXECUTE FUNCTION справочники_нумеровать();
