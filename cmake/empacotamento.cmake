# Install rules and the Debian package: `cpack -G DEB` in the build folder
# (after the build) makes merkal-pdv_<version>_<arch>.deb. The package's
# dependencies come from the libraries the executables link (dpkg-shlibdeps);
# the Firebird server is only recommended, as embedded databases work without it.
include(GNUInstallDirs)
# The version is the program's own (src/app/versao_programa.h).
file(STRINGS ${PROJECT_SOURCE_DIR}/src/app/versao_programa.h _versao REGEX "VERSAO_PROGRAMA = \"")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" MERKAL_VERSAO "${_versao}")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

install(TARGETS merkal-pdv merkal-banco merkal-recibo merkal-emissor merkal-gerenciador-tef merkal-clube
                merkal-balanca merkal-troca-programa merkal-atualizacao-web
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo's databases and keystroke scripts, and the invoice tables the
# schema upgrade imports (cities, NCM codes, approximate taxes).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/merkal-pdv/demo)
# The program looks for them there when its folder has no copy of its own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tests/fixtures/dados_nfe/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/merkal-pdv/dados_nfe)

# The man page and the changelog, compressed as Debian wants them (no time stamp).
set(_pacote ${PROJECT_SOURCE_DIR}/pacote)
set(_gerados ${CMAKE_BINARY_DIR}/pacote)
file(MAKE_DIRECTORY ${_gerados})
configure_file(${_pacote}/changelog.in ${_gerados}/changelog @ONLY)
foreach(_arquivo ${PROJECT_SOURCE_DIR}/docs/merkal-pdv.1 ${_gerados}/changelog)
  get_filename_component(_nome ${_arquivo} NAME)
  execute_process(COMMAND gzip -9nc ${_arquivo} OUTPUT_FILE ${_gerados}/${_nome}.gz)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/merkal-pdv.1
             ${_pacote}/changelog.in ${PROJECT_SOURCE_DIR}/src/app/versao_programa.h)
install(FILES ${_gerados}/merkal-pdv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_gerados}/changelog.gz ${_pacote}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/merkal-pdv)

# The kiosk login: a desktop entry, an X session that runs only the program
# full-screen and starts it again when it ends abnormally, and the sudoers
# rule that lets the cashiers' group restart the Firebird server.
install(PROGRAMS ${_pacote}/merkal-pdv-quiosque DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pacote}/merkal-pdv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pacote}/merkal-pdv-quiosque.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/xsessions)
install(FILES ${_pacote}/merkal-pdv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_pacote}/sudoers DESTINATION /etc/sudoers.d RENAME merkal-pdv
        PERMISSIONS OWNER_READ GROUP_READ)


set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merkal-pdv)
set(CPACK_PACKAGE_VERSION ${MERKAL_VERSAO})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Merkal PDV: checkout program (frente de caixa) for supermarket tills")
set(CPACK_PACKAGE_CONTACT "Merkal PDV <pdv@merkal.com.br>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server")
# groupadd, in the maintainer script.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "passwd")
set(CPACK_PACKAGE_DESCRIPTION "The checkout program of the Merkal retail suite: sales with the keyboard
and a barcode reader, the payment screen, fiscal printers, receipt printers
and NFC-e, recorded in the till's Firebird database and copied to the
store's server. Includes a kiosk X session and the simulated peers
(NFC-e emitter, card manager, discount club, scale) used for training.")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The group and the program folder; the sudoers file is a configuration file.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_pacote}/postinst ${_pacote}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
