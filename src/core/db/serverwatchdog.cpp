#include "core/db/serverwatchdog.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace vh {

namespace {

void shutDown(qintptr socket) {
#ifdef Q_OS_WIN
  ::shutdown(SOCKET(socket), SD_BOTH);
#else
  ::shutdown(int(socket), SHUT_RDWR);
#endif
}

} // namespace

ServerWatchdog::~ServerWatchdog() {
  {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable())
    m_thread.join();
}

void ServerWatchdog::arm(qintptr socket, std::chrono::milliseconds limit) {
  bool wake = false;
  {
    const std::lock_guard lock(m_mutex);
    m_deadline = std::chrono::steady_clock::now() + limit;
    m_socket = socket;
    m_fired = false;
    // A thread asleep until an earlier deadline looks again then: only an
    // idle one needs waking, so that a run of short calls costs no switch.
    wake = m_idle;
    if (!m_thread.joinable())
      m_thread = std::thread([this] { watch(); });
  }
  if (wake)
    m_wake.notify_one();
}

void ServerWatchdog::disarm() {
  const std::lock_guard lock(m_mutex);
  m_deadline.reset();
}

bool ServerWatchdog::fired() const {
  const std::lock_guard lock(m_mutex);
  return m_fired;
}

void ServerWatchdog::watch() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (!m_deadline) {
      m_idle = true;
      m_wake.wait(lock);
      m_idle = false;
      continue;
    }
    if (std::chrono::steady_clock::now() < *m_deadline) {
      m_wake.wait_until(lock, *m_deadline);
      continue;
    }
    // Still the same call, under the lock: the socket is the connection's
    // while the call lasts, so no other connection's can be hit.
    shutDown(m_socket);
    m_fired = true;
    m_deadline.reset();
  }
}

} // namespace vh
