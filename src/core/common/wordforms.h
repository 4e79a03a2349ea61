#pragma once

#include <QString>

namespace vh {

// A count with its noun in the Russian form the count asks for: one ("1
// строка", "21 строка"), a few ("2 строки", "34 строки") or many ("5 строк",
// "11 строк", "31 строк" never). The forms are given in UTF-8.
QString counted(quint64 count, const char* one, const char* few, const char* many);

} // namespace vh
