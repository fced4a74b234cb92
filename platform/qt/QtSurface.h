#pragma once
// The drawing surface on a QPainter: widgets, printers, PDF, SVG and images.
//
// The surface maps coordinates itself, so the painter keeps an unscaled, unmirrored transform
// (text would come out mirrored otherwise): device x = (x - left) * scale, device y = (top - y)
// * scale, with (left, top) the logical point at the device's top-left corner and scale the
// device pixels per logical unit (0.01 mm).
//
// Fonts: the height is the cell height (ascent + descent). "Arial", "Times New Roman" and
// "Courier New" are drawn with their metric twins "Liberation Sans", "Liberation Serif" and
// "Liberation Mono"; "MS Sans Serif" and "MS Shell Dlg" with "Liberation Sans". Texts are drawn
// and measured unhinted, so a text's extent is the same on every device and at every scale,
// and a page laid out once (box widths, for example) looks alike on screen, paper and in files.
// Text extents do not depend on the painter: a QtSurface made without one measures only.
// Hatched brushes are drawn as lines of 0.1 mm, 1.5 mm apart (at least 8 device pixels), cut to
// the shape. The SVG generator does not clip: there a TextRect text that does not fit is drawn
// as outlines cut to its rectangle.
//
// Needs a QGuiApplication (fonts); the caller creates it.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QPolygonF>
#include <QString>

#include "platform/StatefulSurface.h"

class QFontMetricsF;
class QPainter;
class QPointF;
class QRectF;
class QString;

namespace platform::qt {

struct PageMapping {
    double left = 0;    // logical x at the device's left edge
    double top = 0;     // logical y at the device's top edge
    double scale = 1;   // device pixels per logical unit
};

// Device pixels per logical unit at a resolution in dots per inch (a logical unit is 0.01 mm).
constexpr double ScaleForDpi(double dpi) { return dpi / 2540.0; }

// Puts the logical rectangle (top > bottom) at the top-left of a device area of width x height
// pixels, as large as it fits with the same scale on both axes.
PageMapping FitMapping(int left, int top, int right, int bottom, double width, double height);

class QtSurface : public StatefulSurface, public TextMetrics {
public:
    QtSurface();   // measures only; drawing calls draw nothing until Attach
    QtSurface(QPainter& painter, const PageMapping& mapping);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    // Draws from now on with this painter and mapping (nullptr: draws nothing); the surface
    // state (pen, font, origin, saved states ...) stays. Turns on antialiasing of the painter.
    void Attach(QPainter* painter, const PageMapping& mapping);
    // Lines that continue each other with the same pen are held back and drawn as one
    // polyline. Flush hands them to the painter; every other drawing call, Attach and the
    // destructor do so too. Call it before painting on the same painter directly.
    void Flush();
    const PageMapping& Mapping() const { return mapping_; }

    // Pages belong to whoever owns the painter (widget, printer, PageOutput); the end of a
    // page only hands over the lines held back.
    void BeginPage(int number) override { (void)number; }
    void EndPage() override { Flush(); }

    void Line(int x1, int y1, int x2, int y2) override;
    void Rect(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<Point>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                  VAlign v) override;
    Size TextExtent(const std::string& utf8) override { return Measure(Current().font, utf8); }

    Size Measure(const Font& font, const std::string& utf8) override;
    // Ascent (cell top to base line) of a font, logical units.
    double Ascent(const Font& font);
    // The angle a text is drawn at, degrees clockwise on the device: escapements within half a
    // degree of a right angle are drawn at that right angle, so a line meant to look straight
    // has one base line on every device.
    static double DrawnAngle(int escapement);
    // Widest pen drawn, logical units: a wider one would cover the whole page anyway, and
    // stroking it costs time without showing more.
    static constexpr int kMaxPenWidth = 30000;

    // The installed face a requested face is drawn with.
    static std::string ResolveFace(const std::string& face);

private:
    // Unhinted metrics of a face at the reference pixel size.
    struct FaceMetrics {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        double ascent = 0;    // per pixel of font size
        double descent = 0;
        // Advance of each text measured so far, at the reference size: a page repeats the
        // same few dozen labels many times, and shaping a text is the dear part of it.
        std::unordered_map<QString, double> advances;
    };
    using FaceKey = std::tuple<std::string, int, bool>;

    FaceMetrics& Face(const Font& font);
    static double Advance(FaceMetrics& face, const QString& text);   // reference pixels
    double EmSize(const Font& font, const FaceMetrics& face) const;   // logical units
    QPointF Map(int x, int y) const;
    QRectF MapRect(int left, int top, int right, int bottom) const;
    void Fill(const QPolygonF& shape);
    void DrawHatch(const QPolygonF& shape);
    bool UsePen(const Pen& pen);   // selects the pen into the painter; false for an empty pen
    void DrawText(const QString& text, const QPointF& ref, HAlign h, VAlign v, const QRectF* clip);

    QPainter* painter_ = nullptr;
    PageMapping mapping_;
    std::map<FaceKey, FaceMetrics> faces_;
    Pen appliedPen_;   // what the painter holds while penApplied_
    QPolygonF chain_;  // lines held back, drawn with chainPen_
    Pen chainPen_;
    bool penApplied_ = false;
};

}  // namespace platform::qt
