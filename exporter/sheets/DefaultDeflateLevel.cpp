// zlib's default level for the Qt libraries this module loads: fastest.
//
// QPdfWriter deflates every stream of a PDF (the page's drawing, pictures,
// fonts) at zlib's default level and offers no setting. The printed page's
// drawing is a quarter of a megabyte of coordinates, and at the default
// level deflating it took more than a quarter of the export. At the fastest
// level the file is about a tenth larger and inflates to the same bytes.
//
// The module is opened on its own (RTLD_LOCAL) by a program that links
// neither Qt nor zlib, so the loader binds the Qt libraries it brings to
// the definition below, the first in their lookup scope. A deflateInit_
// that asks for a level of its own gets it; only Z_DEFAULT_COMPRESSION
// becomes the fastest level. Where Qt was loaded before the module (a test
// program that links it), Qt keeps zlib's own definition and nothing else
// changes.
#include <zlib.h>

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level,
                                                                    const char* version, int streamSize)
{
    // What zlib's own deflateInit_ does, with 8 as its default memory level.
    return deflateInit2_(stream, level == Z_DEFAULT_COMPRESSION ? Z_BEST_SPEED : level, Z_DEFLATED, MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY, version, streamSize);
}
