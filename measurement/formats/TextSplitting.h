#pragma once
// The three ways a file's bytes become run.zeilen, decided by the first bytes:
// "PM01BS02" binary-record splitting, "IMEXPORT001" exchange splitting (only with the
// export switch on), otherwise text splitting. The splitter takes the file in pieces of any
// size, so that a large file is never held twice; the result does not depend on where the
// pieces are cut. Finish() adds the CR LF that ends every file and ends the splitting.
//
// Finish() returns the value for run.abgebrochenBeiZeile: 0 when the whole content was
// split, otherwise the 1-based number the first overlong line would have had in zeilen,
// which is zeilen.size() + 1 after the stop. Overlong means more than kMaxLineBytes bytes
// before the line's end (for binary records and exchange lines the closing LF is not
// counted). The lines gathered before it stay; the overlong line and everything behind it
// are not read. Empty lines, which text splitting drops, do not count, so the number can be
// lower than the line number an editor shows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/ZeilenListe.h"

namespace formats {

inline constexpr std::size_t kMaxLineBytes = 2046;

enum class Splitting { Text, BinaryRecords, Exchange };

// Takes the lines of binary-record splitting in place of zeilen, one call per line and in
// order; the line is valid during the call only. Each call adds exactly one line to zeilen,
// so that zeilen.size() still counts the lines split.
class RecordLineSink {
public:
    virtual void Line(std::string_view line) = 0;

protected:
    ~RecordLineSink() = default;
};

// Sees the lines of text splitting as they are split, so that a reader can take each line
// while its bytes are at hand instead of walking zeilen again. Line comes right after the
// line has been pushed to zeilen (it holds the line's bytes and is valid during the call).
// Expect gives the number of lines the whole file is estimated to hold, again whenever the
// estimate grows. NeedsLines: whether a reader after the splitting may still need the lines
// from here on; once it says no, a splitter told not to keep lines only counts them.
class TextLineSink {
public:
    virtual void Line(std::string_view line) = 0;
    virtual void Expect(std::size_t lines) = 0;
    virtual bool NeedsLines() const { return true; }
    // The lines from p on that the sink can take whole, each as Line would take it, without
    // the splitter looking for their ends first. It takes only lines that end with CR or LF
    // before e, hold no other byte below 0x20 but TAB and are no longer than kMaxLineBytes,
    // which text splitting would hand over as they are; it may step over the CR and LF bytes
    // between them. Each line taken is pushed to keep, or only counted in `lines` when keep is
    // null. Returns where it stopped.
    virtual const char* TakeLines(const char* p, const char*, std::size_t&, CZeilenListe*) { return p; }

protected:
    ~TextLineSink() = default;
};

class LineSplitter {
public:
    // sizeHint: the file's length when known (0 otherwise), to size zeilen. records, when
    // given, takes the lines of binary-record splitting; text, when given, sees text lines.
    // zeilenBehalten false: nothing reads zeilen once the file is read, so lines are only
    // counted where no reader needs them (binary records; text lines from the moment the
    // text sink no longer needs them). zeilen.size() counts them all the same.
    LineSplitter(CZeilenListe& zeilen, bool exportVerfuegbar, std::size_t sizeHint = 0,
                 RecordLineSink* records = nullptr, TextLineSink* text = nullptr,
                 bool zeilenBehalten = true);

    // The last bytes of the file, when they can be had before the rest: text lines are then
    // expected at their pace for what is not split yet. A run's stations grow in digits
    // towards its end, and the first megabyte's short lines would ask for a tenth too much.
    void SampleEnd(std::string_view lastBytes);
    // The next bytes of the file. Returns false once splitting has ended; the rest of the
    // file is then not needed.
    bool Feed(std::string_view bytes);
    // The file has ended. Returns abgebrochenBeiZeile.
    int Finish();

    // Valid after Finish (or after enough bytes to decide).
    Splitting Way() const { return way_; }

private:
    void Decide();
    void Split(std::string_view bytes);
    // Text: printable bytes and TAB make up lines; CR and LF end them, as does any other
    // control byte once a line holds more than 128 bytes (shorter lines drop it). No empty lines.
    void SplitText(std::string_view bytes);
    // PM01BS02: every byte is kept; inside the record part an LF within a record's first 41
    // bytes belongs to its binary numbers. Stops after the second "***" line.
    void SplitBinaryRecords(std::string_view bytes);
    // IMEXPORT001: one line per LF, each kept with its CR LF and cut at a NUL byte. Stops after
    // the second "***" line.
    void SplitExchange(std::string_view bytes);
    void Reserve(std::string_view firstBytes);
    // Text: sizes zeilen (and the sink) for the lines the rest of the file is expected to hold,
    // at the pace of the lines so far.
    void ExpectTextLines();
    void TextLine(std::string_view line);
    void Stop(bool overlong);
    void RecordLine(std::string_view line);

    CZeilenListe& zeilen_;
    const bool exportVerfuegbar_;
    const std::size_t sizeHint_;
    RecordLineSink* const recordSink_;
    TextLineSink* const textSink_;
    const bool behalten_;
    bool zaehlen_ = false;   // text lines are counted only
    std::size_t fed_ = 0;   // bytes of the file split so far
    bool paced_ = false;    // zeilen has been sized for the whole file's lines
    std::size_t reserved_ = 0;   // the lines zeilen and the sink were last told to expect
    double startPerByte_ = 0;    // text lines per byte in the first bytes, 0 when not known
    double endPerByte_ = 0;  // text lines per byte at the file's end, 0 when not known
    bool decided_ = false;
    bool done_ = false;
    int abgebrochen_ = 0;
    Splitting way_ = Splitting::Text;
    std::string head_;   // the first bytes, until the way is decided
    std::string cur_;    // the line not ended yet
    bool records_ = false;
    int separators_ = 0;
};

}  // namespace formats
