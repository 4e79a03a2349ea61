#pragma once

#include "core/common/result.h"
#include "gui/common/messages.h"

#include <utility>

class QWidget;

namespace vh {

// Turns an error result into the Failure that guarded() reports.
template <typename T> T unwrap(Result<T> result) {
  if (!result)
    throw Failure{result.error()};
  return std::move(result).value();
}

inline void unwrap(const Result<void>& result) {
  if (!result)
    throw Failure{result.error()};
}

// Runs fn, in which repositories' results are unwrapped; a failure is shown
// over parent, the rest of fn skipped, and false returned.
template <typename Fn> bool guarded(QWidget* parent, Fn&& fn) {
  const Result<void> done = attempt(std::forward<Fn>(fn));
  if (!done)
    msg::failure(parent, done.error());
  return done.ok();
}

} // namespace vh
