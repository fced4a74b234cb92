#include "measurement/formats/TextSplitting.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>

namespace formats {

namespace {

constexpr std::string_view kSeparator = "***\r\n";
constexpr size_t kDecideBytes = 11;   // "IMEXPORT001"
// Text is split in steps, after each of which the lines expected of the rest are checked
// against the room reserved: a first short step, then steps of a megabyte. Without a sample of
// the file's end, the pace of the first step sizes only the first megabyte of a large file,
// whose own pace then sizes the rest; with one, the slower of the paces of the end and of the
// first step's bytes sizes the whole file before the first line.
constexpr size_t kFirstStep = size_t{64} << 10;
constexpr size_t kPaceBytes = size_t{1} << 20;

bool IsLineByte(char c) { return static_cast<unsigned char>(c) >= 0x20 || c == '\t'; }

// Eight bytes, the first in the lowest bits.
std::uint64_t LoadLittle(const char* p)
{
    std::uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&x, p, 8);
    } else {
        for (int k = 7; k >= 0; --k) x = (x << 8) | static_cast<unsigned char>(p[k]);
    }
    return x;
}

// The first byte of [p, end) that is no line byte, or end. Eight bytes at a time: the
// lowest byte that the borrow trick flags is exactly the first one below 0x20 (bytes from
// 0x80 up are never flagged); a TAB among them is skipped.
const char* EndOfLineBytes(const char* p, const char* end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    for (;;) {
        if (end - p < 8) {
            while (p < end && IsLineByte(*p)) ++p;
            return p;
        }
        const std::uint64_t x = LoadLittle(p);
        const std::uint64_t flags = (x - 0x20 * kOnes) & ~x & (0x80 * kOnes);
        if (!flags) {
            p += 8;
            continue;
        }
        p += std::countr_zero(flags) / 8;
        if (*p != '\t') return p;
        ++p;
    }
}

// The first byte of [p, end) that is a line byte, or end: a run of control bytes, skipped
// eight at a time (a file of NUL bytes or of bare line ends goes at memory speed).
const char* EndOfControlBytes(const char* p, const char* end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    while (end - p >= 8) {
        const std::uint64_t x = LoadLittle(p);
        // Every byte below 0x20 and none a TAB.
        const std::uint64_t t = x ^ (0x09 * kOnes);
        const bool tab = ((t - kOnes) & ~t & (0x80 * kOnes)) != 0;
        if ((x & (0xE0 * kOnes)) != 0 || tab) break;
        p += 8;
    }
    while (p < end && !IsLineByte(*p)) ++p;
    return p;
}

// The first five bytes of a line made of cur and piece are the separator line.
bool StartsWithSeparator(const std::string& cur, const char* piece, size_t pieceLen)
{
    if (cur.size() + pieceLen < kSeparator.size()) return false;
    // Byte by byte: this runs at every LF of a binary file.
    for (size_t i = 0; i < kSeparator.size(); ++i) {
        char c = i < cur.size() ? cur[i] : piece[i - cur.size()];
        if (c != kSeparator[i]) return false;
    }
    return true;
}

}  // namespace

LineSplitter::LineSplitter(CZeilenListe& zeilen, bool exportVerfuegbar, std::size_t sizeHint,
                           RecordLineSink* records, TextLineSink* text, bool zeilenBehalten)
    : zeilen_(zeilen), exportVerfuegbar_(exportVerfuegbar), sizeHint_(sizeHint), recordSink_(records),
      textSink_(text), behalten_(zeilenBehalten)
{
}

void LineSplitter::TextLine(std::string_view line)
{
    zeilen_.push_back(line);
    if (!textSink_) return;
    textSink_->Line(line);
    if (!behalten_ && !zaehlen_ && !textSink_->NeedsLines()) {
        zaehlen_ = true;
        zeilen_.NurZaehlen();
    }
}

namespace {

// Text lines per byte of a sample: non-empty lines ended by CR or LF; a line cut at the
// sample's start counts too. 0 for a sample without any.
double LinesPerByte(std::string_view sample)
{
    size_t lines = 0;
    for (size_t i = 1; i < sample.size(); ++i)
        lines += (sample[i] == '\r' || sample[i] == '\n') && IsLineByte(sample[i - 1]);
    return lines > 0 ? static_cast<double>(lines) / static_cast<double>(sample.size()) : 0.0;
}

}  // namespace

void LineSplitter::SampleEnd(std::string_view lastBytes) { endPerByte_ = LinesPerByte(lastBytes); }

