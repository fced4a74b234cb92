#pragma once
// The drawing surface every page and strip is drawn on.
//
// Logical units are 0.01 mm, x to the right, y upward. The surface keeps a current pen,
// brush, font, text colour and text alignment, like a device context; every routine that
// changes them brackets its work with Save()/Restore().
//
// The origin: after SetOrigin(x, y) the logical point (0, 0) lies at page point (x, y), so a
// call at (a, b) draws at page point (x + a, y + b). Recorded draw logs are in page points.
//
// Texts are UTF-8 (page texts need characters outside Windows-1252, such as the sum sign).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Colours are 0x00BBGGRR, red in the low byte, as the settings store them.
using Colour = std::uint32_t;
constexpr Colour Rgb(int r, int g, int b)
{
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Pen {
    Colour color = 0;
    int width = 0;        // logical units; 0 draws the thinnest line the device has
    bool empty = false;   // draws nothing
    bool operator==(const Pen&) const = default;
};

enum class Hatch { None, BDiagonal, FDiagonal, Cross, DiagCross, Horizontal, Vertical };

struct Brush {
    Colour color = 0xFFFFFF;
    Hatch hatch = Hatch::None;
    bool empty = false;   // hollow: rectangles and polygons are outlined only
    bool operator==(const Brush&) const = default;
};

struct Font {
    std::string face = "Arial";
    int height = 300;       // cell height (ascent + descent), logical units
    int weight = 400;       // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0;     // angle of the base line, tenths of a degree, counter-clockwise
    bool operator==(const Font&) const = default;
};

enum class HAlign { Left, Center, Right };
// Center is the middle of the text's cell; meant for TextRect (a reference point has no middle in
// the device-context model, but Text honours it the same way).
enum class VAlign { Top, Baseline, Bottom, Center };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

// Measures texts without drawing them, so that a surface that only records can lay out pages
// with the metrics of a real device.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width and cell height of a UTF-8 text in a font, logical units; escapement is ignored.
    virtual Size Measure(const Font& font, const std::string& utf8) = 0;
};

class Surface {
public:
    virtual ~Surface() = default;

    // Pages. BeginPage starts page `number` (1-based); EndPage finishes it.
    virtual void BeginPage(int number) = 0;
    virtual void EndPage() = 0;

    // State.
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const Font& font) = 0;
    virtual void SetTextColor(Colour c) = 0;
    virtual void SetTextAlign(HAlign h, VAlign v) = 0;
    virtual Pen GetPen() const = 0;
    virtual Brush GetBrush() const = 0;
    virtual Font GetFont() const = 0;
    virtual Colour GetTextColor() const = 0;
    // The alignment last set with SetTextAlign.
    virtual void GetTextAlign(HAlign& h, VAlign& v) const
    {
        h = HAlign::Left;
        v = VAlign::Top;
    }
    // Background behind texts and between the lines of hatched brushes. Transparent unless set
    // opaque; Save()/Restore() keep it. The defaults here serve surfaces that have no background.
    virtual void SetBackgroundOpaque(bool opaque) { (void)opaque; }
    virtual void SetBackgroundColor(Colour c) { (void)c; }
    virtual bool GetBackgroundOpaque() const { return false; }
    virtual Colour GetBackgroundColor() const { return 0xFFFFFF; }
    virtual void SetOrigin(int x, int y) = 0;
    virtual Point GetOrigin() const = 0;
    void OffsetOrigin(int dx, int dy)
    {
        Point o = GetOrigin();
        SetOrigin(o.x + dx, o.y + dy);
    }
    virtual void Save() = 0;
    virtual void Restore() = 0;

    // Drawing with the current state.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // left/top/right/bottom in logical units (top > bottom since y grows upward).
    virtual void Rect(int left, int top, int right, int bottom) = 0;
    virtual void Polygon(const std::vector<Point>& points) = 0;
    // Text at a reference point, aligned by the current text alignment, rotated by the
    // font's escapement, with a transparent background.
    virtual void Text(int x, int y, const std::string& utf8) = 0;
    // Text within a rectangle (single line; clipped to it), aligned inside it.
    virtual void TextRect(int left, int top, int right, int bottom, const std::string& utf8,
                          HAlign h, VAlign v) = 0;
    // Width and cell height of a text in the current font, logical units.
    virtual Size TextExtent(const std::string& utf8) = 0;
};

// Saves the surface state and restores it when leaving the scope.
class SurfaceState {
public:
    explicit SurfaceState(Surface& s) : s_(s) { s_.Save(); }
    ~SurfaceState() { s_.Restore(); }
    SurfaceState(const SurfaceState&) = delete;
    SurfaceState& operator=(const SurfaceState&) = delete;

private:
    Surface& s_;
};

}  // namespace platform
