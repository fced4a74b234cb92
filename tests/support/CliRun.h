/*
 * Runs command lines through the POSIX shell, collects exit status, stdout and stderr, and turns
 * JSON output into a tree that tests can index. Inspect shows the whole path: RunCli puts the
 * quoted program before the arguments, RunShell executes the line, and ParseJson hands stdout to a
 * JsonReader that fills a Json. Failed runs and failed parses are reported as test failures but
 * still return a value, so the calling test goes on. The remaining helpers prepare and check
 * files, with a temporary folder that lives as long as its object.
 */
#pragma once
// Running nivora-cli from the tests, and a small reader for the JSON it prints.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

struct Result {
    // Stays -1 when the shell can't be started or doesn't exit normally; otherwise it is the
    // shell's exit status, normally that of the last command in the line.
    int status = -1;
    std::string out;
    std::string err;
};

// Nothing is special to the shell between single quotes except the quote itself, which has to
// close the string, appear escaped and open it again: it's becomes 'it'\''s'.
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A shell command line with the program's stderr (the last command's, in a pipe) kept apart;
// write the program as Cli().
inline Result RunShell(const std::string& line)
{
    static int zaehler = 0;
    // The process id keeps test programs running side by side apart, the counter the calls within
    // one of them. The counter is a plain int, so calls belong on one thread.
    const std::string errFile = ::testing::TempDir() + "nivora-tools-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++zaehler) + ".err";
    // The braces make the redirection cover the whole line: in "a | b" the stderr of both lands in
    // the file. The line must not end in ";" itself, since one is added here. With stderr in a
    // file, only one pipe has to be drained, so a program that writes much to stderr can't block
    // while stdout is being read.
    const std::string cmd = "{ " + line + " ; } 2>" + Quote(errFile);
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Called after stdout has reached its end; it waits for the shell, so the error file is
    // complete when it is read below.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (FILE* e = std::fopen(errFile.c_str(), "rb")) {
        while ((n = std::fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
        std::fclose(e);
    }
    std::remove(errFile.c_str());
    return r;
}

inline std::string Cli() { return Quote(NIVORA_CLI); }

// args are passed through the shell as written; quote paths with Quote.
inline Result RunCli(const std::string& args)
{
    return RunShell(Cli() + " " + args);
}

// A fresh folder under the test's temporary folder, removed with everything in it at the end.
class Ordner {
public:
    // The name must be unique among the live objects of a process: a second one with the same name
    // would empty the first one's folder, and whichever ends first would delete it for both.
    explicit Ordner(const std::string& name)
        : path_(std::filesystem::path(::testing::TempDir()) /
                ("nivora-tools-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Ordner() { std::filesystem::remove_all(path_); }
    // A copy would delete the folder in its destructor while the original still uses it.
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    std::string operator/(const std::string& n) const { return (path_ / n).string(); }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Lists one level only, subfolders included. The set makes comparisons independent of the order in
// which the system returns the entries.
inline std::set<std::string> Names(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

inline std::string Example(const std::string& name) { return std::string(NIVORA_EXAMPLES) + "/" + name; }

// A file's bytes, and a file made of given bytes.
inline std::string Bytes(const std::string& path)
{
    // A file that can't be opened gives an empty string, just like an empty file; check for
    // existence separately where that matters.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Put(const std::string& path, const std::string& bytes)
{
    // Replaces an existing file but creates no folders. The temporary stream closes at the end of
    // the statement, so the bytes can be read back right after the call.
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---- JSON -------------------------------------------------------------------

struct Json {
    // Tells which of the fields below holds the value; the others keep their defaults.
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool b = false;
    double n = 0.0;
    std::string s;   // UTF-8
    std::vector<Json> a;
    // Members stay in the order of the text, duplicates included: {"a":1,"a":2} has size 2, and
    // looking up "a" gives 1.
    std::vector<std::pair<std::string, Json>> o;

    // Tells a member that is null from one that is absent, which the index operator can't.
    bool Has(const std::string& key) const
    {
        for (const auto& [k, v] : o)
            if (k == key) return true;
        return false;
    }
    const Json& operator[](const std::string& key) const
    {
        for (const auto& [k, v] : o)
            if (k == key) return v;
        // An absent key gives a null value, not an exception, so chains such as j["x"]["y"][3] can
        // be written without checking each step.
        return Missing();
    }
    const Json& operator[](size_t i) const { return i < a.size() ? a[i] : Missing(); }
    size_t size() const { return type == Type::Object ? o.size() : a.size(); }
    // Cuts off the fraction (2.9 gives 2). Numbers are held as double, so integers are exact only
    // up to 2^53.
    long long Int() const { return static_cast<long long>(n); }

    static const Json& Missing()
    {
        static const Json none;
        return none;
    }
};

// A recursive-descent parser with one position that moves forward through the text. It keeps a
// reference, so the text must outlive the reader, and since the position is never reset, a reader
// serves for one Parse.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : t_(text) {}

    // False on any syntax error or trailing garbage (besides white space).
    bool Parse(Json& out)
    {
        // The target should be a fresh Json, because items are appended to it. After a failure it
        // holds whatever was read until then.
        if (!Value(out, 0)) return false;
        Space();
        return p_ == t_.size();
    }

private:
    void Space()
    {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
    }
    // Moves the position only on a match, so callers can try one word after another at the same
    // place.
    bool Literal(const char* word)
    {
        const std::string w(word);
        if (t_.compare(p_, w.size(), w) != 0) return false;
        p_ += w.size();
        return true;
    }
    // Appends a code point as one to four bytes, six payload bits in each continuation byte:
    // 0x20AC becomes E2 82 AC.
    static void PutUtf8(std::string& s, unsigned cp)
    {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool Hex4(unsigned& cp)
    {
        if (p_ + 4 > t_.size()) return false;
        auto r = std::from_chars(t_.data() + p_, t_.data() + p_ + 4, cp, 16);
        // All four characters must be hex digits: "12G4" stops at the third and fails, and so does
        // "0x12" at the x.
        if (r.ptr != t_.data() + p_ + 4) return false;
        p_ += 4;
        return true;
    }
    bool String(std::string& s)
    {
        if (p_ >= t_.size() || t_[p_] != '"') return false;
        ++p_;
        while (p_ < t_.size()) {
            const char c = t_[p_++];
            if (c == '"') return true;
            // Raw control characters must be escaped in JSON. The cast matters where char is
            // signed: the bytes of UTF-8 letters would be negative there and be refused as well.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                s += c;
                continue;
            }
            if (p_ >= t_.size()) return false;
            const char e = t_[p_++];
            switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp)) return false;
                // A high surrogate needs a low one right behind it, and both make one code point:
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                if (cp >= 0xD800 && cp < 0xDC00) {
                    unsigned lo = 0;
                    if (!Literal("\\u") || !Hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                PutUtf8(s, cp);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool Value(Json& v, int depth)
    {
        // Bounds the recursion, so deeply nested text fails instead of exhausting the stack. The
        // outermost value has depth 0.
        if (depth > 64) return false;
        Space();
        if (p_ >= t_.size()) return false;
        const char c = t_[p_];
        if (c == '{') {
            v.type = Json::Type::Object;
            ++p_;
            Space();
            // A closing brace is accepted here or after a member, but not after a comma: {"a":1,}
            // fails because String then finds no quote. Arrays follow the same pattern.
            if (p_ < t_.size() && t_[p_] == '}') return ++p_, true;
            for (;;) {
                Space();
                std::string key;
                if (!String(key)) return false;
                Space();
                if (p_ >= t_.size() || t_[p_++] != ':') return false;
                Json item;
                if (!Value(item, depth + 1)) return false;
                v.o.emplace_back(std::move(key), std::move(item));
                Space();
                if (p_ >= t_.size()) return false;
                if (t_[p_] == ',') { ++p_; continue; }
                if (t_[p_] == '}') return ++p_, true;
                return false;
            }
        }
        if (c == '[') {
            v.type = Json::Type::Array;
            ++p_;
            Space();
            if (p_ < t_.size() && t_[p_] == ']') return ++p_, true;
            for (;;) {
                Json item;
                if (!Value(item, depth + 1)) return false;
                v.a.push_back(std::move(item));
                Space();
                if (p_ >= t_.size()) return false;
                if (t_[p_] == ',') { ++p_; continue; }
                if (t_[p_] == ']') return ++p_, true;
                return false;
            }
        }
        if (c == '"') {
            v.type = Json::Type::String;
            return String(v.s);
        }
        if (Literal("true")) { v.type = Json::Type::Bool; v.b = true; return true; }
        if (Literal("false")) { v.type = Json::Type::Bool; v.b = false; return true; }
        if (Literal("null")) { v.type = Json::Type::Null; return true; }
        v.type = Json::Type::Number;
        // from_chars ignores the locale, so 1.5 reads the same under a German one. A number too
        // large for a double, such as 1e999, fails, as does text that starts no value.
        auto r = std::from_chars(t_.data() + p_, t_.data() + t_.size(), v.n);
        if (r.ec != std::errc() || r.ptr == t_.data() + p_) return false;
        p_ = static_cast<size_t>(r.ptr - t_.data());
        return true;
    }

    const std::string& t_;
    size_t p_ = 0;
};

// Parses the whole text; a failed parse fails the calling test.
inline Json ParseJson(const std::string& text)
{
    Json j;
    // A non-fatal check: the caller gets the partly filled tree, where absent parts read as null.
    EXPECT_TRUE(JsonReader(text).Parse(j)) << "not JSON: " << text.substr(0, 300);
    return j;
}

// nivora-cli inspect with its arguments; exit status 0 expected.
inline Json Inspect(const std::string& args)
{
    Result r = RunCli("inspect " + args);
    // Output is parsed even after a bad exit status, so a run that printed nothing reports two
    // failures, the first with the program's stderr.
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    return ParseJson(r.out);
}

}  // namespace clitest
