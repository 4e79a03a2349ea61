#pragma once

class QMenu;

namespace vh {

class CommandHost;

// "Аналитика..." in the reports menu: opens the analytics window beside the
// register, one for the run, shown again where it was.
void addAnalyticsCommands(CommandHost& host, QMenu* reports);

} // namespace vh
