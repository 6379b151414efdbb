#pragma once
// Checks a minisign signature (Ed25519) of a file against one public key.
// Only the prehashed form over the file's BLAKE2b-512 digest ("ED",
// minisign's default) is accepted: the legacy form over the file itself
// ("Ed") needs the whole file in memory to check, so a large answer to the
// request would take as much memory as it has bytes. The key ids must match,
// then the signature, then the global signature over the signature and its
// trusted comment.

#include "loader/StepResult.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lobex::loader {

class MinisignVerifier {
public:
    // `publicKey` is the base64 line of a minisign public key. A key that
    // does not decode makes every check fail.
    explicit MinisignVerifier(std::string_view publicKey);

    bool hasValidKey() const { return keyValid; }

    // Whether `signatureText` is a signature this verifier can check, before
    // anything is downloaded: minisign's form, prehashed (a legacy one is a
    // `Failure::LegacySignature`) and made with this key.
    StepResult checkSignatureForm(std::string_view signatureText) const;

    // `signatureText` is the whole content of the .minisig file. A failed
    // check is a `Failure::SignatureMismatch`.
    StepResult verifyFile(const std::filesystem::path& file, std::string_view signatureText) const;

    // The same check of the open file `descriptor`, read from its start in
    // chunks; setting `cancel` stops it between chunks (`Failure::Cancelled`).
    StepResult verifyDescriptor(int descriptor, std::string_view signatureText,
                                const std::atomic<bool>* cancel = nullptr) const;

private:
    bool keyValid = false;
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 32> key{};
};

}
