#pragma once
// A small streaming JSON writer for nivora-cli: compact output into a buffer that is
// flushed to a FILE* in large blocks, so that runs of a million points print quickly.
// Commas are placed by the writer; callers only open, name and close.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class JsonWriter {
public:
    explicit JsonWriter(std::FILE* out);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view utf8);

    void String(std::string_view utf8);    // must be UTF-8 already
    void Cp1252(std::string_view text);    // a core text, converted to UTF-8
    // Valid UTF-8 is written as it is, anything else as Windows-1252 (file paths).
    void Utf8OrCp1252(std::string_view text);
    void Int(long long v);
    void Double(double v);                 // shortest round-trip form; null when not finite
    void Bool(bool v);
    void Null();

    // Key and value in one call, for objects with many members.
    void Int(std::string_view key, long long v) { Key(key); Int(v); }
    void Double(std::string_view key, double v) { Key(key); Double(v); }
    void Bool(std::string_view key, bool v) { Key(key); Bool(v); }
    void Cp1252(std::string_view key, std::string_view text) { Key(key); Cp1252(text); }

    // Hands the buffer to the FILE*; the destructor does it too.
    void Flush();
    // Ends the output with a newline and flushes.
    void EndDocument();

private:
    void BeforeValue();
    void Raw(std::string_view s) { buf_.append(s.data(), s.size()); MaybeFlush(); }
    void Raw(char c) { buf_ += c; }
    void MaybeFlush();
    void Escaped(std::string_view utf8);
    void EscapedCp1252(std::string_view cp1252);

    std::FILE* out_;
    std::string buf_;
    std::vector<bool> first_;   // per open container: no element written yet
    bool afterKey_ = false;
};

}  // namespace cli
