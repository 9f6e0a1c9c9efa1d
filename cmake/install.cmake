# Where `cmake --install` puts the program and what it ships, and the Debian
# package CPack makes of it (cpack -G DEB in the build folder).
#   bin/plinkart
#   share/plinkart/drawing/   example drawings, copied into a new drawing folder
#   share/plinkart/help/      the help text (F1)
#   share/applications/plinkart.desktop, share/icons/hicolor/SIZE/apps/plinkart.png
#   share/man/man1/plinkart.1

install(TARGETS plinkart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/drawing/ DESTINATION ${CMAKE_INSTALL_DATADIR}/plinkart/drawing)
install(FILES assets/help/PLINKA.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/plinkart/help)
install(FILES assets/plinkart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the program's own dots, drawn by its graphics library at build time.
add_executable(plinkart_icongen tools/icongen/icongen.cpp)
target_link_libraries(plinkart_icongen PRIVATE plinkart_core)
set(icon_files)
foreach(size 48 64 128)
  set(icon ${CMAKE_BINARY_DIR}/icons/plinkart-${size}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
                     COMMAND plinkart_icongen ${icon} ${size}
                     DEPENDS plinkart_icongen VERBATIM)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME plinkart.png)
  list(APPEND icon_files ${icon})
endforeach()

# The manual page, made from --help and --version, compressed as Debian keeps them.
find_program(HELP2MAN help2man REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/plinkart.1.gz)
add_custom_command(OUTPUT ${man_page}
                   COMMAND ${HELP2MAN} --no-info --section=1 --name "music drawn as coloured dots, played on a PC speaker"
                           --output=${CMAKE_BINARY_DIR}/plinkart.1 $<TARGET_FILE:plinkart>
                   COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/plinkart.1
                   DEPENDS plinkart VERBATIM)
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(plinkart_install_files ALL DEPENDS ${icon_files} ${man_page})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plinkart)
set(CPACK_PACKAGE_VENDOR "the Plinkart project")
set(CPACK_PACKAGE_CONTACT "the Plinkart project <plinkart@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music drawn as a grid of coloured dots, played on an emulated PC speaker")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "music drawn as a grid of coloured dots, played on an emulated PC speaker
 Plinkart is a drawing program for music: every dot of a grid is a note, its
 colour the pitch class and its fill pattern the octave. Up to five wandering
 players walk the dots and sound chords on an emulated one-bit PC speaker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
