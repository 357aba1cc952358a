#pragma once

#include <string>
#include <string_view>

// Headlines are stored as the page wrote them; these are the forms a person
// reads. The stored bytes never change.

// `text` with its HTML character references decoded: every named one of
// HTML (the old ones that HTML also reads without their ';' too), decimal
// and hexadecimal. A number that names no character (0, a surrogate, beyond
// U+10FFFF) reads as U+FFFD, and 0x80 to 0x9F as windows-1252, as browsers
// read them. What names nothing stays as written.
std::string DecodeCharacterReferences(std::string_view text);

// True when the readable form of `stored` is `stored` itself: no reference,
// no control, nothing for bidi. Lets a search over many headlines skip the
// work for the ones that need none.
bool ReadsAsStored(std::string_view stored);

// Decoded, with C0 and C1 controls, DEL, U+2028 and U+2029 as a space (a row
// is one line), and every bidi embedding, override or isolate that is not
// closed, or closes nothing, dropped. What the search and the filters match.
std::string ReadableHeadline(std::string_view stored);

// `text` isolated for bidi (U+2068 ... U+2069), so that nothing inside it
// can reorder the text around it.
std::string IsolatedForBidi(std::string_view text);

// The readable form isolated: what lists, tooltips and notices show.
std::string DisplayedHeadline(std::string_view stored);
