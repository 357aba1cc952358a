/*
 * Decides whether an open file carries a genuine minisign signature. VerifyFileSignature first
 * parses the key and the signature text, which needs no file access, then compares their key ids,
 * and only then reads the file: as a hash built piece by piece or as its whole contents, depending
 * on the algorithm named in the signature. Helpers answer bad input with an empty optional, and
 * the caller turns each kind into its own SignatureCheck value. The trusted comment is compared
 * last, once the second signature has shown it to be genuine. No state is kept between calls.
 */
#include "net/installer_signature.h"

#include "framework/system_call.h"

#include <sodium.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// No signature covers the text after this prefix, so ParseSignature checks the prefix and drops
// the rest.
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// The two names differ only in the case of the second letter, so the comparison must stay
// case-sensitive. A public key carries "Ed" whichever form the signature has.
constexpr std::string_view kLegacyAlgorithm = "Ed";
constexpr std::string_view kPrehashedAlgorithm = "ED";
constexpr std::size_t kAlgorithmSize = 2;
constexpr std::size_t kKeyIdSize = 8;
using KeyId = std::array<unsigned char, kKeyIdSize>;
// Also bounds how far ReadFile can overshoot its limit, as it tests the size after each piece.
constexpr std::size_t kReadPiece = 64 * 1024;

