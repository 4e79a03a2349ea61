#pragma once

#include "core/debts/debtrepository.h"

#include <QString>

namespace vh {

// Why a new order of a client deserves a second thought: with it the client
// would owe more than his credit limit (his debts in every currency at the
// latest rates, plus the new order), or he is late with a payment. Empty
// when neither; otherwise the lines of the warning, the question last.
// limit: zero for none; newOrderRoubles: the new order's sum in roubles, or
// nothing when its rate is not known.
QString creditWarning(const QString& client, Money limit, const QList<PartyStanding>& standing,
                      std::optional<Money> newOrderRoubles, const QDateTime& now);

} // namespace vh
