# The demo key pair of the sample configuration. While the built-in
# addresses are the bundled sample site's and no real key is given, each
# build directory makes a key pair of its own at build time (never
# committed), the program accepts installers signed by it, and the sample
# site offers a demo installer signed with it. A build with a real site's
# addresses keeps TIDEWICK_UPDATE_PUBLIC_KEY as given, empty by default,
# and a build without self-upgrade needs no key at all.
set(sample_root "http://127.0.0.1:${TIDEWICK_SAMPLE_SITE_PORT}/")
string(FIND "${TIDEWICK_SITE_BASE_URL}" "${sample_root}" site_at)
string(FIND "${TIDEWICK_MAKER_HOME_URL}" "${sample_root}" maker_at)
string(FIND "${TIDEWICK_INSTALLER_URL}" "${sample_root}" installer_at)
set(TIDEWICK_DEMO_UPDATE_KEY OFF)
if(TIDEWICK_SELF_UPGRADE AND TIDEWICK_UPDATE_PUBLIC_KEY STREQUAL "" AND site_at EQUAL 0 AND maker_at EQUAL 0 AND installer_at EQUAL 0)
  find_program(TIDEWICK_MINISIGN minisign)
  if(TIDEWICK_MINISIGN)
    set(TIDEWICK_DEMO_UPDATE_KEY ON)
  else()
    message(WARNING "minisign not found: this sample build accepts no installer")
  endif()
endif()

if(TIDEWICK_DEMO_UPDATE_KEY)
  set(TIDEWICK_DEMO_DIR "${CMAKE_BINARY_DIR}/demo-upgrade")
  set(demo_public_key "${TIDEWICK_DEMO_DIR}/demo-update.pub")
  set(demo_secret_key "${TIDEWICK_DEMO_DIR}/demo-update.key")
  set(TIDEWICK_DEMO_INSTALLER "${TIDEWICK_DEMO_DIR}/TidewickReporterSetup.exe")
  set(demo_key_header "${TIDEWICK_GENERATED_DIR}/demo_update_key.h")

  # Made once per build directory; without a password, since it guards
  # nothing but the demo.
  add_custom_command(
    OUTPUT "${demo_public_key}" "${demo_secret_key}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TIDEWICK_DEMO_DIR}"
    COMMAND "${TIDEWICK_MINISIGN}" -G -f -W -p "${demo_public_key}" -s "${demo_secret_key}"
    COMMENT "Making the demo update key pair"
    VERBATIM)
  add_custom_command(
    OUTPUT "${demo_key_header}"
    COMMAND "${CMAKE_COMMAND}" "-DPUBLIC_KEY_FILE=${demo_public_key}" "-DHEADER=${demo_key_header}"
            -P "${CMAKE_SOURCE_DIR}/cmake/WriteDemoKeyHeader.cmake"
    DEPENDS "${demo_public_key}" "${CMAKE_SOURCE_DIR}/cmake/WriteDemoKeyHeader.cmake"
    COMMENT "Building the demo update key into the program"
    VERBATIM)
  add_custom_target(tidewick_demo_update_key DEPENDS "${demo_key_header}")

  # The demo installer, signed for the version the sample site offers.
  add_custom_command(
    OUTPUT "${TIDEWICK_DEMO_INSTALLER}" "${TIDEWICK_DEMO_INSTALLER}.minisig"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/tools/sample-site/demo_installer.sh"
            "${TIDEWICK_DEMO_INSTALLER}"
    COMMAND "${TIDEWICK_MINISIGN}" -S -s "${demo_secret_key}" -m "${TIDEWICK_DEMO_INSTALLER}"
            -t "TidewickReporter 1.1"
    DEPENDS "${demo_secret_key}" "${CMAKE_SOURCE_DIR}/tools/sample-site/demo_installer.sh"
    COMMENT "Signing the demo installer"
    VERBATIM)
  add_custom_target(tidewick_demo_installer DEPENDS "${TIDEWICK_DEMO_INSTALLER}.minisig")
endif()
