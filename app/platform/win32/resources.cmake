# The Windows exe's resources (orvanta.rc: icon, version, manifest) and a link that gives the same
# bytes every time. Included from this folder's CMakeLists.txt after the orvanta target.
set(ORVANTA_RC ${CMAKE_CURRENT_SOURCE_DIR}/orvanta.rc)
target_sources(orvanta PRIVATE ${ORVANTA_RC})
# The resource compiler finds orvanta_version.h and the files the .rc names (from the root) here.
target_include_directories(orvanta PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
# The compilers do not see the files the .rc pulls in; a new icon or manifest must still rebuild it.
set_property(SOURCE ${ORVANTA_RC} APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/icon/orvanta.ico ${CMAKE_CURRENT_SOURCE_DIR}/orvanta.exe.manifest
  ${CMAKE_BINARY_DIR}/generated/orvanta_version.h)

if(MSVC)
  # The manifest is the one in the .rc: the linker must not make a second one. /Brepro (used by
  # Windows' own builds, not in the documented switches) puts a hash of the contents where the
  # time stamp would go, so two builds of one commit are the same bytes.
  target_link_options(orvanta PRIVATE /MANIFEST:NO /Brepro)
  target_compile_options(orvanta PRIVATE /Brepro)
  foreach(library orvanta_core orvanta_objects orvanta_draw)
    target_compile_options(${library} PRIVATE /Brepro)
  endforeach()
elseif(MINGW)
  # GNU ld writes the link time into the PE header unless told not to; with it gone, two builds of
  # one commit are the same bytes.
  target_link_options(orvanta PRIVATE -Wl,--no-insert-timestamp)
endif()