// Decoded from 42 bytes: 2 of algorithm, 8 of key id and 32 of Ed25519 key.
struct PublicKey {
    KeyId keyId{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

// The signature line decodes to 74 bytes: 2 of algorithm, 8 of key id and 64 of signature. The
// global signature comes from a line of its own with 64 bytes and no header.
struct Signature {
    bool prehashed = false;
    KeyId keyId{};
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    std::string trustedComment;
    std::array<unsigned char, crypto_sign_BYTES> globalSignature{};
};

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // The last position exists because a first one was found. For " ab\n" they are 2 and 1, so the
    // length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Succeeds only when the whole text decodes to exactly `size` bytes, so callers can slice the
// result at fixed offsets without checking its length again.
std::optional<Bytes> DecodeBase64(std::string_view text, std::size_t size)
{
    Bytes decoded(size);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium reports success even if it stopped at a character outside the
    // alphabet, hence the check that it reached the end of the text. No characters are ignored, so
    // callers trim the line first.
    if (sodium_base642bin(decoded.data(), decoded.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size() || length != size)
        return std::nullopt;
    return decoded;
}

std::optional<PublicKey> ParsePublicKey(std::string_view line)
{
    const auto decoded = DecodeBase64(Trimmed(line), kAlgorithmSize + kKeyIdSize + crypto_sign_PUBLICKEYBYTES);
    if (!decoded
        || std::string_view(reinterpret_cast<const char*>(decoded->data()), kAlgorithmSize) != kLegacyAlgorithm)
        return std::nullopt;
    PublicKey key;
    auto at = decoded->begin() + kAlgorithmSize;
    std::copy(at, at + kKeyIdSize, key.keyId.begin());
    std::copy(at + kKeyIdSize, decoded->end(), key.key.begin());
    return key;
}

// Splits off the next line, without its line end.
std::optional<std::string_view> NextLine(std::string_view& text)
{
    // A final line end opens no further line: "a\n" gives "a" and then nothing, while "a\n\nb"
    // gives an empty line in the middle.
    if (text.empty())
        return std::nullopt;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::optional<Signature> ParseSignature(std::string_view text)
{
    // The order of these calls is the order of the lines in the text, as each one moves `text` on.
    // Once it runs out, the remaining calls give nothing too, so one test below covers them all.
    const auto untrusted = NextLine(text);
    const auto signatureLine = NextLine(text);
    const auto trusted = NextLine(text);
    const auto globalLine = NextLine(text);
    if (!untrusted || !untrusted->starts_with(kUntrustedPrefix) || !signatureLine || !trusted
        || !trusted->starts_with(kTrustedPrefix) || !globalLine || !Trimmed(text).empty())
        return std::nullopt;

    const auto decoded = DecodeBase64(Trimmed(*signatureLine), kAlgorithmSize + kKeyIdSize + crypto_sign_BYTES);
    const auto global = DecodeBase64(Trimmed(*globalLine), crypto_sign_BYTES);
    if (!decoded || !global)
        return std::nullopt;

    Signature signature;
    const std::string_view algorithm(reinterpret_cast<const char*>(decoded->data()), kAlgorithmSize);
    if (algorithm == kPrehashedAlgorithm)
        signature.prehashed = true;
    else if (algorithm != kLegacyAlgorithm)
        return std::nullopt;
    auto at = decoded->begin() + kAlgorithmSize;
    std::copy(at, at + kKeyIdSize, signature.keyId.begin());
    std::copy(at + kKeyIdSize, decoded->end(), signature.signature.begin());
    // Kept byte for byte, without trimming: the global signature is checked over exactly these
    // bytes, so a dropped space would make it fail.
    signature.trustedComment = trusted->substr(kTrustedPrefix.size());
    std::copy(global->begin(), global->end(), signature.globalSignature.begin());
    return signature;
}

// Calls `take` with each piece of the file from its start until it returns
// false; false when a read fails or `take` stopped.
template <typename Take>
bool ReadPieces(int descriptor, Take take)
{
    std::vector<unsigned char> piece(kReadPiece);
    off_t offset = 0;
    while (true) {
        // Reading at an explicit offset neither uses nor moves the descriptor's own position. A
        // short read does no harm, since the offset advances by what was really read.
        const ssize_t got = RetryOnInterrupt([&] { return ::pread(descriptor, piece.data(), piece.size(), offset); });
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!take(piece.data(), static_cast<std::size_t>(got)))
            return false;
        offset += got;
    }
}

// BLAKE2b-512 of the whole file.
std::optional<Bytes> HashFile(int descriptor)
{
    // No key and the full 64 bytes of output: both must match what the signer hashed, and the
    // length given here must equal the one passed to the final call.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    const bool read = ReadPieces(descriptor, [&state](const unsigned char* bytes, std::size_t size) {
        crypto_generichash_update(&state, bytes, size);
        return true;
    });
    if (!read)
        return std::nullopt;
    Bytes hash(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

// The legacy form signs the file itself, so it has to be read whole: at
// most `limit` bytes, should the file grow while it is read.
std::optional<Bytes> ReadFile(int descriptor, std::uint64_t size, std::uint64_t limit)
{
    Bytes contents;
    // The caller has already refused sizes over the limit, so this reservation is bounded by it.
    contents.reserve(size);
    const bool read = ReadPieces(descriptor, [&contents, limit](const unsigned char* bytes, std::size_t got) {
        contents.insert(contents.end(), bytes, bytes + got);
        // A file that outgrows the limit during the read ends as an empty optional, which the
        // caller reports as Unreadable and not as LegacyTooLarge.
        return contents.size() <= limit;
    });
    if (!read)
        return std::nullopt;
    return contents;
}

}  // namespace

SignatureCheck VerifyFileSignature(int descriptor, std::string_view signatureText, std::string_view publicKey,
                                   std::string_view expectedTrustedComment, std::uint64_t legacyLimit)
{
    // A repeated call returns 1, which is no failure; only a negative result is.
    if (sodium_init() < 0)
        return SignatureCheck::Unreadable;
    const std::optional<PublicKey> key = ParsePublicKey(publicKey);
    if (!key)
        return SignatureCheck::NoPublicKey;
    const std::optional<Signature> signature = ParseSignature(signatureText);
    if (!signature)
        return SignatureCheck::MalformedSignature;
    // The id merely tells which key was meant and proves nothing by itself; the signature checks
    // below do that.
    if (signature->keyId != key->keyId)
        return SignatureCheck::OtherKey;

    struct stat status {};
    // The size is meaningful, and reading by offset works, for a regular file; pipes and devices
    // are refused before the first read.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return SignatureCheck::Unreadable;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (!signature->prehashed && size > legacyLimit)
        return SignatureCheck::LegacyTooLarge;
    const std::optional<Bytes> signedBytes =
        signature->prehashed ? HashFile(descriptor) : ReadFile(descriptor, size, legacyLimit);
    if (!signedBytes)
        return SignatureCheck::Unreadable;
    if (crypto_sign_verify_detached(signature->signature.data(), signedBytes->data(), signedBytes->size(),
                                    key->key.data())
        != 0)
        return SignatureCheck::BadSignature;

    // The second signature covers the 64 signature bytes followed by the comment, which ties the
    // comment to this one signature: it cannot be moved to another file's.
    Bytes global(signature->signature.begin(), signature->signature.end());
    global.insert(global.end(), signature->trustedComment.begin(), signature->trustedComment.end());
    if (crypto_sign_verify_detached(signature->globalSignature.data(), global.data(), global.size(), key->key.data())
        != 0)
        return SignatureCheck::BadTrustedComment;
    if (signature->trustedComment != expectedTrustedComment)
        return SignatureCheck::WrongTrustedComment;
    return SignatureCheck::Valid;
}
