#include "document/VorabLesen.h"

#include <istream>
#include <system_error>
#include <utility>

#include "platform/ThreadLocale.h"

namespace {

// The file's bytes until the read is called off; then its end, so that the reader stops at once.
class AbbrechbarerPuffer : public platform::ReadOnlyFileBuf {
public:
    AbbrechbarerPuffer(platform::ReadOnlyFile& datei, const std::atomic<bool>& abbrechen)
        : ReadOnlyFileBuf(datei), abbrechen_(abbrechen)
    {
    }

protected:
    int_type underflow() override
    {
        return abbrechen_.load(std::memory_order_relaxed) ? traits_type::eof() : ReadOnlyFileBuf::underflow();
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        return abbrechen_.load(std::memory_order_relaxed) ? 0 : ReadOnlyFileBuf::xsgetn(s, n);
    }

private:
    const std::atomic<bool>& abbrechen_;
};

}  // namespace

CVorabLesen::CVorabLesen(std::string path, const ProgrammSchalter& schalter, bool zeilenBehalten)
    : pfad_(std::move(path)), schalter_(schalter), zeilenBehalten_(zeilenBehalten), run_(&aufzeichnung_, schalter)
{
    try {
        thread_ = std::thread([this] { Lesen(); });
    } catch (const std::system_error&) {
        // No thread: the open reads the file itself.
    }
}

CVorabLesen::~CVorabLesen()
{
    abbrechen_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void CVorabLesen::Abwarten()
{
    std::unique_lock<std::mutex> lock(mutex_);
    fertigSignal_.wait(lock, [this] { return fertig_ || !thread_.joinable(); });
}

void CVorabLesen::Lesen()
{
    Einlesen();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fertig_ = true;
    }
    fertigSignal_.notify_all();
}

void CVorabLesen::Einlesen()
{
    // The program's start sets the user's locale meanwhile; the reader must not see it.
    const platform::ThreadCLocale c;
    try {
        platform::ReadOnlyFile datei;
        if (!datei.Open(pfad_)) return;   // the open itself will say why
        identitaet_ = datei.Identity();
        AbbrechbarerPuffer puffer(datei, abbrechen_);
        std::istream in(&puffer);
        run_.zeilenBehalten = zeilenBehalten_;
        run_.ReadFromArchive(in, pfad_);
        gelesen_ = !abbrechen_.load(std::memory_order_relaxed);
    } catch (...) {
        // Whatever went wrong here, the open reads again and meets it itself.
        gelesen_ = false;
    }
}

void CVorabLesen::Loslassen()
{
    gelesen_ = false;
    run_ = CMessFahrtDaten(nullptr, schalter_);
    std::vector<Meldung>().swap(aufzeichnung_.meldungen);
}

bool CVorabLesen::Nehmen(const std::string& path, const platform::FileIdentity& datei,
                         const ProgrammSchalter& schalter, bool zeilenBehalten, platform::Prompts* prompts,
                         CMessFahrtDaten& ziel)
{
    if (!thread_.joinable()) return false;
    thread_.join();
    const bool passt = gelesen_ && path == pfad_ && datei == identitaet_ && schalter == schalter_ &&
                       zeilenBehalten == zeilenBehalten_;
    if (passt) {
        ziel = std::move(run_);
        ziel.prompts = prompts;
        if (prompts)
            for (const Meldung& m : aufzeichnung_.meldungen) prompts->Message(m.art, m.text);
    }
    Loslassen();
    return passt;
}
