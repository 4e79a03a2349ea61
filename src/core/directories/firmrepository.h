#pragma once

#include "core/common/result.h"
#include "core/directories/namedlistrepository.h"

#include <optional>

namespace vh {

class Database;
class JournalWriter;

// Which closing documents a firm issues for its orders.
enum class ClosingDocuments { ActAndVatInvoice = 0, Upd = 1 };

// One of the forwarder's own firms, on whose behalf documents are issued.
// Its requisites are kept by RequisitesRepository.
struct Firm final {
  qint64 id = 0;
  QString name;
  QString phones;
  QString bankDetails; // several lines, printed one by one on the invoice
  bool isDefault = false;
  bool vatPayer = false;
  int internationalVatRate = 0; // per cent, for international carriage and its forwarding
  QString director;
  QString directorPosition = QStringLiteral("Генеральный директор");
  QString accountant;
  QString accountantPosition = QStringLiteral("Главный бухгалтер");
  QString numberPrefix; // before the number of every document the firm issues
  ClosingDocuments closingDocuments = ClosingDocuments::ActAndVatInvoice;
};

NamedTable firmsTable();

// The own firms a document can be issued from, as the document windows offer them.
struct FirmChoice final {
  QStringList names;   // in the order they were entered
  QString defaultName; // the firm marked as default (the last one when several are); empty when none is
};

class FirmRepository final {
public:
  explicit FirmRepository(Database& db) : m_db(db) {}

  Result<std::optional<Firm>> byName(const QString& name);
  Result<FirmChoice> choice();
  // Both write their journal entry with the change; the default mark is left as it is.
  Result<qint64> create(const Firm& firm, JournalWriter& journal);
  // Stores the firm's fields under its ID; the journal names the firm as it was called before.
  Result<void> update(const Firm& firm, const QString& oldName, JournalWriter& journal);
  // Makes the firm of this name the only default one; an error when no firm has the name.
  Result<void> setDefault(const QString& name);

private:
  Database& m_db;
};

} // namespace vh
