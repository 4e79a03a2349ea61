#include "core/mail/smtpclient.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vh {

namespace {

Q_LOGGING_CATEGORY(lcMail, "verholm.mail")

void initialiseCurl() {
  // Once per process, before the first handle: curl_easy_init would do it
  // implicitly, but not safely if two threads got there first.
  [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
}

struct EasyCleanup final {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiCleanup final {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListCleanup final {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the conversation with the server showed, as far as an error message
// needs it. Only the server's replies and the names of our commands are kept:
// the credentials that follow AUTH never are.
struct Conversation final {
  QStringList replyLines; // of the reply being read
  QString lastReply;      // the last complete reply, lines joined
  QByteArray lastCommand; // "EHLO", "AUTH", "MAIL", "RCPT", "DATA", ...
  QString lastRecipient;  // of the last RCPT
  bool startTlsOffered = false;
  bool inAuthentication = false; // our lines are credentials until the server stops asking
  bool quitting = false;         // the goodbye after a failure tells nothing

  void serverLine(const QString& line) {
    if (quitting)
      return;
    replyLines.append(line);
    // An EHLO reply names an extension a line: "250-STARTTLS".
    if (line.mid(4).trimmed().compare(QStringLiteral("STARTTLS"), Qt::CaseInsensitive) == 0)
      startTlsOffered = true;
    if (line.size() >= 4 && line.at(3) == u'-')
      return; // more lines of this reply follow
    lastReply = replyLines.join(u'\n');
    replyLines.clear();
    if (!line.startsWith(QStringLiteral("334")))
      inAuthentication = false;
  }

  void clientLine(const QByteArray& line) {
    if (inAuthentication)
      return;
    const QByteArray verb = line.split(' ').constFirst().toUpper();
    static const QList<QByteArray> verbs{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT", "RSET"};
    if (!verbs.contains(verb))
      return;
    if (verb == "QUIT") {
      quitting = true;
      return;
    }
    lastCommand = verb;
    inAuthentication = verb == "AUTH";
    if (verb == "RCPT") {
      const qsizetype open = line.indexOf('<');
      const qsizetype close = line.indexOf('>', open);
      lastRecipient = QString::fromLatin1(line.mid(open + 1, close - open - 1));
    }
  }
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* target) {
  if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
    return 0;
  auto* conversation = static_cast<Conversation*>(target);
  const QList<QByteArray> lines = QByteArray(data, static_cast<qsizetype>(size)).split('\n');
  for (QByteArray line : lines) {
    line = line.trimmed();
    if (line.isEmpty())
      continue;
    if (type == CURLINFO_HEADER_IN)
      conversation->serverLine(QString::fromUtf8(line));
    else
      conversation->clientLine(line);
  }
  return 0;
}

struct Upload final {
  const QByteArray& message;
  qsizetype offset = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  const qsizetype wanted = static_cast<qsizetype>(size * count);
  const qsizetype bytes = std::min(wanted, upload->message.size() - upload->offset);
  std::memcpy(buffer, upload->message.constData() + upload->offset, static_cast<size_t>(bytes));
  upload->offset += bytes;
  return static_cast<size_t>(bytes);
}

// Sockets that a program started meanwhile does not inherit.
#ifdef Q_OS_WIN
constexpr int kBothWays = SD_BOTH;
curl_socket_t newSocket(int family, int type, int protocol) {
  return WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}
int closeSocketHandle(curl_socket_t socket) {
  return closesocket(socket);
}
#else
constexpr int kBothWays = SHUT_RDWR;
curl_socket_t newSocket(int family, int type, int protocol) {
  return socket(family, type | SOCK_CLOEXEC, protocol);
}
int closeSocketHandle(curl_socket_t socket) {
  return ::close(socket);
}
#endif

// The connection's sockets, so that a stop request can cut them: libcurl
// says goodbye (QUIT) when a transfer is dropped and would wait for a silent
// server's answer for the whole timeout.
struct Sockets final {
  std::vector<curl_socket_t> open;

  void cut() const {
    for (const curl_socket_t socket : open)
      shutdown(socket, kBothWays);
  }
};

curl_socket_t openSocket(void* target, curlsocktype, curl_sockaddr* address) {
  const curl_socket_t created = newSocket(address->family, address->socktype, address->protocol);
  if (created != CURL_SOCKET_BAD)
    static_cast<Sockets*>(target)->open.push_back(created);
  return created;
}

int closeSocket(void* target, curl_socket_t socket) {
  std::erase(static_cast<Sockets*>(target)->open, socket);
  return closeSocketHandle(socket);
}

struct Attempt final {
  CURLcode code = CURLE_FAILED_INIT; // until libcurl reports the transfer done
  bool cancelled = false;
  QString curlError;
  Conversation conversation;
};

QString hostForUrl(const QString& host) {
  return host.contains(u':') ? u'[' + host + u']' : host;
}

Attempt attempt(const SmtpServer& server, curl_usessl tls, const QString& from, const QStringList& recipients,
                const QByteArray& message, const std::stop_token& stop) {
  const bool implicitTls = server.security == MailSecurity::ImplicitTls;
  const QByteArray url =
      QStringLiteral("%1://%2:%3")
          .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), hostForUrl(server.host))
          .arg(server.port)
          .toUtf8();
  const QByteArray login = server.login.toUtf8();
  const QByteArray password = server.password.toUtf8();
  const QByteArray caFile = server.caFile.toLocal8Bit();
  const QByteArray sender = '<' + from.toLatin1() + '>';
  std::unique_ptr<curl_slist, ListCleanup> rcpt;
  for (const QString& recipient : recipients)
    rcpt.reset(curl_slist_append(rcpt.release(), ('<' + recipient.toLatin1() + '>').constData()));
  // What the callbacks write to is declared before the handles: libcurl
  // still calls them while the handles are cleaned up (closing the connection).
  Attempt result;
  Upload upload{message};
  Sockets sockets;
  char errorText[CURL_ERROR_SIZE] = {};
  const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
  const std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  if (!easy || !multi)
    return result;
  CURL* handle = easy.get();
  const long seconds = static_cast<long>(server.timeout.count());

  curl_easy_setopt(handle, CURLOPT_URL, url.constData());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(tls));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty())
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
  curl_easy_setopt(handle, CURLOPT_USERNAME, login.constData());
  curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.constData());
  curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, rcpt.get());
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, readMessage);
  curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
  curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  // Silence is measured at every step: connecting and greeting, each reply,
  // and the message on its way (less than a byte a second for that long).
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, seconds);
  curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, seconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &sockets);
  curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
  curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &sockets);
  // The debug callback reads the replies; with it set, nothing goes to stderr.
  curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
  curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &result.conversation);
  curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  // The multi interface lets a stop request interrupt any wait at once.
  curl_multi_add_handle(multi.get(), handle);
  const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
  int running = 1;
  while (running > 0) {
    if (stop.stop_requested()) {
      result.cancelled = true;
      sockets.cut();
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
      break;
    if (running > 0)
      curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
  }
  int pending = 0;
  while (CURLMsg* done = curl_multi_info_read(multi.get(), &pending)) {
    if (done->msg == CURLMSG_DONE)
      result.code = done->data.result;
  }
  curl_multi_remove_handle(multi.get(), handle);
  result.curlError =
      errorText[0] ? QString::fromUtf8(errorText).trimmed() : QString::fromUtf8(curl_easy_strerror(result.code));
  return result;
}

