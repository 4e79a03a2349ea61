#include "core/register/changewatcher.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/reads.h"

namespace vh {

ChangeWatcher::ChangeWatcher(Database& db, QObject* parent) :
    QObject(parent), m_db(db), m_versionQuery(db.dialect().changeVersionQuery()) {
  m_gather.setSingleShot(true);
  m_gather.setInterval(50);
  connect(&m_gather, &QTimer::timeout, this, &ChangeWatcher::changed);
  connect(&m_timer, &QTimer::timeout, this, &ChangeWatcher::check);
  if (m_versionQuery.isEmpty()) {
    // Notifications come whether or not the program is active; the timer
    // only finds a connection made anew after a break.
    listen();
    m_timer.start(kServerIntervalMs);
  } else {
    check();
  }
}

ChangeWatcher::~ChangeWatcher() = default;

void ChangeWatcher::setActive(bool active) {
  if (m_versionQuery.isEmpty() || active == m_active)
    return;
  m_active = active;
  if (!active) {
    m_timer.stop();
    return;
  }
  check();
  m_timer.start(kFileIntervalMs);
}

void ChangeWatcher::check() {
  if (m_versionQuery.isEmpty()) {
    if (m_listening != m_db.generation()) {
      listen();
      return;
    }
    // A read through the engine's own interface may have taken a
    // notification off the socket; the driver is asked to look for it.
    QSqlDriver* driver = m_db.isOpen() && !m_db.inTransaction() ? m_db.connection().driver() : nullptr;
    if (driver && driver->metaObject()->indexOfMethod("_q_handleNotification()") >= 0)
      QMetaObject::invokeMethod(driver, "_q_handleNotification", Qt::DirectConnection);
    return;
  }
  if (!m_db.isOpen() || m_db.inTransaction())
    return;
  const auto version = attempt([&] { return readValue(m_db, m_versionQuery).value_or(QVariant()).toLongLong(); });
  // A file that cannot be asked now (another program holds it) is asked again
  // on the next tick.
  if (!version)
    return;
  const bool changedSince = m_version >= 0 && *version != m_version;
  m_version = *version;
  if (changedSince)
    emit changed();
}

void ChangeWatcher::listen() {
  if (!m_db.isOpen())
    return;
  QSqlDriver* driver = m_db.connection().driver();
  if (!driver)
    return;
  const QString channel = QLatin1String(Dialect::kChangeChannel);
  if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
    return;
  connect(driver, &QSqlDriver::notification, this, &ChangeWatcher::notified, Qt::UniqueConnection);
  // What changed while nobody listened is looked at once.
  if (m_listening != ~quint64(0))
    m_gather.start();
  m_listening = m_db.generation();
}

void ChangeWatcher::notified(const QString& name, QSqlDriver::NotificationSource source, const QVariant&) {
  // The program's own changes are shown by the windows that made them.
  if (name == QLatin1String(Dialect::kChangeChannel) && source != QSqlDriver::SelfSource)
    m_gather.start();
}

} // namespace vh
