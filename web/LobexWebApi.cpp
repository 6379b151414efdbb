// The C interface of the page's module: one session per worker, each call
// answering with a result the page reads and frees. Text is measured and
// pictures are found by the worker's JavaScript (the browser's canvas after
// the bundled font has loaded, the bundled logo).
#include "WebSession.h"

#include "core/NumberText.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

EM_JS(void, measureInBrowser, (const char* text, const char* family, double pixelSize, int bold, int italic,
                               double* out), {
    var m = self.lobexMeasureText(UTF8ToString(text), UTF8ToString(family), pixelSize, bold !== 0, italic !== 0);
    HEAPF64[out >> 3] = m[0];
    HEAPF64[(out >> 3) + 1] = m[1];
    HEAPF64[(out >> 3) + 2] = m[2];
});

EM_JS(char*, pictureInBrowser, (const char* name), {
    var address = self.lobexPicture ? self.lobexPicture(UTF8ToString(name)) : "";
    var length = lengthBytesUTF8(address) + 1;
    var text = _malloc(length);
    stringToUTF8(address, text, length);
    return text;
});

lobex::SvgTextMetrics measure(const std::string& utf8, const lobex::SheetFont& font, double pixelSize)
{
    double out[3] = {0, 0, 0};
    measureInBrowser(utf8.c_str(), font.name.c_str(), pixelSize, font.bold ? 1 : 0, font.italic ? 1 : 0, out);
    return {out[0], out[1], out[2]};
}

std::string picture(const std::string& name)
{
    char* address = pictureInBrowser(name.c_str());
    std::string result(address);
    std::free(address);
    return result;
}

using Answer = lobex::WebSession::Answer;

Answer* answer(Answer value)
{
    return new Answer(std::move(value));
}

std::string_view bytesOf(const char* data, int size)
{
    return size > 0 ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE lobex::WebSession* lobex_session_new()
{
    return new lobex::WebSession(measure, picture);
}

EMSCRIPTEN_KEEPALIVE void lobex_session_free(lobex::WebSession* session)
{
    delete session;
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_load(lobex::WebSession* session, const char* data, int size, const char* name,
                                        const char* kind)
{
    return answer(session->load(bytesOf(data, size), name, kind));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_load_reference(lobex::WebSession* session, const char* data, int size,
                                                  const char* name, const char* kind)
{
    return answer(session->loadReference(bytesOf(data, size), name, kind));
}

EMSCRIPTEN_KEEPALIVE void lobex_clear_reference(lobex::WebSession* session)
{
    session->clearReference();
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_kinds(lobex::WebSession*)
{
    return answer(lobex::WebSession::kinds());
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_rotate(lobex::WebSession* session, int degrees)
{
    return answer(session->rotate(degrees));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_scale(lobex::WebSession* session, const char* mode)
{
    return answer(session->scale(mode));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_statistics(lobex::WebSession* session)
{
    return answer(session->statistics());
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_check(lobex::WebSession* session)
{
    return answer(session->check());
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_values(lobex::WebSession* session)
{
    return answer(session->values(lobex::userDecimalSeparator()));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_information(lobex::WebSession* session)
{
    return answer(session->information());
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_export(lobex::WebSession* session, const char* format, const char* polarization)
{
    return answer(session->exportFile(format, polarization, lobex::userDecimalSeparator()));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_screen_sheet(lobex::WebSession* session, double dpi)
{
    return answer(session->screenSheet(dpi, lobex::userDecimalSeparator()));
}

EMSCRIPTEN_KEEPALIVE Answer* lobex_printed_page(lobex::WebSession* session, const char* paper)
{
    return answer(session->printedPage(paper, lobex::userDecimalSeparator()));
}

EMSCRIPTEN_KEEPALIVE int lobex_answer_ok(const Answer* result)
{
    return result->ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* lobex_answer_name(const Answer* result)
{
    return result->name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lobex_answer_data(const Answer* result)
{
    return result->bytes.data();
}

EMSCRIPTEN_KEEPALIVE int lobex_answer_size(const Answer* result)
{
    return static_cast<int>(result->bytes.size());
}

EMSCRIPTEN_KEEPALIVE void lobex_answer_free(Answer* result)
{
    delete result;
}

} // extern "C"
