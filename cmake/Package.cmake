# The Debian package, made by CPack from the install rules (cmake/Install.cmake):
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr && cmake --build build-deb
#   cd build-deb && cpack
# gives tavro_VERSION_ARCH.deb, its version the project version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TAVRO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time APRS station for amateur radio")
set(CPACK_PACKAGE_DESCRIPTION
    "TAVRO decodes every APRS packet its TNC hears, keeps a table of the heard\n"
    "stations and objects, plots them with their symbols on vector maps, sends\n"
    "and receives messages and bulletins, and transmits the station's own\n"
    "position, status and objects. It talks to a serial TNC, a KISS TNC such\n"
    "as Dire Wolf, or an APRS-IS server, and takes a GPS through gpsd or a\n"
    "serial line. It runs in a window or headless as a systemd service, and\n"
    "ships maps and a demo station that needs no radio.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps; adduser for the
# service's user; libxml2, which the export loads when it first writes a
# document, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libxml2 (>= 2.9.0)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "direwolf, gpsd")
set(CPACK_STRIP_FILES ON)

set(_conffiles "${CMAKE_BINARY_DIR}/install-files/conffiles")
file(WRITE "${_conffiles}" "${TAVRO_ETC_FULL}/tavro.env\n")
set(_scripts "${CMAKE_SOURCE_DIR}/packaging/deb")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_scripts}/postinst" "${_scripts}/prerm" "${_scripts}/postrm" "${_conffiles}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
