# The Debian package (cpack -G DEB from the build folder, or scripts/package) and the documents
# it carries under /usr/share/doc/geodatum/.

include(GNUInstallDirs)

set(GEODATUM_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/geodatum)
install(FILES README.md LICENSE DESTINATION ${GEODATUM_DOCDIR})
install(FILES packaging/copyright DESTINATION ${GEODATUM_DOCDIR})
install(FILES grids/README.md DESTINATION ${GEODATUM_DOCDIR} RENAME README.grids.md)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME geodatum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the geodatum developers")
set(CPACK_PACKAGE_CONTACT "the geodatum developers <suporte@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "transforms coordinates between the Brazilian geodetic reference systems")
set(CPACK_PACKAGE_DESCRIPTION "geodatum converts latitudes, longitudes and heights between SAD/69, \
Corrego Alegre, WGS84 and SIRGAS 2000: one point typed in degrees, minutes and seconds in a small \
window, or whole files of points with the batch command geodatum-convert. It reproduces the six \
abridged Molodensky transformations of its table bit for bit, and gives the official answer \
through PROJ with the national agency's grids, which it carries, on the command line and in a \
second window, geodatum-official, for points and files between named systems.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# geodatum_1.1.0_amd64.deb: name, version and the machine's architecture.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries it links (Qt 6, PROJ) name their packages; the rest are data and plugins
# that no library link reveals: PROJ's database, Qt's platform plugins and its translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "proj-data, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
if(GEODATUM_PYTHON)
    # The package geodatum for Debian's python3: its extension is built for one Python version's
    # ABI and takes numpy's arrays; pandas and GeoPandas only for their helpers.
    math(EXPR python_next_minor "${GEODATUM_PYTHON_MINOR} + 1")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", python3 (>= ${GEODATUM_PYTHON_MAJOR}.${GEODATUM_PYTHON_MINOR}~)"
        ", python3 (<< ${GEODATUM_PYTHON_MAJOR}.${python_next_minor}), python3-numpy")
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", python3-pandas, python3-geopandas")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
