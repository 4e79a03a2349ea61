#include "gui/directories/requisitespart.h"

#include "gui/common/messages.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vh {

namespace {

struct FieldSpec final {
  const char* name;
  const char16_t* caption;
  int maxLength;
};

// Two columns: the party itself on the left, its bank on the right; a foreign
// party's numbers under the bank.
const FieldSpec kLeft[] = {
    {"FullName", u"Полное наименование:", 500},
    {"Country", u"Страна:", 100},
    {"INN", u"ИНН:", 12},
    {"KPP", u"КПП:", 9},
    {"OGRN", u"ОГРН/ОГРНИП:", 15},
    {"LegalAddress", u"Юридический адрес:", 500},
    {"PostalAddress", u"Почтовый адрес:", 500},
};
const FieldSpec kRight[] = {
    {"BankName", u"Банк:", 255},
    {"BIK", u"БИК:", 9},
    {"CorrAccount", u"Корр. счет:", 20},
    {"Account", u"Расчетный счет:", 20},
    {"ForeignTaxId", u"Налоговый номер (иностр.):", 50},
    {"ForeignRegNumber", u"Рег. номер (иностр.):", 50},
    {"IBAN", u"IBAN:", 34},
    {"SWIFT", u"SWIFT:", 11},
};

// The fields whose numbers have check digits.
const QStringList kChecked{QStringLiteral("INN"), QStringLiteral("KPP"),         QStringLiteral("OGRN"),
                           QStringLiteral("BIK"), QStringLiteral("CorrAccount"), QStringLiteral("Account")};

const QString kFaultStyle = QStringLiteral("QLineEdit { background: #fde7e7; border: 1px solid #c62828; }");

} // namespace

RequisitesPart::RequisitesPart(QWidget* parent) : QGroupBox(QStringLiteral("Реквизиты"), parent) {
  setObjectName(QStringLiteral("RequisitesPart"));
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 2);
  grid->setColumnMinimumWidth(1, 260);
  grid->setColumnMinimumWidth(3, 200);
  // Created, and so tabbed through, down the left column, then down the right one.
  const auto addColumn = [&](const auto& specs, int column) {
    int row = 0;
    for (const FieldSpec& spec : specs) {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QString::fromLatin1(spec.name));
      edit->setMaxLength(spec.maxLength);
      auto* label = new QLabel(QString::fromUtf16(spec.caption), this);
      label->setBuddy(edit);
      grid->addWidget(label, row, column);
      grid->addWidget(edit, row, column + 1);
      m_fields.insert(edit->objectName(), edit);
      if (m_last)
        setTabOrder(m_last, edit);
      else
        m_first = edit;
      m_last = edit;
      ++row;
    }
  };
  addColumn(kLeft, 0);
  addColumn(kRight, 2);
  for (const QString& checked : kChecked)
    connect(field(checked), &QLineEdit::textChanged, this, [this, checked] {
      markField(checked);
      // The accounts are checked with the БИК.
      if (checked == u"BIK") {
        markField(QStringLiteral("CorrAccount"));
        markField(QStringLiteral("Account"));
      }
    });
}

RequisitesPart* RequisitesPart::insertInto(QWidget* editor, QWidget* after) {
  auto* part = new RequisitesPart(editor);
  auto* box = qobject_cast<QBoxLayout*>(editor->layout());
  box->insertWidget(box->count() - 1, part);
  setTabOrder(after, part->firstField());
  if (auto* ok = editor->findChild<QPushButton*>(QStringLiteral("OKBtn")))
    setTabOrder(part->lastField(), ok);
  return part;
}

Requisites RequisitesPart::requisites() const {
  Requisites requisites;
  for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
    setRequisiteValue(requisites, it.key(), it.value()->text().trimmed());
  return requisites;
}

void RequisitesPart::setRequisites(const Requisites& requisites) {
  for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
    it.value()->setText(requisiteValue(requisites, it.key()));
  markAll();
}

void RequisitesPart::markField(const QString& name) {
  QLineEdit* edit = field(name);
  const auto fault = requisiteFault(name, edit->text(), field(QStringLiteral("BIK"))->text());
  edit->setStyleSheet(fault ? kFaultStyle : QString());
  edit->setToolTip(fault ? fault->reason : QString());
  edit->setProperty("faulty", bool(fault));
}

void RequisitesPart::markAll() {
  for (const QString& name : kChecked)
    markField(name);
}

bool RequisitesPart::acceptable() {
  const QList<RequisiteFault> faults = requisiteFaults(requisites());
  if (faults.isEmpty())
    return true;
  const RequisiteFault& first = faults.first();
  msg::warning(window(), QStringLiteral("Поле «%1»: %2").arg(first.caption, first.reason));
  field(first.field)->setFocus();
  field(first.field)->selectAll();
  return false;
}

} // namespace vh
