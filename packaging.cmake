# A Debian package of the program: `cpack -G DEB` in a build folder. It is built against one
# Debian release's Qt, so its version says which (1.0.0~deb12, 1.0.0~deb13): the one for a
# newer release sorts after the one for an older, and a machine upgraded from one release to
# the next takes it as an upgrade. Built elsewhere (Ubuntu, say), the version is plain.
set(CPACK_PACKAGE_NAME eserciziario)
set(CPACK_PACKAGE_VENDOR "Eserciziario")
set(CPACK_PACKAGE_CONTACT "Eserciziario <eserciziario@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "esercizi interattivi di grammatica italiana")
set(CPACK_PACKAGE_DESCRIPTION "Analisi logica e verbi all'infinito per gli alunni: ogni \
risposta si colora di verde se è giusta e di rosso se è sbagliata. Il programma non scrive \
file, non usa la rete e non chiede alcun account.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the X11 platform plugin, and the
# Wayland one that a Wayland desktop uses first (without it the program runs through XWayland).
# The pinned font and Qt's Italian texts are inside the program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)

# The release of the system the program is built against: this machine's, or the root a
# cross build takes its libraries from.
file(STRINGS "${CMAKE_SYSROOT}/etc/os-release" os_release REGEX "^(ID|VERSION_ID)=")
if(os_release MATCHES "ID=(debian|raspbian)" AND os_release MATCHES "VERSION_ID=\"?([0-9]+)")
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~deb${CMAKE_MATCH_1}")
endif()
# Cross-built for another Debian architecture: the package is of that architecture (cpack
# asks dpkg, which answers this machine's).
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
include(CPack)
