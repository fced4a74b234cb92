#include "platform/qt/QtSurface.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <QVector>

#include "base/Util.h"
#include "base/Text.h"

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
// Points of one polyline at most, so that a long curve does not become one huge path.
constexpr int kMaxChain = 4096;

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

QtSurface::~QtSurface()
{
    Flush();
}

void QtSurface::Attach(QPainter* painter, const PageMapping& mapping)
{
    Flush();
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

double QtSurface::Advance(FaceMetrics& face, const QString& text)
{
    auto it = face.advances.find(text);
    if (it != face.advances.end()) return it->second;
    // A bound keeps a long run of distinct texts (remarks) from growing the cache without end.
    if (face.advances.size() >= 4096) face.advances.clear();
    const double advance = face.metrics->horizontalAdvance(text);
    face.advances.emplace(text, advance);
    return advance;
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
    const double width = Advance(face, QString::fromUtf8(ValidUtf8(utf8))) / kReferencePixels * em;
    return {RoundToInt(width), RoundToInt(em * (face.ascent + face.descent))};
}

double QtSurface::Ascent(const Font& font)
{
    FaceMetrics& face = Face(font);
    return EmSize(font, face) * face.ascent;
}

double QtSurface::DrawnAngle(int escapement)
{
    int e = escapement % 3600;
    if (e < 0) e += 3600;
    // The nearest right angle, when the escapement is within 5 tenths of it.
    const int naechster = (e + 450) / 900 * 900;
    if (std::abs(e - naechster) <= 5) e = naechster % 3600;
    return e == 0 ? 0.0 : -e / 10.0;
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
    if (!painter_ || Current().pen.empty) return;
    const QPointF from = Map(x1, y1), to = Map(x2, y2);
    // Curves arrive as one line per segment; drawn as one polyline they cost a fraction of the
    // time, in PDF files above all.
    if (!chain_.isEmpty() && chainPen_ == Current().pen && chain_.back() == from && chain_.size() < kMaxChain) {
        chain_ << to;
        return;
    }
    Flush();
    chain_ << from << to;
    chainPen_ = Current().pen;
}

void QtSurface::Flush()
{
    if (chain_.isEmpty()) return;
    if (painter_ && painter_->isActive() && UsePen(chainPen_)) painter_->drawPolyline(chain_);
    chain_.clear();
}

void QtSurface::Rect(int left, int top, int right, int bottom)
{
    if (!painter_) return;
    Flush();
    const QRectF r = MapRect(left, top, right, bottom);
    const Brush& b = Current().brush;
    if (!b.empty && b.hatch == Hatch::None) painter_->fillRect(r, ToQColor(b.color));
    else if (!b.empty) Fill(QPolygonF(r));
    if (UsePen(Current().pen)) {
        painter_->setBrush(Qt::NoBrush);
        painter_->drawRect(r);
    }
}

void QtSurface::Polygon(const std::vector<Point>& points)
{
    if (!painter_ || points.size() < 2) return;
    Flush();
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) poly << Map(p.x, p.y);
    Fill(poly);
    if (UsePen(Current().pen)) {
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPolygon(poly, Qt::OddEvenFill);
    }
}

void QtSurface::Fill(const QPolygonF& shape)
{
    const Brush& b = Current().brush;
    if (b.empty) return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(shape);
    path.closeSubpath();
    if (b.hatch == Hatch::None) {
        painter_->fillPath(path, ToQColor(b.color));
        return;
    }
    if (Current().opaque) painter_->fillPath(path, ToQColor(Current().background));
    DrawHatch(shape);
}

void QtSurface::DrawHatch(const QPolygonF& shape)
{
    const double s = mapping_.scale;
    const double period = std::max(kHatchMinPeriodPixels, kHatchPeriod * s);
    const platform::Hatch h = Current().brush.hatch;
    // Each family of lines is n.p = c for c on multiples of the period (so that neighbouring
    // areas line up). Device y grows downward, so x + y = c climbs to the right on the page.
    struct Family {
        double nx, ny;
    };
    std::vector<Family> families;
    if (h == Hatch::Horizontal || h == Hatch::Cross) families.push_back({0, 1});
    if (h == Hatch::Vertical || h == Hatch::Cross) families.push_back({1, 0});
    if (h == Hatch::BDiagonal || h == Hatch::DiagCross) families.push_back({1, 1});    // "/"
    if (h == Hatch::FDiagonal || h == Hatch::DiagCross) families.push_back({1, -1});   // "\"

    QRectF visible = shape.boundingRect();
    if (QPaintDevice* device = painter_->device())
        visible = visible.intersected(QRectF(0, 0, device->width(), device->height()));
    if (visible.isEmpty()) return;

    // The segments are cut to the shape here rather than by a clip path, since not every
    // device clips (the SVG generator does not).
    QVector<QLineF> segments;
    std::vector<double> cuts;
    const qsizetype n = shape.size();
    for (const Family& f : families) {
        const auto along = [&](const QPointF& p) { return p.x() * f.ny - p.y() * f.nx; };
        double lo = 1e300, hi = -1e300;
        for (const QPointF& c : {visible.topLeft(), visible.topRight(), visible.bottomLeft(), visible.bottomRight()}) {
            lo = std::min(lo, f.nx * c.x() + f.ny * c.y());
            hi = std::max(hi, f.nx * c.x() + f.ny * c.y());
        }
        for (double c = std::floor(lo / period) * period; c <= hi; c += period) {
            cuts.clear();
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF& a = shape[i];
                const QPointF& b = shape[(i + 1) % n];
                const double fa = f.nx * a.x() + f.ny * a.y() - c;
                const double fb = f.nx * b.x() + f.ny * b.y() - c;
                if ((fa < 0) == (fb < 0)) continue;
                const double t = fa / (fa - fb);
                cuts.push_back(along(a + (b - a) * t));
            }
            std::sort(cuts.begin(), cuts.end());
            // A point with n.p = c and p.along = u: p = c * n / |n|^2 + u * (ny, -nx) / |n|^2.
            const double nn = f.nx * f.nx + f.ny * f.ny;
            const auto at = [&](double u) {
                return QPointF((c * f.nx + u * f.ny) / nn, (c * f.ny - u * f.nx) / nn);
            };
            for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) segments.append(QLineF(at(cuts[k]), at(cuts[k + 1])));
        }
    }
    if (segments.isEmpty()) return;

    QPen pen(ToQColor(Current().brush.color));
    pen.setWidthF(std::max(1.0, kHatchWidth * s));
    pen.setCapStyle(Qt::FlatCap);
    painter_->save();
    painter_->setPen(pen);
    painter_->drawLines(segments);
    painter_->restore();
}

