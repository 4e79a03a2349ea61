#pragma once

#include "core/order/orderdata.h"

#include <QListWidget>

class QPushButton;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;

// The files attached to an order: those stored with it and those added since
// it was opened, which are stored with the order when it is saved. A file
// opens from a fresh copy in the user's own folder or is saved where the
// user chooses. One order cannot hold two files of a name.
class AttachmentList final : public QListWidget {
  Q_OBJECT

public:
  explicit AttachmentList(QWidget* parent = nullptr);

  void attach(AppContext& context, const Ui::OrderEditor& ui);

  // The files stored with the order; none for a new order or a duplicate.
  void setStored(qint64 orderId, const QStringList& names);
  QList<AttachmentEntry> attachments() const;

private:
  void addFile();
  void removeFile();
  void openFile();
  void saveFile();
  void updateButtons();
  // The content of a stored file. Throws Failure.
  QByteArray storedContent(const QString& name);

  AppContext* m_context = nullptr;
  qint64 m_orderId = 0;
  QList<QPushButton*> m_fileButtons;
};

} // namespace vh
