# Installation (cmake --install) and the Debian package (cpack -G DEB): the programs, the
# desktop entry, its icons painted by the game's own painter, the AppStream metainfo, the
# man pages and the package's documents. The version everywhere is the project's.
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/plinkora)
# Games live in games/ (/usr/games in the package), as Debian's policy asks; their man
# pages are in section 6.
set(gamesdir games)

if(TARGET plinkora)
  install(TARGETS plinkora RUNTIME DESTINATION ${gamesdir})

  add_executable(plinkora-icon ${PROJECT_SOURCE_DIR}/app/plinkora_icon.cpp)
  target_link_libraries(plinkora-icon PRIVATE plinkora_app_game)
  plinkora_warnings(plinkora-icon)
  set(icons)
  foreach(size 16 24 32 48 64 128 256 512)
    set(icon ${staged}/icons/${size}x${size}/${PLINKORA_APP_ID}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
      COMMAND plinkora-icon ${size} ${icon}
      DEPENDS plinkora-icon VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(plinkora-icons ALL DEPENDS ${icons})

  install(FILES ${packaging}/${PLINKORA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${packaging}/${PLINKORA_APP_ID}.metainfo.xml.in
    ${staged}/${PLINKORA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${staged}/${PLINKORA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(TARGET plinkora-cli)
  install(TARGETS plinkora-cli RUNTIME DESTINATION ${gamesdir})
endif()

# Man pages and the changelog are installed compressed, as Debian's policy asks; -n keeps
# the archives the same from build to build.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(page plinkora.6 plinkora-cli.6 changelog)
  configure_file(${packaging}/${page} ${staged}/${page} @ONLY)
  set(out ${staged}/${page}.gz)
  if(page STREQUAL changelog)
    set(out ${staged}/changelog.gz)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${GZIP_PROGRAM} -9nc ${staged}/${page} > ${out}
    DEPENDS ${staged}/${page})
  list(APPEND compressed ${out})
endforeach()
add_custom_target(plinkora-docs ALL DEPENDS ${compressed})
if(TARGET plinkora)
  install(FILES ${staged}/plinkora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(TARGET plinkora-cli)
  install(FILES ${staged}/plinkora-cli.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION ${docdir})

set(CPACK_PACKAGE_NAME plinkora)
set(CPACK_PACKAGE_VENDOR "The Plinkora developers")
set(CPACK_PACKAGE_CONTACT "The Plinkora developers <developers@plinkora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-placement puzzle: fill rows and columns to clear them")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Plinkora is a single-player puzzle on an 8x8 or 10x10 board. Drag the three\n"
  "pieces of the tray onto the board; every full row and column is cleared and\n"
  "scores. The game in progress and the best score are saved as you play.\n"
  "plinkora-cli runs the puzzle engine from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text font is read from the system at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
