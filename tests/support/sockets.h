#pragma once

#include <QtGlobal>

// The few socket calls of the test servers, the same on Linux and on Windows.
#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>

namespace vh::test::sockets {

#ifdef Q_OS_WIN
using Length = int;
using PollFd = WSAPOLLFD;
constexpr int kNoSignal = 0;
constexpr int kShutWrite = SD_SEND;

// Not inherited by a program started meanwhile, as SOCK_CLOEXEC elsewhere.
inline int open(int type) {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started)
    return -1;
  const SOCKET made = WSASocketW(AF_INET, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  return made == INVALID_SOCKET ? -1 : int(made);
}
inline int accept(int listener) {
  const SOCKET client = ::accept(SOCKET(listener), nullptr, nullptr);
  return client == INVALID_SOCKET ? -1 : int(client);
}
inline void close(int socket) {
  closesocket(SOCKET(socket));
}
inline int poll(PollFd* fds, unsigned count, int timeoutMs) {
  return WSAPoll(fds, count, timeoutMs);
}
inline bool interrupted() {
  return false;
}
#else
using Length = socklen_t;
using PollFd = pollfd;
constexpr int kNoSignal = MSG_NOSIGNAL;
constexpr int kShutWrite = SHUT_WR;

inline int open(int type) {
  return ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
}
inline int accept(int listener) {
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}
inline void close(int socket) {
  ::close(socket);
}
inline int poll(PollFd* fds, unsigned count, int timeoutMs) {
  return ::poll(fds, count, timeoutMs);
}
inline bool interrupted() {
  return errno == EINTR;
}
#endif

// Waits for data to read on a socket.
inline PollFd readable(int socket) {
  PollFd poll{};
  poll.fd = decltype(poll.fd)(socket);
  poll.events = POLLIN;
  return poll;
}

inline sockaddr_in loopback(quint16 port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Binds a socket to a loopback port the system picks; that port, or 0.
inline quint16 bindLoopback(int socket) {
  sockaddr_in address = loopback(0);
  Length length = sizeof address;
  if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.sin_port);
}

} // namespace vh::test::sockets
