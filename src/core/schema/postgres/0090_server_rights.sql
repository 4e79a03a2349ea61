-- On a server every user logs in with a role of his own, and the server
-- itself refuses what his status denies: nobody's rights depend on every
-- manager keeping away from psql.
--
-- Roles are cluster-wide, so their names begin with the name the database
-- was created with (kept in verholm_role_prefix(), as a copy made from it
-- shares its roles): "<name>_owner" owns every table and logs in as nobody,
-- "<name>_users" holds the privileges the work needs, and each user logs in
-- as "<name>.<login in lower case>", a member of "<name>_users".
--
-- A table added later needs nothing for ordinary work: the default
-- privileges below grant it to the users. A directory whose entries only a
-- right may delete gets a trigger
--   BEFORE DELETE ... EXECUTE FUNCTION verholm_require_rights('удалять ...', 'Key', ...)

DO $$
BEGIN
  EXECUTE format('CREATE FUNCTION verholm_role_prefix() RETURNS TEXT LANGUAGE sql IMMUTABLE AS %L',
                 format('SELECT %L::TEXT', current_database()));
END
$$;

-- The owner's and the users' role.
CREATE FUNCTION verholm_role(kind TEXT) RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT verholm_role_prefix() || '_' || kind
$$;

-- The role a login signs in with; the program makes the same name of what
-- the user types.
CREATE FUNCTION verholm_user_role(login TEXT) RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT verholm_role_prefix() || '.' || lower(login)
$$;

-- The user this session logged in as; NULL for any other role (the owner, an
-- administrator of the server, a copy of the database being made).
CREATE FUNCTION verholm_user_id() RETURNS BIGINT LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public, pg_temp AS $$
  SELECT ID FROM Пользователи WHERE verholm_user_role(Логин) = session_user ORDER BY ID LIMIT 1
$$;

-- A session of the server's administrator or of the owner's members: what it
-- does is administration, not a user's work, and no status restricts it.
CREATE FUNCTION verholm_administrative() RETURNS BOOLEAN LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public, pg_temp AS $$
  SELECT verholm_user_id() IS NULL
     AND (EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
          OR pg_has_role(session_user, verholm_role('owner'), 'MEMBER'))
$$;

-- Whether the session's status allows a command right: as in the program,
-- rights only restrict, and of two rows of one key the later decides.
CREATE FUNCTION verholm_may(key TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public, pg_temp AS $$
  SELECT CASE
    WHEN verholm_administrative() THEN TRUE
    WHEN verholm_user_id() IS NULL THEN FALSE
    ELSE COALESCE((SELECT p.Изменение FROM Полномочия p JOIN Пользователи u ON u.Status_ID = p.Status_ID
                   WHERE u.ID = verholm_user_id() AND p.Поле = key ORDER BY p.ID DESC LIMIT 1), TRUE)
  END
$$;

-- Refuses the action unless every key is allowed, with the message the user reads.
CREATE FUNCTION verholm_require(action TEXT, VARIADIC keys TEXT[]) RETURNS VOID LANGUAGE plpgsql STABLE
SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  key TEXT;
  status TEXT;
BEGIN
  FOREACH key IN ARRAY keys LOOP
    IF NOT verholm_may(key) THEN
      SELECT s.Название INTO status FROM Статусы s JOIN Пользователи u ON u.Status_ID = s.ID
      WHERE u.ID = verholm_user_id();
      RAISE EXCEPTION 'Статус «%» не позволяет %.', COALESCE(status, ''), action
        USING ERRCODE = '42501';
    END IF;
  END LOOP;
END
$$;

-- A trigger's guard: TG_ARGV holds the action's words, then the keys it needs.
-- An update that changes nothing passes (a saved order rewrites its payments).
CREATE FUNCTION verholm_require_rights() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW IS NOT DISTINCT FROM OLD THEN
    RETURN NEW;
  END IF;
  PERFORM verholm_require(TG_ARGV[0], VARIADIC TG_ARGV[1:]);
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END
$$;

-- Orders: deleting one, and its payment marks and amounts.
CREATE TRIGGER Заявки_ПравоУдаления BEFORE DELETE ON Заявки
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять заказы', 'OrderDelete');

CREATE FUNCTION verholm_order_payment_guard() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.ОплатаКлиента, NEW.ДатаОплатыКлиента, NEW.СуммаКлиента, NEW.СуммаКлиентаРуб,
      NEW.ОплатаИсполнителю, NEW.ДатаОплатыИсполнителю, NEW.СуммаИсполнителю, NEW.СуммаИсполнителюРуб)
     IS DISTINCT FROM
     (OLD.ОплатаКлиента, OLD.ДатаОплатыКлиента, OLD.СуммаКлиента, OLD.СуммаКлиентаРуб,
      OLD.ОплатаИсполнителю, OLD.ДатаОплатыИсполнителю, OLD.СуммаИсполнителю, OLD.СуммаИсполнителюРуб) THEN
    PERFORM verholm_require('изменять оплату заказов', 'PaymentEditor');
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Заявки_ПравоОплаты BEFORE UPDATE ON Заявки
  FOR EACH ROW EXECUTE FUNCTION verholm_order_payment_guard();

