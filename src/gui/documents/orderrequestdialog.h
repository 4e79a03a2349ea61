#pragma once

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class OrderRequestDialog;
}

namespace vh {

class AppContext;
class AsyncJob;
class MailDialog;

// "Заявка": the order request to the carrier. The user picks the firm the
// request comes from and the penalty texts; the request is made from the
// template next to the program, saved as "Заявка_{ID}.docx" and opened, or
// mailed to the carrier.
class OrderRequestDialog final : public QDialog {
  Q_OBJECT

public:
  explicit OrderRequestDialog(AppContext& context, QWidget* parent = nullptr);
  ~OrderRequestDialog() override;

  // Fills the window for the order: the firms with the default one chosen
  // and the stored penalty texts. False when they cannot be read (the user
  // was told).
  bool prepare(qint64 orderId);

  // Stores the penalty texts, then makes and saves the request; the saved
  // file's path, or nothing when it could not be made (the user was told).
  std::optional<QString> buildRequest();
  // The request last saved by this window.
  QString lastDocument() const { return m_lastDocument; }

  void makeRequest();
  // Asks for the recipient and the mail account, makes the request and sends
  // it in the background; the window closes once the server has taken it.
  void sendByMail();

private:
  std::unique_ptr<Ui::OrderRequestDialog> m_ui;
  AppContext& m_context;
  qint64 m_orderId = 0;
  QString m_lastDocument;
  // Children of this window.
  MailDialog* m_mail = nullptr;
  AsyncJob* m_sending;
};

} // namespace vh