// A sentence of ours, then what tells more: the server's own reply when it
// refused something, libcurl's account of the connection otherwise.
QString failureText(const SmtpServer& server, const Attempt& attempt) {
  const Conversation& said = attempt.conversation;
  const QString where = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
  const QString answer = QStringLiteral("\n\nОтвет сервера: ") + said.lastReply;
  const QString details = QStringLiteral("\n\nПодробности: ") + attempt.curlError;
  const bool refused = said.lastReply.startsWith(u'4') || said.lastReply.startsWith(u'5');
  if (refused && said.lastCommand == "RCPT")
    return QStringLiteral("Почтовый сервер отклонил адрес получателя %1.").arg(said.lastRecipient) + answer;
  if (refused && said.lastCommand == "MAIL")
    return QStringLiteral("Почтовый сервер отклонил адрес отправителя %1.").arg(server.login) + answer;
  if (refused && said.lastCommand == "DATA")
    return QStringLiteral("Почтовый сервер не принял письмо.") + answer;
  switch (attempt.code) {
  case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("Почтовый сервер %1 не найден.").arg(server.host) + details;
  case CURLE_COULDNT_CONNECT:
    return QStringLiteral("Не удалось соединиться с почтовым сервером %1.").arg(where) + details;
  case CURLE_OPERATION_TIMEDOUT:
    return QStringLiteral("Почтовый сервер %1 не ответил за %2 с.").arg(where).arg(server.timeout.count()) + details;
  case CURLE_LOGIN_DENIED:
    // Without an AUTH of ours the server offered no LOGIN; its EHLO reply lists what it does offer.
    if (said.lastCommand != "AUTH")
      return QStringLiteral("Почтовый сервер не поддерживает вход по логину и паролю (AUTH LOGIN).") + answer;
    return QStringLiteral("Почтовый сервер не принял логин или пароль.") + answer;
  case CURLE_PEER_FAILED_VERIFICATION:
    return QStringLiteral("Сертификат почтового сервера %1 не прошел проверку: соединение не защищено.").arg(where) +
           details;
  case CURLE_SSL_CACERT_BADFILE:
    return QStringLiteral("Не удалось прочитать файл сертификатов %1.").arg(server.caFile) + details;
  case CURLE_SSL_CONNECT_ERROR:
    return QStringLiteral("Не удалось установить защищенное соединение с почтовым сервером %1.").arg(where) + details;
  case CURLE_USE_SSL_FAILED:
    return QStringLiteral("Почтовый сервер предложил шифрование (STARTTLS), но не включил его; пароль не отправлен.") +
           answer;
  case CURLE_SEND_ERROR:
  case CURLE_RECV_ERROR:
  case CURLE_GOT_NOTHING: return QStringLiteral("Связь с почтовым сервером %1 прервалась.").arg(where) + details;
  default:
    return QStringLiteral("Письмо не отправлено: ошибка связи с почтовым сервером %1.").arg(where) +
           (refused ? answer : details);
  }
}

