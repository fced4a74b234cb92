/*
 * Turns drawing calls into PDF, SVG or PNG files, or into pages on a paint device. Open picks the
 * kind of output; BeginPage and EndPage on the surface then lead to StartPage and FinishPage,
 * which give the surface a painter and take it away again. One painter stays active across the
 * pages of a PDF or device, while an SVG or PNG page begins and ends it anew. The first failure is
 * kept, cuts the surface off from the painter and is handed out by Close, which leaves page count
 * and written files to be asked for.
 */
#include "platform/qt/PageOutput.h"

#include <set>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cstring>
#include <system_error>

#include "base/Util.h"
#include "base/FilePath.h"
#include "base/Text.h"
#include "platform/WriteReplacing.h"

namespace platform::qt {

namespace {

constexpr int kPdfDpi = 1200;
constexpr int kPngDpi = 150;

enum class Kind { None, Pdf, Svg, Png, Device };

// reason: the system's text (UTF-8), when a write failed after the file was opened.
std::string CannotWrite(const std::string& path, const QString& reason = {})
{
    if (reason.isEmpty())
        return Sprintf("Die Datei %s kann nicht geschrieben werden.", ToCp1252(ValidUtf8(path)).c_str());
    return Sprintf("Die Datei %s kann nicht geschrieben werden (%s).", ToCp1252(ValidUtf8(path)).c_str(),
                   ToCp1252(reason.toStdString()).c_str());
}

std::string IsAnInput(const std::string& path) { return PageOutput::InputRefused(path); }

}  // namespace

std::string PageOutput::InputRefused(const std::string& path)
{
    return Sprintf("Die Datei %s ist eine der gelesenen Dateien und wird nicht ersetzt.",
                   ToCp1252(ValidUtf8(path)).c_str());
}

namespace {

// A QIODevice over the one replacing writer: the final name never holds half a file, and
// every write is checked (Qt's own file classes let a short write through, such as one cut
// by a file-size limit).
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const std::string& target) : target_(target) {}
    // An object let go without Commit cancels its file; StartFile and FinishPage rely on this to
    // discard a failed page.
    ~CheckedFile() override { Cancel(); }

    bool Start()
    {
        if (!file_.Open(target_)) return false;
        return open(QIODevice::WriteOnly);
    }

    // Flushes, syncs, closes and puts the file in place; false with the system's reason.
    bool Commit(QString& reason)
    {
        const bool ok = file_.IsOpen() && file_.Commit();
        if (isOpen()) close();
        if (!ok) {
            reason = Error();
            file_.Cancel();
        }
        return ok;
    }

    QString Error() const { return QString::fromStdString(file_.Reason()); }

    // Drops what was written.
    void Cancel()
    {
        if (isOpen()) close();
        file_.Cancel();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Whole or not at all: the result is len or -1, never a smaller count, so Qt sees a failed
    // write as an error.
    qint64 writeData(const char* data, qint64 len) override
    {
        return file_.Write(data, static_cast<size_t>(len)) ? len : -1;
    }

private:
    std::string target_;
    platform::ReplacingFile file_;
};

// reason: why the file cannot be written, when it cannot.
std::unique_ptr<CheckedFile> StartFile(const std::string& path, QString& reason)
{
    auto file = std::make_unique<CheckedFile>(path);
    if (!file->Start()) {
        reason = file->Error();
        return nullptr;
    }
    return file;
}

bool Commit(CheckedFile& file, QString& reason)
{
    return file.Commit(reason);
}

std::string LowerExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "out.d/page" has no extension,
    // "out.d/page.PDF" gives ".pdf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

}  // namespace

class PageOutput::Impl {
public:
    // The surface handed out; its pages are the output's pages.
    class PageSurface : public QtSurface {
    public:
        explicit PageSurface(Impl& owner) : owner_(owner) {}
        void BeginPage(int number) override { owner_.StartPage(number); }
        void EndPage() override { owner_.FinishPage(); }

    private:
        Impl& owner_;
    };

    Impl() : surface(*this) {}

    // Only the first message counts, since later ones tend to follow from it. Detaching the
    // surface makes it drop further drawing, and failed keeps StartPage from beginning another
    // page until Reset.
    void Fail(const std::string& message)
    {
        if (!failed) error = message;
        failed = true;
        surface.Attach(nullptr, mapping);
    }

