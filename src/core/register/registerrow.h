#pragma once

#include "core/common/money.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace vh {

// The texts of a register's rows, each kept once. Clients, carriers, routes
// and authors repeat from row to row, so a row holds only the place of each
// of its texts here: copying or freeing a row touches no text, and a large
// register costs a few numbers per order instead of a string apiece.
class RegisterTexts final {
public:
  using Ref = quint32;

  const QString& operator[](Ref ref) const { return m_texts[ref]; }
  // The place of a new text; every empty text has place 0.
  Ref add(QString text) {
    if (text.isEmpty())
      return 0;
    m_texts.push_back(std::move(text));
    return Ref(m_texts.size() - 1);
  }

private:
  std::vector<QString> m_texts{QString()};
};

// One order as the register lists it.
struct RegisterRow final {
  enum Text {
    Client,
    ContactPerson,
    VehicleType,
    Route,
    Cargo,
    Receiver,
    Expedition,
    Carrier,
    Plate,
    Driver,
    Currency,
    Author,
    ColorText, // the author's order colour, see colortext.h
    TextCount
  };

  qint64 id = 0;
  QDateTime start;
  QDateTime end;
  Money sum;
  Money clientSum;
  Money clientRub;
  Money carrierRub;
  Money profit;
  Money margin; // negative for an order that loses money
  // Its texts by their place in the register's texts.
  std::array<RegisterTexts::Ref, TextCount> texts{};

  // The client has not covered the order amount: its rouble cell shows in red.
  bool underpaid() const { return sum > clientSum; }
};

// A register as read: its rows in the order of their numbers, and their texts.
struct RegisterRows final {
  std::vector<RegisterRow> rows;
  RegisterTexts texts;

  const QString& text(const RegisterRow& row, RegisterRow::Text which) const { return texts[row.texts[which]]; }
};

} // namespace vh
