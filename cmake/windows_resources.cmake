# The Windows exe's resources (app/orvanta.rc: icon, version, manifest) and a link that gives the
# same bytes every time. Included from CMakeLists.txt after the orvanta target; does nothing elsewhere.
if(NOT WIN32)
  return()
endif()

target_sources(orvanta PRIVATE ${CMAKE_SOURCE_DIR}/app/orvanta.rc)
# The resource compiler finds orvanta_version.h and the files the .rc names (from the root) here.
target_include_directories(orvanta PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
# The compilers do not see the files the .rc pulls in; a new icon or manifest must still rebuild it.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/orvanta.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/icon/orvanta.ico ${CMAKE_SOURCE_DIR}/app/orvanta.exe.manifest
  ${CMAKE_BINARY_DIR}/generated/orvanta_version.h)

if(MSVC)
  # The manifest is the one in the .rc: the linker must not make a second one. /Brepro (used by
  # Windows' own builds, not in the documented switches) puts a hash of the contents where the
  # time stamp would go, so two builds of one commit are the same bytes.
  target_link_options(orvanta PRIVATE /MANIFEST:NO /Brepro)
  target_compile_options(orvanta PRIVATE /Brepro)
  target_compile_options(orvanta_core PRIVATE /Brepro)
elseif(MINGW)
  # GNU ld writes the link time into the PE header unless told not to; with it gone, two builds of
  # one commit are the same bytes.
  target_link_options(orvanta PRIVATE -Wl,--no-insert-timestamp)
endif()
