// Measures reading a bank statement and matching its payments to the open
// debts: 500 payments against the debts of 100 000 orders, read from the
// statement's bytes, indexed and matched.
//   bench_bank [orders=100000] [payments=500]
#include "core/bank/bankexchange.h"
#include "core/bank/paymentmatching.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTextStream>

using namespace vh;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const int orderCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  const int paymentCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 500;
  const QString ourAccount = QStringLiteral("40702810900000012345");
  QRandomGenerator random(42);

  // Two thousand clients and five hundred carriers; every order owes both ways.
  const auto innOf = [](int party) { return QStringLiteral("77%1").arg(party, 8, 10, QLatin1Char('0')); };
  QList<OpenDebt> debts;
  debts.reserve(orderCount * 2);
  for (int n = 1; n <= orderCount; ++n) {
    const int client = int(random.bounded(2000));
    const int carrier = 5000 + int(random.bounded(500));
    const Money amount = Money::fromMinor(qint64(random.bounded(1000, 50000)) * 100);
    debts.append({n, PaymentSide::Client, client + 1, innOf(client), amount, {QStringLiteral("С-%1").arg(n)}});
    debts.append({n, PaymentSide::Carrier, carrier + 1, innOf(carrier), amount.share(80, 100), {}});
  }

  // The statement: a quarter of its payments name orders, a quarter an
  // invoice, a quarter only pay an amount owed, a quarter are unknown.
  QString text = QStringLiteral("1CClientBankExchange\r\nВерсияФормата=1.03\r\nКодировка=Windows\r\n"
                                "ДатаНачала=01.03.2026\r\nДатаКонца=31.03.2026\r\nРасчСчет=%1\r\n")
                     .arg(ourAccount);
  for (int n = 0; n < paymentCount; ++n) {
    const OpenDebt& d = debts.at(int(random.bounded(orderCount)) * 2);
    QString purpose;
    switch (n % 4) {
    case 0: purpose = QStringLiteral("Оплата по заказу № %1 за перевозку").arg(d.orderId); break;
    case 1: purpose = QStringLiteral("Оплата счета С-%1 от 01.03.2026").arg(d.orderId); break;
    case 2: purpose = QStringLiteral("Оплата за транспортные услуги"); break;
    default: purpose = QStringLiteral("Возврат займа"); break;
    }
    text += QStringLiteral("СекцияДокумент=Платежное поручение\r\nНомер=%1\r\nДата=12.03.2026\r\nСумма=%2\r\n"
                           "ПлательщикСчет=40702810000000000%3\r\nПлательщикИНН=%4\r\nПолучательСчет=%5\r\n"
                           "ПолучательИНН=7700000001\r\nНазначениеПлатежа=%6\r\nКонецДокумента\r\n")
                .arg(n + 1)
                .arg(bankAmount(d.debt))
                .arg(n % 1000, 3, 10, QLatin1Char('0'))
                .arg(n % 4 == 3 ? QStringLiteral("7799999999") : d.partyInn, ourAccount, purpose);
  }
  text += QStringLiteral("КонецФайла\r\n");
  QStringEncoder encoder("windows-1251");
  const QByteArray bytes = encoder.encode(text);

  for (int run = 1; run <= 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    const Result<BankFile> file = readBankExchange(bytes);
    if (!file) {
      out << file.error().text << Qt::endl;
      return 1;
    }
    const qint64 read = timer.restart();
    PaymentMatcher matcher({ourAccount}, debts, {});
    const qint64 indexed = timer.restart();
    const QList<PaymentMatch> matches = matcher.match(*file);
    const qint64 matched = timer.elapsed();
    int found[4] = {};
    for (const PaymentMatch& m : matches)
      ++found[int(m.confidence)];
    out << "run " << run << ": " << file->documents.size() << " payments (" << bytes.size() / 1024 << " KiB) read in "
        << read << " ms; " << debts.size() << " open debts of " << orderCount << " orders indexed in " << indexed
        << " ms; matched in " << matched << " ms; total " << read + indexed + matched << " ms (exact " << found[0]
        << ", by number " << found[1] << ", by amount " << found[2] << ", none " << found[3] << ")" << Qt::endl;
  }
  return 0;
}
