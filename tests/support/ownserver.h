#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vh::test {

// A throwaway PostgreSQL server of one test's own (scripts/test-postgres.sh),
// for what would disturb the tests sharing the suite's server: restarting it.
// Stopped and removed with the object.
class OwnServer final {
public:
  OwnServer();
  ~OwnServer();
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  // The address of its "postgres" database, empty and ready for a schema.
  QString address() const;
  // Ends every connection and starts again on the same port, as a nightly
  // maintenance restart does.
  void restart();

private:
  void script(const char* action);

  QTemporaryDir m_state;
};

// The server process serving a connection, stopped while the object lives:
// a server that keeps the connection but no longer answers.
class PausedBackend final {
public:
  explicit PausedBackend(qint64 pid);
  ~PausedBackend();
  PausedBackend(const PausedBackend&) = delete;
  PausedBackend& operator=(const PausedBackend&) = delete;

private:
  qint64 m_pid;
};

} // namespace vh::test
