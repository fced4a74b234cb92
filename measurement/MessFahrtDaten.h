#pragma once
// A measurement run: every point of one device file, its header texts, its lines and the
// adjustments the processing state applies (kilometrage, mirroring, range, offset, calibration).

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "measurement/Auswahl.h"
#include "measurement/Kommentare.h"
#include "measurement/Messung.h"
#include "measurement/Switches.h"
#include "measurement/ZeilenListe.h"

namespace platform { class Prompts; }
namespace formats {
enum class Splitting;
class Pm01bs02Lines;
class SemicolonListLines;
}

struct HeaderPair {
    std::string label;
    std::string value;
};

class CMessFahrtDaten {
public:
    // prompts may be null (messages are then dropped); the switches default to the program's.
    explicit CMessFahrtDaten(platform::Prompts* prompts = nullptr,
                             const ProgrammSchalter& schalter = kProgrammSchalter);
    virtual ~CMessFahrtDaten() = default;
    // A moved run keeps its arrays' buffers, so its selection's view stays valid.
    CMessFahrtDaten(const CMessFahrtDaten&) = default;
    CMessFahrtDaten(CMessFahrtDaten&&) noexcept = default;
    CMessFahrtDaten& operator=(const CMessFahrtDaten&) = default;
    CMessFahrtDaten& operator=(CMessFahrtDaten&&) noexcept = default;

    // Reading. The measurement file is never written. Each returns IsRead().
    // ReadFromArchive: the document's entry; sets dateipfad (a file-system path as given,
    // not a Windows-1252 text) and reads the stream. ReadFile: the stream's whole content,
    // without touching dateipfad (comparison runs). ReadContent: the content as bytes.
    // Splitting and recognition: measurement/formats/TextSplitting.h and Reader.h.
    virtual bool ReadFromArchive(std::istream& in, const std::string& path);
    bool ReadFile(std::istream& in);
    bool ReadContent(std::string content);
    void Clear();

    // Adjustments, in the order the document applies them.
    void ApplyKilometrage();
    void MirrorStations();
    void NormalizeRange();
    void RangeToWholeRun();
    void SetRange(int von, int bis);
    void SetCalibration(int w);
    void ShiftStations(int d);
    void RebuildSelection();

    // Queries; an index out of range gives a neutral value.
    int FirstStation() const;
    int LastStation() const;
    bool IsAscending() const { return vonStation < bisStation; }
    bool IsRead() const { return gelesen; }
    bool IsIncomplete() const { return unvollstaendig; }
    int RunLimit() const { return grenzwert; }
    int SelectionCount() const { return static_cast<int>(auswahl.size()); }
    MESSUNG PointAt(int i) const;
    int StationAt(int i) const;
    // Inline: the document asks it for every point.
    bool HasCommentAt(int i) const
    {
        return !kommentare.empty() && i >= 0 && static_cast<size_t>(i) < auswahl.size() &&
               kommentare.Flag(auswahl.Punkt(static_cast<size_t>(i)));
    }
    std::string CommentAt(int i) const;
    // The points of auswahl with HasCommentAt, in order: a walk over the few remarks, not the
    // points.
    std::vector<int> SelectionWithComment() const;
    // Station, unshifted station (station + verschiebung) and remark of point i of auswahl.
    void RemarkPointAt(int i, int& station, int& stationOriginal, std::string& remark) const;
    bool HasSpeed() const { return anzahlMitGeschw > 5; }
    // The lines joined; only for a run read with zeilenBehalten (std::logic_error otherwise).
    const std::string& FileText();
    static std::vector<HeaderPair> HeaderItems(const std::string& text, int n);
    std::string ExportText(bool dezimalkomma, const std::string& trenner) const;

    // File
    int dateiformat = 0;
    std::string dateipfad;
    // Set before reading. Off where nothing reads the file's lines once it is read (the file
    // viewer and the full inspect output do): zeilen then only counts them (ZeilenListe.h),
    // zeilen.size() is the same, and reading a line throws. The readers get every line they
    // need all the same.
    bool zeilenBehalten = true;
    CZeilenListe zeilen;
    std::string dateiText;
    bool dateiTextGebaut = false;
    // 0 when the whole file was split into zeilen. Otherwise reading stopped early at a line
    // of more than 2046 bytes, and this is the 1-based number that line would have had in
    // zeilen: zeilen.size() + 1, counted as split (empty lines, which text splitting drops,
    // are not counted). zeilen and the points hold only what came before it.
    int abgebrochenBeiZeile = 0;
    // Files the readers looked for beside dateipfad (the ".PGC" remark file), read or not.
    std::vector<std::string> begleitDateien;

    // Header
    std::string messungNr, datum, dienststelle, abteilung, pruefer, strTyp, strNr;
    std::string kopfText;
    std::string strasse, startKm;

    int grenzwert = 0;

    // Adjustments
    std::string kilometrierungAngepasst;
    bool reihenfolgeUmkehren = false;
    int verschiebung = 0;
    int kalibrierwert = 0;
    double vergleichsOffset = 0.0;

    // Range
    int vonStation = 0;
    int bisStation = 0;

    std::vector<MESSUNG> messungen;
    // The remarks of messungen, by point index; whatever moves, drops or adds points keeps
    // them with their points.
    CKommentare kommentare;
    // The remark of messungen[i]: its flag and text.
    bool HatKommentar(size_t i) const { return kommentare.Flag(i); }
    std::string_view Kommentar(size_t i) const { return kommentare.Text(i); }
    void SetHatKommentar(size_t i, bool on) { kommentare.SetFlag(i, on); }
    // The text as given; the flag stays.
    void SetKommentar(size_t i, std::string_view text) { kommentare.SetText(i, text); }
    // Trims, folds UTF-8 umlauts and flags the point; a blank text leaves the flag alone.
    void SetComment(size_t i, std::string_view text) { kommentare.SetComment(i, text); }
    // A view over messungen (see Auswahl.h): whatever moves or resizes messungen clears or
    // rebuilds it.
    CAuswahl auswahl;

    int anzahlMitGeschw = 0;
    bool gelesen = false;
    bool unvollstaendig = false;

    std::vector<std::string> exportZeilen;

    platform::Prompts* prompts = nullptr;
    ProgrammSchalter schalter;

private:
    template <typename Feeder>
    bool ReadSafely(Feeder feed, size_t sizeHint);
    bool Recognise(formats::Splitting way, formats::Pm01bs02Lines& records, formats::SemicolonListLines& lists);
    static size_t StreamSize(std::istream& in);
};