void LineSplitter::ExpectTextLines()
{
    // Reserving beforehand spares the copies of growing by doubling and the room it leaves:
    // a million lines would copy 8 MB of spans and, in the reader, 40 MB of points.
    // Before the first line: at the slower of the paces of the first bytes and of the end.
    const bool before = fed_ == 0;
    if (sizeHint_ <= fed_ || (before && (startPerByte_ <= 0 || endPerByte_ <= 0))) return;
    const bool sure = fed_ >= kPaceBytes || fed_ * 32 >= sizeHint_ || endPerByte_ > 0;
    const size_t until = sure ? sizeHint_ : std::min(sizeHint_, kPaceBytes + kFirstStep);
    const size_t lines = zeilen_.size();
    // The rest at the end's pace where that is the slower one (the lines so far are counted
    // exactly, so a pace that was too slow shows at a later step), otherwise at the pace so
    // far: an estimate too high would hold memory the file never fills.
    const double soFar = before ? startPerByte_ : static_cast<double>(lines) / static_cast<double>(fed_);
    const bool end = endPerByte_ > 0 && endPerByte_ < soFar;
    const double perByte = end ? endPerByte_ : soFar;
    const size_t rest = static_cast<size_t>(perByte * static_cast<double>(until - fed_));
    const size_t need = lines + rest + 16;
    if (need <= std::max(reserved_, zeilen_.capacity())) return;
    // A little more than the pace asks, and after a first sure estimate an eighth of the rest:
    // lines that come ever denser would otherwise ask again at every step.
    size_t want = need + rest / (end || before ? 32 : 64);
    if (sure && paced_) want += rest / 8;
    paced_ = paced_ || sure;
    reserved_ = want;
    try {
        // A list that may end up only counting its lines is given no room for them: the room
        // would be mapped, and given back once counting begins.
        if (behalten_) zeilen_.reserve(want);
        if (textSink_) textSink_->Expect(want);
    } catch (const std::exception&) {
        // No room for the estimate: the lists grow as the lines come, as far as they can.
    }
}

void LineSplitter::RecordLine(std::string_view line)
{
    if (recordSink_) recordSink_->Line(line);
    else zeilen_.push_back(line);
}

bool LineSplitter::Feed(std::string_view bytes)
{
    if (done_) return false;
    if (!decided_) {
        size_t need = kDecideBytes - head_.size();
        if (bytes.size() < need) {
            head_.append(bytes);
            return true;
        }
        std::string held;   // what came before this piece
        held.swap(head_);
        head_ = held;
        head_.append(bytes.substr(0, need));
        Decide();
        head_.clear();
        Reserve(bytes);
        Split(held);
    }
    Split(bytes);
    return !done_;
}

int LineSplitter::Finish()
{
    if (!decided_) {
        Decide();
        Reserve(head_);
        std::string head;
        head.swap(head_);
        Split(head);
    }
    // Every file ends with the CR LF appended behind it. For exchange splitting it only
    // ends an unfinished last line; alone it is no line.
    if (!done_ && !(way_ == Splitting::Exchange && cur_.empty())) Split("\r\n");
    // A piece that never reached its end is dropped (binary records and exchange lines).
    cur_.clear();
    done_ = true;
    // What an estimate left over is not worth a copy; what doubling left is.
    if (zeilen_.capacity() - zeilen_.size() > zeilen_.size() / 8 + 64) zeilen_.shrink_to_fit();
    return abgebrochen_;
}

void LineSplitter::Decide()
{
    std::string_view h = head_;
    if (h.substr(0, 8) == "PM01BS02") way_ = Splitting::BinaryRecords;
    else if (exportVerfuegbar_ && h.substr(0, 11) == "IMEXPORT001") way_ = Splitting::Exchange;
    else way_ = Splitting::Text;
    decided_ = true;
    // The binary-record reader takes every line as it is split; the exchange reader and the
    // text readers but those of formats 7 and 3 read zeilen after the splitting.
    if (way_ == Splitting::BinaryRecords && !behalten_) zeilen_.NurZaehlen();
}

void LineSplitter::Reserve(std::string_view firstBytes)
{
    // Text lines: only the size of the first byte block (every byte a line holds comes from
    // the file, but for the CR LF that Finish adds). The line list grows by doubling with the
    // lines that are kept, so a file of blank lines or NUL bytes, whose lines are all dropped,
    // commits no memory for them.
    if (sizeHint_ == 0 || firstBytes.empty()) return;
    if (way_ == Splitting::Text) startPerByte_ = LinesPerByte(firstBytes.substr(0, kFirstStep));
    // Text lines that may be counted only: a block for the whole file would be mapped for
    // the few lines kept. They grow by doubling.
    if (way_ == Splitting::Text && !behalten_) return;
    std::size_t lines = zeilen_.size();
    if (way_ == Splitting::BinaryRecords) {
        // Binary records drop nothing, and the reader sizes its points by this list: lines per
        // byte as in the first piece, and never more than a record of 42 bytes allows.
        const size_t lf = static_cast<size_t>(std::count(firstBytes.begin(), firstBytes.end(), '\n'));
        const double perByte = static_cast<double>(lf) / static_cast<double>(firstBytes.size());
        lines += std::min(static_cast<size_t>(perByte * static_cast<double>(sizeHint_) * 1.02) + 16,
                          sizeHint_ / 42 + lf + 16);
    }
    zeilen_.reserve(lines, sizeHint_ + 16);
}

void LineSplitter::Stop(bool overlong)
{
    if (overlong) abgebrochen_ = static_cast<int>(std::min<size_t>(zeilen_.size() + 1, 2147483647u));
    cur_.clear();
    done_ = true;
}

