# What `cmake --install` puts under the prefix: the program, its HTTP
# client module in a library directory of its own, its desktop entry, its
# icon at every size a desktop asks for, its AppStream metainfo and its
# manual page.
include(GNUInstallDirs)

set(TIDEWICK_SCREENSHOT_BASE_URL ""
    CACHE STRING "Where docs/screenshots/*.png are published, ends with '/'; empty: https://<TIDEWICK_MAKER_LINK>/screenshots/")
set(screenshot_base_url "${TIDEWICK_SCREENSHOT_BASE_URL}")
if(screenshot_base_url STREQUAL "")
  set(screenshot_base_url "https://${TIDEWICK_MAKER_LINK}/screenshots/")
endif()
if(NOT screenshot_base_url MATCHES "^https?://.*/$")
  message(FATAL_ERROR "TIDEWICK_SCREENSHOT_BASE_URL must be an http(s) address ending with '/'")
endif()

set(packaging_dir "${CMAKE_BINARY_DIR}/packaging")

install(TARGETS TidewickReporter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found from the program's real path, never through the library path.
install(TARGETS tidewick-http LIBRARY DESTINATION ${TIDEWICK_HTTP_MODULE_DIR})

# Desktop entry and metainfo. Addresses go into XML escaped.
function(tidewick_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
tidewick_xml_escape(METAINFO_HOMEPAGE_URL "https://${TIDEWICK_MAKER_LINK}/")
tidewick_xml_escape(METAINFO_DONATE_URL "${TIDEWICK_DONATE_URL}")
tidewick_xml_escape(METAINFO_SCREENSHOT_BASE_URL "${screenshot_base_url}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/TidewickReporter.desktop.in"
               "${packaging_dir}/${TIDEWICK_APP_ID}.desktop" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/TidewickReporter.metainfo.xml.in"
               "${packaging_dir}/${TIDEWICK_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${packaging_dir}/${TIDEWICK_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${packaging_dir}/${TIDEWICK_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's sizes, scaled from the one committed picture.
find_program(TIDEWICK_CONVERT convert REQUIRED)
set(icon_source "${PROJECT_SOURCE_DIR}/res/icons/tidewickreporter.png")
set(icon_files)
foreach(size 16 32 48 64 128 256)
  set(icon "${packaging_dir}/icons/${size}x${size}/${TIDEWICK_APP_ID}.png")
  # No date chunks: the same picture makes the same file.
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_dir}/icons/${size}x${size}"
    COMMAND "${TIDEWICK_CONVERT}" "${icon_source}" -resize ${size}x${size} -depth 8 -strip
            -define png:exclude-chunks=date,time "${icon}"
    DEPENDS "${icon_source}"
    COMMENT "Scaling the icon to ${size}x${size}"
    VERBATIM)
  list(APPEND icon_files "${icon}")
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed as Debian wants every manual page and changelog: gzip -9n.
function(tidewick_gzip out in)
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" "-DIN=${in}" "-DOUT=${out}" -P "${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake"
    DEPENDS "${in}" "${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake"
    COMMENT "Compressing ${out}"
    VERBATIM)
endfunction()

# The manual page says where the upgrade download goes only in builds
# that upgrade themselves.
if(TIDEWICK_SELF_UPGRADE)
  set(MANPAGE_UPGRADE_FILES [=[
.TP
.I TidewickReporterUpgrade-XXXXXX/TidewickReporterUpgrade.exe
An upgrade's installer while it is downloaded, checked and started, in a
new directory of its own that only the user may enter: next to the program
when it keeps its files there, else in
.IR $XDG_CACHE_HOME/TidewickReporter/
(by default
.IR ~/.cache/TidewickReporter/ ).]=])
else()
  set(MANPAGE_UPGRADE_FILES [=[.\" This build leaves upgrades to the package manager.]=])
endif()
if(TIDEWICK_PACKAGED)
  set(MANPAGE_FILES_PLACE [=[Each file lives in the user's base directory for its kind, for root as
for every other user:]=])
else()
  set(MANPAGE_FILES_PLACE [=[The program keeps its files in the directory of its own executable when
that directory is writable or already holds
.I tw.bin
or
.IR archive.tw :
a portable copy, on a USB stick for instance, keeps everything with it.
Otherwise each file lives in the user's base directory for its kind:]=])
endif()
configure_file("${PROJECT_SOURCE_DIR}/packaging/TidewickReporter.1.in" "${packaging_dir}/TidewickReporter.1" @ONLY)
tidewick_gzip("${packaging_dir}/TidewickReporter.1.gz" "${packaging_dir}/TidewickReporter.1")
install(FILES "${packaging_dir}/TidewickReporter.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(tidewick_installed_files ALL DEPENDS ${icon_files} "${packaging_dir}/TidewickReporter.1.gz")
