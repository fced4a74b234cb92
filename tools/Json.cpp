/*
 * Turns calls that open, name, fill and close containers into compact JSON text. Keys and values
 * first pass BeforeValue, which places commas from a stack with one flag per open container, so
 * Begin and End calls must pair up. The text gathers in one buffer that goes to the FILE* in
 * blocks and at Flush. Write errors are not reported here; a caller learns of them from the FILE*,
 * as RunInspect does with ferror.
 */
#include "tools/Json.h"

#include <charconv>
#include <cmath>

#include "base/JsonText.h"
#include "base/Text.h"

namespace cli {

namespace {

constexpr size_t kFlushAt = 1 << 20;
// A string longer than this is written in pieces of it, so that a stored value of many
// megabytes (a ".zi4" holds one of 16 MiB) never sits in the buffer whole.
constexpr size_t kStueck = 1 << 16;

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Tells real UTF-8 from Windows-1252 by the lead bytes and their continuation bytes. In
// Windows-1252 "ét" is E9 74: E9 announces two more bytes, the text ends too early, and the answer
// is false.
bool IsValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n is the number of continuation bytes the lead byte calls for; 0 marks a byte that
        // cannot start a character.
        size_t n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        // C0 and C1 could only begin overlong forms of ASCII, and a sequence cut off by the end of
        // the text is refused before its bytes are read.
        if (n == 0 || c < 0xC2 || i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

JsonWriter::JsonWriter(std::FILE* out) : out_(out) { buf_.reserve(kFlushAt + 4096); }

// The FILE* must still be open here, because text left in the buffer is written now.
JsonWriter::~JsonWriter() { Flush(); }

void JsonWriter::MaybeFlush()
{
    if (buf_.size() >= kFlushAt) {
        std::fwrite(buf_.data(), 1, buf_.size(), out_);
        buf_.clear();
    }
}

void JsonWriter::Flush()
{
    std::fwrite(buf_.data(), 1, buf_.size(), out_);
    buf_.clear();
    std::fflush(out_);
}

void JsonWriter::EndDocument()
{
    buf_ += '\n';
    Flush();
}

void JsonWriter::BeforeValue()
{
    // Key has already placed the comma, so the value after it must not add another: in
    // {"a":1,"b":2} the comma comes from Key("b").
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) Raw(',');
        first_.back() = false;
    }
}

void JsonWriter::BeginObject()
{
    BeforeValue();
    Raw('{');
    // Pushed after BeforeValue, which has to mark the parent container, not the new one.
    first_.push_back(true);
}

void JsonWriter::EndObject()
{
    Raw('}');
    first_.pop_back();
    MaybeFlush();
}

void JsonWriter::BeginArray()
{
    BeforeValue();
    Raw('[');
    first_.push_back(true);
}

void JsonWriter::EndArray()
{
    Raw(']');
    first_.pop_back();
    MaybeFlush();
}

void JsonWriter::Key(std::string_view utf8)
{
    BeforeValue();
    Escaped(utf8);
    Raw(':');
    afterKey_ = true;
}

void JsonWriter::Escaped(std::string_view s)
{
    if (s.size() <= kStueck) {
        platform::AppendJsonString(buf_, s);
        MaybeFlush();
        return;
    }
    buf_ += '"';
    // A text of 150,000 bytes goes out as pieces of 65,536, 65,536 and 18,928 bytes between one
    // pair of quotes.
    for (size_t i = 0; i < s.size(); i += kStueck) {
        platform::AppendJsonStringPart(buf_, s.substr(i, kStueck));
        MaybeFlush();
    }
    buf_ += '"';
}

void JsonWriter::EscapedCp1252(std::string_view text)
{
    // One byte is one character in Windows-1252: the pieces convert on their own.
    if (text.size() <= kStueck) {
        Escaped(platform::FromCp1252(std::string(text)));
        return;
    }
    buf_ += '"';
    for (size_t i = 0; i < text.size(); i += kStueck) {
        platform::AppendJsonStringPart(buf_, platform::FromCp1252(std::string(text.substr(i, kStueck))));
        MaybeFlush();
    }
    buf_ += '"';
}

void JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    Escaped(utf8);
}

void JsonWriter::Cp1252(std::string_view text)
{
    BeforeValue();
    if (IsAscii(text)) Escaped(text);
    else EscapedCp1252(text);
}

void JsonWriter::Utf8OrCp1252(std::string_view text)
{
    BeforeValue();
    if (IsValidUtf8(text)) Escaped(text);
    else EscapedCp1252(text);
}

void JsonWriter::Int(long long v)
{
    BeforeValue();
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    buf_.append(b, r.ptr);
}

void JsonWriter::Double(double v)
{
    BeforeValue();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(v)) {
        buf_ += "null";
        return;
    }
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, v);
    buf_.append(b, r.ptr);
}

void JsonWriter::Bool(bool v)
{
    BeforeValue();
    buf_ += v ? "true" : "false";
}

void JsonWriter::Null()
{
    BeforeValue();
    buf_ += "null";
}

}  // namespace cli
