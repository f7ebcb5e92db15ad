# Makes a delay-import library for one DLL from its ordinary import library, at build time:
#   cmake -DNM=... -DDLLTOOL=... -DIMPORT=libwinmm.a -DDLL=winmm.dll -DOUT=libwinmm_delay.a -P make_delay_import.cmake
# Every function the import library names (its __imp_ symbols) goes into a .def file beside OUT,
# from which dlltool makes the delay-import library. Run by cmake/delay_load.cmake.
foreach(variable NM DLLTOOL IMPORT DLL OUT)
  if(NOT ${variable})
    message(FATAL_ERROR "make_delay_import.cmake: ${variable} is not set")
  endif()
endforeach()
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${NM} ${IMPORT}: ${why}")
endif()
string(REGEX MATCHALL "__imp_[A-Za-z0-9_@?$]+" functions "${symbols}")
list(TRANSFORM functions REPLACE "^__imp_" "")
list(REMOVE_DUPLICATES functions)
list(SORT functions)
if(NOT functions)
  message(FATAL_ERROR "${IMPORT} names no function")
endif()
string(JOIN "\n" exports ${functions})
file(WRITE ${OUT}.def "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${OUT}.def --dllname ${DLL} --output-delaylib ${OUT}
  RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} for ${DLL}: ${why}")
endif()
