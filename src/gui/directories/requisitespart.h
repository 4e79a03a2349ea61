#pragma once

#include "core/directories/requisites.h"

#include <QGroupBox>
#include <QHash>
#include <QLineEdit>

namespace vh {

// The legal and bank details of a party, the same in the client, carrier
// and firm editors. A Russian number that fails its check is marked as it is
// typed (red, with the reason as its hint) and refused on saving.
class RequisitesPart final : public QGroupBox {
  Q_OBJECT

public:
  explicit RequisitesPart(QWidget* parent = nullptr);

  // Puts the part into an editor above its row of buttons (the last item of
  // its layout), with the tab order running from after through the part to OKBtn.
  static RequisitesPart* insertInto(QWidget* editor, QWidget* after);

  Requisites requisites() const;
  void setRequisites(const Requisites& requisites);
  // False, after a warning naming the field and with the focus on it, when a
  // number fails its check.
  bool acceptable();
  QWidget* firstField() const { return m_first; }
  QWidget* lastField() const { return m_last; }

private:
  QLineEdit* field(const QString& name) const { return m_fields.value(name); }
  void markField(const QString& name);
  void markAll();

  QHash<QString, QLineEdit*> m_fields;
  QLineEdit* m_first = nullptr;
  QLineEdit* m_last = nullptr;
};

} // namespace vh
