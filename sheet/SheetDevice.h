#pragma once
// How a sheet's user units land on an output's painter coordinates, and how
// wide one draw-width pixel is there: the one place that knows the quirks
// of the screen, image, SVG, printer and PDF outputs.

#include "SheetSurface.h"

namespace lobex {

struct SheetDevice {
    double originX = 0;        // painter coordinates of the user origin
    double originY = 0;
    double scaleX = 1;         // painter units per user unit
    double scaleY = 1;
    double drawWidthPixel = 1; // painter units per draw-width pixel
    double dashUnit = 1;       // painter units per 1/96 inch: dash patterns' unit
    bool antialiased = true;

    SheetPoint toDevice(SheetPoint p) const { return {originX + p.x * scaleX, originY + p.y * scaleY}; }

    // The screen sheet (6285 x 6855 twips spanned by 14867.3 x 16965.2 sheet
    // units) on a painter whose coordinates are pixels at the given logical
    // DPI: the screen widget, PNG and SVG. A draw-width pixel is a pixel at
    // 96 dpi, so images at other resolutions keep the screen's proportions.
    static SheetDevice screenSheet(double dpi);

    // A page in twips on a printer of the given resolution (painter units
    // are device pixels, origin at the printable area): a draw-width pixel is
    // one device pixel.
    static SheetDevice printerPage(double resolution);

    // A page in twips on PDF output of the given resolution: PDF has no
    // device pixels, so a draw-width pixel is taken as 1/600 inch.
    static SheetDevice pdfPage(double resolution);
};

} // namespace lobex
