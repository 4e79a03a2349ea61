#include "support/httpserver.h"

#include "support/sockets.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vh::test {

namespace {

// A client that connects and sends nothing must not stall the server for long.
constexpr int kReadTimeoutMs = 5000;
constexpr qsizetype kMaxRequestBytes = 64 * 1024;

QByteArray reasonPhrase(int status) {
  switch (status) {
  case 200: return "OK";
  case 301: return "Moved Permanently";
  case 302: return "Found";
  case 404: return "Not Found";
  case 500: return "Internal Server Error";
  case 503: return "Service Unavailable";
  default: return "Status";
  }
}

void sendAll(int fd, const QByteArray& data) {
  qsizetype sent = 0;
  while (sent < data.size()) {
    const auto n = ::send(fd, data.constData() + sent, static_cast<int>(data.size() - sent), sockets::kNoSignal);
    if (n < 0 && sockets::interrupted())
      continue;
    if (n <= 0)
      return;
    sent += n;
  }
}

// The path of a target, for a plain "/a?b" as for "http://host/a?b" through a proxy.
QString pathOf(const QString& target) {
  if (target.startsWith(u'/'))
    return target.section(u'?', 0, 0);
  return QUrl(target).path();
}

} // namespace

HttpServer::HttpServer() {
  // The server thread is woken by a datagram to a loopback socket of its
  // own: a pipe would do on Linux, but Windows polls only sockets.
  m_listener = sockets::open(SOCK_STREAM);
  m_port = sockets::bindLoopback(m_listener);
  m_wake[0] = sockets::open(SOCK_DGRAM);
  m_wake[1] = sockets::open(SOCK_DGRAM);
  const sockaddr_in wake = sockets::loopback(sockets::bindLoopback(m_wake[0]));
  if (m_port == 0 || ::listen(m_listener, 16) != 0 || ntohs(wake.sin_port) == 0 ||
      ::connect(m_wake[1], reinterpret_cast<const sockaddr*>(&wake), sizeof wake) != 0)
    qFatal("cannot start the test HTTP server: %s", strerror(errno));
  m_thread = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
  const char stop = 's';
  ::send(m_wake[1], &stop, 1, 0);
  m_thread.join();
  sockets::close(m_listener);
  sockets::close(m_wake[0]);
  sockets::close(m_wake[1]);
}

QString HttpServer::url() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HttpServer::serve(const QString& target, Response response) {
  const std::lock_guard lock(m_mutex);
  m_routes.insert(target, std::move(response));
}

void HttpServer::serveAll(Response response) {
  const std::lock_guard lock(m_mutex);
  m_fallback = std::move(response);
}

HttpServer::Response HttpServer::file(const QString& path, const QByteArray& contentType) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly))
    qFatal("cannot read the test file %s", qPrintable(path));
  return Response{200, source.readAll(), {{"Content-Type", contentType}}, false};
}

QList<HttpServer::Request> HttpServer::requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

HttpServer::Response HttpServer::responseFor(const QString& target) const {
  const std::lock_guard lock(m_mutex);
  if (const auto exact = m_routes.constFind(target); exact != m_routes.cend())
    return *exact;
  if (const auto byPath = m_routes.constFind(pathOf(target)); byPath != m_routes.cend())
    return *byPath;
  return m_fallback.value_or(Response{404, "Not Found", {{"Content-Type", "text/plain"}}, false});
}

// Waits for data on fd; false on a timeout or when the server is stopping.
bool HttpServer::waitReadable(int fd) const {
  sockets::PollFd fds[2] = {sockets::readable(fd), sockets::readable(m_wake[0])};
  for (;;) {
    const int ready = sockets::poll(fds, 2, fd == m_listener ? -1 : kReadTimeoutMs);
    if (ready < 0 && sockets::interrupted())
      continue;
    return ready > 0 && !(fds[1].revents & POLLIN) && fds[0].revents;
  }
}

void HttpServer::run() {
  std::vector<int> held;
  while (waitReadable(m_listener)) {
    const int client = sockets::accept(m_listener);
    if (client < 0)
      continue;
    switch (answer(client)) {
    case Outcome::Answered: sockets::close(client); break;
    case Outcome::Held: held.push_back(client); break;
    case Outcome::Delayed: break;
    }
  }
  for (const int client : held)
    sockets::close(client);
  for (std::thread& thread : m_delayed)
    thread.join();
}

void HttpServer::answerLater(int client, QByteArray out, std::chrono::milliseconds delay) const {
  sockets::PollFd wake = sockets::readable(m_wake[0]);
  if (sockets::poll(&wake, 1, static_cast<int>(delay.count())) == 0) {
    sendAll(client, out);
    ::shutdown(client, sockets::kShutWrite);
  }
  sockets::close(client);
}

HttpServer::Outcome HttpServer::answer(int client) {
  QByteArray head;
  while (!head.contains("\r\n\r\n") && head.size() < kMaxRequestBytes && waitReadable(client)) {
    char buffer[4096];
    const auto n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0)
      return Outcome::Answered;
    head.append(buffer, n);
  }
  const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  if (requestLine.size() < 3)
    return Outcome::Answered;
  Request request{requestLine[0], QString::fromUtf8(requestLine[1]), {}};
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0)
      request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
  }
  {
    const std::lock_guard lock(m_mutex);
    m_requests.append(request);
  }

  const Response response = responseFor(request.target);
  if (response.silent)
    return Outcome::Held;
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers)
    out += name + ": " + value + "\r\n";
  out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (request.method != "HEAD")
    out += response.body;
  if (response.delay.count() > 0) {
    m_delayed.emplace_back([this, client, out, delay = response.delay] { answerLater(client, out, delay); });
    return Outcome::Delayed;
  }
  sendAll(client, out);
  ::shutdown(client, sockets::kShutWrite);
  return Outcome::Answered;
}

} // namespace vh::test
