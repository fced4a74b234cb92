#pragma once
// The device readers. Every format family in this folder keeps this contract:
//
// - Caller: CMessFahrtDaten's reading is the only caller. It has already split the file
//   into run.zeilen (text, binary-record or exchange splitting, TextSplitting.h) and tries
//   the readers in a fixed order; binary records it reads while splitting (Pm01bs02Lines),
//   and so formats 7 and 3 where the first line allows it (SemicolonListLines). A run
//   read without its lines (run.zeilenBehalten off) still holds every line for the readers
//   tried after the splitting; only what was read while split is left counted, not kept.
// - Input: run.zeilen, run.dateipfad (format 5 looks for its ".PGC" file beside it) and
//   run.schalter. Readers take no other input and never touch the measurement file.
// - Accepting: the reader returns true. It has appended the points to run.messungen in
//   file order, filled the header members and run.grenzwert, may have rewritten lines of
//   run.zeilen into a readable form and, where its format asks for it, normalised the range.
//   It leaves dateiformat and gelesen alone; the caller sets them.
// - Refusing: the reader returns false and leaves run.messungen empty, except the exchange
//   reader, which keeps the points of a file without its closing "***" line. It may have
//   set header members or rewritten lines before it found the file not to be its own; the
//   next reader sees the lines as they are then.
// - Errors: a number that does not parse reads as 0 and values out of the 32-bit range
//   saturate; no reader throws. Only the control-check reader tells the user anything,
//   through run.prompts (which may be null).

#include <cstddef>
#include <memory>
#include <string_view>

#include "measurement/formats/TextSplitting.h"

class CMessFahrtDaten;

namespace formats {

// Text formats, tried in this order after text splitting.
bool ReadPm01bs01(CMessFahrtDaten& run);        // 1001, Pm01bs01.cpp
bool ReadStrasseList(CMessFahrtDaten& run);     // 6, StrasseList.cpp
bool ReadGrenzwertList(CMessFahrtDaten& run);   // 5, GrenzwertList.cpp
bool ReadFiveFieldList(CMessFahrtDaten& run);   // 7, SemicolonLists.cpp
bool ReadFourFieldList(CMessFahrtDaten& run);   // 3, SemicolonLists.cpp
bool ReadRodorovide(CMessFahrtDaten& run);      // 4, Rodorovide.cpp
bool ReadDatumTable(CMessFahrtDaten& run);      // 1003, DatumTable.cpp
// The fallback for every text file that none of the above accepts (code 1).
bool ReadControlCheck(CMessFahrtDaten& run);    // ControlCheck.cpp

// After binary-record or exchange splitting (code 1002), HeaderRecord.cpp.
bool ReadPm01bs02(CMessFahrtDaten& run);
bool ReadImexport(CMessFahrtDaten& run);

// Formats 7 and 3 read while the text is split, each line while its bytes are at hand: the
// caller gives it to the splitter as the sink of text lines. Once the first line is a date
// line that names no "PM01BS01", the lines are read as ReadFiveFieldList reads them, and as
// ReadFourFieldList does as long as no line has five fields (the points of four-field lines
// give way to those of the first five-field line, which only ReadFiveFieldList would keep).
// Finish gives the code of the format accepted, 7 or 3, with the run as that reader leaves
// it; or 0 with run.messungen empty, when the readers are to be tried in their order. The
// readers before those two refuse every file whose first line is such a date line.
class SemicolonListLines final : public TextLineSink {
public:
    explicit SemicolonListLines(CMessFahrtDaten& run) : run_(run) {}
    void Line(std::string_view line) override;
    void Expect(std::size_t lines) override;
    // Once a record has been read the file is one of the two formats, and the lines after
    // the header lines are needed by nothing that reads the file.
    bool NeedsLines() const override;
    // Records in their usual form, one pass over their bytes (formats 7 and 3 once decided).
    const char* TakeLines(const char* p, const char* e, std::size_t& lines, CZeilenListe* keep) override;
    int Finish();

private:
    enum class Mode { First, Off, Either, Five };
    CMessFahrtDaten& run_;
    Mode mode_ = Mode::First;
    std::size_t seen_ = 0;       // lines so far
    std::size_t expected_ = 0;   // lines expected, for the points once the first line is read
};

// PM01BS02 read while it is split: the caller gives it to the splitter as the taker of the
// binary-record lines, so that only each line's readable form goes into run.zeilen and the
// records themselves are never held. Lines, points and members end up as they do with
// splitting first and ReadPm01bs02 then; Finish gives ReadPm01bs02's result.
class Pm01bs02Lines final : public RecordLineSink {
public:
    explicit Pm01bs02Lines(CMessFahrtDaten& run);
    ~Pm01bs02Lines();
    void Line(std::string_view line) override;
    bool Finish();

private:
    struct Reading;
    CMessFahrtDaten& run_;
    std::unique_ptr<Reading> reading_;
};

}  // namespace formats
