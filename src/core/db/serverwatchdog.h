#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vh {

// Breaks off a call to the server that gets no answer in time. The server
// ends a statement itself once it runs longer than its statement time-out,
// but a server that does not answer at all (a paused or frozen machine, a
// network that swallows packets) cannot, and the client library would wait
// for ever. The watchdog then shuts the connection's socket down, which ends
// the wait with an error; the connection is lost and made anew by the next
// action.
class ServerWatchdog final {
public:
  ServerWatchdog() = default;
  ~ServerWatchdog();
  ServerWatchdog(const ServerWatchdog&) = delete;
  ServerWatchdog& operator=(const ServerWatchdog&) = delete;

  // Watches a call on socket from now on, for at most limit.
  void arm(qintptr socket, std::chrono::milliseconds limit);
  // The call is over.
  void disarm();
  // Whether the call watched last was broken off.
  bool fired() const;

private:
  void watch();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<std::chrono::steady_clock::time_point> m_deadline;
  qintptr m_socket = -1;
  bool m_fired = false;
  bool m_idle = false; // waiting for a call, with no deadline to wake at
  bool m_stop = false;
  std::thread m_thread; // started by the first call watched
};

} // namespace vh
