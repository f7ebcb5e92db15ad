# The packages CPack makes from the install rules of cmake/install.cmake: on Linux the Debian
# package orvanta_<version>_<arch>.deb, on Windows the player's zip orvanta-<version>-windows-x64.zip,
# in the browser build the page's zip orvanta-<version>-web.zip.
# `cpack` in the build directory makes the one for the platform built; tools/release.sh makes both.
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvanta developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORVANTA_HOMEPAGE}")  # the Debian package's Homepage
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, exact arcade game with a bat, a ball and a wall of bricks")
set(CPACK_SOURCE_GENERATOR "")  # the source tarball is `git archive`'s: exactly the committed tree

if(EMSCRIPTEN)
  # The page, its two files and the licence at the zip's top: unpacked as it is into any folder a
  # static web server serves.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME orvanta-${PROJECT_VERSION}-web)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ORVANTA_WINDOWS_ARCH x64)
  else()
    set(ORVANTA_WINDOWS_ARCH x86)
  endif()
  set(CPACK_PACKAGE_FILE_NAME orvanta-${PROJECT_VERSION}-windows-${ORVANTA_WINDOWS_ARCH})
  # The three files at the zip's top, no folder around them. The exe goes in as linked (no strip
  # here), so the zip holds the very bytes the tests played.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orvanta_<version>_<arch>.deb
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANTA_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the game and the replay tool link (SDL2, libGL, libEGL, zlib, the C++ runtime)
  # are found by dpkg-shlibdeps in the binaries themselves, with the versions this system's
  # packages declare.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # One library the binary does not name: on X11, SDL loads libGL.so.1 (GLX) at run time, so
  # dpkg-shlibdeps cannot see it, and nothing else in the list pulls it in. CPack adds the list
  # dpkg-shlibdeps finds to this one.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
  # The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack puts it first by itself.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvanta is a small arcade game: a bat, a ball, a wall of tinted bricks that
spin and fade when struck, a slowly turning blue checkerboard behind them and
a translucent score panel, in one 800 x 600 window at 60 frames a second.
Steer the bat with the arrow keys, launch the ball with Enter and clear the
wall; every wall cleared brings the next, two rows deeper.
.
Games can be recorded, watched again and checked move for move: orvanta-replay
runs the game without a window and checks a recording at full speed.")
endif()

include(CPack)
