#include "gui/directories/clienteditor.h"

#include "core/directories/clientrepository.h"
#include "core/directories/personrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/directories/contactpersoneditor.h"
#include "gui/directories/dependentlist.h"
#include "gui/directories/directories.h"
#include "gui/directories/editoropening.h"
#include "gui/directories/paymenttermsbox.h"
#include "gui/directories/requisitespart.h"

#include "ui_clienteditor.h"

namespace vh {

namespace {
const QString kDuplicate = QStringLiteral("Данная организация уже числится в клиентах.");
}

ClientEditor::ClientEditor(AppContext& context, QWidget* parent) :
    EntryEditor(context, parent), m_ui(std::make_unique<Ui::ClientEditor>()) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TClientEditForm"));
  const auto persons = [this] { return PersonRepository(m_context.db(), PersonTable::contactPersons()); };
  m_persons = new DependentList(m_ui->ClientNames, m_ui->AddBtn, m_ui->EditBtn, m_ui->DelBtn, false);
  m_persons->entries = [this, persons] { return persons().names(m_id); };
  useDependentEditor(*m_persons,
                     {{QStringLiteral("Новый заказчик"), QStringLiteral("Создать"),
                       QStringLiteral("Редактирование заказчика"), QStringLiteral("Сохранить")},
                      QStringLiteral("Внимание! Удаление заказчика отразится на существующих заказах от данного "
                                     "клиента!\nВы действительно хотите удалить заказчика?"),
                      [this] { return m_id != 0 || storeBeforeFirstPerson(); },
                      [this, persons](const ListEntry& person) {
                        return persons().remove({m_id, organization()}, person, m_context.journal());
                      }},
                     [this] { return std::make_unique<ContactPersonEditor>(m_context, m_id, organization(), this); });
  connect(m_ui->GroupManagerBtn, &QPushButton::clicked, this, &ClientEditor::openClientGroups);
  reloadGroups();
  m_requisites = RequisitesPart::insertInto(this, m_ui->ClientContacts);
  m_terms = new PaymentTermsBox(m_context, PaymentSide::Client, this);
  m_terms->insertInto(m_ui->mainLayout, m_requisites->lastField(), m_ui->OKBtn);
  finishSetup(m_ui->ClientOrganization);
}

ClientEditor::~ClientEditor() = default;

QString ClientEditor::organization() const {
  return m_ui->ClientOrganization->text();
}

bool ClientEditor::load(const QString& organization) {
  const auto client = ClientRepository(m_context.db()).find(organization);
  if (!succeeded(client) || !*client)
    return false;
  m_id = (*client)->id;
  m_storedName = (*client)->organization;
  m_ui->ClientOrganization->setText((*client)->organization);
  // No group is chosen when the client's group was deleted.
  selectComboId(m_ui->ClientGroup, (*client)->groupId);
  m_ui->ClientContacts->setPlainText((*client)->contacts);
  m_persons->reload();
  const auto requisites = RequisitesRepository(m_context.db(), RequisitesRepository::Party::Client).read(m_id);
  if (succeeded(requisites))
    m_requisites->setRequisites(*requisites);
  return m_terms->load(m_id);
}

void ClientEditor::reloadGroups() {
  const auto groups = NamedListRepository(m_context.db(), clientGroupsTable()).entries();
  if (succeeded(groups))
    setComboEntries(m_ui->ClientGroup, *groups, true);
}

void ClientEditor::openClientGroups() {
  openDirectory(m_context, clientGroupsDirectory(), this);
  // The groups may have been renamed or deleted: the user chooses again.
  reloadGroups();
}

bool ClientEditor::storeBeforeFirstPerson() {
  const QString name = organization();
  if (name.isEmpty()) {
    msg::warning(this, QStringLiteral("Поле «Клиент» должно быть заполнено."));
    return false;
  }
  ClientRepository clients(m_context.db());
  const auto taken = clients.nameTaken(name);
  if (!succeeded(taken))
    return false;
  if (*taken) {
    msg::information(this, kDuplicate);
    return false;
  }
  const auto id = clients.insertName(name, m_context.journal());
  if (!succeeded(id))
    return false;
  m_id = *id;
  m_storedName = name;
  return true;
}

bool ClientEditor::save() {
  if (!requireFilled({m_ui->ClientNames, m_ui->ClientOrganization, m_ui->ClientGroup, m_ui->ClientContacts},
                     QStringLiteral("Все поля должны быть заполнены.")) ||
      !m_requisites->acceptable())
    return false;
  // A client is stored before its first contact person, so it exists here.
  const ClientRecord client{m_id, organization(), selectedComboId(m_ui->ClientGroup),
                            selectedComboText(m_ui->ClientGroup), m_ui->ClientContacts->toPlainText()};
  ClientRepository clients(m_context.db());
  // Orders and look-ups find a client by its name: two clients must never share one.
  const auto taken = clients.nameTaken(client.organization, m_id);
  if (!succeeded(taken))
    return false;
  if (*taken) {
    msg::information(this, kDuplicate);
    return false;
  }
  const auto saved = RequisitesRepository(m_context.db(), RequisitesRepository::Party::Client)
                         .saveWith(m_requisites->requisites(), [&]() -> Result<qint64> {
                           if (auto updated = clients.update(client, m_context.journal()); !updated)
                             return updated.error();
                           return m_id;
                         });
  if (!succeeded(saved) || !m_terms->store(m_id, client.organization))
    return false;
  m_storedName = client.organization;
  return true;
}

} // namespace vh
