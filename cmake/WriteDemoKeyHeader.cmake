# Writes the header that builds the demo public key into the program.
# -DPUBLIC_KEY_FILE=<minisign .pub file> -DHEADER=<header to write>
file(STRINGS "${PUBLIC_KEY_FILE}" lines)
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "${PUBLIC_KEY_FILE} is not a minisign public key file")
endif()
list(GET lines 1 key)
file(WRITE "${HEADER}.tmp"
  "// Generated at build time from this build directory's demo key pair.\n"
  "#pragma once\n\n"
  "namespace builtin {\n\n"
  "inline constexpr char kUpdatePublicKey[] = \"${key}\";\n\n"
  "}  // namespace builtin\n")
file(RENAME "${HEADER}.tmp" "${HEADER}")
