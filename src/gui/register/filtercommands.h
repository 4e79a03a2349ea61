#pragma once

#include <QObject>

namespace vh {

class OrderFilterDialog;
class RegisterWindow;

// The register's "Фильтр..." and "Удалить фильтр". Owns the filter window,
// created once with the main window, so its criteria last for the run.
class FilterCommands final : public QObject {
  Q_OBJECT

public:
  explicit FilterCommands(RegisterWindow& main);

  OrderFilterDialog* form() const { return m_form; }

  void chooseFilter();
  void removeFilter();

private:
  RegisterWindow& m_main;
  OrderFilterDialog* m_form = nullptr;
};

} // namespace vh
