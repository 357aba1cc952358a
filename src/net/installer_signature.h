#pragma once

#include <string>
#include <string_view>

// Why a file's minisign signature was accepted or not.
enum class SignatureCheck {
    Valid,
    NoPublicKey,        // the key is empty or not a minisign public key
    MalformedSignature, // the signature text is not a minisign signature
    OtherKey,           // signed by a key with another key id
    BadSignature,       // the signature does not match the file
    BadTrustedComment,  // the trusted comment was altered after signing
    WrongTrustedComment,// a genuine trusted comment, but not the expected one
    Unreadable,         // the file could not be read
};

// Checks `signatureText` (the contents of a .minisig file) for the file at
// `path` against `publicKey`, the base64 line of a minisign public key file.
// Both the prehashed form (BLAKE2b-512 of the file, read in pieces) and the
// legacy form (the whole file) are accepted. The signature over the
// signature and its trusted comment must hold too, and the trusted comment
// must be exactly `expectedTrustedComment`.
SignatureCheck VerifyFileSignature(const std::string& path, std::string_view signatureText, std::string_view publicKey,
                                   std::string_view expectedTrustedComment);
