# Read by cpack once per generator: which install components go into its package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL installed)
else()
  set(CPACK_COMPONENTS_ALL portable)
  # The archive unpacks into one folder of its own: the portable copy's program folder.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME "Pebblestorm-${CPACK_PACKAGE_VERSION}")
endif()