CREATE TRIGGER Платежи_Право BEFORE INSERT OR UPDATE ON Платежи
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('изменять оплату заказов', 'PaymentEditor');
-- Deleting an order deletes its payments first.
CREATE FUNCTION verholm_payment_delete_guard() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NOT verholm_may('OrderDelete') THEN
    PERFORM verholm_require('изменять оплату заказов', 'PaymentEditor');
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER Платежи_ПравоУдаления BEFORE DELETE ON Платежи
  FOR EACH ROW EXECUTE FUNCTION verholm_payment_delete_guard();

-- Statuses and their rights.
CREATE TRIGGER Статусы_Право BEFORE INSERT OR UPDATE ON Статусы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('изменять статусы полномочий', 'StatusManager');
CREATE TRIGGER Статусы_ПравоУдаления BEFORE DELETE ON Статусы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять статусы полномочий', 'StatusManager',
                                                      'StatusManagerDelete');
CREATE TRIGGER Полномочия_Право BEFORE INSERT OR UPDATE OR DELETE ON Полномочия
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('изменять полномочия статусов', 'StatusManager');

-- The shared settings, each with the right of the window that changes it;
-- keys of other windows are left to the program.
CREATE TRIGGER Константы_ПравоСчета BEFORE INSERT OR UPDATE ON Константы
  FOR EACH ROW WHEN (NEW.Ключ IN ('Number', 'NDS', 'Director', 'Accountant'))
  EXECUTE FUNCTION verholm_require_rights('изменять настройки счета', 'TotalPriceBtn');
CREATE TRIGGER Константы_ПравоСчетаУдаления BEFORE DELETE ON Константы
  FOR EACH ROW WHEN (OLD.Ключ IN ('Number', 'NDS', 'Director', 'Accountant'))
  EXECUTE FUNCTION verholm_require_rights('изменять настройки счета', 'TotalPriceBtn');
CREATE TRIGGER Константы_ПравоЗаявки BEFORE INSERT OR UPDATE ON Константы
  FOR EACH ROW WHEN (NEW.Ключ IN ('SMTP', 'PORT', 'DELAY', 'EXPIRATION', 'DOWNTIME') OR NEW.Ключ LIKE 'MAIL%')
  EXECUTE FUNCTION verholm_require_rights('изменять настройки заявки и почты', 'WordReportBtn');
CREATE TRIGGER Константы_ПравоЗаявкиУдаления BEFORE DELETE ON Константы
  FOR EACH ROW WHEN (OLD.Ключ IN ('SMTP', 'PORT', 'DELAY', 'EXPIRATION', 'DOWNTIME') OR OLD.Ключ LIKE 'MAIL%')
  EXECUTE FUNCTION verholm_require_rights('изменять настройки заявки и почты', 'WordReportBtn');

-- Deleting directory entries: the right of the window that deletes them.
CREATE TRIGGER Клиенты_ПравоУдаления BEFORE DELETE ON Клиенты
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять клиентов', 'ClientManager', 'ClientManagerDelete');
CREATE TRIGGER Заказчики_ПравоУдаления BEFORE DELETE ON Заказчики
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять заказчиков', 'ClientManager');
CREATE TRIGGER Группы_ПравоУдаления BEFORE DELETE ON Группы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять группы клиентов', 'GroupManager');
CREATE TRIGGER Исполнители_ПравоУдаления BEFORE DELETE ON Исполнители
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять исполнителей', 'WorkerManager', 'WorkerManagerDelete');
CREATE TRIGGER Авто_ПравоУдаления BEFORE DELETE ON Авто
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять транспорт исполнителей', 'WorkerManager');
CREATE TRIGGER Водители_ПравоУдаления BEFORE DELETE ON Водители
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять водителей', 'WorkerManager');
CREATE TRIGGER Менеджеры_ПравоУдаления BEFORE DELETE ON Менеджеры
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять менеджеров исполнителей', 'WorkerManager');
CREATE TRIGGER ТС_ПравоУдаления BEFORE DELETE ON ТС
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять типы транспорта', 'CommandManager');
CREATE TRIGGER Источники_ПравоУдаления BEFORE DELETE ON Источники
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять источники заказов', 'SourceManager',
                                                      'SourceManagerDelete');
