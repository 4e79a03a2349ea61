#pragma once

#include "core/common/result.h"

class QSqlError;

namespace vh {

class Dialect;

// The failures of the database engine a user can meet, told apart by what he
// can do about them. Each dialect maps its engine's error codes onto these.
enum class EngineFailure {
  Busy,           // another user holds the database for a moment
  DiskFull,       // no room left where the database lives
  ReadOnly,       // no right to write the file or its folder
  Denied,         // the server refused what the user's status does not allow
  Damaged,        // the file is not readable as a database any more
  Unreachable,    // the file or the server cannot be reached
  ConnectionLost, // the server's connection broke off during the action
  TimedOut,       // the server did not answer within the statement time-out
  Other,
};

// What the user reads for a failure of this kind: what happened, then on a
// line of its own what to do.
QString engineFailureText(EngineFailure kind);

// The error for a failure of the engine: our message for its kind, with the
// engine's own text as the detail.
Error engineError(const Dialect& dialect, const QSqlError& error);

// The engine's own text of an error, as the driver reports it.
QString engineText(const QSqlError& error);

} // namespace vh
