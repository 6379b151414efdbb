#pragma once
// Fetches one address over HTTP or HTTPS with libcurl. Every request asks the
// caches on the way to revalidate, so a stale copy is never taken for the
// newest program; certificates are checked; connect and total times are
// bounded, and so is the time the answer may trickle in; an HTTP error status
// is a failure, never a "downloaded" error page.

#include "loader/StepResult.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace lobex::loader {

// The largest program file the loader accepts; a larger download is refused
// as soon as its size is announced or the received bytes pass it.
inline constexpr std::int64_t maxDownloadBytes = std::int64_t{512} * 1024 * 1024;

struct DownloadLimits {
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds totalTimeout{std::chrono::minutes(10)};
    std::int64_t maxBytes = maxDownloadBytes;
    // A transfer that receives fewer than `lowSpeedBytesPerSecond` on average
    // over `lowSpeedTime` gives up (`Failure::TooSlow`), waiting for the
    // first answer included.
    std::int64_t lowSpeedBytesPerSecond = 4 * 1024;
    std::chrono::milliseconds lowSpeedTime{std::chrono::seconds(30)};
};

// Bytes received so far and the expected total (0 while it is unknown).
// Called on the thread that runs the download.
using DownloadProgress = std::function<void(std::int64_t received, std::int64_t total)>;

struct FetchedText {
    StepResult status = StepResult::failure("not fetched");
    std::string body;
};

class Downloader {
public:
    explicit Downloader(DownloadLimits bounds = {});

    // Writes the body of `url` to `target` (replacing it). On any failure the
    // target is removed, so no partial or error page is left behind. Setting
    // `cancel` aborts the transfer, which then counts as failed. A body
    // larger than the limit's `maxBytes` fails too.
    StepResult toFile(const std::string& url, const std::filesystem::path& target,
                      const DownloadProgress& progress = {}, const std::atomic<bool>* cancel = nullptr) const;

    // Writes the body of `url` to the open, empty file `descriptor`, which the
    // caller owns and keeps; on failure its content is of no use.
    StepResult toDescriptor(const std::string& url, int descriptor, const DownloadProgress& progress = {},
                            const std::atomic<bool>* cancel = nullptr) const;

    // Reads the body of `url` into memory; a body longer than `maxBytes` fails.
    // Setting `cancel` aborts the transfer.
    FetchedText toText(const std::string& url, std::size_t maxBytes, const std::atomic<bool>* cancel = nullptr) const;

private:
    DownloadLimits limits;
};

// libcurl's process-wide set-up and tear-down, held by the program's main.
class CurlGlobal {
public:
    CurlGlobal();
    ~CurlGlobal();
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

}