    // Back to a closed output; the surface and its state stay, since callers hold on to it.
    void Reset()
    {
        // The painter must have ended before this runs, as Close sees to, because its targets are
        // destroyed here. Protected inputs, observer and orientation stay as they are.
        kind = Kind::None;
        path.clear();
        sheet = {};
        pdf.reset();
        device = nullptr;
        svg.reset();
        file.reset();
        image = QImage();
        pageFile.clear();
        numbers.clear();
        pages = 0;
        pageOpen = false;
        failed = false;
        error.clear();
        files.clear();
        orientationChanged = false;
    }

    std::string TargetError() const
    {
        if (kind == Kind::Device) return "Die Seiten konnten nicht gedruckt werden.";
        const QString reason = file ? file->Error() : QString();
        return CannotWrite(path, reason.isEmpty() ? QStringLiteral("the page cannot be drawn") : reason);
    }

    // The final path is not one of the files this run reads.
    bool Allowed(const std::string& target) const { return !inputs.Contains(target); }

    void StartPage(int number);
    void FinishPage();
    bool Close(std::string& message);

    Kind kind = Kind::None;
    std::string path;
    LogicalRect sheet;
    std::unique_ptr<CheckedFile> file;   // the file being written (PDF, or the page file)
    std::unique_ptr<QPdfWriter> pdf;   // writes into file, so it goes first
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QSvgGenerator> svg;
    QImage image;
    // Declared after file, pdf, svg and image, so it is destroyed before the targets it may paint
    // on.
    QPainter painter;
    PageMapping mapping;
    PageSurface surface;
    std::string pageFile;
    std::set<int> numbers;
    int pages = 0;
    bool pageOpen = false;
    bool failed = false;
    std::string error;
    // Only files whose Commit succeeded.
    std::vector<std::string> files;
    FilesRead inputs;   // never replaced
    std::function<void(int)> observer;
    Orientation orientation = Orientation::Landscape;
    bool orientationChanged = false;
};

