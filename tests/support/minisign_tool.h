#pragma once

#include <string>

// A minisign key pair made by the real minisign tool in a directory of the
// test's own, without a password, for signing fixtures as a maker would.
class MinisignKeyPair {
public:
    // Makes `<directory><name>.pub` and `<directory><name>.key`.
    MinisignKeyPair(const std::string& directory, const std::string& name);

    // The base64 line of the public key file, as the program is built with.
    const std::string& PublicKey() const { return m_publicKey; }

    // Signs `file` into `file`.minisig with `trustedComment`; `legacy`
    // signs the file itself instead of its hash.
    void Sign(const std::string& file, const std::string& trustedComment, bool legacy = false) const;

private:
    std::string m_secretKeyFile;
    std::string m_publicKey;
};
