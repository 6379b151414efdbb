#include "loader/Downloader.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace lobex::loader {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

struct ProgressContext {
    const DownloadProgress* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

struct TextSink {
    std::string* body = nullptr;
    std::size_t maxBytes = 0;
    bool overflow = false;
};

int onProgress(void* userData, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    const auto* context = static_cast<ProgressContext*>(userData);
    if (context->cancel != nullptr && context->cancel->load()) {
        return 1;
    }
    if (context->progress != nullptr && *context->progress) {
        (*context->progress)(static_cast<std::int64_t>(received), static_cast<std::int64_t>(total));
    }
    return 0;
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* userData)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(userData)) * size;
}

std::size_t writeToText(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* sink = static_cast<TextSink*>(userData);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->overflow = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

HeaderList noCacheHeaders()
{
    curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (list == nullptr) {
        return HeaderList();
    }
    curl_slist* extended = curl_slist_append(list, "Pragma: no-cache");
    if (extended == nullptr) {
        curl_slist_free_all(list);
        return HeaderList();
    }
    return HeaderList(extended);
}

// The options every request of the loader shares.
EasyHandle newRequest(const std::string& url, const DownloadLimits& limits, const curl_slist* headers, char* errorBuffer)
{
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return handle;
    }
    CURL* h = handle.get();
    bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, "updrake") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    if (!ok) {
        handle.reset();
    }
    return handle;
}

// Runs the prepared request and turns curl's answer into a step result.
StepResult perform(CURL* handle, const char* errorBuffer)
{
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        std::string why = curl_easy_strerror(code);
        if (errorBuffer[0] != '\0') {
            why += ": ";
            why += errorBuffer;
        }
        return StepResult::failure(why);
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        return StepResult::failure("HTTP status " + std::to_string(status));
    }
    return StepResult::success();
}

}

Downloader::Downloader(DownloadLimits bounds) : limits(bounds) {}

StepResult Downloader::toFile(const std::string& url, const std::filesystem::path& target,
                              const DownloadProgress& progress, const std::atomic<bool>* cancel) const
{
    HeaderList headers = noCacheHeaders();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    EasyHandle handle = newRequest(url, limits, headers.get(), errorBuffer);
    if (!headers || !handle) {
        return StepResult::failure("cannot prepare the request");
    }

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wbe"));
    if (!file) {
        return StepResult::failure("cannot write " + target.string() + ": " +
                                   std::generic_category().message(errno));
    }

    ProgressContext context{&progress, cancel};
    CURL* h = handle.get();
    bool ok = curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToFile) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, file.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_XFERINFODATA, &context) == CURLE_OK;

    StepResult result = ok ? perform(h, errorBuffer) : StepResult::failure("cannot prepare the request");
    if (std::fclose(file.release()) != 0 && result.ok()) {
        result = StepResult::failure("cannot write " + target.string());
    }
    if (!result.ok()) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return result;
}

FetchedText Downloader::toText(const std::string& url, std::size_t maxBytes) const
{
    FetchedText fetched;
    HeaderList headers = noCacheHeaders();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    EasyHandle handle = newRequest(url, limits, headers.get(), errorBuffer);
    if (!headers || !handle) {
        fetched.status = StepResult::failure("cannot prepare the request");
        return fetched;
    }

    TextSink sink{&fetched.body, maxBytes, false};
    CURL* h = handle.get();
    bool ok = curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToText) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    fetched.status = ok ? perform(h, errorBuffer) : StepResult::failure("cannot prepare the request");
    if (sink.overflow) {
        fetched.status = StepResult::failure("the answer is longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (!fetched.status.ok()) {
        fetched.body.clear();
    }
    return fetched;
}

CurlGlobal::CurlGlobal()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlGlobal::~CurlGlobal()
{
    curl_global_cleanup();
}

}
