#pragma once

#include <QString>

#include <pugixml.hpp>

namespace vh {

// Text inside a WordprocessingML run (<w:r>).

// Removes what XML 1.0 cannot carry (control characters other than tab and
// line breaks) and turns "\r\n" and "\r" into "\n".
QString documentText(const QString& text);

// Sets the text of the <w:t> element t. A line break in text becomes <w:br/>
// and a tab <w:tab/>, each followed by a new <w:t> in the same run, so the
// inserted text keeps the run's formatting.
void setRunText(pugi::xml_node t, const QString& text);

} // namespace vh
