#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vh {

// Placeholder texts ("$ROUTE$", dollars included) and what replaces them.
using Placeholders = QHash<QString, QString>;

// Fills a .docx template: every occurrence of a placeholder in the body,
// the headers and the footers is replaced, also where the word processor
// split it over several runs of one paragraph. The text of a paragraph is
// read once, so a value that contains a placeholder stays as it is. A value
// keeps the formatting of the run in which its placeholder begins; its line
// breaks become line breaks of the document. Texts that are not placeholders
// are left alone, dollars and all.
Result<QByteArray> fillDocxTemplate(const QByteArray& docx, const Placeholders& values);

} // namespace vh