CREATE TRIGGER Реклама_ПравоУдаления BEFORE DELETE ON Реклама
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять рекламу', 'SourceManager', 'SourceManagerDelete');
CREATE TRIGGER Диспетчеры_ПравоУдаления BEFORE DELETE ON Диспетчеры
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять диспетчеров', 'SourceManager', 'SourceManagerDelete');
CREATE TRIGGER Тарифы_ПравоУдаления BEFORE DELETE ON Тарифы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять тарифы', 'TarifManagerBtn');
CREATE TRIGGER Расходы_ПравоУдаления BEFORE DELETE ON Расходы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять дополнительные расходы', 'ExpensesManager');
CREATE TRIGGER Валюты_ПравоУдаления BEFORE DELETE ON Валюты
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять валюты', 'CurrencyManagerBtn');
CREATE TRIGGER Фирмы_ПравоУдаления BEFORE DELETE ON Фирмы
  FOR EACH ROW EXECUTE FUNCTION verholm_require_rights('удалять фирмы', 'FirmManagerBtn');

-- Makes the role of a login, a member of the users' role, when it is missing.
CREATE FUNCTION verholm_user_role_made(login TEXT) RETURNS TEXT LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
DECLARE
  role_name TEXT := verholm_user_role(login);
BEGIN
  IF octet_length(role_name) > 63 THEN
    RAISE EXCEPTION 'Логин «%» слишком длинный для роли на сервере «%»: сократите его.', login, role_name
      USING ERRCODE = '22023';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', role_name);
  END IF;
  IF NOT pg_has_role(role_name, verholm_role('users'), 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', verholm_role('users'), role_name);
  END IF;
  RETURN role_name;
END
$$;

-- Users: changing them needs the right, and each row keeps its role. The
-- program hands the role's password over as a SCRAM verifier on the line
-- after the stored hash; the server keeps only the verifier, in the role.
CREATE FUNCTION verholm_user_roles() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
DECLARE
  role_name TEXT;
  verifier TEXT;
BEGIN
  IF TG_OP = 'DELETE' THEN
    PERFORM verholm_require('удалять пользователей', 'UserManager', 'UserManagerDelete');
    role_name := verholm_user_role(OLD.Логин);
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name)
       AND NOT EXISTS (SELECT 1 FROM Пользователи WHERE ID <> OLD.ID AND lower(Логин) = lower(OLD.Логин)) THEN
      -- The server keeps the role of the session itself: it may log in no more.
      IF role_name = session_user THEN
        EXECUTE format('ALTER ROLE %I NOLOGIN', role_name);
      ELSE
        EXECUTE format('DROP ROLE %I', role_name);
      END IF;
    END IF;
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW IS NOT DISTINCT FROM OLD THEN
    RETURN NEW;
  END IF;
  PERFORM verholm_require('изменять пользователей', 'UserManager');
  verifier := NULLIF(split_part(NEW.Пароль, E'\n', 2), '');
  NEW.Пароль := split_part(NEW.Пароль, E'\n', 1);
  role_name := verholm_user_role(NEW.Логин);
  IF TG_OP = 'UPDATE' AND lower(OLD.Логин) <> lower(NEW.Логин)
     AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = verholm_user_role(OLD.Логин))
     AND NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name) THEN
    EXECUTE format('ALTER ROLE %I RENAME TO %I', verholm_user_role(OLD.Логин), role_name);
  END IF;
  PERFORM verholm_user_role_made(NEW.Логин);
  IF verifier IS NOT NULL THEN
    IF verifier NOT LIKE 'SCRAM-SHA-256$%' THEN
      RAISE EXCEPTION 'Пароль роли передан не в виде SCRAM-SHA-256.' USING ERRCODE = '22023';
    END IF;
    EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', role_name, verifier);
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Пользователи_Роли BEFORE INSERT OR UPDATE OR DELETE ON Пользователи
  FOR EACH ROW EXECUTE FUNCTION verholm_user_roles();

-- The journal: its author and moment are the session's, never the program's
-- word; administration (a copy of a database) keeps what it is given.
CREATE FUNCTION verholm_journal_stamp() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
BEGIN
  IF verholm_administrative() THEN
    RETURN NEW;
  END IF;
  SELECT Логин INTO NEW.Логин FROM Пользователи WHERE ID = verholm_user_id();
  IF NEW.Логин IS NULL THEN
    RAISE EXCEPTION 'Роль «%» не принадлежит ни одному пользователю программы.', session_user
      USING ERRCODE = '42501';
  END IF;
  NEW.ДатаВремя := LOCALTIMESTAMP(0);
  RETURN NEW;
END
$$;
CREATE TRIGGER Протокол_Автор BEFORE INSERT ON Протокол
  FOR EACH ROW EXECUTE FUNCTION verholm_journal_stamp();

