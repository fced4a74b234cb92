/*
 * Keeps the caller's draw state in the caller's units and converts it for the target at each
 * drawing call. Apply pushes the whole state, then X and Y map the coordinates; TextExtent goes
 * the other way and scales the target's measurement back. The target is held by reference and must
 * outlive this object.
 */
#include "platform/ScaledSurface.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScaledSurface::ScaledSurface(Surface& target, double factor, Point offset)
    : target_(target), factor_(factor > 0 ? factor : 1.0), offset_(offset)
{
    // The caller's state starts as the target's, in the caller's units.
    StatefulSurface::SetTextColor(target.GetTextColor());
    HAlign h;
    VAlign v;
    target.GetTextAlign(h, v);
    StatefulSurface::SetTextAlign(h, v);
    StatefulSurface::SetBackgroundOpaque(target.GetBackgroundOpaque());
    StatefulSurface::SetBackgroundColor(target.GetBackgroundColor());
    StatefulSurface::SetBrush(target.GetBrush());
    Pen p = target.GetPen();
    // The inverse of what Apply does: at factor 0.5 a target width of 3 becomes 6 here and 3 again
    // when drawn.
    p.width = static_cast<int>(std::lround(p.width / factor_));
    StatefulSurface::SetPen(p);
    Font f = target.GetFont();
    f.height = static_cast<int>(std::lround(f.height / factor_));
    StatefulSurface::SetFont(f);
}

int ScaledSurface::ToTarget(int length) const
{
    return static_cast<int>(std::lround(length * factor_));
}

int ScaledSurface::X(int x) const
{
    // Origin and x are added before the single rounding. With factor 0.5, offset 10, origin 21 and
    // x 7 this gives 10 + 14 = 24; rounding each part alone would give 25.
    return offset_.x + ToTarget(Current().origin.x + x);
}

int ScaledSurface::Y(int y) const
{
    return offset_.y + ToTarget(Current().origin.y + y);
}

Font ScaledSurface::TargetFont() const
{
    Font f = Current().font;
    f.height = ToTarget(f.height);
    // A font height must not round away to zero: at factor 0.1 a height of -4 becomes -1, keeping
    // its sign.
    if (f.height == 0 && Current().font.height != 0) f.height = Current().font.height > 0 ? 1 : -1;
    return f;
}

void ScaledSurface::Apply()
{
    const DrawState& s = Current();
    Pen p = s.pen;
    // A hairline stays a hairline; any other line keeps at least one unit.
    if (p.width > 0) p.width = std::max(1, ToTarget(p.width));
    target_.SetPen(p);
    target_.SetBrush(s.brush);
    target_.SetFont(TargetFont());
    target_.SetTextColor(s.textColor);
    target_.SetTextAlign(s.halign, s.valign);
    target_.SetBackgroundOpaque(s.opaque);
    target_.SetBackgroundColor(s.background);
}

void ScaledSurface::Line(int x1, int y1, int x2, int y2)
{
    Apply();
    target_.Line(X(x1), Y(y1), X(x2), Y(y2));
}

void ScaledSurface::Rect(int left, int top, int right, int bottom)
{
    Apply();
    target_.Rect(X(left), Y(top), X(right), Y(bottom));
}

void ScaledSurface::Polygon(const std::vector<Point>& points)
{
    Apply();
    std::vector<Point> p;
    p.reserve(points.size());
    for (const Point& q : points) p.push_back({X(q.x), Y(q.y)});
    target_.Polygon(p);
}

void ScaledSurface::Text(int x, int y, const std::string& utf8)
{
    Apply();
    target_.Text(X(x), Y(y), utf8);
}

void ScaledSurface::TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                             VAlign v)
{
    Apply();
    target_.TextRect(X(left), Y(top), X(right), Y(bottom), utf8, h, v);
}

Size ScaledSurface::TextExtent(const std::string& utf8)
{
    // Measuring needs only the font, so the rest of the target's state is left as it is.
    target_.SetFont(TargetFont());
    const Size s = target_.TextExtent(utf8);
    // Rounded up: a text measured to fit its room must fit it on the target too.
    return {static_cast<int>(std::ceil(s.cx / factor_)), static_cast<int>(std::ceil(s.cy / factor_))};
}

}  // namespace platform
