# Install rules and the Debian package: `cpack -G DEB` in the build folder
# (after the build) makes merkal-pdv_<version>_<arch>.deb. The package's
# dependencies come from the libraries the executables link (dpkg-shlibdeps);
# the Firebird server is only recommended, as embedded databases work without it.
include(GNUInstallDirs)

install(TARGETS merkal-pdv merkal-banco merkal-recibo merkal-emissor merkal-gerenciador-tef merkal-clube
                merkal-balanca merkal-troca-programa merkal-atualizacao-web
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo's databases and keystroke scripts, and the invoice tables the
# schema upgrade imports (cities, NCM codes, approximate taxes).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/merkal-pdv/demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tests/fixtures/dados_nfe/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/merkal-pdv/dados_nfe)
install(FILES ${PROJECT_SOURCE_DIR}/docs/merkal-pdv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The version is the program's own (src/app/versao_programa.h).
file(STRINGS ${PROJECT_SOURCE_DIR}/src/app/versao_programa.h _versao REGEX "VERSAO_PROGRAMA = \"")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" MERKAL_VERSAO "${_versao}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merkal-pdv)
set(CPACK_PACKAGE_VERSION ${MERKAL_VERSAO})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Merkal PDV: checkout program (frente de caixa) for supermarket tills")
set(CPACK_PACKAGE_CONTACT "Merkal PDV <pdv@merkal.com.br>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server")
include(CPack)
