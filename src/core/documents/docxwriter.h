#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vh {

// A plain word-processor document of paragraphs, written as .docx: A4,
// Times New Roman, Russian proofing language.
struct DocxRun final {
  QString text; // line breaks become line breaks within the paragraph
  bool bold = false;
};

struct DocxParagraph final {
  QList<DocxRun> runs; // none: an empty paragraph
  int pointSize = 12;
  bool centred = false;
  bool keepWithNext = false; // on the same page as the next paragraph
};

Result<QByteArray> writeDocx(const QList<DocxParagraph>& paragraphs, const QString& title);

} // namespace vh
