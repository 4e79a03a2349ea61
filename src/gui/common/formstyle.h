#pragma once

#include <QColor>

#include <initializer_list>

class QGridLayout;
class QWidget;

namespace vh {

// The looks the program's forms share.

// Text in this colour, also while the widget is disabled.
void setTextColor(QWidget* widget, const QColor& color);
void setBold(QWidget* widget);
// The labels named "...Star" beside required fields: a bold red mark.
void markRequiredFields(QWidget* form);
// The captions in the first column of the grids share one width, so that the
// fields of several groups line up; a caption longer than that wraps.
void alignCaptions(std::initializer_list<QGridLayout*> grids);
// What shows only for some records keeps its room while hidden: the form has
// one size whatever it shows.
void keepRoomWhenHidden(std::initializer_list<QWidget*> widgets);
// Hints that show looked-up data stay up long enough to copy a phone number.
void keepHintsLonger(std::initializer_list<QWidget*> widgets);

} // namespace vh
