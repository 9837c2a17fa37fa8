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
option(PLINKORA_SCREENSHOTS "Take the metainfo's screenshots at build time (xvfb-run)" ON)
# A placeholder under the project's own reserved domain until the site exists.
set(PLINKORA_HOMEPAGE https://plinkora.invalid/)

# The release date is the changelog's latest entry's, so the metainfo and the man pages never
# carry one written by hand: its trailer line ends in an RFC 5322 date.
file(STRINGS ${packaging}/changelog trailers REGEX "^ -- .*  [A-Z][a-z][a-z], ")
list(GET trailers 0 trailer)
if(NOT trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in its latest entry's trailer line")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month EQUAL 0)
  message(FATAL_ERROR "packaging/changelog: '${CMAKE_MATCH_2}' is not a month")
endif()
string(LENGTH "${month}" digits)
if(digits EQUAL 1)
  set(month 0${month})
endif()
set(day ${CMAKE_MATCH_1})
string(LENGTH "${day}" digits)
if(digits EQUAL 1)
  set(day 0${day})
endif()
set(PLINKORA_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})

# A stripped install (cmake --install --strip, and so the package) also drops the compiler's
# .comment and .note sections, as Debian's own dh_strip does; they only name the toolchain.
function(plinkora_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${gamesdir})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${gamesdir}/$<TARGET_FILE_NAME:${target}>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endfunction()

if(TARGET plinkora)
  plinkora_install_program(plinkora)

  add_executable(plinkora-icon ${PROJECT_SOURCE_DIR}/app/plinkora_icon.cpp)
  target_link_libraries(plinkora-icon PRIVATE plinkora_app plinkora_platform_png)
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

  # The metainfo's screenshots, taken by the game itself under a virtual X server. AppStream
  # wants web URLs for them: they name the site's copy of the pictures installed here.
  find_program(XVFB_RUN_PROGRAM xvfb-run)
  set(PLINKORA_METAINFO_SCREENSHOTS "")
  # Not in sanitizer or fuzzer builds: a package is made from a plain build, and the X and
  # sound libraries' own leaks would fail an ASan run.
  if(PLINKORA_SCREENSHOTS AND XVFB_RUN_PROGRAM AND PLINKORA_SANITIZE STREQUAL ""
      AND NOT PLINKORA_FUZZ)
    set(window 540x960)
    # NAME and caption; the first is the one a software centre shows first.
    set(shots "game=A game in progress on the 10×10 board" "home=The home screen")
    set(pictures)
    set(scripts)
    string(APPEND PLINKORA_METAINFO_SCREENSHOTS "  <screenshots>\n")
    string(REPLACE x ";" extent ${window})
    list(GET extent 0 width)
    list(GET extent 1 height)
    set(kind " type=\"default\"")
    foreach(shot IN LISTS shots)
      string(REGEX MATCH "^[^=]+" name "${shot}")
      string(REGEX REPLACE "^[^=]+=" "" caption "${shot}")
      list(APPEND scripts ${packaging}/screenshots/${name}.json)
      list(APPEND pictures ${staged}/screenshots/${name}.png)
      string(APPEND PLINKORA_METAINFO_SCREENSHOTS
        "    <screenshot${kind}>\n"
        "      <caption>${caption}</caption>\n"
        "      <image type=\"source\" width=\"${width}\" height=\"${height}\">"
        "${PLINKORA_HOMEPAGE}screenshots/${name}.png</image>\n"
        "    </screenshot>\n")
      set(kind "")
    endforeach()
    string(APPEND PLINKORA_METAINFO_SCREENSHOTS "  </screenshots>")
    add_custom_command(OUTPUT ${pictures}
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/screenshots.sh $<TARGET_FILE:plinkora>
        ${staged}/screenshots ${window} ${scripts}
      DEPENDS plinkora ${scripts} ${PROJECT_SOURCE_DIR}/scripts/screenshots.sh
      COMMENT "The game takes its screenshots for the metainfo" VERBATIM)
    # Taken when the game is installed or packaged, not at every build: a relink of the game
    # would otherwise cost a virtual X server and two runs.
    add_custom_target(plinkora-screenshots DEPENDS ${pictures})
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\"
      --target plinkora-screenshots COMMAND_ERROR_IS_FATAL ANY)")
    install(FILES ${pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/plinkora/screenshots)
  else()
    message(STATUS "The metainfo has no screenshots: no xvfb-run, a sanitizer or fuzzer build, "
      "or PLINKORA_SCREENSHOTS off")
  endif()
  configure_file(${packaging}/${PLINKORA_APP_ID}.metainfo.xml.in
    ${staged}/${PLINKORA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${staged}/${PLINKORA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(TARGET plinkora-cli)
  plinkora_install_program(plinkora-cli)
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
# xdg-open follows the privacy, rating and more-games links; notify-send shows the reminders.
# The game runs without either, those links and notices then doing nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PLINKORA_HOMEPAGE})
include(CPack)
