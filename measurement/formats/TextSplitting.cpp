#include "measurement/formats/TextSplitting.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace formats {

namespace {

constexpr std::string_view kSeparator = "***\r\n";
constexpr size_t kDecideBytes = 11;   // "IMEXPORT001"

std::array<bool, 256> MakeLineBytes()
{
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = b >= 32 || b == '\t';
    return t;
}
const std::array<bool, 256> kLineByte = MakeLineBytes();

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

LineSplitter::LineSplitter(std::vector<std::string>& zeilen, bool exportVerfuegbar, std::size_t sizeHint)
    : zeilen_(zeilen), exportVerfuegbar_(exportVerfuegbar), sizeHint_(sizeHint)
{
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
    return abgebrochen_;
}

void LineSplitter::Decide()
{
    std::string_view h = head_;
    if (h.substr(0, 8) == "PM01BS02") way_ = Splitting::BinaryRecords;
    else if (exportVerfuegbar_ && h.substr(0, 11) == "IMEXPORT001") way_ = Splitting::Exchange;
    else way_ = Splitting::Text;
    decided_ = true;
}

void LineSplitter::Reserve(std::string_view firstBytes)
{
    // Lines per byte as in the first piece; a file of bare line ends reserves little.
    if (sizeHint_ == 0 || firstBytes.empty()) return;
    size_t lf = static_cast<size_t>(std::count(firstBytes.begin(), firstBytes.end(), '\n'));
    double perByte = static_cast<double>(lf) / static_cast<double>(firstBytes.size());
    size_t estimate = static_cast<size_t>(perByte * static_cast<double>(sizeHint_) * 1.02) + 16;
    zeilen_.reserve(zeilen_.size() + std::min(estimate, sizeHint_ / 2 + 16));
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
    case Splitting::Text: SplitText(bytes); break;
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
        size_t j = i;
        while (j < n && kLineByte[static_cast<unsigned char>(data[j])]) ++j;
        if (j > i) {
            if (cur_.size() + (j - i) > kMaxLineBytes) return Stop(true);
            bool endsHere = j < n && (data[j] == '\r' || data[j] == '\n');
            if (cur_.empty() && endsHere) {
                // The common case: a whole line in one run, no copy through cur_.
                zeilen_.emplace_back(data + i, j - i);
                i = j + 1;
                continue;
            }
            cur_.append(data + i, j - i);
        }
        if (j >= n) break;
        char b = data[j];
        if ((b == '\r' || b == '\n' || cur_.size() > 128) && !cur_.empty()) {
            zeilen_.push_back(std::move(cur_));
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
            zeilen_.emplace_back(kSeparator);
            cur_.clear();
            lineStart = scan = lf + 1;
            if (++separators_ == 2) return Stop(false);
            records_ = true;
        } else if (!records_ || len > 41) {
            if (cur_.empty()) {
                zeilen_.emplace_back(lineStart, piece);
            } else {
                cur_.append(lineStart, piece);
                zeilen_.push_back(std::move(cur_));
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
        zeilen_.push_back(std::move(cur_));
        cur_.clear();
        p = lf + 1;
        if (separator && ++separators_ == 2) return Stop(false);
    }
    if (cur_.size() + static_cast<size_t>(end - p) > kMaxLineBytes) return Stop(true);
    cur_.append(p, static_cast<size_t>(end - p));
}

}  // namespace formats
