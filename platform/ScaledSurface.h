#pragma once
// Draws a page laid out for a larger sheet onto a smaller printable area, reduced uniformly
// like a print dialog's "fit to page": every coordinate, pen width and font height is
// multiplied by one factor, so the page keeps its proportions and no value is reduced alone.
//
// The caller draws in the page's own units; the target receives page points of its own sheet
// (a draw log of the target shows where things really are). A logical point (x, y) drawn here
// lands at target point (offset.x + x * factor, offset.y + y * factor). Text extents are
// measured on the target in the reduced font and given back in the caller's units.
//
// The target's state is changed as drawing goes on; bracket the use with Save()/Restore() on
// the target.

#include "platform/StatefulSurface.h"

namespace platform {

class ScaledSurface : public StatefulSurface {
public:
    ScaledSurface(Surface& target, double factor, Point offset);

    double Factor() const { return factor_; }
    int ToTarget(int length) const;   // a length in the caller's units on the target

    void BeginPage(int number) override { target_.BeginPage(number); }
    void EndPage() override { target_.EndPage(); }

    void Line(int x1, int y1, int x2, int y2) override;
    void Rect(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<Point>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                  VAlign v) override;
    Size TextExtent(const std::string& utf8) override;

private:
    int X(int x) const;
    int Y(int y) const;
    Font TargetFont() const;
    void Apply();   // the current state onto the target

    Surface& target_;
    double factor_;
    Point offset_;
};

}  // namespace platform