bool QtSurface::UsePen(const Pen& p)
{
    if (p.empty) return false;
    if (penApplied_ && appliedPen_ == p) return true;
    QPen pen(ToQColor(p.color));
    // Width 0 is the device's thinnest line; anything thinner than a pixel still shows as one.
    pen.setWidthF(p.width <= 0 ? 0.0 : std::max(1.0, std::min(p.width, kMaxPenWidth) * mapping_.scale));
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
    // Font engines work in whole pixels; the rest of the size is a scale of the painter, so
    // that what is drawn has exactly the size it was measured at.
    const int whole = std::max(1, RoundToInt(pixels));
    const double stretch = pixels / whole;
    QFont drawn = face.font;
    drawn.setPixelSize(whole);
    drawn.setUnderline(font.underline);
    drawn.setStrikeOut(font.strikeOut);

    const double scale = pixels / kReferencePixels;
    const double width = Advance(face, text) * scale;
    const double ascent = face.ascent * pixels;
    const double descent = face.descent * pixels;
    double dx = 0;
    if (h == HAlign::Center) dx = -width / 2;
    else if (h == HAlign::Right) dx = -width;
    double baseline = 0;   // below the reference point, device y downward
    if (v == VAlign::Top) baseline = ascent;
    else if (v == VAlign::Bottom) baseline = -descent;
    else if (v == VAlign::Center) baseline = (ascent - descent) / 2;

    const double angle = DrawnAngle(font.escapement);
    const bool overflows = clip && (angle != 0.0 || dx < clip->left() - ref.x() - 0.5 ||
                                    dx + width > clip->right() - ref.x() + 0.5 ||
                                    baseline - ascent < clip->top() - ref.y() - 0.5 ||
                                    baseline + descent > clip->bottom() - ref.y() + 0.5);
    const QPaintEngine* engine = painter_->paintEngine();
    if (overflows && engine && engine->type() == QPaintEngine::SVG) {
        // The SVG generator ignores clipping: cut the glyph outlines to the rectangle instead.
        QTransform place;
        place.translate(ref.x(), ref.y());
        place.rotate(angle);
        QPainterPath box;
        box.addRect(*clip);
        if (Current().opaque) {
            QPainterPath cell;
            cell.addRect(QRectF(dx, baseline - ascent, width, ascent + descent));
            painter_->fillPath(place.map(cell).intersected(box), ToQColor(Current().background));
        }
        place.scale(stretch, stretch);
        QPainterPath glyphs;
        glyphs.addText(QPointF(dx / stretch, baseline / stretch), drawn, text);
        painter_->fillPath(place.map(glyphs).intersected(box), ToQColor(Current().textColor));
        return;
    }

    painter_->save();
    if (clip) painter_->setClipRect(*clip, Qt::IntersectClip);
    painter_->translate(ref);
    if (angle != 0.0) painter_->rotate(angle);
    if (Current().opaque)
        painter_->fillRect(QRectF(dx, baseline - ascent, width, ascent + descent), ToQColor(Current().background));
    painter_->scale(stretch, stretch);
    painter_->setFont(drawn);
    painter_->setPen(ToQColor(Current().textColor));
    painter_->drawText(QPointF(dx / stretch, baseline / stretch), text);
    painter_->restore();
}

void QtSurface::Text(int x, int y, const std::string& utf8)
{
    if (!painter_) return;
    Flush();
    DrawText(QString::fromUtf8(ValidUtf8(utf8)), Map(x, y), Current().halign, Current().valign, nullptr);
}

void QtSurface::TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                         VAlign v)
{
    if (!painter_) return;
    Flush();
    const QRectF r = MapRect(left, top, right, bottom);
    if (r.isEmpty()) return;
    QPointF ref;
    ref.setX(h == HAlign::Left ? r.left() : h == HAlign::Right ? r.right() : r.center().x());
    // A base line alignment puts the base line on the bottom edge.
    ref.setY(v == VAlign::Top ? r.top() : v == VAlign::Center ? r.center().y() : r.bottom());
    DrawText(QString::fromUtf8(ValidUtf8(utf8)), ref, h, v, &r);
}

}  // namespace platform::qt
