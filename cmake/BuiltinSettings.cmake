# Built-in addresses and keys: compile-time settings, written into a
# generated header so the program reads no environment of its own.
set(TIDEWICK_SAMPLE_SITE_PORT 8642 CACHE STRING "Loopback port of the bundled sample site")
set(TIDEWICK_SITE_BASE_URL "http://127.0.0.1:${TIDEWICK_SAMPLE_SITE_PORT}/"
    CACHE STRING "Root address of the news site; ends with '/'")
set(TIDEWICK_MAKER_HOME_URL "http://127.0.0.1:${TIDEWICK_SAMPLE_SITE_PORT}/maker/tidewickreporter.html"
    CACHE STRING "The maker's version page")
set(TIDEWICK_INSTALLER_URL "http://127.0.0.1:${TIDEWICK_SAMPLE_SITE_PORT}/maker/TidewickReporterSetup.exe"
    CACHE STRING "Default installer address")
set(TIDEWICK_MAKER_LINK "www.tidewick-maker.example"
    CACHE STRING "Host-only address shown in the about box")
set(TIDEWICK_DONATE_URL "https://donate.tidewick-maker.example/xclick/business=donations%40tidewick-maker.example&item_name=TidewickReporter&cn=Your+feedback+is+welcome!&currency_code=USD"
    CACHE STRING "Donation address")
set(TIDEWICK_UPDATE_PUBLIC_KEY ""
    CACHE STRING "minisign public key that installers must be signed with (the base64 line of its .pub file); empty accepts none, or the demo key while the addresses are the sample site's")

set(TIDEWICK_APP_ID "example.tidewick_maker.TidewickReporter"
    CACHE STRING "Reverse-DNS id of the desktop entry, the metainfo and the icon; the maker's domain, reversed")
option(TIDEWICK_SELF_UPGRADE
       "Check the maker's version page at start and offer its installer; off where a package manager upgrades the program"
       ON)

# A build for packaging is installed where the system keeps programs, so
# it never keeps its files beside itself.
if(TIDEWICK_BUILD STREQUAL "package")
  set(TIDEWICK_PACKAGED 1)
else()
  set(TIDEWICK_PACKAGED 0)
endif()

if(NOT TIDEWICK_SITE_BASE_URL MATCHES "/$")
  message(FATAL_ERROR "TIDEWICK_SITE_BASE_URL must end with '/'")
endif()

set(TIDEWICK_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
include(${CMAKE_CURRENT_LIST_DIR}/DemoUpdateKey.cmake)
configure_file("${CMAKE_SOURCE_DIR}/res/builtin_settings.h.in"
               "${TIDEWICK_GENERATED_DIR}/builtin_settings.h" @ONLY)
