/*
 * Repeats each call that changes state or draws on a_, then on b_, with the same arguments. No
 * drawing state is held here; each surface keeps its own. An exception from a_ leaves b_ without
 * the call.
 */
#include "platform/TeeSurface.h"

namespace platform {

void TeeSurface::BeginPage(int number)
{
    a_.BeginPage(number);
    b_.BeginPage(number);
}

void TeeSurface::EndPage()
{
    a_.EndPage();
    b_.EndPage();
}

void TeeSurface::SetPen(const Pen& pen)
{
    a_.SetPen(pen);
    b_.SetPen(pen);
}

void TeeSurface::SetBrush(const Brush& brush)
{
    a_.SetBrush(brush);
    b_.SetBrush(brush);
}

void TeeSurface::SetFont(const Font& font)
{
    a_.SetFont(font);
    b_.SetFont(font);
}

void TeeSurface::SetTextColor(Colour c)
{
    a_.SetTextColor(c);
    b_.SetTextColor(c);
}

void TeeSurface::SetTextAlign(HAlign h, VAlign v)
{
    a_.SetTextAlign(h, v);
    b_.SetTextAlign(h, v);
}

// Without this override the base's empty default would drop the setting for both surfaces.
void TeeSurface::SetBackgroundOpaque(bool opaque)
{
    a_.SetBackgroundOpaque(opaque);
    b_.SetBackgroundOpaque(opaque);
}

void TeeSurface::SetBackgroundColor(Colour c)
{
    a_.SetBackgroundColor(c);
    b_.SetBackgroundColor(c);
}

// Surface::OffsetOrigin ends here with a sum built on a_'s origin: from (100, 50), an offset of
// (10, 0) sends (110, 50) to both.
void TeeSurface::SetOrigin(int x, int y)
{
    a_.SetOrigin(x, y);
    b_.SetOrigin(x, y);
}

void TeeSurface::Save()
{
    a_.Save();
    b_.Save();
}

// Has to reach both surfaces as Save does, so that one SurfaceState on the tee brackets the two.
void TeeSurface::Restore()
{
    a_.Restore();
    b_.Restore();
}

void TeeSurface::Line(int x1, int y1, int x2, int y2)
{
    a_.Line(x1, y1, x2, y2);
    b_.Line(x1, y1, x2, y2);
}

void TeeSurface::Rect(int left, int top, int right, int bottom)
{
    a_.Rect(left, top, right, bottom);
    b_.Rect(left, top, right, bottom);
}

void TeeSurface::Polygon(const std::vector<Point>& points)
{
    a_.Polygon(points);
    b_.Polygon(points);
}

void TeeSurface::Text(int x, int y, const std::string& utf8)
{
    a_.Text(x, y, utf8);
    b_.Text(x, y, utf8);
}

void TeeSurface::TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                          VAlign v)
{
    a_.TextRect(left, top, right, bottom, utf8, h, v);
    b_.TextRect(left, top, right, bottom, utf8, h, v);
}

}  // namespace platform
