#pragma once

#include "core/common/result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vh {

class Database;

// The legal and bank details of a party (a client, a carrier or one of our
// firms), as the closing documents print them. A Russian party fills the
// Russian numbers; a foreign one its tax and registration numbers, IBAN and
// SWIFT instead.
struct Requisites final {
  QString fullName; // the full legal name, "Общество с ограниченной ответственностью ..."
  QString country; // empty for Russia
  QString inn;
  QString kpp;
  QString ogrn; // ОГРН of an organisation, ОГРНИП of an entrepreneur
  QString legalAddress;
  QString postalAddress;
  QString bankName;
  QString bik;
  QString corrAccount;
  QString account;
  QString foreignTaxId;
  QString foreignRegNumber;
  QString iban;
  QString swift;

  bool operator==(const Requisites&) const = default;
};

// Check digits by the published algorithms. Each takes the number as typed
// (spaces are not forgiven: a printed document shows it as stored).
namespace checkdigits {
// ИНН: 10 digits for an organisation, 12 for a person (the tax service's weights).
bool inn(const QString& number);
// ОГРН (13 digits, the first 12 modulo 11) or ОГРНИП (15, the first 14 modulo 13).
bool ogrn(const QString& number);
// КПП: 9 characters, the 5th and 6th may be capital Latin letters.
bool kpp(const QString& number);
// БИК: 9 digits.
bool bik(const QString& number);
// A settlement account with its bank's БИК (the Bank of Russia's key of
// 1997: the 3 last digits of the БИК before the account, weights 7 1 3).
bool account(const QString& account, const QString& bik);
// A correspondent account with its bank's БИК ("0" and the 5th-6th digits of the БИК before it).
bool corrAccount(const QString& account, const QString& bik);
} // namespace checkdigits

// A Russian number that fails its check: the field's objectName and caption.
struct RequisiteFault final {
  QString field;   // FullName, INN, ...
  QString caption; // "ИНН", ...
  QString reason;  // a sentence naming what is wrong
};

// The faults of the filled Russian numbers, in the order of the fields; an
// empty field is never a fault.
QList<RequisiteFault> requisiteFaults(const Requisites& requisites);
// The fault of one field as typed (BIK checked alone, the accounts with bik).
std::optional<RequisiteFault> requisiteFault(const QString& field, const QString& value, const QString& bik);

// A requisite by its field's objectName (FullName, INN, ...), as the editors show them.
QString requisiteValue(const Requisites& requisites, const QString& field);
void setRequisiteValue(Requisites& requisites, const QString& field, const QString& value);

// The requisite columns of a party table: Клиенты, Исполнители or Фирмы.
class RequisitesRepository final {
public:
  enum class Party { Client, Carrier, Firm };
  RequisitesRepository(Database& db, Party party) : m_db(db), m_party(party) {}

  Result<Requisites> read(qint64 id);
  // Runs change, the party's own save that returns its ID, and writes the
  // requisites under that ID in the same transaction: both or neither.
  Result<qint64> saveWith(const Requisites& requisites, const std::function<Result<qint64>()>& change);
  // Writes the requisites of an existing party; throws Failure (inside a transaction of the caller).
  void write(qint64 id, const Requisites& requisites);

  static QString table(Party party);

private:
  Database& m_db;
  Party m_party;
};

} // namespace vh
