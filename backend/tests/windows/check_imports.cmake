# cmake -DOBJDUMP=... -DPROGRAM=orvane-manager.exe -P check_imports.cmake: fails unless every
# DLL the program imports is one of Windows' own (the MinGW runtime is linked in, and the
# WebView2 loader is loaded at run time, so neither may appear).
set(allowed
    kernel32.dll user32.dll gdi32.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll advapi32.dll
    ws2_32.dll crypt32.dll bcrypt.dll secur32.dll msvcrt.dll comctl32.dll shcore.dll version.dll
    iphlpapi.dll normaliz.dll wldap32.dll rpcrt4.dll)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imported "")
set(foreign "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: " "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  list(APPEND imported ${name})
  if(NOT name IN_LIST allowed)
    list(APPEND foreign ${name})
  endif()
endforeach()
message(STATUS "imports: ${imported}")
if(foreign)
  message(FATAL_ERROR "not one of Windows' own DLLs: ${foreign}")
endif()
