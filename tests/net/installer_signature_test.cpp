#include "builtin_settings.h"
#include "framework/unique_fd.h"
#include "net/installer_signature.h"
#include "support/minisign_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Serves both as the comment signed by default and as the one Verify demands, so a test gets a
// mismatch only by passing another comment to Signed or by editing the signature.
constexpr char kComment[] = "TidewickReporter 1.1";

class InstallerSignatureTest : public ::testing::Test {
protected:
    // Writes `contents` as `name` and signs it with `key`.
    std::string Signed(const std::string& name, const std::string& contents, const MinisignKeyPair& key,
                       const std::string& comment = kComment, bool legacy = false) const
    {
        // Replaces any file of the same name, so a test that signs several variants gives each its
        // own name.
        m_dir.Write(name, contents);
        key.Sign(m_dir.File(name), comment, legacy);
        return m_dir.Read(name + ".minisig");
    }

    SignatureCheck Verify(const std::string& name, const std::string& signature, const std::string& publicKey,
                          std::uint64_t legacyLimit = kLegacySignatureLimit) const
    {
        // For a missing file open returns -1, which goes on to the check and must come back as
        // Unreadable.
        const UniqueFd file(::open(m_dir.File(name).c_str(), O_RDONLY | O_CLOEXEC));
        return VerifyFileSignature(file.Get(), signature, publicKey, kComment, legacyLimit);
    }

    // Must stay ahead of the key pairs: members are initialised in the order of declaration, and
    // both pairs need the directory's path.
    TempDir m_dir;
    MinisignKeyPair m_maker{m_dir.path(), "maker"};
    MinisignKeyPair m_stranger{m_dir.path(), "stranger"};
};

TEST_F(InstallerSignatureTest, AcceptsTheMakersSignatureInBothForms)
{
    const std::string installer = "#!/bin/sh\nexit 0\n" + std::string(200000, 'x');
    EXPECT_EQ(Verify("hashed", Signed("hashed", installer, m_maker), m_maker.PublicKey()), SignatureCheck::Valid);
    EXPECT_EQ(Verify("legacy", Signed("legacy", installer, m_maker, kComment, true), m_maker.PublicKey()),
              SignatureCheck::Valid);
    // An empty file is still a valid thing to sign.
    EXPECT_EQ(Verify("empty", Signed("empty", "", m_maker), m_maker.PublicKey()), SignatureCheck::Valid);

    // Line ends written on another system change nothing.
    std::string crlf = Signed("crlf", installer, m_maker);
    // After the insertion the line feed sits at `at + 1`, so the search resumes at `at + 2`; from
    // any earlier point it would find the same one for ever.
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    EXPECT_EQ(Verify("crlf", crlf, m_maker.PublicKey()), SignatureCheck::Valid);
}

TEST_F(InstallerSignatureTest, RefusesEverythingElse)
{
    const std::string installer = "#!/bin/sh\necho installing\n";
    const std::string good = Signed("installer", installer, m_maker);

    std::string otherComment = good;
    otherComment.replace(otherComment.find(kComment), sizeof kComment - 1, "TidewickReporter 1.9");

    std::string flipped = good;
    const std::size_t signatureLine = flipped.find('\n') + 1;
    flipped[signatureLine + 20] = flipped[signatureLine + 20] == 'A' ? 'B' : 'A';

    const struct {
        const char* name;
        std::string signature;
        std::string publicKey;
        SignatureCheck expected;
    } cases[] = {
        {"no key built in", good, "", SignatureCheck::NoPublicKey},
        {"a key that is not one", good, "RWQ=", SignatureCheck::NoPublicKey},
        {"no signature", "", m_maker.PublicKey(), SignatureCheck::MalformedSignature},
        {"an error page", "<html>Not Found</html>\n", m_maker.PublicKey(), SignatureCheck::MalformedSignature},
        {"a cut signature", good.substr(0, good.size() / 2), m_maker.PublicKey(), SignatureCheck::MalformedSignature},
        {"another key's", Signed("by-stranger", installer, m_stranger), m_maker.PublicKey(), SignatureCheck::OtherKey},
        {"another file's", Signed("other", installer + " ", m_maker), m_maker.PublicKey(),
         SignatureCheck::BadSignature},
        {"an altered signature", flipped, m_maker.PublicKey(), SignatureCheck::BadSignature},
        {"an altered trusted comment", otherComment, m_maker.PublicKey(), SignatureCheck::BadTrustedComment},
        {"a genuine comment naming another version", Signed("old", installer, m_maker, "TidewickReporter 1.0"),
         m_maker.PublicKey(), SignatureCheck::WrongTrustedComment},
        {"a comment with more after the version", Signed("more", installer, m_maker, "TidewickReporter 1.1 beta"),
         m_maker.PublicKey(), SignatureCheck::WrongTrustedComment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each signature is checked against the same installer file.
        EXPECT_EQ(Verify("installer", c.signature, c.publicKey), c.expected);
    }
    EXPECT_EQ(Verify("missing", good, m_maker.PublicKey()), SignatureCheck::Unreadable);
}

// The legacy form needs the whole file in memory, so it is accepted only up
// to a limit; the prehashed form streams and has none.
TEST_F(InstallerSignatureTest, TheLegacyFormOnlyUpToItsLimit)
{
    const std::string installer(1000, 'x');
    const std::string legacy = Signed("legacy", installer, m_maker, kComment, true);
    const std::string hashed = Signed("hashed", installer, m_maker);
    EXPECT_EQ(Verify("legacy", legacy, m_maker.PublicKey(), 1000), SignatureCheck::Valid);
    // The limit is inclusive: 1,000 bytes pass at 1,000 and fail at 999.
    EXPECT_EQ(Verify("legacy", legacy, m_maker.PublicKey(), 999), SignatureCheck::LegacyTooLarge);
    EXPECT_EQ(Verify("hashed", hashed, m_maker.PublicKey(), 999), SignatureCheck::Valid);

    // Over the built-in limit a legacy signature is turned down before a
    // byte is read: a sparse file stands in for a large installer.
    ASSERT_EQ(::truncate(m_dir.File("legacy").c_str(), kLegacySignatureLimit + 1), 0);
    // Growing the file also broke its match with the signature, so LegacyTooLarge instead of
    // BadSignature shows that the size is judged first. This step comes last because it spoils the
    // file for other checks.
    EXPECT_EQ(Verify("legacy", legacy, m_maker.PublicKey()), SignatureCheck::LegacyTooLarge);
}

#ifdef TIDEWICK_TEST_DEMO_INSTALLER
// The sample configuration's wiring: the key built into the program is the
// one the sample site's demo installer is signed with.
TEST(DemoUpgradeTest, TheBuiltInKeyAcceptsTheDemoInstaller)
{
    const std::string installer = TIDEWICK_TEST_DEMO_INSTALLER;
    std::ifstream in(installer + ".minisig", std::ios::binary);
    const std::string signature{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const UniqueFd file(::open(installer.c_str(), O_RDONLY | O_CLOEXEC));
    // The comment is written out here, so a demo installer signed with a different one needs this
    // line changed as well.
    EXPECT_EQ(VerifyFileSignature(file.Get(), signature, builtin::kUpdatePublicKey, "TidewickReporter 1.1"),
              SignatureCheck::Valid);
}
#endif

}  // namespace
