# What `cmake --install` puts where, and the files made for it. Linux: the game with its desktop
# integration and the replay tool, at the GNUInstallDirs places. Windows: the three files of the
# player's zip. The browser: the site's six files and the licence. Included from CMakeLists.txt
# after the orvanta and orvanta-replay targets; the packages made of it are cmake/package.cmake's.

set(ORVANTA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# Every package carries the licence, followed by a third-party notice (NOTICE) should the game ever
# contain work its developers did not write. Today it contains none (the built-in font is our own
# drawing), so there is no NOTICE and the licence stands alone.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE ORVANTA_LICENCE_AND_NOTICE)
if(EXISTS ${CMAKE_SOURCE_DIR}/NOTICE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NOTICE)
  file(READ ${CMAKE_SOURCE_DIR}/NOTICE ORVANTA_NOTICE)
  string(APPEND ORVANTA_LICENCE_AND_NOTICE "\n${ORVANTA_NOTICE}")
endif()

if(EMSCRIPTEN)
  # The page's zip: the site (index.html, its four scripts, orvanta.js, orvanta.wasm, the manifest,
  # its two icons and the service worker), the licence, and a README.txt that says the page must be
  # served by a web server, served as they are.
  file(CONFIGURE OUTPUT ${ORVANTA_PACKAGING_DIR}/LICENSE.txt CONTENT "@ORVANTA_LICENCE_AND_NOTICE@" @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/web/README.txt.in ${ORVANTA_PACKAGING_DIR}/README.txt @ONLY)
  set(site ${CMAKE_BINARY_DIR}/site)
  install(FILES ${site}/index.html ${site}/orvanta-page.js ${site}/orvanta-words.js ${site}/orvanta-share.js
    ${site}/orvanta-fit.js ${site}/orvanta.js ${site}/orvanta.wasm ${site}/orvanta.webmanifest
    ${site}/orvanta-192.png ${site}/orvanta-512.png ${site}/orvanta-worker.js
    ${ORVANTA_PACKAGING_DIR}/LICENSE.txt ${ORVANTA_PACKAGING_DIR}/README.txt DESTINATION .)
  return()
endif()

if(WIN32)
  # The zip is what a Windows player unpacks: plain text with Windows line ends, so Notepad of
  # Windows 7 to 10 (before it learnt LF in 2018) shows it in lines.
  # file(CONFIGURE) writes a value's own line ends as LF whatever NEWLINE_STYLE says; configure_file
  # converts every line, so the text goes through it.
  file(CONFIGURE OUTPUT ${ORVANTA_PACKAGING_DIR}/LICENSE.lf CONTENT "@ORVANTA_LICENCE_AND_NOTICE@" @ONLY)
  configure_file(${ORVANTA_PACKAGING_DIR}/LICENSE.lf ${ORVANTA_PACKAGING_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${ORVANTA_PACKAGING_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS orvanta RUNTIME DESTINATION .)
  install(FILES ${ORVANTA_PACKAGING_DIR}/README.txt ${ORVANTA_PACKAGING_DIR}/LICENSE.txt DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
# CMAKE_INSTALL_DOCDIR would follow project()'s capitalised name; the package is orvanta.
set(ORVANTA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvanta)
set(ORVANTA_APP_ID org.orvanta.orvanta)
# Debian keeps games apart from other programs (/usr/games, /usr/local/games), and both are on its
# default PATH, so the desktop entry's plain `Exec=orvanta` finds the game either way.
set(ORVANTA_INSTALL_GAMESDIR games CACHE PATH "Where the game goes, relative to the install prefix")

configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/${ORVANTA_APP_ID}.metainfo.xml.in
  ${ORVANTA_PACKAGING_DIR}/${ORVANTA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/orvanta.6.in ${ORVANTA_PACKAGING_DIR}/orvanta.6 @ONLY)
# The player's page, the Linux twin of the zip's README.txt; the developers' README.md and docs/
# stay in the sources, whose pictures and links mean nothing in /usr/share/doc.
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/README.in ${ORVANTA_PACKAGING_DIR}/README @ONLY)
file(CONFIGURE OUTPUT ${ORVANTA_PACKAGING_DIR}/copyright CONTENT "@ORVANTA_LICENCE_AND_NOTICE@" @ONLY)
# A Debian changelog entry is dated in RFC 2822 form ("Wed, 16 Dec 2026 00:00:00 +0000"): the
# release date at midnight UTC, its weekday by Sakamoto's method, so no `date` of any flavour is needed.
function(orvanta_rfc2822_date iso_date out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" ok "${iso_date}")
  if(NOT ok)
    message(FATAL_ERROR "ORVANTA_RELEASE_DATE is ${iso_date}, not YYYY-MM-DD")
  endif()
  set(day_text ${CMAKE_MATCH_3})  # two digits, as `date -R` writes it
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")  # the leading 1 keeps "08" from reading as octal
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(day_names Sun Mon Tue Wed Thu Fri Sat)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  list(GET month_names ${index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  list(GET day_names ${weekday} day_name)
  set(${out} "${day_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
orvanta_rfc2822_date(${ORVANTA_RELEASE_DATE} ORVANTA_RELEASE_DATE_RFC2822)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/changelog.in ${ORVANTA_PACKAGING_DIR}/changelog @ONLY)

# The replay tool goes with the game where it is built for it (ORVANTA_REPLAY_TOOL, tools/).
set(ORVANTA_PACKAGED_REPLAY_TOOL OFF)
if(ORVANTA_REPLAY_TOOL AND TARGET orvanta-replay)
  set(ORVANTA_PACKAGED_REPLAY_TOOL ON)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/orvanta-replay.6.in ${ORVANTA_PACKAGING_DIR}/orvanta-replay.6 @ONLY)
endif()

# Manual pages and changelogs are installed compressed; -n keeps the name and time out of the gzip
# header, so the same text always gives the same bytes.
set(ORVANTA_UNCOMPRESSED ${ORVANTA_PACKAGING_DIR}/orvanta.6 ${ORVANTA_PACKAGING_DIR}/changelog)
if(ORVANTA_PACKAGED_REPLAY_TOOL)
  list(APPEND ORVANTA_UNCOMPRESSED ${ORVANTA_PACKAGING_DIR}/orvanta-replay.6)
endif()
list(TRANSFORM ORVANTA_UNCOMPRESSED APPEND .gz OUTPUT_VARIABLE ORVANTA_COMPRESSED)
add_custom_command(OUTPUT ${ORVANTA_COMPRESSED}
  COMMAND gzip -9nkf ${ORVANTA_UNCOMPRESSED}
  DEPENDS ${ORVANTA_UNCOMPRESSED} VERBATIM)
add_custom_target(orvanta_compressed_docs ALL DEPENDS ${ORVANTA_COMPRESSED})

# strip keeps .comment (each compiler's version line) and .note, which lintian calls unneeded in a
# packaged binary; an install that strips (CPack's, `cmake --install --strip`) takes them out too.
function(orvanta_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
orvanta_install_program(orvanta ${ORVANTA_INSTALL_GAMESDIR})
if(ORVANTA_PACKAGED_REPLAY_TOOL)
  # Beside the game, its page in section 6 with the game's: a games package keeps its programs in
  # games/ (Debian's policy, which lintian checks).
  orvanta_install_program(orvanta-replay ${ORVANTA_INSTALL_GAMESDIR})
  install(FILES ${ORVANTA_PACKAGING_DIR}/orvanta-replay.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${ORVANTA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVANTA_PACKAGING_DIR}/${ORVANTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Recordings (NAME.orvanta-game) as a type of their own, opened with the game; the system's
# shared-mime-info takes the file in (Debian's trigger on this folder).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${ORVANTA_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/orvanta-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orvanta.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/orvanta.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ORVANTA_PACKAGING_DIR}/orvanta.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ORVANTA_PACKAGING_DIR}/copyright ${ORVANTA_PACKAGING_DIR}/changelog.gz ${ORVANTA_PACKAGING_DIR}/README
  DESTINATION ${ORVANTA_DOC_DIR})
