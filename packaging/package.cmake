# The Debian package, made by CPack from the install rules (scripts/package.sh builds it and
# scripts/check-package.sh checks it). Installed paths come from GNUInstallDirs.

set(TERRAVUE_MAINTAINER "The Terravue team <terravue@users.noreply.github.com>"
    CACHE STRING "Maintainer line of the Debian package")

# Debian's copyright file and changelog, next to the other documents of the package.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
terravue_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME terravue)
set(CPACK_PACKAGE_VENDOR "The Terravue team")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/terravue/terravue")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "geodetic calculator for surveyors")
# One paragraph, each line under 80 characters as Debian wants it.
set(CPACK_PACKAGE_DESCRIPTION
"Terravue converts a point's latitude and longitude to grid easting and
northing and back, in Universal Transverse Mercator (with the point scale
factor and zone), in Transverse Mercator about any central meridian and in
Lambert conformal conic with two standard parallels, and gives the two
azimuths of the line between two points, on twelve built-in reference
ellipsoids or any other given by its semi-major axis and inverse flattening.
It also moves a point from one datum to another (WGS 84, ED50, NAD27,
OSGB 1936 and any EPSG system) with PROJ's transformations, offline, and
shows the points it converts on a map of the world's shorelines and borders
(GSHHG), offline too.
Whole lists of points convert on the command line, read from and written to
CSV, GeoPackage, GeoJSON, KML, Shapefile or FlatGeobuf (through GDAL).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TERRAVUE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The toolkit's and GeographicLib's libraries become dependencies, with the versions
# dpkg-shlibdeps finds. PROJ's library is loaded when first needed, not linked, so it is named
# here by its soname (libproj.so.25: libproj25) and the version built against; PROJ's grids and
# database of datum transformations come with proj-data. The same for the map: the netCDF
# library it reads the shorelines with (libnetcdf.so.19: libnetcdf19), loaded when the map
# first opens, and the shorelines themselves, GSHHG's low resolution (the high and full ones are
# used when installed).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" TERRAVUE_PROJ_PACKAGE "${PROJ_SONAME}")
# GDAL's library, for the GIS files, is loaded the same way (libgdal.so.32: libgdal32).
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" TERRAVUE_GDAL_PACKAGE "${GDAL_SONAME}")
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" TERRAVUE_NETCDF_PACKAGE
                     "${NETCDF_SONAME}")
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
       "${TERRAVUE_PROJ_PACKAGE} (>= ${PROJ_VERSION}), proj-data, "
       "${TERRAVUE_GDAL_PACKAGE} (>= ${GDAL_VERSION}), "
       "${TERRAVUE_NETCDF_PACKAGE} (>= ${NETCDF_VERSION}), gmt-gshhg-low")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gmt-gshhg-high, gmt-gshhg-full")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
