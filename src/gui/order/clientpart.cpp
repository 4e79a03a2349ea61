#include "gui/order/clientpart.h"

#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/common/listsearch.h"
#include "gui/directories/clienteditor.h"
#include "gui/directories/contactpersoneditor.h"
#include "gui/directories/directories.h"
#include "gui/order/partypicker.h"

#include "ui_ordereditor.h"

namespace vh {

ClientPart::ClientPart(QWidget* parent) : QGroupBox(parent) {}

void ClientPart::attach(AppContext& context, const Ui::OrderEditor& ui) {
  m_context = &context;
  m_lookups.emplace(context.db());
  m_client = ui.ClientName;
  m_contactPerson = ui.ClientFaceCombo;
  keepHintsLonger({m_client, m_contactPerson});
  // Most names start alike ("ООО", "АО", "ИП"): they are found by any part.
  new ListSearch(m_client);

  const auto changed = &QComboBox::currentIndexChanged;
  connect(m_client, changed, this, &ClientPart::clientChanged);
  connect(m_contactPerson, changed, this, &ClientPart::contactPersonChanged);
  const auto clicked = &QAbstractButton::clicked;
  connect(ui.SearchClientBtn, clicked, this, &ClientPart::searchClient);
  connect(ui.AddClientBtn, clicked, this, &ClientPart::addClient);
  connect(ui.AddClientFaceBtn, clicked, this, &ClientPart::addContactPerson);
  connect(ui.ClientManagerBtn, clicked, this, &ClientPart::openClients);
}

void ClientPart::fillLists() {
  setComboEntries(m_client, unwrap(m_lookups->clients()), true);
}

qint64 ClientPart::clientId() const {
  return selectedComboId(m_client);
}

void ClientPart::setClientId(qint64 id) {
  selectComboIdQuietly(m_client, id);
  setComboEntries(m_contactPerson, id == 0 ? QList<ListEntry>() : unwrap(m_lookups->contactPersonsOf(id)), false);
  m_client->setToolTip(id == 0 ? QString() : unwrap(m_lookups->clientContacts(id)));
}

qint64 ClientPart::contactPersonId() const {
  return selectedComboId(m_contactPerson);
}

void ClientPart::setContactPersonId(qint64 id) {
  selectComboIdQuietly(m_contactPerson, id);
  m_contactPerson->setToolTip(id == 0 ? QString() : unwrap(m_lookups->contactPersonPhone(id)));
}

QString ClientPart::clientText() const {
  return selectedComboText(m_client);
}

QString ClientPart::contactPersonText() const {
  return selectedComboText(m_contactPerson);
}

void ClientPart::clientChanged() {
  const qint64 client = clientId();
  guarded(window(), [&] {
    m_client->setToolTip(unwrap(m_lookups->clientContacts(client)));
    setComboEntries(m_contactPerson, unwrap(m_lookups->contactPersonsOf(client)), false);
  });
  m_contactPerson->setToolTip(QString());
}

void ClientPart::contactPersonChanged() {
  guarded(window(), [&] { m_contactPerson->setToolTip(unwrap(m_lookups->contactPersonPhone(contactPersonId()))); });
}

void ClientPart::searchClient() {
  PartyPicker::pickInto(*m_context, PartyPicker::Kind::Client, m_client, window());
  // Closed either way: the contact persons follow the client now shown.
  clientChanged();
}

void ClientPart::addClient() {
  ClientEditor editor(*m_context, window());
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Создание Клиента"), QStringLiteral("Создать"));
  editor.exec();
  // A client is stored with its first contact person, even when the editor is cancelled afterwards.
  guarded(window(), [&] {
    fillLists();
    selectComboIdQuietly(m_client, editor.storedId());
  });
  clientChanged();
  // The client just created is the one the order is for, with his contact person.
  if (editor.storedId() != 0 && chooseOnlyEntry(m_contactPerson))
    contactPersonChanged();
}

void ClientPart::addContactPerson() {
  const qint64 client = clientId();
  if (client == 0)
    return;
  ContactPersonEditor editor(*m_context, client, clientText(), window());
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Новый заказчик"), QStringLiteral("Создать"));
  editor.exec();
  guarded(window(), [&] {
    setComboEntries(m_contactPerson, unwrap(m_lookups->contactPersonsOf(client)), false);
    selectComboIdQuietly(m_contactPerson, editor.storedId());
  });
  contactPersonChanged();
}

void ClientPart::openClients() {
  Q_EMIT directoryOpened();
  openDirectory(*m_context, clientsDirectory(), window());
  guarded(window(), [&] { fillLists(); });
}

} // namespace vh
