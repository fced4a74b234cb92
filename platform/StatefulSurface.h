#pragma once
// The state a surface keeps like a device context (pen, brush, font, text colour and alignment,
// background, origin) with its Save/Restore stack. Surfaces that draw derive from it and read
// Current() when they draw.

#include <vector>

#include "platform/Surface.h"

namespace platform {

class StatefulSurface : public Surface {
public:
    void SetPen(const Pen& pen) override { state_.pen = pen; }
    void SetBrush(const Brush& brush) override { state_.brush = brush; }
    void SetFont(const Font& font) override { state_.font = font; }
    void SetTextColor(Colour c) override { state_.textColor = c; }
    void SetTextAlign(HAlign h, VAlign v) override
    {
        state_.halign = h;
        state_.valign = v;
    }
    void GetTextAlign(HAlign& h, VAlign& v) const override
    {
        h = state_.halign;
        v = state_.valign;
    }
    void SetBackgroundOpaque(bool opaque) override { state_.opaque = opaque; }
    void SetBackgroundColor(Colour c) override { state_.background = c; }
    bool GetBackgroundOpaque() const override { return state_.opaque; }
    Colour GetBackgroundColor() const override { return state_.background; }
    Pen GetPen() const override { return state_.pen; }
    Brush GetBrush() const override { return state_.brush; }
    Font GetFont() const override { return state_.font; }
    Colour GetTextColor() const override { return state_.textColor; }
    void SetOrigin(int x, int y) override { state_.origin = {x, y}; }
    Point GetOrigin() const override { return state_.origin; }
    void Save() override { saved_.push_back(state_); }
    void Restore() override;   // without a matching Save it changes nothing

    int SaveDepth() const { return static_cast<int>(saved_.size()); }

protected:
    struct DrawState {
        Pen pen;
        Brush brush;
        Font font;
        Colour textColor = 0;
        HAlign halign = HAlign::Left;
        VAlign valign = VAlign::Top;
        bool opaque = false;
        Colour background = 0xFFFFFF;
        Point origin;
    };
    const DrawState& Current() const { return state_; }

private:
    DrawState state_;
    std::vector<DrawState> saved_;
};

}  // namespace platform
