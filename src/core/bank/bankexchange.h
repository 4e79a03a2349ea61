#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace vh {

// A file of the exchange format between an accounting program and a bank's
// client ("1CClientBankExchange", versions 1.02 and 1.03): the bank's
// statement read in, payment orders written out. The format is described in
// "Стандарт обмена с системами «Клиент банка»", http://v8.1c.ru/edi/edi_stnd/100/101.htm:
// text lines "Имя=Значение" in Windows-1251 or DOS (cp866) encoding, amounts
// with a decimal point, dates dd.mm.yyyy; a header, then sections
// "СекцияРасчСчет" … "КонецРасчСчет" and "СекцияДокумент=<вид>" …
// "КонецДокумента", and "КонецФайла".

// One document of the file: a payment, with every field as the file gives
// it and the fields the program reads.
struct BankDocument final {
  int line = 0;                          // of its "СекцияДокумент=" line, from 1
  QString kind;                          // "Платежное поручение", …
  QList<QPair<QString, QString>> fields; // as written, in order
  QString number;
  QDate date;
  Money amount;
  QString payerAccount;
  QString payerInn;
  QString payer;
  QString receiverAccount;
  QString receiverInn;
  QString receiver;
  QDate received; // ДатаПоступило: on the receiver's account
  QDate written;  // ДатаСписано: off the payer's account
  QString purpose;

  // A field as written; empty when the document has none.
  QString field(const QString& name) const;
};

// A section "СекцияРасчСчет": an account's balance over the interval.
struct BankAccountSection final {
  QString account;
  QDate start;
  QDate end;
  Money opening;
  Money incoming;
  Money outgoing;
  Money closing;
};

struct BankFile final {
  QString version = QStringLiteral("1.03");
  QString encoding = QStringLiteral("Windows"); // or "DOS"
  QString sender;
  QString receiver;
  QDate created;
  QDate start;
  QDate end;
  QStringList accounts; // РасчСчет of the header
  QList<BankAccountSection> sections;
  QList<BankDocument> documents;
};

// Reads a file; a file that is not of the format, an unknown encoding or
// version, a line that is not "Имя=Значение", a bad amount or date or a
// section left open is refused with a message naming its line.
Result<BankFile> readBankExchange(const QByteArray& bytes);

// The file as text in its encoding: the header, then each document with its
// fields in their order, then "КонецФайла". Documents only: a file of
// payment orders carries no account sections.
QByteArray writeBankExchange(const BankFile& file);

// "12345.67", as the format writes amounts.
QString bankAmount(Money amount);

} // namespace vh
