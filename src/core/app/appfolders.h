#pragma once

#include <QString>

namespace vh {

// Where the program finds the files it ships with and where it keeps the
// user's own. A copy in a folder the user may write to (unpacked from the
// zip, or a build) keeps everything beside itself, as the program always
// did. An installed copy (Program Files, or the Debian package) keeps them in
// the user's folders: %LOCALAPPDATA%\Verholm and Documents\Verholm\Отчеты on
// Windows; ~/.config/verholm, ~/.local/share/verholm and
// ~/Documents/Verholm/Отчеты (their XDG names) on Linux.
struct AppFolders final {
  // The request template, the manual and the language files.
  QString program;
  // config.ini.
  QString config;
  // The default database; the relative paths of config.ini count from here.
  QString data;
  // The documents when config.ini names no folder.
  QString documents;
  bool portable = true;

  // programFolder: the folder of the shipped files (see shippedFilesFolder).
  static AppFolders locate(const QString& programFolder);
  // The folder of the files shipped beside the executable in executableFolder:
  // that folder, or <prefix>/share/verholm for a program installed as
  // <prefix>/bin/verholm.
  static QString shippedFilesFolder(const QString& executableFolder);
};

} // namespace vh
