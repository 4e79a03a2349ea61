#pragma once

#include <QObject>
#include <QSqlDriver>
#include <QTimer>

namespace vh {

class Database;

// Notices the changes other connections commit, so that what the program
// shows follows them by itself. A server announces them (the triggers
// notify on one channel when a change is committed); a file is asked for
// its data version twice a second, and only while the program is the
// active one, so that a program left in the background costs nothing.
class ChangeWatcher final : public QObject {
  Q_OBJECT

public:
  explicit ChangeWatcher(Database& db, QObject* parent = nullptr);
  ~ChangeWatcher() override;

  // Whether the file is asked on the timer; becoming active asks at once.
  void setActive(bool active);
  // Asks the file now, or listens again on a server connection made anew.
  void check();

  static constexpr int kFileIntervalMs = 500;
  // A server connection made anew listens again within this time.
  static constexpr int kServerIntervalMs = 1000;

Q_SIGNALS:
  // Another connection committed a change (a few at once are told once).
  void changed();

private:
  void listen();
  void notified(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload);

  Database& m_db;
  QTimer m_timer;
  // Gathers the notifications of one burst of changes into one signal.
  QTimer m_gather;
  QString m_versionQuery;
  qint64 m_version = -1;
  quint64 m_listening = ~quint64(0); // the connection's generation listened on
  bool m_active = false;
};

} // namespace vh
