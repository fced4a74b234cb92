#pragma once
// Draws on two surfaces at once, such as a page file and a draw log. Every call goes to both;
// whatever is read back (state, text extent) comes from the first, which should be the device
// whose metrics the page is laid out with.

#include "platform/Surface.h"

namespace platform {

class TeeSurface : public Surface {
public:
    TeeSurface(Surface& first, Surface& second) : a_(first), b_(second) {}

    void BeginPage(int number) override;
    void EndPage() override;

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void SetFont(const Font& font) override;
    void SetTextColor(Colour c) override;
    void SetTextAlign(HAlign h, VAlign v) override;
    void GetTextAlign(HAlign& h, VAlign& v) const override { a_.GetTextAlign(h, v); }
    void SetBackgroundOpaque(bool opaque) override;
    void SetBackgroundColor(Colour c) override;
    bool GetBackgroundOpaque() const override { return a_.GetBackgroundOpaque(); }
    Colour GetBackgroundColor() const override { return a_.GetBackgroundColor(); }
    Pen GetPen() const override { return a_.GetPen(); }
    Brush GetBrush() const override { return a_.GetBrush(); }
    Font GetFont() const override { return a_.GetFont(); }
    Colour GetTextColor() const override { return a_.GetTextColor(); }
    void SetOrigin(int x, int y) override;
    Point GetOrigin() const override { return a_.GetOrigin(); }
    void Save() override;
    void Restore() override;

    void Line(int x1, int y1, int x2, int y2) override;
    void Rect(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<Point>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                  VAlign v) override;
    Size TextExtent(const std::string& utf8) override { return a_.TextExtent(utf8); }

private:
    Surface& a_;
    Surface& b_;
};

}  // namespace platform
