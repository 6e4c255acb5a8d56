# Install rules for the two layouts Pebblestorm comes in.
# - Installed (what `cmake --install` and the .deb lay out): the programs in bin/, the shipped
#   files in share/pebblestorm/, which the programs find as ../share/pebblestorm, so the tree
#   works wherever it is unpacked; a menu entry, icons, AppStream metadata, the manual page and
#   the libraries' licences beside them. The player's own files go to the per-user folder.
# - Portable (component "portable", left out of a plain install; the .tar.gz): one folder with
#   the programs beside Data/, which is also where the player's own files go.
set(PEBBLE_APP_ID org.pebblestorm.Pebblestorm)
set(PEBBLE_LINUX_FILES ${PROJECT_SOURCE_DIR}/packaging/linux)
set(PEBBLE_ICON_SIZES 16 32 48 256)

# The libraries' licences as Debian's packages carry them: name, then the package whose
# copyright file holds the licence text.
set(PEBBLE_LIBRARY_LICENCES
    nlohmann-json nlohmann-json3-dev
    CLI11 libcli11-dev
    OpenSSL libssl3
    libpng libpng16-16
    Qt libqt6core6)

# Compressed as Debian wants them: no name or time stamp inside, so the package is reproducible.
function(pebble_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()
pebble_gzip(${PEBBLE_LINUX_FILES}/pebblestorm.1 ${PROJECT_BINARY_DIR}/pebblestorm.1.gz)
pebble_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_custom_target(pebble_compressed_docs ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/pebblestorm.1.gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz)

# The programs, the shipped Data/ folder and the licences, into one layout's folders.
function(pebble_install_programs_and_data component program_dir data_dir licence_dir)
  set(options COMPONENT ${component})
  if(component STREQUAL "portable")
    list(APPEND options EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS pebblestorm pebblestorm-gui RUNTIME DESTINATION ${program_dir} ${options})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/Data DESTINATION ${data_dir} ${options})
  list(LENGTH PEBBLE_LIBRARY_LICENCES count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR package_index "${index} + 1")
    list(GET PEBBLE_LIBRARY_LICENCES ${index} name)
    list(GET PEBBLE_LIBRARY_LICENCES ${package_index} package)
    set(licence /usr/share/doc/${package}/copyright)
    if(EXISTS ${licence})
      install(FILES ${licence} DESTINATION ${licence_dir} RENAME ${name}.txt ${options})
    else()
      # Only an install fails: a build for the tests needs no licence texts.
      install(CODE "message(FATAL_ERROR \"the licence of ${name} (${licence}, from the Debian package ${package}) is missing\")"
              ${options})
    endif()
  endforeach()
endfunction()

pebble_install_programs_and_data(installed bin share/pebblestorm share/doc/pebblestorm/licences)
install(FILES ${PEBBLE_LINUX_FILES}/${PEBBLE_APP_ID}.desktop DESTINATION share/applications COMPONENT installed)
install(FILES ${PEBBLE_LINUX_FILES}/${PEBBLE_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT installed)
foreach(size ${PEBBLE_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/pebblestorm-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pebblestorm.png COMPONENT installed)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/pebblestorm.1.gz DESTINATION share/man/man1 COMPONENT installed)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION share/doc/pebblestorm COMPONENT installed)

pebble_install_programs_and_data(portable . . licences)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
