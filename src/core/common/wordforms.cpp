#include "core/common/wordforms.h"

namespace vh {

QString counted(quint64 count, const char* one, const char* few, const char* many) {
  const quint64 lastTwo = count % 100;
  const quint64 last = lastTwo % 10;
  const char* word = many;
  if (last == 1 && lastTwo != 11)
    word = one;
  else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
    word = few;
  return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

} // namespace vh
