#pragma once

#include <cstdint>
#include <string_view>

// Why a file's minisign signature was accepted or not.
enum class SignatureCheck {
    Valid,
    NoPublicKey,          // the key is empty or not a minisign public key
    MalformedSignature,   // the signature text is not a minisign signature
    OtherKey,             // signed by a key with another key id
    BadSignature,         // the signature does not match the file
    BadTrustedComment,    // the trusted comment was altered after signing
    WrongTrustedComment,  // a genuine trusted comment, but not the expected one
    Unreadable,           // the file could not be read
    LegacyTooLarge,       // the legacy form for a file over the legacy limit
};

// The largest file the legacy form is accepted for: it signs the file
// itself, so checking it needs the whole file in memory.
inline constexpr std::uint64_t kLegacySignatureLimit = std::uint64_t{64} * 1024 * 1024;

// Checks `signatureText` (the contents of a .minisig file) for the file open
// at `descriptor`, read from its start whatever its position, against
// `publicKey`, the base64 line of a minisign public key file. The prehashed
// form (BLAKE2b-512 of the file, read in pieces) is accepted for any size,
// the legacy form (the whole file) up to `legacyLimit` bytes. The signature
// over the signature and its trusted comment must hold too, and the trusted
// comment must be exactly `expectedTrustedComment`.
SignatureCheck VerifyFileSignature(int descriptor, std::string_view signatureText, std::string_view publicKey,
                                   std::string_view expectedTrustedComment,
                                   std::uint64_t legacyLimit = kLegacySignatureLimit);
