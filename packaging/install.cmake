# Installation: the Debian package (cpack -G DEB in the build folder) and the
# folder that scripts/build-windows.sh turns into the zip and the installer.
# On Windows everything lies beside verholm.exe; on Linux the program goes to
# bin/ and its files to share/verholm/, where it looks for them.
include(GNUInstallDirs)
if(WIN32)
  set(VERHOLM_INSTALL_BIN .)
  set(VERHOLM_INSTALL_FILES .)
else()
  set(VERHOLM_INSTALL_BIN ${CMAKE_INSTALL_BINDIR})
  set(VERHOLM_INSTALL_FILES ${CMAKE_INSTALL_DATADIR}/verholm)
endif()

install(TARGETS verholm RUNTIME DESTINATION ${VERHOLM_INSTALL_BIN})
install(FILES ${PROJECT_SOURCE_DIR}/resources/БланкЗаявки.docx DESTINATION ${VERHOLM_INSTALL_FILES})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help ${PROJECT_SOURCE_DIR}/resources/lang
  DESTINATION ${VERHOLM_INSTALL_FILES})
if(NOT WIN32)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/verholm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/logo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME verholm.svg)
endif()

# The Debian package: verholm_<version>_amd64.deb. The libraries it links are
# found by dpkg-shlibdeps; the Qt plugins it loads and the translations are
# named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verholm)
set(CPACK_PACKAGE_VENDOR Verholm)
set(CPACK_PACKAGE_CONTACT "Verholm <support@verholm.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Order register of an international road haulage forwarder")
set(CPACK_PACKAGE_DESCRIPTION
  "Registers haulage orders, matches clients with carriers, vehicles and drivers, tracks payments and writes order requests and invoices.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, libqt6svg6, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
