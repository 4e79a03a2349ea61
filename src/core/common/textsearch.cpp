#include "core/common/textsearch.h"

namespace vh {

QString foldForSearch(QStringView text) {
  QString folded = text.toString().toLower();
  folded.replace(QChar(0x0451), QChar(0x0435)); // ё → е
  return folded;
}

} // namespace vh
