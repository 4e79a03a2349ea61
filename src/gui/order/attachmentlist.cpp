#include "gui/order/attachmentlist.h"

#include "core/order/attachmentcopies.h"
#include "core/order/orderrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/guarded.h"

#include "ui_ordereditor.h"

#include <QDir>
#include <QUrl>

namespace vh {

namespace {

const QString kAllFiles = QStringLiteral("Все файлы (*)");

AttachmentEntry entryOf(const QListWidgetItem* item) {
  return {item->data(Qt::UserRole + 1).toString(), item->data(Qt::UserRole).toString()};
}

QListWidgetItem* attachmentItem(const AttachmentEntry& entry) {
  auto* item = new QListWidgetItem(entry.isNew() ? QDir::toNativeSeparators(entry.text) : entry.text);
  item->setData(Qt::UserRole, entry.newPath);
  item->setData(Qt::UserRole + 1, entry.text);
  item->setToolTip(entry.isNew() ? QStringLiteral("Новый файл: %1").arg(QDir::toNativeSeparators(entry.newPath))
                                 : QStringLiteral("Сохранен с заказом"));
  return item;
}

// The account the copies of stored files are written for.
QString accountName(const QString& fallback) {
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty())
      return name;
  }
  return fallback;
}

} // namespace

AttachmentList::AttachmentList(QWidget* parent) : QListWidget(parent) {}

void AttachmentList::attach(AppContext& context, const Ui::OrderEditor& ui) {
  m_context = &context;
  m_fileButtons = {ui.DelFileBtn, ui.OpenFileBtn, ui.SaveFileBtn};
  setMinimumHeight(fontMetrics().lineSpacing() * 4 + 12);
  connect(ui.AddFileBtn, &QPushButton::clicked, this, &AttachmentList::addFile);
  connect(ui.DelFileBtn, &QPushButton::clicked, this, &AttachmentList::removeFile);
  connect(ui.OpenFileBtn, &QPushButton::clicked, this, &AttachmentList::openFile);
  connect(ui.SaveFileBtn, &QPushButton::clicked, this, &AttachmentList::saveFile);
  connect(this, &QListWidget::currentRowChanged, this, &AttachmentList::updateButtons);
  connect(this, &QListWidget::itemDoubleClicked, this, &AttachmentList::openFile);
}

void AttachmentList::setStored(qint64 orderId, const QStringList& names) {
  m_orderId = orderId;
  clear();
  for (const QString& name : names)
    addItem(attachmentItem({name, {}}));
  updateButtons();
}

QList<AttachmentEntry> AttachmentList::attachments() const {
  QList<AttachmentEntry> entries;
  for (int row = 0; row < count(); ++row)
    entries.append(entryOf(item(row)));
  return entries;
}

void AttachmentList::updateButtons() {
  const bool selected = currentItem() != nullptr;
  for (QPushButton* button : std::as_const(m_fileButtons))
    button->setEnabled(selected);
}

void AttachmentList::addFile() {
  const QString path = FileDialogs::instance().openFile(window(), QStringLiteral("Прикрепить файл"), kAllFiles);
  if (path.isEmpty())
    return;
  const AttachmentEntry entry{path, path};
  // Stored files are told apart by name, so one order cannot hold two of a name.
  for (const AttachmentEntry& listed : attachments()) {
    if (listed.fileName().compare(entry.fileName(), Qt::CaseInsensitive) == 0) {
      msg::warning(window(), QStringLiteral("Файл с именем «%1» уже прикреплен к заказу.\n"
                                            "Переименуйте файл или удалите из списка прежний.")
                                 .arg(entry.fileName()));
      return;
    }
  }
  addItem(attachmentItem(entry));
  setCurrentRow(count() - 1);
}

void AttachmentList::removeFile() {
  delete currentItem();
  updateButtons();
}

QByteArray AttachmentList::storedContent(const QString& name) {
  const std::optional<QByteArray> content = unwrap(OrderRepository(m_context->db()).attachmentContent(m_orderId, name));
  if (!content)
    fail(QStringLiteral("Файл «%1» не найден в базе данных.").arg(name));
  return *content;
}

void AttachmentList::openFile() {
  const QListWidgetItem* item = currentItem();
  if (!item)
    return;
  const AttachmentEntry entry = entryOf(item);
  QString path = entry.newPath;
  if (!entry.isNew()) {
    // A stored file opens from a fresh copy in the user's own folder.
    const bool written = guarded(window(), [&] {
      const QByteArray content = storedContent(entry.text);
      const QString folder = unwrap(attachmentCopyFolder(accountName(m_context->session().user.login)));
      path = unwrap(writeAttachmentCopy(folder, entry.text, content));
    });
    if (!written)
      return;
  }
  if (!Desktop::instance().open(QUrl::fromLocalFile(path)))
    msg::warning(window(), QStringLiteral("Не удается открыть файл «%1».").arg(QDir::toNativeSeparators(path)));
}

void AttachmentList::saveFile() {
  const QListWidgetItem* item = currentItem();
  if (!item)
    return;
  const AttachmentEntry entry = entryOf(item);
  const QString target =
      FileDialogs::instance().saveFile(window(), QStringLiteral("Сохранить файл"), entry.fileName(), kAllFiles);
  if (target.isEmpty())
    return;
  guarded(window(), [&] {
    const QByteArray content = entry.isNew() ? unwrap(readFileContent(entry.newPath)) : storedContent(entry.text);
    unwrap(writeFileContent(target, content));
  });
}

} // namespace vh
