/*
 * Turns each drawing call into a record that carries the page number, the draw state in force and
 * coordinates with the origin added. Keep writes the record as a JSON line into pending_ when a
 * log stream is set, and stores it in the list of its kind when records are kept; BeginPage does
 * the same for page numbers. order_ ties the separate lists back into one drawing sequence, from
 * which Log() rebuilds the lines with the same Append functions. pending_ goes to the stream in
 * blocks, at the latest in the destructor, so the stream must outlive the surface.
 */
#include "platform/RecordingSurface.h"

#include <charconv>
#include <ostream>
#include <utility>

#include "base/Util.h"
#include "base/JsonText.h"
#include "base/Text.h"

namespace platform {

namespace {

// UTF-8 characters: every byte that does not continue a sequence starts one.
int CountCharacters(const std::string& utf8)
{
    int count = 0;
    // "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving one character.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void AppendInt(std::string& out, long long v)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars always has
    // room and its error code needs no check. It writes no terminator; res.ptr marks the end.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void AppendString(std::string& out, const std::string& text)
{
    const bool valid = IsValidUtf8(text);
    // Only invalid text pays for a repaired copy. It is a named local because s may refer to it
    // until the end of the function.
    const std::string repaired = valid ? std::string() : ValidUtf8(text);
    const std::string& s = valid ? text : repaired;
    AppendJsonString(out, s);
}

void AppendColour(std::string& out, Colour c)
{
    static const char hex[] = "0123456789ABCDEF";
    // Red sits in the lowest byte, so 0x336699 comes out as "#996633".
    const unsigned bytes[3] = {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu};   // r, g, b
    out += "\"#";
    for (unsigned byte : bytes) {
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    }
    out += '"';
}

// Writes the comma before the key, so it cannot start an object: callers write the first key
// themselves. The key is not escaped and must be a plain literal.
void AppendKey(std::string& out, const char* key)
{
    out += ",\"";
    out += key;
    out += "\":";
}

void AppendIntKey(std::string& out, const char* key, int v)
{
    AppendKey(out, key);
    AppendInt(out, v);
}

void AppendPen(std::string& out, const Pen& pen)
{
    AppendKey(out, "pen");
    if (pen.empty) {
        out += "null";
        return;
    }
    out += "{\"color\":";
    AppendColour(out, pen.color);
    out += ",\"width\":";
    AppendInt(out, pen.width);
    out += '}';
}

// Null stands for "no hatch", and AppendBrush turns it into a JSON null. A new Hatch value needs a
// case here, or it is logged as a solid brush.
const char* HatchName(Hatch h)
{
    switch (h) {
    case Hatch::BDiagonal: return "bdiagonal";
    case Hatch::FDiagonal: return "fdiagonal";
    case Hatch::Cross: return "cross";
    case Hatch::DiagCross: return "diagcross";
    case Hatch::Horizontal: return "horizontal";
    case Hatch::Vertical: return "vertical";
    case Hatch::None: break;
    }
    return nullptr;
}

void AppendBrush(std::string& out, const Brush& brush, bool opaque, Colour background)
{
    AppendKey(out, "brush");
    if (brush.empty) {
        out += "null";
        return;
    }
    out += "{\"color\":";
    AppendColour(out, brush.color);
    out += ",\"hatch\":";
    const char* hatch = HatchName(brush.hatch);
    if (hatch) {
        out += '"';
        out += hatch;
        out += '"';
        // The background shows only between hatch lines, so a solid brush omits it even when the
        // state is opaque.
        if (opaque) {
            AppendKey(out, "background");
            AppendColour(out, background);
        }
    } else {
        out += "null";
    }
    out += '}';
}

void AppendFont(std::string& out, const Font& f)
{
    AppendKey(out, "font");
    out += "{\"face\":";
    AppendString(out, f.face);
    AppendIntKey(out, "height", f.height);
    AppendIntKey(out, "weight", f.weight);
    AppendKey(out, "italic");
    out += f.italic ? "true" : "false";
    AppendIntKey(out, "escapement", f.escapement);
    out += '}';
}

void AppendNameKey(std::string& out, const char* key, const char* name)
{
    AppendKey(out, key);
    out += '"';
    out += name;
    out += '"';
}

// Unlike HatchName this never returns null, because AppendNameKey appends the name unchecked; any
// other value falls back to "left".
const char* HAlignName(HAlign h)
{
    switch (h) {
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Left: break;
    }
    return "left";
}

const char* VAlignName(VAlign v)
{
    switch (v) {
    case VAlign::Baseline: return "baseline";
    case VAlign::Bottom: return "bottom";
    case VAlign::Center: return "center";
    case VAlign::Top: break;
    }
    return "top";
}

void AppendRectKeys(std::string& out, int left, int top, int right, int bottom)
{
    AppendIntKey(out, "left", left);
    AppendIntKey(out, "top", top);
    AppendIntKey(out, "right", right);
    AppendIntKey(out, "bottom", bottom);
}

void AppendLine(std::string& out, const LineRecord& r)
{
    out += "{\"op\":\"line\"";
    AppendIntKey(out, "x1", r.x1);
    AppendIntKey(out, "y1", r.y1);
    AppendIntKey(out, "x2", r.x2);
    AppendIntKey(out, "y2", r.y2);
    AppendPen(out, r.pen);
    out += '}';
}

void AppendRect(std::string& out, const RectRecord& r)
{
    out += "{\"op\":\"rect\"";
    AppendRectKeys(out, r.left, r.top, r.right, r.bottom);
    AppendPen(out, r.pen);
    AppendBrush(out, r.brush, r.opaque, r.background);
    out += '}';
}

void AppendPolygon(std::string& out, const PolygonRecord& r)
{
    out += "{\"op\":\"polygon\",\"points\":[";
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        // The comma goes before every point but the first; an empty list gives "points":[].
        if (i) out += ',';
        out += '[';
        AppendInt(out, r.points[i].x);
        out += ',';
        AppendInt(out, r.points[i].y);
        out += ']';
    }
    out += ']';
    AppendPen(out, r.pen);
    AppendBrush(out, r.brush, r.opaque, r.background);
    out += '}';
}

// Serves both text calls, told apart by inRect. The horizontal alignment key differs too: "halign"
// for a rectangle, "align" for a reference point.
void AppendText(std::string& out, const TextRecord& r)
{
    if (r.inRect) {
        out += "{\"op\":\"textrect\"";
        AppendRectKeys(out, r.left, r.top, r.right, r.bottom);
    } else {
        out += "{\"op\":\"text\"";
        AppendIntKey(out, "x", r.x);
        AppendIntKey(out, "y", r.y);
    }
    AppendKey(out, "text");
    AppendString(out, r.text);
    AppendFont(out, r.font);
    AppendNameKey(out, r.inRect ? "halign" : "align", HAlignName(r.halign));
    AppendNameKey(out, "valign", VAlignName(r.valign));
    AppendKey(out, "color");
    AppendColour(out, r.color);
    if (r.opaque) {
        AppendKey(out, "background");
        AppendColour(out, r.background);
    }
    out += '}';
}

void AppendPage(std::string& out, int number)
{
    out += "{\"op\":\"page\",\"number\":";
    AppendInt(out, number);
    out += '}';
}

// These overloads let the Keep template choose the writer from the record type; a new record type
// needs one as well.
void AppendRecord(std::string& out, const LineRecord& r) { AppendLine(out, r); }
void AppendRecord(std::string& out, const RectRecord& r) { AppendRect(out, r); }
void AppendRecord(std::string& out, const PolygonRecord& r) { AppendPolygon(out, r); }
void AppendRecord(std::string& out, const TextRecord& r) { AppendText(out, r); }

// Above this the pending log text goes to the stream before more is added.
constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

RecordingSurface::RecordingSurface() = default;

RecordingSurface::RecordingSurface(const Options& options) : options_(options) {}

RecordingSurface::~RecordingSurface()
{
    Flush();
}

void RecordingSurface::AppendOp(OpKind kind, std::size_t index)
{
    if (options_.keepRecords) order_.push_back({kind, index});
}

// R is deduced from the list as well as from the record, so only a temporary or a moved record is
// accepted. The log line must be written first, since storing the record moves its contents away.
template <class R>
void RecordingSurface::Keep(std::vector<R>& list, OpKind kind, R&& record)
{
    if (options_.log) {
        AppendRecord(pending_, record);
        pending_ += '\n';
        // Checked after a whole line was added, so a block handed over here ends at a line end and
        // may exceed kFlushSize by part of a line.
        if (pending_.size() > kFlushSize) Flush();
    }
    if (options_.keepRecords) {
        // The index is the list size before push_back, which is the position the record is about
        // to take. Swapping the two steps would make every entry point one past its record.
        AppendOp(kind, list.size());
        list.push_back(std::move(record));
    }
}

void RecordingSurface::BeginPage(int number)
{
    // Set even when nothing is logged or kept, because CurrentPage() and later records read it.
    // Numbers are taken as given: a repeated number becomes another entry.
    page_ = number;
    if (options_.log) {
        AppendPage(pending_, number);
        pending_ += '\n';
    }
    if (options_.keepRecords) {
        AppendOp(OpKind::Page, pages_.size());
        pages_.push_back(number);
    }
}

void RecordingSurface::EndPage()
{
    // page_ is left alone, so anything drawn before the next BeginPage still counts to this page.
    Flush();
}

void RecordingSurface::Line(int x1, int y1, int x2, int y2)
{
    const DrawState& st = Current();
    const Point o = st.origin;
    // The pen is copied into the record, so later state changes do not alter what was recorded.
    Keep(lines_, OpKind::Line, LineRecord{page_, x1 + o.x, y1 + o.y, x2 + o.x, y2 + o.y, st.pen});
}

void RecordingSurface::Rect(int left, int top, int right, int bottom)
{
    const DrawState& st = Current();
    const Point o = st.origin;
    Keep(rects_, OpKind::Rect,
         RectRecord{page_, left + o.x, top + o.y, right + o.x, bottom + o.y, st.pen, st.brush,
                    st.opaque, st.background});
}

void RecordingSurface::Polygon(const std::vector<Point>& points)
{
    const DrawState& st = Current();
    PolygonRecord r;
    r.page = page_;
    r.points.reserve(points.size());
    for (const Point& p : points) r.points.push_back({p.x + st.origin.x, p.y + st.origin.y});
    r.pen = st.pen;
    r.brush = st.brush;
    r.opaque = st.opaque;
    r.background = st.background;
    Keep(polygons_, OpKind::Polygon, std::move(r));
}

// Fills in what Text and TextRect have in common. The position stays zero and inRect false until
// the caller sets them.
TextRecord RecordingSurface::MakeText(const std::string& utf8) const
{
    const DrawState& st = Current();
    TextRecord r;
    r.page = page_;
    r.text = utf8;
    r.font = st.font;
    r.halign = st.halign;
    r.valign = st.valign;
    r.color = st.textColor;
    r.opaque = st.opaque;
    r.background = st.background;
    return r;
}

void RecordingSurface::Text(int x, int y, const std::string& utf8)
{
    const DrawState& st = Current();
    TextRecord r = MakeText(utf8);
    r.x = x + st.origin.x;
    r.y = y + st.origin.y;
    Keep(texts_, OpKind::Text, std::move(r));
}

void RecordingSurface::TextRect(int left, int top, int right, int bottom, const std::string& utf8,
                                HAlign h, VAlign v)
{
    const DrawState& st = Current();
    TextRecord r = MakeText(utf8);
    r.inRect = true;
    r.left = left + st.origin.x;
    r.top = top + st.origin.y;
    r.right = right + st.origin.x;
    r.bottom = bottom + st.origin.y;
    // The alignment passed in replaces the one MakeText took from the state.
    r.halign = h;
    r.valign = v;
    Keep(texts_, OpKind::Text, std::move(r));
}

Size RecordingSurface::TextExtent(const std::string& utf8)
{
    const DrawState& st = Current();
    if (options_.metrics) return options_.metrics->Measure(st.font, utf8);
    // Widened before the sign is dropped, since negating the smallest int would overflow. Five
    // characters at height -20 measure 5 * 20 / 2 = 50 wide and 20 high.
    long long height = st.font.height;
    if (height < 0) height = -height;
    // Counted on the repaired text, so a stray byte counts as the character the log shows for it.
    const int chars = CountCharacters(IsValidUtf8(utf8) ? utf8 : ValidUtf8(utf8));
    return {SaturateToInt(chars * height / 2), SaturateToInt(height)};
}

// Compares the bytes as they were given, not the repaired form in the log. The pointer goes stale
// once another text is recorded or Clear() is called.
const TextRecord* RecordingSurface::FindText(const std::string& utf8) const
{
    for (const TextRecord& r : texts_)
        if (r.text == utf8) return &r;
    return nullptr;
}

// Results are in drawing order, and an empty part matches every text. The pointers last no longer
// than those from FindText.
std::vector<const TextRecord*> RecordingSurface::FindTexts(const std::string& part) const
{
    std::vector<const TextRecord*> found;
    for (const TextRecord& r : texts_)
        if (r.text.find(part) != std::string::npos) found.push_back(&r);
    return found;
}

// pending_ and page_ are kept: lines already formatted still reach the stream, and drawing
// continues on the same page.
void RecordingSurface::Clear()
{
    lines_.clear();
    rects_.clear();
    polygons_.clear();
    texts_.clear();
    pages_.clear();
    order_.clear();
}

std::string RecordingSurface::Log() const
{
    std::string out;
    // 96 bytes a line is only an estimate to save reallocations; longer lines simply make the
    // string grow. Without keepRecords order_ is empty, and so is the result.
    out.reserve(order_.size() * 96);
    for (const OpRef& op : order_) {
        switch (op.kind) {
        case OpKind::Page: AppendPage(out, pages_[op.index]); break;
        case OpKind::Line: AppendLine(out, lines_[op.index]); break;
        case OpKind::Rect: AppendRect(out, rects_[op.index]); break;
        case OpKind::Polygon: AppendPolygon(out, polygons_[op.index]); break;
        case OpKind::Text: AppendText(out, texts_[op.index]); break;
        }
        out += '\n';
    }
    return out;
}

// Clearing pending_ after the write means a repeated call sends nothing twice.
void RecordingSurface::Flush()
{
    if (!options_.log || pending_.empty()) return;
    options_.log->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    options_.log->flush();
    pending_.clear();
}

// Uses the same writer as the stream and Log(), so its text can be compared directly with a line
// from either.
std::string RecordingSurface::LogLine(const LineRecord& r)
{
    std::string s;
    AppendLine(s, r);
    return s;
}

std::string RecordingSurface::LogLine(const RectRecord& r)
{
    std::string s;
    AppendRect(s, r);
    return s;
}

std::string RecordingSurface::LogLine(const PolygonRecord& r)
{
    std::string s;
    AppendPolygon(s, r);
    return s;
}

std::string RecordingSurface::LogLine(const TextRecord& r)
{
    std::string s;
    AppendText(s, r);
    return s;
}

}  // namespace platform
