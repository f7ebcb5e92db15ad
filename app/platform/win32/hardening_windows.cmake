# The exe's hardening, stated rather than left to the toolchain's defaults: address space layout
# randomisation with a 64-bit (high-entropy) range, and data that cannot run (DEP), for both
# toolchains; stack canaries: MinGW's -fstack-protector-strong with the guard of stack_guard.cpp
# (not libssp's, whose seeding loads DLLs by bare name before main), Visual Studio's /GS; and
# control-flow guard (/guard:cf) with Visual Studio, which MinGW's GCC cannot make. None of them touches a float. tests/release/run.sh reads the
# bits back from the exe's header. Included from this folder's CMakeLists.txt after the orvanta target.
if(MSVC)
  target_link_options(orvanta PRIVATE /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT /guard:cf)
  foreach(library orvanta orvanta_core orvanta_objects orvanta_draw)
    target_compile_options(${library} PRIVATE /GS /guard:cf)
  endforeach()
elseif(MINGW)
  target_link_options(orvanta PRIVATE -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
  foreach(library orvanta orvanta_core orvanta_objects orvanta_draw)
    target_compile_options(${library} PRIVATE -fstack-protector-strong)
  endforeach()
  # Compiled only, not given to the link, so GCC does not add libssp: the guard is this file's.
  # The delay-loaded imports' helper goes with the MinGW build likewise (cmake/delay_load.cmake),
  # and the terminate handler that keeps libstdc++'s demangler out of the exe.
  target_sources(orvanta PRIVATE stack_guard.cpp delay_load_helper.cpp terminate_handler.cpp)
endif()
