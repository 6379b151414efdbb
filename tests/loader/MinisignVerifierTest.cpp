// The authenticity check of a download: a prehashed minisign signature
// ("ED"), made by Debian's minisign, must match the file, the key and its
// trusted comment; the legacy form ("Ed") is refused before any byte of the
// file is read, and anything else is refused too.

#include "loader/MinisignVerifier.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <functional>
#include <string>

namespace lobex::loader {
namespace {

using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

std::filesystem::path dataFile(const char* name)
{
    return std::filesystem::path(LOADER_TEST_DATA) / name;
}

// The key line of a minisign public key file.
std::string publicKey(const char* name)
{
    const std::string content = readFile(dataFile(name));
    const auto start = content.find('\n') + 1;
    return content.substr(start, content.find('\n', start) - start);
}

std::string signature(const char* name)
{
    return readFile(dataFile(name));
}

// The signature file with its line number `index` (0-based) replaced.
std::string withLine(const std::string& text, std::size_t index, const std::string& line)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t i = 0; start < text.size(); ++i) {
        const std::size_t end = text.find('\n', start);
        const std::string current = text.substr(start, end - start);
        result += (i == index ? line : current) + "\n";
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

std::string lineOf(const std::string& text, std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

TEST(MinisignVerifierTest, AcceptsThePrehashedSignature)
{
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    ASSERT_TRUE(verifier.hasValidKey());
    const StepResult form = verifier.checkSignatureForm(signature("payload.txt.minisig"));
    EXPECT_TRUE(form.ok()) << form.error();
    const StepResult result = verifier.verifyFile(dataFile("payload.txt"), signature("payload.txt.minisig"));
    EXPECT_TRUE(result.ok()) << result.error();
}

// A legacy signature is refused by its form alone, before the download; the
// check of a file stops there too, without reading it (the descriptor here
// is not open at all).
TEST(MinisignVerifierTest, RefusesTheLegacySignatureWithoutReadingTheFile)
{
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    const std::string legacy = signature("payload.txt.legacy.minisig");

    EXPECT_EQ(verifier.checkSignatureForm(legacy).kind(), Failure::LegacySignature);
    EXPECT_EQ(verifier.verifyDescriptor(-1, legacy).kind(), Failure::LegacySignature);
    EXPECT_EQ(verifier.verifyFile(dataFile("payload.txt"), legacy).kind(), Failure::LegacySignature);
}

TEST(MinisignVerifierTest, TheFormCheckRefusesAnotherKeyAndMalformedText)
{
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));

    EXPECT_EQ(verifier.checkSignatureForm(signature("payload.txt.other-key.minisig")).kind(), Failure::SignatureMismatch);
    EXPECT_EQ(verifier.checkSignatureForm("not a signature\n").kind(), Failure::SignatureMismatch);
}

TEST(MinisignVerifierTest, AcceptsSignatureFilesWithWindowsLineEnds)
{
    std::string text = signature("payload.txt.minisig");
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    EXPECT_TRUE(verifier.verifyFile(dataFile("payload.txt"), converted).ok());
}

TEST(MinisignVerifierTest, RefusesASignatureOfAnotherKey)
{
    const MinisignVerifier verifier(publicKey("other-key.pub"));
    EXPECT_FALSE(verifier.verifyFile(dataFile("payload.txt"), signature("payload.txt.minisig")).ok());

    const MinisignVerifier fixtureVerifier(publicKey("fixture-key.pub"));
    EXPECT_FALSE(fixtureVerifier.verifyFile(dataFile("payload.txt"), signature("payload.txt.other-key.minisig")).ok());
}

TEST(MinisignVerifierTest, RefusesATamperedFile)
{
    TemporaryFolder folder;
    std::string content = readFile(dataFile("payload.txt"));
    content[5] = static_cast<char>(content[5] ^ 1);
    writeFile(folder.path() / "payload.txt", content);
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    EXPECT_EQ(verifier.verifyFile(folder.path() / "payload.txt", signature("payload.txt.minisig")).kind(),
              Failure::SignatureMismatch);
}

TEST(MinisignVerifierTest, RefusesAMissingFile)
{
    TemporaryFolder folder;
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    EXPECT_FALSE(verifier.verifyFile(folder.path() / "payload.txt", signature("payload.txt.minisig")).ok());
}

struct MalformedCase {
    const char* name;
    std::function<std::string(const std::string&)> change;
};

void PrintTo(const MalformedCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class MalformedSignatureTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSignatureTest, IsRefused)
{
    const std::string good = signature("payload.txt.minisig");
    const MinisignVerifier verifier(publicKey("fixture-key.pub"));
    ASSERT_TRUE(verifier.verifyFile(dataFile("payload.txt"), good).ok());
    EXPECT_FALSE(verifier.verifyFile(dataFile("payload.txt"), GetParam().change(good)).ok());
}

// Replaces the first two bytes (the algorithm) of the signature blob by
// re-encoding: "ED" is base64 "RUQ", "Ed" is "RWQ"; "Xx" is "WHg".
std::string withAlgorithm(const std::string& text, const std::string& prefix)
{
    return withLine(text, 1, prefix + lineOf(text, 1).substr(3));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MalformedSignatureTest,
    ::testing::Values(
        MalformedCase{"Empty", [](const std::string&) { return std::string(); }},
        MalformedCase{"TwoLinesOnly", [](const std::string& s) { return lineOf(s, 0) + "\n" + lineOf(s, 1) + "\n"; }},
        MalformedCase{"NoUntrustedComment", [](const std::string& s) { return withLine(s, 0, "comment: x"); }},
        MalformedCase{"NoTrustedComment", [](const std::string& s) { return withLine(s, 2, "prehashed fixture"); }},
        MalformedCase{"ChangedTrustedComment",
                      [](const std::string& s) { return withLine(s, 2, "trusted comment: prehashed fixture!"); }},
        MalformedCase{"NotBase64", [](const std::string& s) { return withLine(s, 1, "not*base64"); }},
        MalformedCase{"ShortSignature", [](const std::string& s) { return withLine(s, 1, lineOf(s, 1).substr(0, 40)); }},
        MalformedCase{"ShortGlobalSignature",
                      [](const std::string& s) { return withLine(s, 3, lineOf(s, 3).substr(0, 40)); }},
        MalformedCase{"UnknownAlgorithm", [](const std::string& s) { return withAlgorithm(s, "WHg"); }},
        MalformedCase{"PrehashedClaimedLegacy", [](const std::string& s) { return withAlgorithm(s, "RWQ"); }}),
    [](const ::testing::TestParamInfo<MalformedCase>& testCase) { return std::string(testCase.param.name); });

struct KeyCase {
    const char* name;
    std::string key;
};

void PrintTo(const KeyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class MalformedKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MalformedKeyTest, MakesEveryCheckFail)
{
    const MinisignVerifier verifier(GetParam().key);
    EXPECT_FALSE(verifier.hasValidKey());
    EXPECT_FALSE(verifier.verifyFile(dataFile("payload.txt"), signature("payload.txt.minisig")).ok());
}

INSTANTIATE_TEST_SUITE_P(Keys, MalformedKeyTest,
                         ::testing::Values(KeyCase{"Empty", ""}, KeyCase{"NotBase64", "RW?!"},
                                           KeyCase{"Truncated", publicKey("fixture-key.pub").substr(0, 40)},
                                           KeyCase{"WholeFile", readFile(dataFile("fixture-key.pub"))}),
                         [](const ::testing::TestParamInfo<KeyCase>& testCase) { return std::string(testCase.param.name); });

}
}
