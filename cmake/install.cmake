# The installation (cmake --install, and the Debian package made from it by CPack): the four
# programs in bin/, the shipped data in share/q4/ where the programs look for it, and the
# files a desktop expects in their standard places.

set(Q4_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/q4)

foreach(program q4 JQW buzo MakeVR3)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The modules q4 loads for the commands that need them, in a folder of the library directory.
foreach(module q4ical q4sync q4pdf)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/q4)
  endif()
endforeach()
install(FILES ${Q4_BIN_DIR}/V_Kal.VR3 DESTINATION ${Q4_DATA_INSTALL_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help DESTINATION ${Q4_DATA_INSTALL_DIR}
        FILES_MATCHING PATTERN "*.html")

# The manual pages are German only: the same page serves the German and every other locale.
file(GLOB q4_manual_pages ${PROJECT_SOURCE_DIR}/data/man/*.1)
install(FILES ${q4_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${q4_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/q4.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/q4.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/q4-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME q4.xml)

install(FILES ${PROJECT_SOURCE_DIR}/data/icons/q4.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/q4-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME q4.png)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/completion/q4.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME q4)
# Debian's zsh reads the vendor folder under /usr, every other prefix has site-functions; the
# choice is made at install time, when the package's prefix is known.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(q4_zsh_dir vendor-completions)
  else()
    set(q4_zsh_dir site-functions)
  endif()
  file(INSTALL \"${PROJECT_SOURCE_DIR}/data/completion/_q4\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${q4_zsh_dir}\")")

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME q4)
set(CPACK_PACKAGE_VENDOR "Q4")
set(CPACK_PACKAGE_CONTACT "Q4 <q4@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Terminkalender mit Fenstern, Kommandozeile und Wecker")
set(CPACK_PACKAGE_DESCRIPTION "Persönlicher Terminkalender: Termine mit Wiedervorlagen und Alarmen, \
Kalender in allen Kalendersystemen, Feiertage und Übersichten als PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, as dpkg-shlibdeps finds them; the icon cache and the
# file types are refreshed by the desktop's own triggers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
