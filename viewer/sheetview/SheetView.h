#pragma once
// The screen sheet (Picture1): a white area of 6285 x 6855 twips at the
// screen's logical DPI whose drawing is kept in an image at the device pixel
// ratio. Drawing goes through surface(), in sheet units (14867.3 across,
// 16965.2 down); a repaint only shows the image again.
//
// The sheet can be shown at a zoom factor: the area and the image grow with
// it and the surface draws at the zoomed resolution, so a drawing made after
// the zoom is as sharp as one made for that size. Over the chart, the
// pointer shows a readout of the pattern in a tooltip that follows it, and a
// click reports the azimuth under it; nothing is drawn onto the sheet.

#include "core/PatternDocument.h"
#include "sheet/SheetSurface.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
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

    // Shows the sheet at a zoom factor (1 = actual size). A new factor
    // resizes the area, discards the drawing and leaves a white sheet for
    // the caller to draw again; the surface keeps its drawing state.
    void setZoom(double factor);
    double zoom() const { return zoom_; }

    // The pattern the readout reads, or none (no readout). Must outlive the
    // view or be reset.
    void setReadoutDocument(const PatternDocument* document);
    // The reference pattern shown beside the pattern in the readout, or none.
    void setReferenceField(const FieldArray* reference);
    const FieldArray* referenceField() const { return referenceField_; }
    // Called with the azimuth under the pointer when the chart is clicked.
    void setAzimuthClickHandler(std::function<void(int)> handler);

    // The point of the sheet, in sheet units, under a point of this widget.
    SheetPoint sheetPointAt(QPointF local) const;
    // The readout's tooltip, shown while the pointer is over the chart.
    const QLabel* readoutTip() const { return readoutTip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double sheetDpi() const;
    void showReadout(QPointF local, QPointF global);
    void hideReadout();

    double dpi_ = 96;
    double zoom_ = 1;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterSheetSurface> surface_;
    const PatternDocument* readoutDocument_ = nullptr;
    const FieldArray* referenceField_ = nullptr;
    std::function<void(int)> azimuthClicked_;
    QLabel* readoutTip_ = nullptr;
};

} // namespace lobex
