# The Linux build hardened as Debian hardens its packages (dpkg-buildflags with hardening=+all):
# checked string and memory functions, stack canaries, relocations read-only and bound at start-up,
# a position-independent executable. Each flag is used where the toolchain takes it. None of them
# touches a float: -ffp-contract=off and no fast-math (CMakeLists.txt) still decide the arithmetic.
# Included from CMakeLists.txt for builds that are neither Windows nor the browser.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# Warns when the linker cannot make one; the code is position-independent either way.
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The static libraries, compiled as -fPIC, are linked only into executables, so nothing can
# interpose their functions; saying so lets GCC inline them as it did in a plain build.
check_cxx_compiler_flag(-fno-semantic-interposition orvanta_has_no_interposition)
if(orvanta_has_no_interposition)
  add_compile_options(-fno-semantic-interposition)
endif()

# glibc's checked functions need the optimiser (a Debug build at -O0 only warns), and a compiler
# that defines _FORTIFY_SOURCE by itself (Ubuntu's) would warn at a second definition.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)

check_cxx_compiler_flag(-fstack-protector-strong orvanta_has_stack_protector)
if(orvanta_has_stack_protector)
  add_compile_options(-fstack-protector-strong)
endif()
# A format that is not a literal, with nothing to fill in, is an error (-Wall has -Wformat).
check_cxx_compiler_flag("-Wformat -Werror=format-security" orvanta_has_format_security)
if(orvanta_has_format_security)
  add_compile_options(-Werror=format-security)
endif()

# Full RELRO: the relocation table is read-only after start-up, which binds every symbol at once.
check_linker_flag(CXX "LINKER:-z,relro,-z,now" orvanta_has_bind_now)
if(orvanta_has_bind_now)
  add_link_options("LINKER:-z,relro,-z,now")
endif()
