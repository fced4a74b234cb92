#pragma once
// A surface that draws nothing and keeps every call, for tests and for the draw log of
// nivora-cli render --log.
//
// Records are in page coordinates (the origin applied) and carry the state they were drawn
// with. The draw log is JSON Lines, one object per call:
//   {"op":"page","number":N}
//   {"op":"line","x1":..,"y1":..,"x2":..,"y2":..,"pen":PEN}
//   {"op":"rect","left":..,"top":..,"right":..,"bottom":..,"pen":PEN|null,"brush":BRUSH|null}
//   {"op":"polygon","points":[[x,y],...],"pen":PEN|null,"brush":BRUSH|null}
//   {"op":"text","x":..,"y":..,"text":"..","font":FONT,"align":"left|center|right",
//    "valign":"top|baseline|bottom|center","color":"#RRGGBB"}
//   {"op":"textrect","left":..,"top":..,"right":..,"bottom":..,"text":"..","font":FONT,
//    "halign":..,"valign":..,"color":..}
// with PEN = {"color":"#RRGGBB","width":W}, BRUSH = {"color":"#RRGGBB","hatch":null|"bdiagonal"|
// "fdiagonal"|"cross"|"diagcross"|"horizontal"|"vertical"} and FONT = {"face":..,"height":..,
// "weight":..,"italic":true|false,"escapement":..}. An empty pen or brush is null. A text drawn on
// an opaque background gets a last key "background":"#RRGGBB"; so does a hatched brush.
// Texts are UTF-8; bytes that are not UTF-8 are taken as Windows-1252 so the log stays valid.
//
// Text extent: with a TextMetrics given, it measures. Without one it is a fixed approximation
// that tests can compute by hand: width = (number of UTF-8 characters) x |height| / 2 (integer
// division), cell height = |height|; the escapement does not change it.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/StatefulSurface.h"

namespace platform {

struct LineRecord {
    int page = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
};

struct RectRecord {
    int page = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    Pen pen;
    Brush brush;
    bool opaque = false;          // background between hatch lines
    Colour background = 0xFFFFFF;
};

struct PolygonRecord {
    int page = 0;
    std::vector<Point> points;
    Pen pen;
    Brush brush;
    bool opaque = false;
    Colour background = 0xFFFFFF;
};

struct TextRecord {
    int page = 0;
    bool inRect = false;           // TextRect; otherwise Text at (x, y)
    int x = 0, y = 0;              // reference point of Text
    int left = 0, top = 0, right = 0, bottom = 0;   // rectangle of TextRect
    std::string text;              // UTF-8 as given
    Font font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    Colour color = 0;
    bool opaque = false;
    Colour background = 0xFFFFFF;
};

enum class OpKind : std::uint8_t { Page, Line, Rect, Polygon, Text };

// One call in drawing order; index is into the list of its kind (Pages() for Page).
struct OpRef {
    OpKind kind = OpKind::Page;
    std::size_t index = 0;
};

class RecordingSurface : public StatefulSurface {
public:
    struct Options {
        TextMetrics* metrics = nullptr;   // measures texts; not owned
        std::ostream* log = nullptr;      // receives the draw log as drawing goes on; not owned
        bool keepRecords = true;          // false: only the log stream (long print runs)
    };

    RecordingSurface();
    explicit RecordingSurface(const Options& options);
    ~RecordingSurface() override;

    void BeginPage(int number) override;
    void EndPage() override;

    void Line(int x1, int y1, int x2, int y2) override;
    void Rect(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<Point>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void TextRect(int left, int top, int right, int bottom, const std::string& utf8, HAlign h,
                  VAlign v) override;
    Size TextExtent(const std::string& utf8) override;

    // What was recorded.
    const std::vector<LineRecord>& Lines() const { return lines_; }
    const std::vector<RectRecord>& Rects() const { return rects_; }
    const std::vector<PolygonRecord>& Polygons() const { return polygons_; }
    const std::vector<TextRecord>& Texts() const { return texts_; }   // Text and TextRect
    const std::vector<OpRef>& Order() const { return order_; }
    const std::vector<int>& Pages() const { return pages_; }   // numbers given to BeginPage
    int CurrentPage() const { return page_; }   // 0 before the first BeginPage
    // The first text record whose text equals utf8, or nullptr.
    const TextRecord* FindText(const std::string& utf8) const;
    // Every text record whose text contains part.
    std::vector<const TextRecord*> FindTexts(const std::string& part) const;
    void Clear();   // drops the records; the state stays

    // The draw log of the kept records, one line per call, each ending in '\n'.
    std::string Log() const;
    // Hands what the log stream has not got yet to it (also done at EndPage and destruction).
    void Flush();

    // The log line of one record, without the line end; for tests and tools.
    static std::string LogLine(const LineRecord& r);
    static std::string LogLine(const RectRecord& r);
    static std::string LogLine(const PolygonRecord& r);
    static std::string LogLine(const TextRecord& r);

private:
    TextRecord MakeText(const std::string& utf8) const;
    void AppendOp(OpKind kind, std::size_t index);
    template <class R>
    void Keep(std::vector<R>& list, OpKind kind, R&& record);

    Options options_;
    int page_ = 0;
    std::vector<LineRecord> lines_;
    std::vector<RectRecord> rects_;
    std::vector<PolygonRecord> polygons_;
    std::vector<TextRecord> texts_;
    std::vector<int> pages_;
    std::vector<OpRef> order_;
    std::string pending_;   // log text not yet handed to the stream
};

}  // namespace platform
