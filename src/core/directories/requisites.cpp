#include "core/directories/requisites.h"

#include "core/db/database.h"
#include "core/db/statement.h"

#include <algorithm>
#include <array>

namespace vh {

namespace {

// Each requisite: its column, its field's objectName and caption.
struct Column final {
  QString Requisites::*member;
  const char16_t* column;
  const char16_t* field;
  const char16_t* caption;
};

const std::array<Column, 15> kColumns{{
    {&Requisites::fullName, u"ПолноеНаименование", u"FullName", u"Полное наименование"},
    {&Requisites::country, u"Страна", u"Country", u"Страна"},
    {&Requisites::inn, u"ИНН", u"INN", u"ИНН"},
    {&Requisites::kpp, u"КПП", u"KPP", u"КПП"},
    {&Requisites::ogrn, u"ОГРН", u"OGRN", u"ОГРН/ОГРНИП"},
    {&Requisites::legalAddress, u"ЮрАдрес", u"LegalAddress", u"Юридический адрес"},
    {&Requisites::postalAddress, u"ПочтАдрес", u"PostalAddress", u"Почтовый адрес"},
    {&Requisites::bankName, u"Банк", u"BankName", u"Банк"},
    {&Requisites::bik, u"БИК", u"BIK", u"БИК"},
    {&Requisites::corrAccount, u"КоррСчет", u"CorrAccount", u"Корр. счет"},
    {&Requisites::account, u"РасчСчет", u"Account", u"Расчетный счет"},
    {&Requisites::foreignTaxId, u"ИнНалоговыйНомер", u"ForeignTaxId", u"Налоговый номер"},
    {&Requisites::foreignRegNumber, u"ИнРегНомер", u"ForeignRegNumber", u"Регистрационный номер"},
    {&Requisites::iban, u"IBAN", u"IBAN", u"IBAN"},
    {&Requisites::swift, u"SWIFT", u"SWIFT", u"SWIFT"},
}};

bool allDigits(const QString& text, qsizetype length) {
  if (text.size() != length)
    return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

int digit(const QString& text, qsizetype i) {
  return text.at(i).unicode() - u'0';
}

// The weighted sum of the first weights.size() digits, modulo 11, modulo 10: the ИНН's check digit.
int innDigit(const QString& number, std::initializer_list<int> weights) {
  int sum = 0;
  qsizetype i = 0;
  for (const int w : weights)
    sum += w * digit(number, i++);
  return sum % 11 % 10;
}

// The remainder of the first digits of a long number by divisor, digit by digit to stay within 64 bits.
int remainderOf(const QString& number, qsizetype digits, int divisor) {
  int rest = 0;
  for (qsizetype i = 0; i < digits; ++i)
    rest = (rest * 10 + digit(number, i)) % divisor;
  return rest;
}

// The key of a 20-digit account behind a 3-digit prefix: the sum of the last
// digits of each digit times 7, 1, 3 repeated is a multiple of 10.
bool accountKey(const QString& prefix, const QString& account) {
  const QString digits = prefix + account;
  static constexpr int kWeights[] = {7, 1, 3};
  int sum = 0;
  for (qsizetype i = 0; i < digits.size(); ++i)
    sum += (digit(digits, i) * kWeights[i % 3]) % 10;
  return sum % 10 == 0;
}

QString reasonFor(const QString& field, const QString& value) {
  const bool digitsOnly = std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (field == u"INN")
    return !digitsOnly || (value.size() != 10 && value.size() != 12)
               ? QStringLiteral("ИНН состоит из 10 цифр (организация) или 12 цифр (физическое лицо).")
               : QStringLiteral("ИНН: неверное контрольное число.");
  if (field == u"OGRN")
    return !digitsOnly || (value.size() != 13 && value.size() != 15)
               ? QStringLiteral("ОГРН состоит из 13 цифр, ОГРНИП - из 15.")
               : QStringLiteral("ОГРН: неверное контрольное число.");
  if (field == u"KPP")
    return QStringLiteral("КПП состоит из 9 знаков: цифр, 5-й и 6-й могут быть заглавными латинскими буквами.");
  if (field == u"BIK")
    return QStringLiteral("БИК состоит из 9 цифр.");
  const QString caption = field == u"Account" ? QStringLiteral("Расчетный счет") : QStringLiteral("Корр. счет");
  return !digitsOnly || value.size() != 20
             ? QStringLiteral("%1 состоит из 20 цифр.").arg(caption)
             : QStringLiteral("%1 не сходится с БИК банка: проверьте номер счета и БИК.").arg(caption);
}

bool passes(const QString& field, const QString& value, const QString& bik) {
  if (field == u"INN")
    return checkdigits::inn(value);
  if (field == u"OGRN")
    return checkdigits::ogrn(value);
  if (field == u"KPP")
    return checkdigits::kpp(value);
  if (field == u"BIK")
    return checkdigits::bik(value);
  // An account is checked against a valid БИК only: a wrong БИК is its own fault.
  if (field == u"Account")
    return allDigits(value, 20) && (!checkdigits::bik(bik) || checkdigits::account(value, bik));
  if (field == u"CorrAccount")
    return allDigits(value, 20) && (!checkdigits::bik(bik) || checkdigits::corrAccount(value, bik));
  return true;
}

const Column& columnOf(const QString& field) {
  for (const Column& c : kColumns)
    if (field == c.field)
      return c;
  return kColumns.front();
}

} // namespace

namespace checkdigits {

bool inn(const QString& number) {
  if (allDigits(number, 10))
    return innDigit(number, {2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(number, 9);
  if (allDigits(number, 12))
    return innDigit(number, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(number, 10) &&
           innDigit(number, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == digit(number, 11);
  return false;
}

bool ogrn(const QString& number) {
  if (allDigits(number, 13))
    return remainderOf(number, 12, 11) % 10 == digit(number, 12);
  if (allDigits(number, 15))
    return remainderOf(number, 14, 13) % 10 == digit(number, 14);
  return false;
}

bool kpp(const QString& number) {
  if (number.size() != 9)
    return false;
  for (qsizetype i = 0; i < 9; ++i) {
    const QChar c = number.at(i);
    const bool isDigit = c >= u'0' && c <= u'9';
    const bool isLetter = (i == 4 || i == 5) && c >= u'A' && c <= u'Z';
    if (!isDigit && !isLetter)
      return false;
  }
  return true;
}

bool bik(const QString& number) {
  return allDigits(number, 9);
}

bool account(const QString& account, const QString& bik) {
  return allDigits(account, 20) && checkdigits::bik(bik) && accountKey(bik.right(3), account);
}

bool corrAccount(const QString& account, const QString& bik) {
  return allDigits(account, 20) && checkdigits::bik(bik) && accountKey(u'0' + bik.mid(4, 2), account);
}

} // namespace checkdigits

std::optional<RequisiteFault> requisiteFault(const QString& field, const QString& value, const QString& bik) {
  const QString typed = value.trimmed();
  if (typed.isEmpty() || passes(field, typed, bik.trimmed()))
    return std::nullopt;
  return RequisiteFault{field, QString::fromUtf16(columnOf(field).caption), reasonFor(field, typed)};
}

QString requisiteValue(const Requisites& requisites, const QString& field) {
  return requisites.*columnOf(field).member;
}

void setRequisiteValue(Requisites& requisites, const QString& field, const QString& value) {
  requisites.*columnOf(field).member = value;
}

QList<RequisiteFault> requisiteFaults(const Requisites& requisites) {
  QList<RequisiteFault> faults;
  for (const Column& c : kColumns)
    if (auto fault = requisiteFault(QString::fromUtf16(c.field), requisites.*c.member, requisites.bik))
      faults.append(*fault);
  return faults;
}

QString RequisitesRepository::table(Party party) {
  switch (party) {
  case Party::Client: return QStringLiteral("Клиенты");
  case Party::Carrier: return QStringLiteral("Исполнители");
  case Party::Firm: break;
  }
  return QStringLiteral("Фирмы");
}

Result<Requisites> RequisitesRepository::read(qint64 id) {
  return attempt([&] {
    QStringList columns;
    for (const Column& c : kColumns)
      columns.append(QString::fromUtf16(c.column));
    Statement q(
        m_db, QStringLiteral("SELECT %1 FROM %2 WHERE ID=:ID").arg(columns.join(QStringLiteral(", ")), table(m_party)));
    q.bind(QStringLiteral("ID"), id);
    Requisites requisites;
    if (q.first())
      for (const Column& c : kColumns)
        requisites.*c.member = q.text(QString::fromUtf16(c.column));
    return requisites;
  });
}

void RequisitesRepository::write(qint64 id, const Requisites& requisites) {
  QStringList assignments;
  for (const Column& c : kColumns)
    assignments.append(QStringLiteral("%1=:%1").arg(QString::fromUtf16(c.column)));
  Statement q(
      m_db,
      QStringLiteral("UPDATE %1 SET %2 WHERE ID=:ID").arg(table(m_party), assignments.join(QStringLiteral(", "))));
  for (const Column& c : kColumns)
    q.bind(QString::fromUtf16(c.column), (requisites.*c.member).trimmed());
  q.bind(QStringLiteral("ID"), id);
  q.exec();
}

Result<qint64> RequisitesRepository::saveWith(const Requisites& requisites,
                                              const std::function<Result<qint64>()>& change) {
  return attempt([&] {
    Transaction transaction(m_db);
    const Result<qint64> id = change();
    if (!id)
      fail(id.error());
    write(*id, requisites);
    transaction.commit();
    return *id;
  });
}

} // namespace vh
