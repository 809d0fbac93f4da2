# Installation under a prefix and the Debian package: the programs, the shipped data folder
# (read-only once installed: each user gets a copy, see trova_cartella_dati), the icons, the
# menu entry, the AppStream metadata and the manual.
include(GNUInstallDirs)

set(QUINTARO_ICONE ${CMAKE_BINARY_DIR}/icone)
set(QUINTARO_DIMENSIONI_ICONA 16 32 48 64 128 256)
set(QUINTARO_FILE_ICONE "")
foreach(n ${QUINTARO_DIMENSIONI_ICONA})
  list(APPEND QUINTARO_FILE_ICONE ${QUINTARO_ICONE}/quintaro-${n}.png)
endforeach()
add_custom_command(OUTPUT ${QUINTARO_FILE_ICONE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUINTARO_ICONE}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:quintaro-genera-icona> --png ${QUINTARO_ICONE}
  DEPENDS quintaro-genera-icona
  COMMENT "Icone PNG dell'applicazione")
add_custom_target(icone ALL DEPENDS ${QUINTARO_FILE_ICONE})

install(TARGETS quintaro quintaro-batch quintaro-meteo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/archivi_pareti/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quintaro/archivi_pareti
  PATTERN ".keep" EXCLUDE)
foreach(n ${QUINTARO_DIMENSIONI_ICONA})
  install(FILES ${QUINTARO_ICONE}/quintaro-${n}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps RENAME quintaro.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/archivi_pareti/quintaro_icon1.ico
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME quintaro.ico)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quintaro.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/it.quintaro.Quintaro.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Project files (*.quintaro) open in the program on a double click; shared-mime-info's and
# desktop-file-utils' triggers rebuild their caches when the package is installed.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quintaro-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quintaro.xml)
# The manual with the images it shows, so that the page opened from the doc folder is whole.
file(GLOB QUINTARO_FIGURE_MANUALE ${CMAKE_SOURCE_DIR}/archivi_pareti/manuale_*.png)
install(FILES ${CMAKE_SOURCE_DIR}/archivi_pareti/quintaro_novembre.htm
  ${QUINTARO_FIGURE_MANUALE}
  ${CMAKE_CURRENT_LIST_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog that also gives the version (see the top CMakeLists.txt), compressed the
# Debian way: no name or time stamp inside, so the same text gives the same file.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  COMMENT "Changelog compresso")
set(QUINTARO_MAN "")
foreach(p quintaro quintaro-batch quintaro-meteo)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${p}.1.gz
    COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/${p}.1 > ${CMAKE_BINARY_DIR}/${p}.1.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${p}.1)
  list(APPEND QUINTARO_MAN ${CMAKE_BINARY_DIR}/${p}.1.gz)
endforeach()
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${QUINTARO_MAN}
  COMMENT "Changelog e pagine di manuale compressi")
install(FILES ${QUINTARO_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quintaro maintainers <maintainers@users.noreply.c-seed-fa941857.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Simulazione in regime variabile di un ambiente riscaldato da pompa di calore")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Calcolatore termotecnico: stagione di riscaldamento di un ambiente\n delimitato da una parete multistrato, pompa di calore con regolazione PI,\n tabulato e grafici.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime libraries the programs link, as dpkg-shlibdeps finds them (the Qt 6 runtime
# packages, the C and C++ libraries); the fonts and Qt's Italian texts are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n")
include(CPack)
