#include "platform/qt/QtSurface.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include "measurement/Util.h"
#include "platform/Text.h"

namespace platform::qt {

namespace {

// Pixel size the metrics of a face are taken at; unhinted metrics scale linearly from it.
constexpr double kReferencePixels = 1000.0;
// Largest font drawn, device pixels: beyond it glyph rendering only costs time.
constexpr double kMaxFontPixels = 20000.0;
// Hatch lines: horizontal distance and width in logical units, and what they never go below
// in device pixels. On paper this gives fine lines 1.5 mm apart, on screen 1-pixel lines about
// 8 pixels apart, like a device hatch.
constexpr double kHatchPeriod = 150.0;
constexpr double kHatchMinPeriodPixels = 8.0;
constexpr double kHatchWidth = 10.0;

QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::string Lowered(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

QFont::StyleHint HintFor(const std::string& resolved)
{
    if (resolved == "Liberation Serif") return QFont::Serif;
    if (resolved == "Liberation Mono") return QFont::TypeWriter;
    return QFont::SansSerif;
}

int RoundToInt(double v)
{
    return SaturateToInt(std::floor(v + 0.5));
}

}  // namespace

PageMapping FitMapping(int left, int top, int right, int bottom, double width, double height)
{
    const double w = std::abs(static_cast<double>(right) - left);
    const double h = std::abs(static_cast<double>(top) - bottom);
    double scale = 1;
    if (w > 0 && h > 0) scale = std::min(width / w, height / h);
    else if (w > 0) scale = width / w;
    else if (h > 0) scale = height / h;
    return {static_cast<double>(std::min(left, right)), static_cast<double>(std::max(top, bottom)), scale};
}

QtSurface::QtSurface() = default;

QtSurface::QtSurface(QPainter& painter, const PageMapping& mapping)
{
    Attach(&painter, mapping);
}

QtSurface::~QtSurface() = default;

void QtSurface::Attach(QPainter* painter, const PageMapping& mapping)
{
    painter_ = painter;
    mapping_ = mapping;
    penApplied_ = false;
    if (painter_ && painter_->isActive())
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

std::string QtSurface::ResolveFace(const std::string& face)
{
    const std::string f = Lowered(Trim(face));
    if (f == "arial" || f == "ms sans serif" || f == "ms shell dlg" || f == "ms shell dlg 2")
        return "Liberation Sans";
    if (f == "times new roman") return "Liberation Serif";
    if (f == "courier new") return "Liberation Mono";
    return face;
}

QtSurface::FaceMetrics& QtSurface::Face(const Font& font)
{
    const int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000);
    FaceKey key{font.face, weight, font.italic};
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;

    const std::string resolved = ResolveFace(font.face);
    FaceMetrics m;
    m.font = QFont(QString::fromUtf8(ValidUtf8(resolved)));
    m.font.setStyleHint(HintFor(resolved));
    m.font.setWeight(static_cast<QFont::Weight>(weight));
    m.font.setItalic(font.italic);
    m.font.setHintingPreference(QFont::PreferNoHinting);
    m.font.setPixelSize(static_cast<int>(kReferencePixels));
    m.metrics = std::make_unique<QFontMetricsF>(m.font);
    m.ascent = m.metrics->ascent() / kReferencePixels;
    m.descent = m.metrics->descent() / kReferencePixels;
    if (m.ascent + m.descent <= 0) {   // a face without metrics: take common proportions
        m.ascent = 0.9;
        m.descent = 0.2;
    }
    return faces_.emplace(std::move(key), std::move(m)).first->second;
}

double QtSurface::EmSize(const Font& font, const FaceMetrics& face) const
{
    // A negative height asks for the character height (em) instead of the cell, as devices do.
    if (font.height < 0) return -static_cast<double>(font.height);
    return font.height / (face.ascent + face.descent);
}

Size QtSurface::Measure(const Font& font, const std::string& utf8)
{
    FaceMetrics& face = Face(font);
    const double em = EmSize(font, face);
    const double width = face.metrics->horizontalAdvance(QString::fromUtf8(ValidUtf8(utf8))) / kReferencePixels * em;
    return {RoundToInt(width), RoundToInt(em * (face.ascent + face.descent))};
}

QPointF QtSurface::Map(int x, int y) const
{
    const double px = static_cast<double>(x) + Current().origin.x;
    const double py = static_cast<double>(y) + Current().origin.y;
    return {(px - mapping_.left) * mapping_.scale, (mapping_.top - py) * mapping_.scale};
}

QRectF QtSurface::MapRect(int left, int top, int right, int bottom) const
{
    return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

void QtSurface::Line(int x1, int y1, int x2, int y2)
{
    if (!painter_ || !UsePen()) return;
    painter_->drawLine(Map(x1, y1), Map(x2, y2));
}

void QtSurface::Rect(int left, int top, int right, int bottom)
{
    if (!painter_) return;
    const QRectF r = MapRect(left, top, right, bottom);
    const Brush& b = Current().brush;
    if (!b.empty && b.hatch == Hatch::None) {
        painter_->fillRect(r, ToQColor(b.color));
    } else if (!b.empty) {
        QPainterPath shape;
        shape.addRect(r);
        Fill(shape);
    }
    if (UsePen()) {
        painter_->setBrush(Qt::NoBrush);
        painter_->drawRect(r);
    }
}

void QtSurface::Polygon(const std::vector<Point>& points)
{
    if (!painter_ || points.size() < 2) return;
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) poly << Map(p.x, p.y);
    QPainterPath shape;
    shape.setFillRule(Qt::OddEvenFill);
    shape.addPolygon(poly);
    shape.closeSubpath();
    Fill(shape);
    if (UsePen()) {
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPath(shape);
    }
}

void QtSurface::Fill(const QPainterPath& shape)
{
    const Brush& b = Current().brush;
    if (b.empty) return;
    if (b.hatch == Hatch::None) {
        painter_->fillPath(shape, ToQColor(b.color));
        return;
    }
    if (Current().opaque) painter_->fillPath(shape, ToQColor(Current().background));
    DrawHatch(shape);
}

void QtSurface::DrawHatch(const QPainterPath& shape)
{
    const double s = mapping_.scale;
    const double period = std::max(kHatchMinPeriodPixels, kHatchPeriod * s);
    QRectF area = shape.boundingRect();
    if (QPaintDevice* device = painter_->device())
        area = area.intersected(QRectF(0, 0, device->width(), device->height()));
    if (area.isEmpty()) return;

    const platform::Hatch h = Current().brush.hatch;
    const bool horizontal = h == Hatch::Horizontal || h == Hatch::Cross;
    const bool vertical = h == Hatch::Vertical || h == Hatch::Cross;
    const bool rising = h == Hatch::BDiagonal || h == Hatch::DiagCross;    // "/" on the page
    const bool falling = h == Hatch::FDiagonal || h == Hatch::DiagCross;   // "\" on the page

    // Lines sit on multiples of the period in device space, so neighbouring areas line up.
    const auto first = [&](double from) { return std::floor(from / period) * period; };
    QPainterPath lines;
    const double l = area.left(), r = area.right(), t = area.top(), b = area.bottom();
    if (horizontal)
        for (double y = first(t); y <= b; y += period) {
            lines.moveTo(l, y);
            lines.lineTo(r, y);
        }
    if (vertical)
        for (double x = first(l); x <= r; x += period) {
            lines.moveTo(x, t);
            lines.lineTo(x, b);
        }
    if (rising)   // x + y = c: device y grows downward, so the line climbs to the right
        for (double c = first(l + t); c <= r + b; c += period) {
            lines.moveTo(c - b, b);
            lines.lineTo(c - t, t);
        }
    if (falling)   // x - y = c
        for (double c = first(l - b); c <= r - t; c += period) {
            lines.moveTo(c + t, t);
            lines.lineTo(c + b, b);
        }

    QPen pen(ToQColor(Current().brush.color));
    pen.setWidthF(std::max(1.0, kHatchWidth * s));
    pen.setCapStyle(Qt::FlatCap);
    painter_->save();
    painter_->setClipPath(shape, Qt::IntersectClip);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(lines);
    painter_->restore();
}

bool QtSurface::UsePen()
{
    const Pen& p = Current().pen;
    if (p.empty) return false;
    if (penApplied_ && appliedPen_ == p) return true;
    QPen pen(ToQColor(p.color));
    // Width 0 is the device's thinnest line; anything thinner than a pixel still shows as one.
    pen.setWidthF(p.width <= 0 ? 0.0 : std::max(1.0, p.width * mapping_.scale));
    pen.setCosmetic(p.width <= 0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_->setPen(pen);
    appliedPen_ = p;
    penApplied_ = true;
    return true;
}

void QtSurface::DrawText(const QString& text, const QPointF& ref, HAlign h, VAlign v, const QRectF* clip)
{
    const Font& font = Current().font;
    FaceMetrics& face = Face(font);
    const double pixels = EmSize(font, face) * mapping_.scale;
    if (!(pixels > 0) || pixels > kMaxFontPixels || text.isEmpty()) return;
    QPaintDevice* device = painter_->device();
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;

    QFont drawn = face.font;
    drawn.setPointSizeF(pixels * 72.0 / dpi);
    drawn.setUnderline(font.underline);
    drawn.setStrikeOut(font.strikeOut);

    const double scale = pixels / kReferencePixels;
    const double width = face.metrics->horizontalAdvance(text) * scale;
    const double ascent = face.ascent * pixels;
    const double descent = face.descent * pixels;
    double dx = 0;
    if (h == HAlign::Center) dx = -width / 2;
    else if (h == HAlign::Right) dx = -width;
    double baseline = 0;   // below the reference point, device y downward
    if (v == VAlign::Top) baseline = ascent;
    else if (v == VAlign::Bottom) baseline = -descent;
    else if (v == VAlign::Center) baseline = (ascent - descent) / 2;

    painter_->save();
    if (clip) painter_->setClipRect(*clip, Qt::IntersectClip);
    painter_->translate(ref);
    if (font.escapement % 3600 != 0) painter_->rotate(-font.escapement / 10.0);
    if (Current().opaque)
        painter_->fillRect(QRectF(dx, baseline - ascent, width, ascent + descent), ToQColor(Current().background));
    painter_->setFont(drawn);
    painter_->setPen(ToQColor(Current().textColor));
    painter_->drawText(QPointF(dx, baseline), text);
    painter_->restore();
}

void QtSurface::Text(int x, int y, const std::string& utf8)
{
    if (!painter_) return;
    DrawText(QString::fromUtf8(ValidUtf8(utf8)), Map(x, y), Current().halign, Current().valign, nullptr);
}

void QtSurface::TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                         VAlign v)
{
    if (!painter_) return;
    const QRectF r = MapRect(left, top, right, bottom);
    if (r.isEmpty()) return;
    QPointF ref;
    ref.setX(h == HAlign::Left ? r.left() : h == HAlign::Right ? r.right() : r.center().x());
    // A base line alignment puts the base line on the bottom edge.
    ref.setY(v == VAlign::Top ? r.top() : v == VAlign::Center ? r.center().y() : r.bottom());
    DrawText(QString::fromUtf8(ValidUtf8(utf8)), ref, h, v, &r);
}

}  // namespace platform::qt
