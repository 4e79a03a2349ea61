#include "core/bank/bankexchange.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vh {

namespace {

const QString kSignature = QStringLiteral("1CClientBankExchange");

// The encodings the format names, and how Qt (through ICU) knows them.
const char* codecOf(const QString& encoding) {
  if (encoding.compare(u"Windows", Qt::CaseInsensitive) == 0)
    return "windows-1251";
  if (encoding.compare(u"DOS", Qt::CaseInsensitive) == 0)
    return "IBM866";
  return nullptr;
}

QStringList decodedLines(const QByteArray& bytes, const char* codec) {
  QStringDecoder decoder(codec);
  QString text = decoder.decode(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text.split(u'\n');
}

[[noreturn]] void refuse(int line, const QString& text) {
  fail(QStringLiteral("Строка %1: %2").arg(line).arg(text));
}

QDate dateAt(int line, const QString& name, const QString& value) {
  if (value.isEmpty())
    return {};
  static const QRegularExpression form(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
  const QDate date = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
  if (!form.match(value).hasMatch() || !date.isValid())
    refuse(line, QStringLiteral("дата «%1» в реквизите %2 не в формате дд.мм.гггг.").arg(value, name));
  return date;
}

Money amountAt(int line, const QString& name, const QString& value) {
  // Digits with a decimal point and at most two decimals, as the format writes them.
  static const QRegularExpression form(QStringLiteral("^-?\\d+(\\.\\d{1,2})?$"));
  const std::optional<Money> amount = form.match(value).hasMatch() ? Money::parse(value) : std::nullopt;
  if (!amount)
    refuse(line, QStringLiteral("сумма «%1» в реквизите %2 не является числом с десятичной точкой.").arg(value, name));
  return *amount;
}

// Splits "Имя=Значение"; false for a line without "=".
bool splitField(const QString& line, QString& name, QString& value) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq <= 0)
    return false;
  name = line.left(eq).trimmed();
  value = line.mid(eq + 1).trimmed();
  return true;
}

void readDocumentField(BankDocument& d, int line, const QString& name, const QString& value) {
  d.fields.append({name, value});
  if (name == u"Номер")
    d.number = value;
  else if (name == u"Дата")
    d.date = dateAt(line, name, value);
  else if (name == u"Сумма")
    d.amount = amountAt(line, name, value);
  else if (name == u"ПлательщикСчет")
    d.payerAccount = value;
  else if (name == u"ПлательщикИНН")
    d.payerInn = value;
  else if (name == u"Плательщик1" || (name == u"Плательщик" && d.payer.isEmpty()))
    d.payer = value;
  else if (name == u"ПолучательСчет")
    d.receiverAccount = value;
  else if (name == u"ПолучательИНН")
    d.receiverInn = value;
  else if (name == u"Получатель1" || (name == u"Получатель" && d.receiver.isEmpty()))
    d.receiver = value;
  else if (name == u"ДатаПоступило")
    d.received = dateAt(line, name, value);
  else if (name == u"ДатаСписано")
    d.written = dateAt(line, name, value);
  else if (name == u"НазначениеПлатежа")
    d.purpose = value;
}

void readSectionField(BankAccountSection& s, int line, const QString& name, const QString& value) {
  if (name == u"РасчСчет")
    s.account = value;
  else if (name == u"ДатаНачала")
    s.start = dateAt(line, name, value);
  else if (name == u"ДатаКонца")
    s.end = dateAt(line, name, value);
  else if (name == u"НачальныйОстаток")
    s.opening = amountAt(line, name, value);
  else if (name == u"ВсегоПоступило")
    s.incoming = amountAt(line, name, value);
  else if (name == u"ВсегоСписано")
    s.outgoing = amountAt(line, name, value);
  else if (name == u"КонечныйОстаток")
    s.closing = amountAt(line, name, value);
}

void readHeaderField(BankFile& f, int line, const QString& name, const QString& value) {
  if (name == u"ВерсияФормата") {
    if (value != u"1.02" && value != u"1.03")
      refuse(line, QStringLiteral("версия формата «%1» не поддерживается (ожидается 1.02 или 1.03).").arg(value));
    f.version = value;
  } else if (name == u"Отправитель") {
    f.sender = value;
  } else if (name == u"Получатель") {
    f.receiver = value;
  } else if (name == u"ДатаСоздания") {
    f.created = dateAt(line, name, value);
  } else if (name == u"ДатаНачала") {
    f.start = dateAt(line, name, value);
  } else if (name == u"ДатаКонца") {
    f.end = dateAt(line, name, value);
  } else if (name == u"РасчСчет") {
    f.accounts.append(value);
  }
}

BankFile parse(const QByteArray& bytes) {
  // The signature and the encoding's line are Latin letters and digits alike
  // in both encodings; the name "Кодировка" is not, so it is looked for in each.
  QStringList lines;
  QString encoding;
  int encodingLine = 0;
  for (const char* codec : {"windows-1251", "IBM866"}) {
    lines = decodedLines(bytes, codec);
    for (int n = 0; n < lines.size() && n < 50; ++n) {
      QString name, value;
      if (splitField(lines.at(n), name, value) && name == u"Кодировка") {
        encoding = value;
        encodingLine = n + 1;
        break;
      }
    }
    if (encodingLine > 0)
      break;
  }
  if (encodingLine == 0)
    lines = decodedLines(bytes, "windows-1251");
  QString first = lines.value(0);
  if (first.startsWith(QChar(0xFEFF)))
    first.remove(0, 1);
  if (first.trimmed() != kSignature)
    fail(QStringLiteral("Файл не является выпиской банка: его первая строка «%1», а не «%2».")
             .arg(first.trimmed().left(60), kSignature));
  if (encodingLine == 0)
    fail(QStringLiteral("В файле нет строки «Кодировка=»: неизвестно, в какой кодировке он записан."));
  const char* codec = codecOf(encoding);
  if (!codec)
    refuse(encodingLine, QStringLiteral("неизвестная кодировка «%1» (ожидается Windows или DOS).").arg(encoding));
  lines = decodedLines(bytes, codec);

  BankFile f;
  f.encoding = encoding;
  enum class In { Header, Account, Document };
  In in = In::Header;
  int opened = 0;
  BankDocument document;
  BankAccountSection section;
  bool ended = false;
  for (int n = 1; n < lines.size() && !ended; ++n) {
    const int line = n + 1;
    const QString text = lines.at(n).trimmed();
    if (text.isEmpty())
      continue;
    QString name, value;
    const bool field = splitField(text, name, value);
    if (text == u"КонецФайла") {
      if (in != In::Header)
        refuse(line, QStringLiteral("файл кончается, а секция, начатая в строке %1, не закрыта.").arg(opened));
      ended = true;
    } else if (text == u"СекцияРасчСчет") {
      if (in != In::Header)
        refuse(line, QStringLiteral("новая секция, а секция, начатая в строке %1, не закрыта.").arg(opened));
      in = In::Account;
      opened = line;
      section = {};
    } else if (text == u"КонецРасчСчет") {
      if (in != In::Account)
        refuse(line, QStringLiteral("«КонецРасчСчет» без начала секции."));
      f.sections.append(section);
      in = In::Header;
    } else if (field && name == u"СекцияДокумент") {
      if (in != In::Header)
        refuse(line, QStringLiteral("новая секция, а секция, начатая в строке %1, не закрыта.").arg(opened));
      in = In::Document;
      opened = line;
      document = {};
      document.line = line;
      document.kind = value;
    } else if (text == u"КонецДокумента") {
      if (in != In::Document)
        refuse(line, QStringLiteral("«КонецДокумента» без начала документа."));
      f.documents.append(document);
      in = In::Header;
    } else if (!field) {
      refuse(line, QStringLiteral("«%1» не является реквизитом вида «Имя=Значение».").arg(text.left(60)));
    } else if (in == In::Document) {
      readDocumentField(document, line, name, value);
    } else if (in == In::Account) {
      readSectionField(section, line, name, value);
    } else if (name != u"Кодировка") {
      readHeaderField(f, line, name, value);
    }
  }
  if (!ended)
    fail(QStringLiteral("Файл оборван: после строки %1 нет строки «КонецФайла».").arg(lines.size()));
  return f;
}

} // namespace

