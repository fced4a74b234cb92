// The whole open flow on files in a private folder. The input holds up to four parts split at
// the byte 0x1E: the measurement "messung.dat", its ".zi4", its ".PGC" remarks and a comparison
// run "vergleich.txt" (which the ".zi4" may name). An empty part is no file. The first byte
// picks the program switches and the answer to the first-load question.

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Prompts.h"
#include "print/DruckAuftrag.h"

namespace {

class Answers : public platform::Prompts {
public:
    explicit Answers(uint8_t mode) : mode_(mode) {}
    void Message(platform::MessageKind, const std::string&) override {}
    void Busy(bool, const std::string&) override {}
    void FirstLoad(int startOrig, int, bool& spiegeln, std::string& ergebnis) override
    {
        spiegeln = mode_ & 8;
        if (mode_ & 16) ergebnis = std::to_string(startOrig / 2) + (mode_ & 32 ? ";1" : ";0");
    }

private:
    uint8_t mode_;
};

void Place(const std::string& name, std::string_view bytes)
{
    if (bytes.empty()) fuzzsupport::RemoveFile(name);
    else fuzzsupport::WriteFile(name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const auto parts = fuzzsupport::SplitParts(data + 1, size - 1, 4);
    const std::string path = fuzzsupport::WriteFile("messung.dat", parts[0]);
    Place("messung.dat.zi4", parts[1]);
    Place("messung.PGC", parts[2]);
    Place("vergleich.txt", parts[3]);

    ProgrammSchalter schalter;
    schalter.exportVerfuegbar = mode & 1;
    schalter.korrekturwertVerfuegbar = mode & 2;
    schalter.oesterreichModus = mode & 4;
    Answers answers(mode);
    CNivoraDoc doc(VORGABEN(), &answers, schalter);
    if (!doc.OnOpenDocument(path)) return 0;

    // What the evaluation list and printout ask of an opened document.
    const AnwendungsKontext kontext;
    CDruckAuftrag(doc, kontext, CDruckAuftrag::Art::Auswertung).Prepare();
    return 0;
}
