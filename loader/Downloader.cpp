#include "loader/Downloader.h"
#include "loader/SystemCalls.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace lobex::loader {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
// Frees the whole chain, so only one owner may hold the head of a list.
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// What the callbacks of one transfer share: the caller's progress and
// cancel flag, the size limit, and why the transfer was stopped, if it was.
struct TransferContext {
    const DownloadProgress* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::int64_t maxBytes = 0;
    std::int64_t lowSpeedBytesPerSecond = 0;
    std::chrono::milliseconds lowSpeedTime{0};
    bool tooLarge = false;
    bool tooSlow = false;
    bool writeFailed = false;
    int writeErrno = 0;
    // The start of the stretch of time the low-speed check looks at, and
    // the bytes received by then.
    std::chrono::steady_clock::time_point stretchStart = std::chrono::steady_clock::now();
    std::int64_t stretchStartBytes = 0;
};

TransferContext contextFor(const DownloadLimits& limits, std::int64_t maxBytes, const DownloadProgress* progress,
                           const std::atomic<bool>* cancel)
{
    TransferContext context;
    context.progress = progress;
    context.cancel = cancel;
    context.maxBytes = maxBytes;
    context.lowSpeedBytesPerSecond = limits.lowSpeedBytesPerSecond;
    context.lowSpeedTime = limits.lowSpeedTime;
    return context;
}

// Whether the bytes received over the last stretch of the low-speed time
// fell short of the low-speed limit; a stretch that kept up starts the next.
bool tooSlowSoFar(TransferContext& context, std::int64_t received)
{
    if (context.lowSpeedBytesPerSecond <= 0 || context.lowSpeedTime.count() <= 0) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - context.stretchStart);
    if (elapsed < context.lowSpeedTime) {
        return false;
    }
    const std::int64_t needed = context.lowSpeedBytesPerSecond * elapsed.count() / 1000;
    if (received - context.stretchStartBytes < needed) {
        return true;
    }
    context.stretchStart = now;
    context.stretchStartBytes = received;
    return false;
}

struct FileSink {
    TransferContext* context = nullptr;
    int descriptor = -1;
    // Bytes the descriptor has taken so far; together with the next chunk they are held against
    // maxBytes.
    std::int64_t written = 0;
};

struct TextSink {
    TransferContext* context = nullptr;
    std::string* body = nullptr;
};

int onProgress(void* userData, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* context = static_cast<TransferContext*>(userData);
    if (context->cancel != nullptr && context->cancel->load()) {
        return 1;
    }
    if (total > context->maxBytes || received > context->maxBytes) {
        context->tooLarge = true;
        return 1;
    }
    if (tooSlowSoFar(*context, static_cast<std::int64_t>(received))) {
        context->tooSlow = true;
        return 1;
    }
    if (context->progress != nullptr && *context->progress) {
        (*context->progress)(static_cast<std::int64_t>(received), static_cast<std::int64_t>(total));
    }
    return 0;
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* sink = static_cast<FileSink*>(userData);
    const std::size_t bytes = size * count;
    // Tested before writing, so the file never grows past the limit: with maxBytes 100 and 90
    // written, a chunk of 10 is taken and one of 11 is refused whole. Returning 0 for a chunk that
    // holds data makes libcurl end the transfer with a write error.
    if (sink->written + static_cast<std::int64_t>(bytes) > sink->context->maxBytes) {
        sink->context->tooLarge = true;
        return 0;
    }
    if (!writeAll(sink->descriptor, data, bytes)) {
        sink->context->writeFailed = true;
        sink->context->writeErrno = errno;
        return 0;
    }
    sink->written += static_cast<std::int64_t>(bytes);
    return bytes;
}

std::size_t writeToText(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* sink = static_cast<TextSink*>(userData);
    const std::size_t bytes = size * count;
    // The same limit as in writeToFile, with the string's own size serving as the count.
    if (static_cast<std::int64_t>(sink->body->size() + bytes) > sink->context->maxBytes) {
        sink->context->tooLarge = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

// The kind of failure behind one of libcurl's error codes.
Failure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
        return Failure::NoConnection;
    case CURLE_PEER_FAILED_VERIFICATION:
        return Failure::UntrustedServer;
    case CURLE_HTTP_RETURNED_ERROR:
        return Failure::ServerError;
    case CURLE_FILESIZE_EXCEEDED:
        return Failure::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return Failure::Cancelled;
    default:
        return Failure::Other;
    }
}

HeaderList noCacheHeaders()
{
    curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (list == nullptr) {
        return HeaderList();
    }
    // When appending fails, libcurl returns null and leaves the old list untouched, so it still
    // has to be freed here. An empty result tells the caller to give up on the request.
    curl_slist* extended = curl_slist_append(list, "Pragma: no-cache");
    if (extended == nullptr) {
        curl_slist_free_all(list);
        return HeaderList();
    }
    return HeaderList(extended);
}

