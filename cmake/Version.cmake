# The one version of the programs: the project() version. A generated header
# gives it to the code as text and as the three-character code that ends the
# station's own APRS destination ("APZ" + code).
#
# The code is the major, minor and patch numbers as one base-36 digit each
# (0-9, then A-Z), so 0.1 is "010" and the destination "APZ010": upper-case
# letters and digits only, as an AX.25 address needs, six characters in all.
set(TAVRO_VERSION "${PROJECT_VERSION}")
set(_digits "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
set(TAVRO_VERSION_CODE "")
foreach(part IN ITEMS MAJOR MINOR PATCH)
  set(n "${PROJECT_VERSION_${part}}")
  if(n STREQUAL "")
    set(n 0)
  endif()
  if(n GREATER 35)
    message(FATAL_ERROR "Version ${PROJECT_VERSION}: each number must be at most 35 "
                        "to fit one character of the APRS destination")
  endif()
  string(SUBSTRING "${_digits}" ${n} 1 digit)
  string(APPEND TAVRO_VERSION_CODE "${digit}")
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/tavro_version.h.in"
               "${CMAKE_BINARY_DIR}/generated/tavro_version.h" @ONLY)
# Every target below the top level sees the generated header.
include_directories("${CMAKE_BINARY_DIR}/generated")