QString unencryptedRefusal(const SmtpServer& server) {
  return QStringLiteral("Почтовый сервер %1:%2 не предлагает шифрование (STARTTLS). Логин, пароль и письмо не "
                        "отправлены: по незащищенному соединению их может прочитать посторонний.\n\nЕсли сервер "
                        "находится в защищенной сети офиса, отметьте «Разрешить без шифрования» в настройках почты; "
                        "иначе укажите порт 465 или сервер с шифрованием.")
      .arg(server.host)
      .arg(server.port);
}

} // namespace

MailSecurity securityForPort(int port) {
  return port == 465 ? MailSecurity::ImplicitTls : MailSecurity::StartTlsWhenOffered;
}

std::optional<QString> smtpHost(const QString& text) {
  QString host = text.trimmed();
  if (host.startsWith(u'[') && host.endsWith(u']'))
    host = host.mid(1, host.size() - 2);
  unsigned char address[16];
  if (inet_pton(AF_INET, host.toLatin1().constData(), address) == 1 ||
      inet_pton(AF_INET6, host.toLatin1().constData(), address) == 1)
    return host;
  const QString ace = QString::fromLatin1(QUrl::toAce(host, QUrl::AceTransitionalProcessing));
  static const QRegularExpression name(QStringLiteral(
      "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
  if (ace.isEmpty() || ace.size() > 253 || !name.match(ace).hasMatch())
    return std::nullopt;
  return ace;
}

std::optional<int> smtpPort(const QString& text) {
  bool ok = false;
  const int port = text.trimmed().toInt(&ok);
  if (!ok || port < 1 || port > 65535)
    return std::nullopt;
  return port;
}

Result<void> sendMail(const SmtpServer& server, const QString& from, const QStringList& recipients,
                      const QByteArray& message, std::stop_token stop) {
  initialiseCurl();
  // STARTTLS is demanded first, so that a server offering it never sees the
  // password in plain text; only a server that does not offer it at all is
  // asked again without, and only when the office allowed it.
  const bool implicitTls = server.security == MailSecurity::ImplicitTls;
  Attempt outcome = attempt(server, CURLUSESSL_ALL, from, recipients, message, stop);
  if (!implicitTls && outcome.code == CURLE_USE_SSL_FAILED && !outcome.conversation.startTlsOffered) {
    if (!server.allowUnencrypted) {
      const QString text = unencryptedRefusal(server);
      qCWarning(lcMail).noquote() << "mail not sent:" << text;
      return Error{text};
    }
    outcome = attempt(server, CURLUSESSL_NONE, from, recipients, message, stop);
  }
  if (outcome.cancelled || outcome.code == CURLE_ABORTED_BY_CALLBACK)
    return Error{kMailCancelled};
  if (outcome.code == CURLE_OK)
    return {};
  const QString text = failureText(server, outcome);
  qCWarning(lcMail).noquote() << "mail not sent:" << text;
  return Error{text};
}

} // namespace vh