// The options every request of the loader shares: the callbacks watch the
// cancel flag and the size limit in `context`.
EasyHandle newRequest(const std::string& url, const DownloadLimits& limits, const curl_slist* headers, char* errorBuffer,
                      TransferContext& context)
{
    // The handle keeps plain pointers to the headers, error buffer and context. Callers declare
    // those before the handle, so they are destroyed after it.
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return handle;
    }
    CURL* h = handle.get();
    // Once one option is refused the rest are skipped and the handle is dropped, so a request
    // never runs with only some of its settings.
    bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Redirects are followed, five at most, and only to these two schemes, so an answer cannot
    // lead the request to a file address, for example.
    ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    // Turns statuses of 400 and above into CURLE_HTTP_RETURNED_ERROR, so the error page does not
    // reach the write callback.
    ok = ok && curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count())) == CURLE_OK;
    // Keeps libcurl from using signals for its timeouts, which does not go well with several
    // threads.
    ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, "updrake") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    // Refuses a body whose announced size is over the limit before it is transferred. For a size
    // that is not announced, the callbacks do the counting.
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(context.maxBytes)) == CURLE_OK;
    // libcurl leaves progress calls off by default; without this line onProgress would not run and
    // the cancel flag would go unnoticed.
    ok = ok && curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_XFERINFODATA, &context) == CURLE_OK;
    if (!ok) {
        handle.reset();
    }
    return handle;
}

// Runs the prepared request and turns curl's answer into a step result.
StepResult perform(CURL* handle, const char* errorBuffer, const TransferContext& context)
{
    const CURLcode code = curl_easy_perform(handle);
    if (context.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return StepResult::failure("the answer is larger than " + std::to_string(context.maxBytes) + " bytes",
                                   Failure::TooLarge);
    }
    if (context.tooSlow) {
        return StepResult::failure("fewer than " + std::to_string(context.lowSpeedBytesPerSecond) +
                                       " bytes a second arrived for " +
                                       std::to_string(context.lowSpeedTime.count()) + " ms",
                                   Failure::TooSlow);
    }
    if (context.writeFailed) {
        return StepResult::failure("cannot write the download: " + std::generic_category().message(context.writeErrno),
                                   writeFailureOf(context.writeErrno));
    }
    if (code != CURLE_OK) {
        std::string why = curl_easy_strerror(code);
        if (errorBuffer[0] != '\0') {
            why += ": ";
            why += errorBuffer;
        }
        return StepResult::failure(why, failureOf(code));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        return StepResult::failure("HTTP status " + std::to_string(status), Failure::ServerError);
    }
    return StepResult::success();
}

}

Downloader::Downloader(DownloadLimits bounds) : limits(bounds) {}

StepResult Downloader::toFile(const std::string& url, const std::filesystem::path& target,
                              const DownloadProgress& progress, const std::atomic<bool>* cancel) const
{
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return writeFailure("cannot write " + target.string());
    }
    StepResult result = toDescriptor(url, descriptor, progress, cancel);
    if (::close(descriptor) != 0 && result.ok()) {
        result = writeFailure("cannot write " + target.string());
    }
    if (!result.ok()) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return result;
}

StepResult Downloader::toDescriptor(const std::string& url, int descriptor, const DownloadProgress& progress,
                                    const std::atomic<bool>* cancel) const
{
    HeaderList headers = noCacheHeaders();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferContext context = contextFor(limits, limits.maxBytes, &progress, cancel);
    EasyHandle handle = newRequest(url, limits, headers.get(), errorBuffer, context);
    if (!headers || !handle) {
        return StepResult::failure("cannot prepare the request");
    }

    FileSink sink{&context, descriptor};
    CURL* h = handle.get();
    bool ok = curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToFile) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    return ok ? perform(h, errorBuffer, context) : StepResult::failure("cannot prepare the request");
}

FetchedText Downloader::toText(const std::string& url, std::size_t maxBytes, const std::atomic<bool>* cancel) const
{
    FetchedText fetched;
    HeaderList headers = noCacheHeaders();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferContext context = contextFor(limits, static_cast<std::int64_t>(maxBytes), nullptr, cancel);
    EasyHandle handle = newRequest(url, limits, headers.get(), errorBuffer, context);
    if (!headers || !handle) {
        fetched.status = StepResult::failure("cannot prepare the request");
        return fetched;
    }

    TextSink sink{&context, &fetched.body};
    CURL* h = handle.get();
    bool ok = curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToText) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    fetched.status = ok ? perform(h, errorBuffer, context) : StepResult::failure("cannot prepare the request");
    if (!fetched.status.ok()) {
        fetched.body.clear();
    }
    return fetched;
}

// Must be created before the first transfer, and before other threads use libcurl, and must
// outlive the last one.
CurlGlobal::CurlGlobal()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlGlobal::~CurlGlobal()
{
    curl_global_cleanup();
}

}
