# Delay-loaded imports for the Windows exe: DLLs that are not in the import table the loader reads
# before main, so none of them is loaded until the game has told Windows to search its own system
# folder only (app/platform/win32/system_library.h). A DLL of the same name beside the exe is then
# never loaded. Visual Studio's linker does it with /DELAYLOAD and its delayimp library; MinGW's
# ld has no such switch, so a delay-import library is made from the import library's own list of
# functions by dlltool (make_delay_import.cmake) and linked in its place, and the exe brings the
# helper its thunks call (app/platform/win32/delay_load_helper.cpp).

# Links `target` with each DLL of ARGN (base names: winmm) delay-loaded. A static library (the
# drawing layer's opengl32) passes them on to the exe it goes into, behind itself on the link line.
function(orvanta_delay_load target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PRIVATE)
  endif()
  if(MSVC)
    foreach(name IN LISTS ARGN)
      target_link_libraries(${target} ${scope} ${name})
      target_link_options(${target} ${scope} /DELAYLOAD:${name}.dll)
    endforeach()
    # 0x800 is LOAD_LIBRARY_SEARCH_SYSTEM32 for the exe's own static imports (Windows 10 1607 and
    # later read it); it reaches neither the delay-loaded DLLs nor what any DLL imports in its
    # turn: those the process-wide search the game sets first of all (SetDefaultDllDirectories)
    # keeps in the system folder.
    target_link_libraries(${target} ${scope} delayimp)
    target_link_options(${target} ${scope} /DEPENDENTLOADFLAG:0x800)
  elseif(MINGW)
    set(made)
    foreach(name IN LISTS ARGN)
      find_library(ORVANTA_IMPORT_${name} NAMES ${name} REQUIRED)
      set(delay_lib ${CMAKE_CURRENT_BINARY_DIR}/delay/lib${name}_delay.a)
      add_custom_command(OUTPUT ${delay_lib}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPORT=${ORVANTA_IMPORT_${name}}
          -DDLL=${name}.dll -DOUT=${delay_lib} -P ${CMAKE_SOURCE_DIR}/cmake/make_delay_import.cmake
        DEPENDS ${ORVANTA_IMPORT_${name}} ${CMAKE_SOURCE_DIR}/cmake/make_delay_import.cmake
        COMMENT "Making the delay-import library of ${name}.dll"
        VERBATIM)
      list(APPEND made ${delay_lib})
    endforeach()
    add_custom_target(${target}_delay_imports DEPENDS ${made})
    add_dependencies(${target} ${target}_delay_imports)
    # The helper each calls on first use, __delayLoadHelper2, is the exe's own
    # (app/platform/win32/delay_load_helper.cpp): libmingwex's loses float arguments.
    target_link_libraries(${target} ${scope} ${made})
  else()
    message(FATAL_ERROR "orvanta_delay_load: no delay-loading known for this toolchain")
  endif()
endfunction()