void PageOutput::Impl::StartPage(int number)
{
    if (kind == Kind::None || failed) return;
    // A page without its EndPage is finished here; that can fail too, hence the second test of
    // failed.
    if (pageOpen) FinishPage();
    if (failed) return;
    // Page files are named by their page number; a repeated or missing number takes the next free one.
    if (number <= 0 || numbers.count(number)) number = numbers.empty() ? 1 : *numbers.rbegin() + 1;
    // With 1 and 5 used, another 5 or a 0 becomes 6, one above the largest, and the gap at 2
    // stays.
    numbers.insert(number);
    ++pages;
    // Called before the target is set up, so a page that fails to start is counted too.
    if (observer) observer(pages);

    // SetOrientation leaves the PDF sheet to this line, so that sheet and page layout change
    // together.
    if (kind == Kind::Pdf) sheet = SheetRect(orientation);
    const int width = sheet.right - sheet.left;
    const int height = sheet.top - sheet.bottom;
    switch (kind) {
    case Kind::Pdf:
    case Kind::Device: {
        QPagedPaintDevice* target = kind == Kind::Pdf ? pdf.get() : device;
        if (kind == Kind::Pdf && orientationChanged) {
            // Takes effect with the next page; the pages before keep theirs.
            pdf->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
            orientationChanged = false;
        }
        // begin opens the first page by itself; calling newPage as well would leave a blank one in
        // front.
        if (!painter.isActive()) {
            if (!painter.begin(target)) return Fail(TargetError());
        } else if (!target->newPage()) {
            return Fail(TargetError());
        }
        // Asked only now, since width and height of the target follow the layout of the page just
        // begun.
        mapping = FitMapping(sheet.left, sheet.top, sheet.right, sheet.bottom, target->width(), target->height());
        break;
    }
    case Kind::Svg: {
        pageFile = PagePath(path, number);
        // Each page has a file name of its own, so Open could not check them all beforehand.
        if (!Allowed(pageFile)) return Fail(IsAnInput(pageFile));
        QString reason;
        file = StartFile(pageFile, reason);
        if (!file) return Fail(CannotWrite(pageFile, reason));
        svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(file.get());
        // One SVG unit per logical unit: the viewBox is the page in 0.01 mm.
        svg->setResolution(2540);
        // At 2540 dots per inch one unit is 25.4 / 2540 = 0.01 mm, so 29700 by 21000 units give
        // 297 by 210 mm.
        svg->setSize(QSize(width, height));
        svg->setViewBox(QRect(0, 0, width, height));
        svg->setTitle(QStringLiteral("Nivora"));
        if (!painter.begin(svg.get())) return Fail(CannotWrite(pageFile, QStringLiteral("the page cannot be drawn")));
        mapping = {static_cast<double>(sheet.left), static_cast<double>(sheet.top), 1.0};
        break;
    }
    case Kind::Png: {
        pageFile = PagePath(path, number);
        if (!Allowed(pageFile)) return Fail(IsAnInput(pageFile));
        const double s = ScaleForDpi(kPngDpi);
        image = QImage(SaturateToInt(width * s + 0.5), SaturateToInt(height * s + 0.5), QImage::Format_RGB32);
        if (image.isNull()) return Fail(CannotWrite(pageFile, QStringLiteral("not enough memory for the page")));
        // Pixels per metre: 150 / 0.0254 is about 5905.5, and adding 0.5 rounds it to 5906.
        image.setDotsPerMeterX(SaturateToInt(kPngDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(SaturateToInt(kPngDpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        if (!painter.begin(&image)) return Fail(CannotWrite(pageFile, QStringLiteral("the page cannot be drawn")));
        // Fitted to the rounded pixel size instead of reusing s, so the sheet does not run past
        // the image edge.
        mapping = FitMapping(sheet.left, sheet.top, sheet.right, sheet.bottom, image.width(), image.height());
        break;
    }
    case Kind::None: return;
    }
    if (kind == Kind::Svg || kind == Kind::Png) painter.fillRect(QRectF(0, 0, width * mapping.scale, height * mapping.scale), Qt::white);
    // Attach sets the render hints only on an active painter, so it comes after begin.
    surface.Attach(&painter, mapping);
    pageOpen = true;
}

void PageOutput::Impl::FinishPage()
{
    if (!pageOpen) return;
    pageOpen = false;
    // Detaching draws the polyline the surface may still hold, so it must come before
    // painter.end() or the last lines are lost.
    surface.Attach(nullptr, mapping);
    if (kind == Kind::Svg) {
        // The order counts: end writes the drawing into the file, the generator then lets go of
        // it, and the commit comes last.
        const bool ended = painter.end();
        svg.reset();
        QString reason;
        const bool committed = Commit(*file, reason);
        file.reset();
        if (!ended || !committed) return Fail(CannotWrite(pageFile, reason));
        files.push_back(pageFile);
    } else if (kind == Kind::Png) {
        painter.end();
        QString reason;
        file = StartFile(pageFile, reason);
        if (!file) {
            image = QImage();
            return Fail(CannotWrite(pageFile, reason));
        }
        const bool saved = image.save(file.get(), "PNG");
        image = QImage();
        // save only tells that it failed, so the file is asked for the cause. Without a commit,
        // dropping the file object discards what was written.
        if (!saved) reason = file->Error();
        const bool committed = saved && Commit(*file, reason);
        file.reset();
        if (!saved || !committed) return Fail(CannotWrite(pageFile, reason));
        files.push_back(pageFile);
    }
}

bool PageOutput::Impl::Close(std::string& message)
{
    // Finishes the last SVG or PNG page with its file; after this the painter is active only for a
    // PDF or a device.
    FinishPage();
    if (painter.isActive()) {
        const bool ended = painter.end();
        if (kind == Kind::Pdf) {
            pdf.reset();   // the writer has written everything into the file
            QString reason;
            // A PDF the painter could not end is not committed, and file.reset() discards it.
            const bool committed = ended && Commit(*file, reason);
            file.reset();
            if (!ended || !committed) Fail(CannotWrite(path, reason));
            else files.push_back(path);
        } else if (!ended) {
            Fail(TargetError());
        }
    }
    file.reset();   // opened, never finished: nothing is written
    surface.Attach(nullptr, mapping);
    message = failed ? error : std::string();
    const bool ok = !failed;
    // Reset clears the files and the page count, so they are put aside and restored. The failure
    // is not: closing again returns true with an empty message.
    std::vector<std::string> written = std::move(files);
    FilesRead kept = std::move(inputs);
    const int count = pages;
    Reset();
    files = std::move(written);   // still asked for after closing
    inputs = std::move(kept);
    pages = count;
    return ok;
}

PageOutput::PageOutput() : impl_(std::make_unique<Impl>()) {}

PageOutput::~PageOutput()
{
    std::string ignored;
    impl_->Close(ignored);
}

bool PageOutput::Open(const std::string& path, Orientation orientation, std::string& error)
{
    std::string ignored;
    impl_->Close(ignored);
    Impl& d = *impl_;
    // Close has just put back the files and page count of the last output; this clears them.
    d.Reset();
    const std::string ext = IsStandardOutput(path) ? std::string(".pdf") : LowerExtension(path);
    const Kind kind = ext == ".pdf" ? Kind::Pdf : ext == ".svg" ? Kind::Svg : ext == ".png" ? Kind::Png : Kind::None;
    if (kind == Kind::None) {
        error = Sprintf("Das Ausgabeformat von %s ist unbekannt (erwartet: .pdf, .svg oder .png).",
                        ToCp1252(ValidUtf8(path)).c_str());
        return false;
    }
    // A page-wise output never writes path itself, so its first page is tried: "out/x-1.svg" for
    // "out/x.svg".
    const std::string probe = kind == Kind::Pdf ? path : PagePath(path, 1);
    std::string reason;
    if (!ReplacingFile::CanOpen(probe, reason)) {
        error = CannotWrite(probe, QString::fromStdString(reason));
        return false;
    }
    if (kind == Kind::Pdf && !d.Allowed(path)) {
        error = IsAnInput(path);
        return false;
    }
    d.path = path;
    d.sheet = SheetRect(orientation);
    d.orientation = orientation;
    if (kind == Kind::Pdf) {
        QString grund;
        d.file = StartFile(path, grund);
        if (!d.file) {
            error = CannotWrite(path, grund);
            return false;
        }
        d.pdf = std::make_unique<QPdfWriter>(d.file.get());
        d.pdf->setResolution(kPdfDpi);
        d.pdf->setCreator(QStringLiteral("Nivora"));
        // Without margins the writer's width and height cover the whole sheet, which StartPage
        // maps the logical rectangle onto.
        d.pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    }
    // Set only when all went well: after an early return the kind is still None and pages are
    // ignored.
    d.kind = kind;
    error.clear();
    return true;
}

// Nothing is begun on the device yet, so this succeeds in any case; a device that refuses shows at
// the first page and is reported by Close.
bool PageOutput::Open(QPagedPaintDevice& device, const LogicalRect& logical, std::string& error)
{
    std::string ignored;
    impl_->Close(ignored);
    Impl& d = *impl_;
    d.Reset();
    d.kind = Kind::Device;
    d.device = &device;
    d.sheet = logical;
    error.clear();
    return true;
}

void PageOutput::SetOrientation(Orientation orientation)
{
    Impl& d = *impl_;
    if (d.kind == Kind::Device || d.orientation == orientation) return;
    d.orientation = orientation;
    // Changing there and back between two pages leaves this set, and StartPage then merely sets
    // the same layout again.
    d.orientationChanged = true;
    if (d.kind != Kind::Pdf) d.sheet = SheetRect(orientation);
}

void PageOutput::Protect(const FilesRead& inputs)
{
    // Replaces the earlier list instead of adding to it.
    impl_->inputs = inputs;
}

void PageOutput::RemoveTemporaryFiles()
{
    ReplacingFile::RemoveTemporaryFiles();
}

void PageOutput::RemoveTemporaryFilesOf(const std::string& folder, long long pid)
{
    std::error_code ec;
    // With the error code overloads a folder that cannot be read ends the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator it(platform::PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = platform::Utf8FromPath(it->path().filename());
        if (!platform::ReplacingFile::IsTemporaryName(name, static_cast<long>(pid))) continue;
        // A separate code, since an error in ec would end the loop at the first file that cannot
        // be removed.
        std::error_code ignoriert;
        if (it->is_regular_file(ignoriert)) std::filesystem::remove(it->path(), ignoriert);
    }
}

void PageOutput::OnPage(std::function<void(int)> observer)
{
    impl_->observer = std::move(observer);
}

QtSurface& PageOutput::GetSurface()
{
    return impl_->surface;
}

bool PageOutput::Close(std::string& error)
{
    return impl_->Close(error);
}

int PageOutput::PageCount() const
{
    return impl_->pages;
}

const std::vector<std::string>& PageOutput::Files() const
{
    return impl_->files;
}

LogicalRect PageOutput::SheetRect(Orientation orientation)
{
    if (orientation == Orientation::Landscape) return {0, 21000, 29700, 0};
    return {0, 29700, 21000, 0};
}

std::string PageOutput::PagePath(const std::string& path, int page)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    // Without an extension the number goes to the end: "a.b/x" and 3 give "a.b/x-3", as that dot
    // belongs to the folder.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + FormatInt(page) + path.substr(dot);
}

}  // namespace platform::qt
