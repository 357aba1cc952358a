# Sourced by end-to-end scripts: archive files written byte by byte, apart
# from the program's own writer.

# Little-endian fields of an archive record.
le32() { local v=$1; printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $((v >> 8 & 255)))\\x$(printf %02x $((v >> 16 & 255)))\\x$(printf %02x $((v >> 24 & 255)))"; }
le64() { le32 $(($1 & 0xffffffff)); le32 $(($1 >> 32)); }
record() {  # url headline isNew gone state firstSeen
  le32 ${#1}; printf '%s' "$1"; le32 ${#2}; printf '%s' "$2"
  printf "\\x$(printf %02x "$3")\\x$(printf %02x "$4")"; le32 "$5"; le64 "$6"
}

# damaged_archive: two whole records, a count that promises five, and a
# third record cut inside its headline. The whole ones load as
#   http://old.example/1  Old one  0 1 1 1120435200
#   http://old.example/2  Old two  1 0 2 1120435260
damaged_archive() {
  le32 5
  record "http://old.example/1" "Old one" 0 1 1 1120435200
  record "http://old.example/2" "Old two" 1 0 2 1120435260
  le32 20; printf 'http://old.example/3'; le32 9; printf 'Old t'
}
