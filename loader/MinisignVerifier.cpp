#include "loader/MinisignVerifier.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

namespace lobex::loader {

namespace {

constexpr std::string_view untrustedPrefix = "untrusted comment: ";
constexpr std::string_view trustedPrefix = "trusted comment: ";
constexpr std::size_t signatureBytes = crypto_sign_BYTES;
constexpr std::size_t keyIdBytes = 8;
// Two algorithm letters, the key id and the key itself: 2 + 8 + 32 = 42 bytes after decoding.
constexpr std::size_t publicKeyBlobBytes = 2 + keyIdBytes + crypto_sign_PUBLICKEYBYTES;
// Laid out like the key, but with a 64-byte signature at the end: 2 + 8 + 64 = 74 bytes.
constexpr std::size_t signatureBlobBytes = 2 + keyIdBytes + signatureBytes;

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    // Base64 turns four characters into at most three bytes, so a buffer as long as the text is
    // large enough; it is cut to the real length afterwards.
    std::vector<std::uint8_t> bytes(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are set to be ignored, so a blank inside the text stops the decoder. Because
    // it is given `end`, it reports success even when it stops early; comparing `end` with the
    // text's end is what refuses trailing characters.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

// The lines of the signature file without their line ends.
std::vector<std::string_view> linesOf(std::string_view text)
{
    // The views point into `text`, which must outlive them. A final line end adds no empty line:
    // "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

enum class ReadOutcome { Done, Failed, Cancelled };

// Reads the whole file behind `descriptor` from its start, in chunks,
// handing each to `consume`; stops when `cancel` is set.
template <typename Consume>
ReadOutcome readInChunks(int descriptor, const std::atomic<bool>* cancel, Consume consume)
{
    std::vector<unsigned char> buffer(1 << 16);
    // pread takes its own offset and leaves the descriptor's file position alone, so the same
    // descriptor can be read from the start again later.
    off_t offset = 0;
    for (;;) {
        if (cancel != nullptr && cancel->load()) {
            return ReadOutcome::Cancelled;
        }
        const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            // A signal interrupted the read before any data came; the same offset is tried again.
            if (errno == EINTR) {
                continue;
            }
            return ReadOutcome::Failed;
        }
        if (got == 0) {
            return ReadOutcome::Done;
        }
        consume(buffer.data(), static_cast<std::size_t>(got));
        offset += got;
    }
}

StepResult readFailure(ReadOutcome outcome)
{
    // A cancel keeps its own kind so that callers can tell it from a real read error, which gets
    // the default kind.
    return outcome == ReadOutcome::Cancelled ? StepResult::failure("cancelled", Failure::Cancelled)
                                             : StepResult::failure("cannot read the file to check");
}

}

MinisignVerifier::MinisignVerifier(std::string_view publicKey)
{
    // A negative result is the only failure; 1 means that the library was already initialized.
    if (sodium_init() < 0) {
        return;
    }
    const auto blob = decodeBase64(trimmed(publicKey));
    // The size is tested before the letters are looked at, so a short blob is never indexed.
    if (!blob || blob->size() != publicKeyBlobBytes || (*blob)[0] != 'E' || (*blob)[1] != 'd') {
        return;
    }
    std::copy_n(blob->begin() + 2, keyIdBytes, keyId.begin());
    std::copy_n(blob->begin() + 2 + keyIdBytes, key.size(), key.begin());
    // Set last: every early return above leaves the key marked as unusable.
    keyValid = true;
}

StepResult MinisignVerifier::verifyFile(const std::filesystem::path& file, std::string_view signatureText) const
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return StepResult::failure("cannot read " + file.string());
    }
    StepResult result = verifyDescriptor(descriptor, signatureText);
    ::close(descriptor);
    return result;
}

namespace {

// The parts of a signature file, decoded.
struct ParsedSignature {
    StepResult status = StepResult::success();
    std::vector<std::uint8_t> blob;
    std::vector<std::uint8_t> globalSignature;
    std::string_view trustedComment;
};

ParsedSignature parseSignature(std::string_view signatureText, const std::array<std::uint8_t, 8>& keyId, bool keyValid)
{
    ParsedSignature parsed;
    const auto mismatch = [&](const char* why) {
        parsed.status = StepResult::failure(why, Failure::SignatureMismatch);
        return parsed;
    };
    if (!keyValid) {
        return mismatch("the public key is not a minisign key");
    }
    const std::vector<std::string_view> lines = linesOf(signatureText);
    if (lines.size() < 4 || !lines[0].starts_with(untrustedPrefix) || !lines[2].starts_with(trustedPrefix)) {
        return mismatch("the signature file is not in minisign form");
    }
    const auto blob = decodeBase64(lines[1]);
    const auto globalSignature = decodeBase64(lines[3]);
    if (!blob || blob->size() != signatureBlobBytes || !globalSignature || globalSignature->size() != signatureBytes) {
        return mismatch("the signature file is not in minisign form");
    }
    const char first = static_cast<char>((*blob)[0]);
    const char second = static_cast<char>((*blob)[1]);
    if (first == 'E' && second == 'd') {
        parsed.status = StepResult::failure("the signature is of the legacy form over the whole file; only "
                                            "prehashed signatures are accepted",
                                            Failure::LegacySignature);
        return parsed;
    }
    if (first != 'E' || second != 'D') {
        return mismatch("unknown signature algorithm");
    }
    if (!std::equal(keyId.begin(), keyId.end(), blob->begin() + 2)) {
        return mismatch("the file was signed with another key");
    }
    parsed.blob = *blob;
    parsed.globalSignature = *globalSignature;
    parsed.trustedComment = lines[2].substr(trustedPrefix.size());
    return parsed;
}

}

StepResult MinisignVerifier::checkSignatureForm(std::string_view signatureText) const
{
    return parseSignature(signatureText, keyId, keyValid).status;
}

StepResult MinisignVerifier::verifyDescriptor(int descriptor, std::string_view signatureText,
                                              const std::atomic<bool>* cancel) const
{
    const ParsedSignature parsed = parseSignature(signatureText, keyId, keyValid);
    if (!parsed.status.ok()) {
        return parsed.status;
    }
    const std::uint8_t* signature = parsed.blob.data() + 2 + keyIdBytes;

    crypto_generichash_state state;
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    if (crypto_generichash_init(&state, nullptr, 0, digest.size()) != 0) {
        return StepResult::failure("cannot hash the file");
    }
    const ReadOutcome read = readInChunks(descriptor, cancel, [&](const unsigned char* data, std::size_t size) {
        crypto_generichash_update(&state, data, size);
    });
    if (read != ReadOutcome::Done) {
        return readFailure(read);
    }
    if (crypto_generichash_final(&state, digest.data(), digest.size()) != 0) {
        return StepResult::failure("cannot hash the file");
    }
    if (crypto_sign_verify_detached(signature, digest.data(), digest.size(), key.data()) != 0) {
        return StepResult::failure("the signature does not match the file", Failure::SignatureMismatch);
    }

    std::vector<std::uint8_t> globalMessage(signature, signature + signatureBytes);
    globalMessage.insert(globalMessage.end(), parsed.trustedComment.begin(), parsed.trustedComment.end());
    if (crypto_sign_verify_detached(parsed.globalSignature.data(), globalMessage.data(), globalMessage.size(),
                                    key.data()) != 0) {
        return StepResult::failure("the trusted comment's signature does not match", Failure::SignatureMismatch);
    }
    return StepResult::success();
}

}