-- The logins whose journal entries the session may read: its own and those
-- its status's journal rights open, as the journal window lists them.
CREATE FUNCTION verholm_journal_logins() RETURNS SETOF TEXT LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public, pg_temp AS $$
  SELECT lower(Логин) FROM Пользователи WHERE ID = verholm_user_id()
  UNION
  SELECT lower(u.Логин)
  FROM Пользователи me
  JOIN Полномочия p ON p.Status_ID = me.Status_ID AND p.Чтение AND p.Поле LIKE '#%'
  JOIN Пользователи u ON p.Поле = '#' || u.ID
  WHERE me.ID = verholm_user_id()
$$;

ALTER TABLE Протокол ENABLE ROW LEVEL SECURITY;
CREATE POLICY Протокол_Чтение ON Протокол FOR SELECT
  USING (verholm_administrative() OR lower(Логин) IN (SELECT verholm_journal_logins()));
CREATE POLICY Протокол_Запись ON Протокол FOR INSERT WITH CHECK (TRUE);

-- The mail password: only for a status that may send the order request by
-- mail (the program sends it from the workplace, so that user needs it).
CREATE FUNCTION verholm_mail_password() RETURNS TEXT LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM verholm_require('читать пароль почты', 'WordReportBtn');
  RETURN (SELECT Значение FROM Константы WHERE Ключ = 'MAIL_PASS');
END
$$;
ALTER TABLE Константы ENABLE ROW LEVEL SECURITY;
CREATE POLICY Константы_Чтение ON Константы FOR SELECT
  USING (Ключ <> 'MAIL_PASS' OR verholm_may('WordReportBtn'));
CREATE POLICY Константы_Запись ON Константы FOR INSERT WITH CHECK (TRUE);
CREATE POLICY Константы_Изменение ON Константы FOR UPDATE USING (TRUE) WITH CHECK (TRUE);
CREATE POLICY Константы_Удаление ON Константы FOR DELETE USING (TRUE);

-- The roles, the owner of everything, and what the users may do.
DO $$
DECLARE
  owner_role TEXT := verholm_role('owner');
  users_role TEXT := verholm_role('users');
  item RECORD;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND (rolcreaterole OR rolsuper)) THEN
    RAISE EXCEPTION 'Роль «%» не может создавать роли, а каждому пользователю программы на сервере нужна своя. '
      'Выполните это от имени роли с правом CREATEROLE, владеющей базой данных.', current_user;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = owner_role) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN CREATEROLE', owner_role);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = users_role) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', users_role);
  END IF;
  -- Whoever administers the database may act as its owner; the owner grants
  -- the users' role to each new user.
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) THEN
    EXECUTE format('GRANT %I TO %I', owner_role, current_user);
  END IF;
  EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION', users_role, owner_role);

  EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I, %I', current_database(), owner_role, users_role);
  EXECUTE 'REVOKE CREATE ON SCHEMA public FROM PUBLIC';
  EXECUTE format('GRANT USAGE, CREATE ON SCHEMA public TO %I', owner_role);
  EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', users_role);

  FOR item IN SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm') LOOP
    EXECUTE format('ALTER %s %I OWNER TO %I',
                   CASE item.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'TABLE' END,
                   item.relname, owner_role);
  END LOOP;
  -- Sequences of identity columns went with their tables.
  FOR item IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = 'public' AND c.relkind = 'S'
                AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = c.oid AND d.deptype IN ('a', 'i')) LOOP
    EXECUTE format('ALTER SEQUENCE %I OWNER TO %I', item.relname, owner_role);
  END LOOP;
  FOR item IN SELECT p.oid::regprocedure AS routine FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = 'public'
                AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e') LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO %I', item.routine, owner_role);
  END LOOP;

  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %I', users_role);
  EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %I', users_role);
  FOR item IN SELECT unnest(ARRAY[owner_role, current_user::TEXT]) AS creator LOOP
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public '
                   'GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I', item.creator, users_role);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public '
                   'GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %I', item.creator, users_role);
  END LOOP;
  -- The schema's version is read, never written; journal rows are only added;
  -- the users' password hashes are not read at all.
  EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON schema_info FROM %I', users_role);
  EXECUTE format('REVOKE UPDATE, DELETE ON Протокол FROM %I', users_role);
  EXECUTE format('REVOKE SELECT ON Пользователи FROM %I', users_role);
  EXECUTE format('GRANT SELECT (ID, ФИО, Логин, Status_ID, Цвет, ПроцентБонуса) ON Пользователи TO %I', users_role);
END
$$;

-- Every user there is gets his role, without a password until one is set.
SELECT verholm_user_role_made(Логин) FROM Пользователи;
