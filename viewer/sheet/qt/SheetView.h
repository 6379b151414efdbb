#pragma once
// The screen sheet (Picture1): a white area of 6285 x 6855 twips at the
// screen's logical DPI whose drawing is kept in an image at the device pixel
// ratio. Drawing goes through surface(), in sheet units (14867.3 across,
// 16965.2 down); a repaint only shows the image again.

#include "viewer/core/PatternDocument.h"
#include "viewer/sheet/SheetSurface.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;

namespace lobex {

class PainterSheetSurface;

class SheetView final : public QWidget {
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;
    SheetView(const SheetView&) = delete;
    SheetView& operator=(const SheetView&) = delete;

    // The surface to draw on. Drawing shows at the next repaint, which
    // clearSheet() asks for (call update() after drawing without it).
    SheetSurface& surface();

    // Discards the drawing and clears the sheet to white.
    void clearSheet();

    // The retained drawing, at the device pixel ratio.
    const QImage& image() const { return image_; }

    // The reference pattern the main window compares with (as loaded, its
    // composite), or none; owned by the caller, who clears it before it goes.
    void setReferenceField(const FieldArray* reference) { reference_ = reference; }
    const FieldArray* referenceField() const { return reference_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterSheetSurface> surface_;
    const FieldArray* reference_ = nullptr;
};

} // namespace lobex
