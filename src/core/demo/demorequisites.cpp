// Demo requisites: made-up numbers whose check digits are right, with real
// banks' БИК and correspondent accounts, so that the editors show them clean
// and the closing documents print them as they would be printed.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"
#include "core/directories/requisites.h"

namespace vh::demo {

namespace {

struct Bank final {
  const char16_t* name;
  const char* bik;
  const char* corrAccount;
};

const Bank kBanks[] = {
    {u"ПАО Сбербанк", "044525225", "30101810400000000225"},
    {u"АО «Альфа-Банк»", "044525593", "30101810200000000593"},
    {u"ПАО «Банк Санкт-Петербург»", "044030790", "30101810900000000790"},
    {u"АО «Тинькофф Банк»", "044525974", "30101810145250000974"},
};

QString digits(Dice& dice, int count) {
  QString out;
  for (int i = 0; i < count; ++i)
    out += QChar(u'0' + dice.below(10));
  return out;
}

// The stem followed by the one last digit that makes check accept it.
template <typename Check> QString completed(const QString& stem, Check check) {
  for (char16_t d = u'0'; d <= u'9'; ++d)
    if (check(stem + QChar(d)))
      return stem + QChar(d);
  return stem + u'0';
}

QString fullNameOf(const QString& shortName) {
  for (const auto& [form, full] :
       {std::pair{u"ООО ", u"Общество с ограниченной ответственностью "}, std::pair{u"АО ", u"Акционерное общество "},
        std::pair{u"ПАО ", u"Публичное акционерное общество "}})
    if (shortName.startsWith(QString::fromUtf16(form)))
      return QString::fromUtf16(full) + shortName.mid(QString::fromUtf16(form).size());
  return shortName;
}

} // namespace

Requisites organisationRequisites(Dice& dice, const QString& name, const QString& region, const QString& city) {
  Requisites r;
  r.fullName = fullNameOf(name);
  r.inn = completed(region + digits(dice, 7), [](const QString& n) { return checkdigits::inn(n); });
  r.kpp = region + digits(dice, 2) + QStringLiteral("01001");
  r.ogrn = completed(QStringLiteral("1") + QString::number(dice.between(10, 24)) + region + digits(dice, 7),
                     [](const QString& n) { return checkdigits::ogrn(n); });
  r.legalAddress = QStringLiteral("%1, г. %2, ул. Промышленная, д. %3")
                       .arg(QString::number(dice.between(100000, 199999)), city, QString::number(dice.between(1, 90)));
  r.postalAddress = r.legalAddress;
  const Bank& bank = kBanks[dice.below(int(std::size(kBanks)))];
  r.bankName = QString::fromUtf16(bank.name);
  r.bik = QString::fromLatin1(bank.bik);
  r.corrAccount = QString::fromLatin1(bank.corrAccount);
  // The key is the 9th digit of the account.
  const QString account = QStringLiteral("40702810") + QStringLiteral("%1") + digits(dice, 11);
  for (int key = 0; key <= 9; ++key) {
    r.account = account.arg(key);
    if (checkdigits::account(r.account, r.bik))
      break;
  }
  return r;
}

} // namespace vh::demo