QString BankDocument::field(const QString& name) const {
  for (const auto& [key, value] : fields) {
    if (key == name)
      return value;
  }
  return {};
}

QString bankAmount(Money amount) {
  return amount.toPlainString().replace(u',', u'.');
}

Result<BankFile> readBankExchange(const QByteArray& bytes) {
  return attempt([&] { return parse(bytes); });
}

QByteArray writeBankExchange(const BankFile& file) {
  QStringList lines = {kSignature, QStringLiteral("ВерсияФормата=") + file.version,
                       QStringLiteral("Кодировка=") + file.encoding, QStringLiteral("Отправитель=") + file.sender,
                       QStringLiteral("Получатель=") + file.receiver};
  const auto date = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
  lines << QStringLiteral("ДатаСоздания=") + date(file.created) << QStringLiteral("ДатаНачала=") + date(file.start)
        << QStringLiteral("ДатаКонца=") + date(file.end);
  for (const QString& account : file.accounts)
    lines << QStringLiteral("РасчСчет=") + account;
  for (const BankDocument& d : file.documents) {
    lines << QStringLiteral("СекцияДокумент=") + d.kind;
    // A value is one line: a line break in a text would start a field.
    for (const auto& [name, value] : d.fields)
      lines << name + u'=' +
                   QString(value).replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    lines << QStringLiteral("КонецДокумента");
  }
  lines << QStringLiteral("КонецФайла");
  QStringEncoder encoder(codecOf(file.encoding) ? codecOf(file.encoding) : "windows-1251");
  return encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace vh