void LineSplitter::Split(std::string_view bytes)
{
    if (done_ || bytes.empty()) return;
    switch (way_) {
    case Splitting::Text:
        // Sized before the first line where the file was sampled, so that no point is copied
        // to grow: a copy into the fresh pages of a large block while the helpers of nivora-cli
        // map them, and the unmapping of the block given up, cost more than the copy itself.
        if (fed_ == 0) ExpectTextLines();
        while (!bytes.empty() && !done_) {
            const size_t step = std::min(bytes.size(), fed_ < kFirstStep ? kFirstStep - fed_ : kPaceBytes);
            SplitText(bytes.substr(0, step));
            fed_ += step;
            bytes.remove_prefix(step);
            ExpectTextLines();
        }
        break;
    case Splitting::BinaryRecords: SplitBinaryRecords(bytes); break;
    case Splitting::Exchange: SplitExchange(bytes); break;
    }
}

void LineSplitter::SplitText(std::string_view bytes)
{
    const char* const data = bytes.data();
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Between lines every control byte is dropped without a trace, CR and LF included.
        if (cur_.empty()) {
            i = static_cast<size_t>(EndOfControlBytes(data + i, data + n) - data);
            if (i >= n) break;
            // The reader takes what it can of the lines itself, in one pass over their bytes;
            // not while lines that may end up counted only are still kept (the sink has to
            // see them one by one, to say from which on they are not needed).
            if (textSink_ && (zaehlen_ || behalten_)) {
                std::size_t taken = 0;
                i = static_cast<size_t>(textSink_->TakeLines(data + i, data + n, taken, zaehlen_ ? nullptr : &zeilen_) -
                                        data);
                if (zaehlen_) zeilen_.Zaehlen(taken);
                if (i >= n) break;
            }
        }
        size_t j = static_cast<size_t>(EndOfLineBytes(data + i, data + n) - data);
        if (j > i) {
            if (cur_.size() + (j - i) > kMaxLineBytes) return Stop(true);
            bool endsHere = j < n && (data[j] == '\r' || data[j] == '\n');
            if (cur_.empty() && endsHere) {
                // The common case: a whole line in one run, no copy through cur_.
                TextLine(std::string_view(data + i, j - i));
                i = j + 1;
                continue;
            }
            cur_.append(data + i, j - i);
        }
        if (j >= n) break;
        char b = data[j];
        if ((b == '\r' || b == '\n' || cur_.size() > 128) && !cur_.empty()) {
            TextLine(cur_);
            cur_.clear();
        }
        i = j + 1;
    }
}

void LineSplitter::SplitBinaryRecords(std::string_view bytes)
{
    const char* const end = bytes.data() + bytes.size();
    const char* lineStart = bytes.data();   // this piece's part of the current line
    const char* scan = lineStart;
    while (scan < end) {
        const char* lf = static_cast<const char*>(std::memchr(scan, '\n', static_cast<size_t>(end - scan)));
        if (!lf) break;
        size_t piece = static_cast<size_t>(lf + 1 - lineStart);
        size_t len = cur_.size() + piece;
        if (len - 1 > kMaxLineBytes) return Stop(true);
        if (StartsWithSeparator(cur_, lineStart, piece)) {
            RecordLine(kSeparator);
            cur_.clear();
            lineStart = scan = lf + 1;
            if (++separators_ == 2) return Stop(false);
            records_ = true;
        } else if (!records_ || len > 41) {
            if (cur_.empty()) {
                RecordLine(std::string_view(lineStart, piece));
            } else {
                cur_.append(lineStart, piece);
                RecordLine(cur_);
                cur_.clear();
            }
            lineStart = scan = lf + 1;
        } else {
            scan = lf + 1;   // this LF is one of the record's number bytes
        }
    }
    // Without an LF in reach the line goes on in the next piece; once it holds more bytes
    // than a line may, it is overlong whenever it ends (the file's last CR LF ends it).
    if (cur_.size() + static_cast<size_t>(end - lineStart) > kMaxLineBytes) return Stop(true);
    cur_.append(lineStart, static_cast<size_t>(end - lineStart));
}

void LineSplitter::SplitExchange(std::string_view bytes)
{
    const char* const end = bytes.data() + bytes.size();
    const char* p = bytes.data();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) break;
        size_t piece = static_cast<size_t>(lf + 1 - p);
        if (cur_.size() + piece - 1 > kMaxLineBytes) return Stop(true);
        bool separator = StartsWithSeparator(cur_, p, piece);
        cur_.append(p, piece);
        size_t nul = cur_.find('\0');
        if (nul != std::string::npos) cur_.resize(nul);
        zeilen_.push_back(cur_);
        cur_.clear();
        p = lf + 1;
        if (separator && ++separators_ == 2) return Stop(false);
    }
    if (cur_.size() + static_cast<size_t>(end - p) > kMaxLineBytes) return Stop(true);
    cur_.append(p, static_cast<size_t>(end - p));
}

}  // namespace formats
