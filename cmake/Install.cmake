# What `cmake --install` puts where: the programs in bin/, the data tree in
# share/tavro (the programs find it from their own place, so the prefix may
# be anything), documents, manual pages, the service unit and its
# environment file.

set(TAVRO_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING
    "Where the service unit goes (relative to the install prefix)")
# A system install (prefix /usr, as the Debian package) keeps its
# configuration in /etc; any other prefix in its own etc/.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TAVRO_ETC_DIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/tavro")
else()
  set(TAVRO_ETC_DIR "${CMAKE_INSTALL_SYSCONFDIR}/tavro")
endif()
# The paths written into the unit and the manual pages.
set(TAVRO_BINDIR_FULL "${CMAKE_INSTALL_FULL_BINDIR}")
set(TAVRO_DATADIR_FULL "${CMAKE_INSTALL_FULL_DATADIR}/tavro")
set(TAVRO_ETC_FULL "${CMAKE_INSTALL_FULL_SYSCONFDIR}/tavro")

install(TARGETS tavro tavro-decode RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The window and sound module, where the programs look for it (see
# platform/window_module.h).
if(TARGET tavro_window_module)
  install(TARGETS tavro_window_module LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/tavro")
endif()
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tavro")

install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Manual pages and the changelog are installed compressed, as Debian wants
# them; gzip -n leaves the time out, so the same tree gives the same files.
set(_gen "${CMAKE_BINARY_DIR}/install-files")
set(TAVRO_MAINTAINER "TAVRO developers <tavro@example.org>" CACHE STRING
    "Who answers for the package (its changelog and control file)")
string(TIMESTAMP TAVRO_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${CMAKE_SOURCE_DIR}/man/tavro.1.in" "${_gen}/tavro.1" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/man/tavro-decode.1.in" "${_gen}/tavro-decode.1" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${_gen}/changelog" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/systemd/tavro.service.in" "${_gen}/tavro.service" @ONLY)
set(_compressed)
foreach(name IN ITEMS tavro.1 tavro-decode.1 changelog)
  add_custom_command(OUTPUT "${_gen}/${name}.gz"
                     COMMAND gzip -9nc "${_gen}/${name}" > "${_gen}/${name}.gz"
                     DEPENDS "${_gen}/${name}" VERBATIM)
  list(APPEND _compressed "${_gen}/${name}.gz")
endforeach()
add_custom_target(tavro_install_files ALL DEPENDS ${_compressed})
install(FILES "${_gen}/tavro.1.gz" "${_gen}/tavro-decode.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${_gen}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

install(FILES "${_gen}/tavro.service" DESTINATION "${TAVRO_SYSTEMD_UNIT_DIR}")
# The environment file holds the APRS-IS passcode: root alone reads it
# (systemd does, before the station starts as its own user).
install(FILES "${CMAKE_SOURCE_DIR}/systemd/tavro.env" DESTINATION "${TAVRO_ETC_DIR}"
        PERMISSIONS OWNER_READ OWNER_WRITE)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/deb/lintian-overrides"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME tavro)
endif()
