# `cpack -G DEB` (scripts/package) makes a Debian package of the installed
# tree, with the two files Debian asks of every package besides. Comes
# after cmake/Install.cmake, whose rules and helpers it uses.
set(TIDEWICK_PACKAGE_MAINTAINER "TidewickReporter maker <packages@tidewick-maker.example>"
    CACHE STRING "The Debian package's maintainer, \"Name <address>\"")

set(TIDEWICK_PACKAGE_NAME tidewick-reporter)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TIDEWICK_PACKAGE_NAME})
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${packaging_dir}/changelog.Debian" @ONLY)
tidewick_gzip("${packaging_dir}/changelog.Debian.gz" "${packaging_dir}/changelog.Debian")
add_custom_target(tidewick_debian_changelog ALL DEPENDS "${packaging_dir}/changelog.Debian.gz")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${packaging_dir}/changelog.Debian.gz"
        DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TIDEWICK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package holding the installed tree and the Debian files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME} debian)

set(CPACK_DEBIAN_PACKAGE_NAME ${TIDEWICK_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEWICK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TIDEWICK_MAKER_LINK}/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watches a news site's front page for new headlines")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"TidewickReporter watches the front page of one news site and tells you when
it shows a new headline. It lists the current headlines newest first,
announces new ones from its tray icon, opens a headline in the browser with
a double-click, moves opened, old and vanished links into an archive that is
never pruned, and hides links that match the user's filters.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# dpkg-shlibdeps finds the libraries the program links. Qt loads its
# platform plugins at run time, so those it cannot see; xdg-open is how a
# headline reaches the browser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
# The tray over D-Bus and the desktop's notifications need a session bus
# and a notification service; a desktop normally brings both. A tray: each
# desktop's own panel counts, so only a desktop without one gets a tray
# installed, and then the small trayer (apt takes the first of a list),
# never a whole desktop for its extension. Qt's own buttons and dialogs
# speak the user's language through Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "default-dbus-session-bus | dbus-session-bus, notification-daemon, qt6-translations-l10n, qt6-wayland, trayer | gnome-shell-extension-appindicator | plasma-workspace | xfce4-panel | lxqt-panel | mate-panel")

include(CPack)
