# The Debian package, made by CPack from the install rules:
#   cpack -G DEB     (in the build folder)
# The dependencies are computed from the programs' libraries. Configure
# with CMAKE_INSTALL_PREFIX=/usr for a package (scripts/package.sh does).
set(CPACK_PACKAGE_NAME lobex)
set(CPACK_PACKAGE_VENDOR "Marlo Antennas")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and exporter of broadcast antenna azimuth patterns")
set(CPACK_PACKAGE_DESCRIPTION "Lobex reads horizontal-plane (azimuth) radiation patterns of broadcast
antennas: its own .fig and .pat files and the exchange formats NSMA
(.adf), MSI/Planet (.msi, .pln), EDX and ComStudy (.pat), FCC CSV, plain
columns (.csv, .txt, .tsv) and SPLAT! (.az). The viewer draws the pattern
sheet, zooms it, lists the values with dB and power factor, rescales,
rotates, compares the pattern with a reference, checks it against the FCC
directional-antenna rules, prints it and saves it in any of these
formats. The package holds the viewer lobex, the command-line exporter
lobex-export (the same exports and checks, statistics as JSON, the sheet
as PNG, SVG or PDF), the file association tool bindwell and the
calculator loader updrake.")
set(CPACK_PACKAGE_CONTACT "Marlo Antennas <support@marlo.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LOBEX_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sheet asks for Arial, which fontconfig maps to Liberation Sans; the
# association refreshes the desktop's caches with these tools. lobex-export
# opens fontconfig, FreeType and HarfBuzz itself for the SVG sheet (dlopen),
# which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libfontconfig1, libfreetype6, libharfbuzz0b")
# qt6-wayland lets the viewer run on a Wayland desktop without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Purging removes bindwell's per-machine answer (/etc/xdg/Marlo/Lobex.ini).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)

include(CPack)
