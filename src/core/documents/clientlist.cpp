#include "core/documents/clientlist.h"

#include "core/db/statement.h"
#include "core/documents/docxwriter.h"

#include <QHash>
#include <QLocale>

namespace vh {

Result<QList<ClientListEntry>> ClientListRepository::load(const QStringList& names) {
  return attempt([&] {
    struct Client {
      qint64 id = 0;
      QString contacts;
    };
    QHash<QString, Client> clients;
    Statement q(m_db, QStringLiteral("SELECT ID, Организация, Контакты FROM Клиенты ORDER BY ID"));
    q.exec();
    while (q.next()) {
      const QString name = q.text(QStringLiteral("Организация"));
      if (!clients.contains(name))
        clients.insert(name, {q.integer(QStringLiteral("ID")), q.text(QStringLiteral("Контакты"))});
    }
    QHash<qint64, QStringList> persons;
    Statement p(m_db, QStringLiteral("SELECT Клиент_ID, ФИО FROM Заказчики ORDER BY ID"));
    p.exec();
    while (p.next())
      persons[p.integer(QStringLiteral("Клиент_ID"))].append(p.text(QStringLiteral("ФИО")));

    QList<ClientListEntry> out;
    out.reserve(names.size());
    for (const QString& name : names) {
      const Client client = clients.value(name);
      out.append({name, client.contacts, client.id ? persons.value(client.id) : QStringList()});
    }
    return out;
  });
}

Result<QByteArray> writeClientList(const QDate& day, const QList<ClientListEntry>& clients) {
  const QString title = QStringLiteral("Клиенты — ") + QLocale().toString(day, QLocale::ShortFormat);
  QList<DocxParagraph> paragraphs;
  // A client's paragraphs stay on one page.
  const auto add = [&](const QString& text, bool bold = false) {
    DocxParagraph paragraph;
    if (!text.isEmpty())
      paragraph.runs.append({text, bold});
    paragraph.keepWithNext = !text.isEmpty();
    paragraphs.append(paragraph);
  };
  add(title, true);
  paragraphs.last().pointSize = 18;
  paragraphs.last().centred = true;
  add({});
  add({});
  for (const ClientListEntry& client : clients) {
    add(client.name, true);
    add(QStringLiteral("Контакты: ") + client.contacts);
    for (qsizetype i = 0; i < client.contactPersons.size(); ++i)
      add(QStringLiteral("%1. %2").arg(i + 1).arg(client.contactPersons[i]));
    add({});
  }
  return writeDocx(paragraphs, title);
}

} // namespace vh
