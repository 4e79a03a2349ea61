#pragma once

#include "core/common/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

// An e-mail address as the envelope and the headers carry it: the local part
// in ASCII as typed, the domain in its ASCII (IDNA) form; nothing when the
// text is not one address. Angle brackets around it are dropped.
std::optional<QString> mailAddress(const QString& text);

// The recipients typed into one box, separated by commas, semicolons or
// blanks. An error names the first part that is not an address; an empty
// text is an error too.
Result<QStringList> mailAddressList(const QString& text);

} // namespace vh
