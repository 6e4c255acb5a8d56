# CPack: the .deb holds the installed layout, the .tar.gz the portable folder (see install.cmake).
# scripts/package.sh makes both.
set(CPACK_PACKAGE_NAME pebblestorm)
set(CPACK_PACKAGE_VENDOR "The Pebblestorm developers")
set(CPACK_PACKAGE_CONTACT "The Pebblestorm developers <pebblestorm@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "randomized copies of your own GameCube disc image")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
# Each package is built from the components its generator names (package_components.cmake),
# all of them in one file.
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_components.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; the delta tool and the font are
# used when present.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdelta3, fonts-open-sans")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pebblestorm turns your own clean disc image of a GameCube fighting game into
a randomized copy: moves, attributes, animation speeds, sounds, graphics,
colours and music change under a seed and a set of options. The same image,
seed and options always give the same bytes, so a seed can be shared.

The package holds the window (pebblestorm-gui) and the command line
(pebblestorm). No file of the game comes with it.")

set(CPACK_ARCHIVE_FILE_NAME pebblestorm-${PROJECT_VERSION}-portable-linux-${CMAKE_SYSTEM_PROCESSOR})
include(CPack)
