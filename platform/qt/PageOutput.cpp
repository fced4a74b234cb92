#include "platform/qt/PageOutput.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QCoreApplication>
#include <QFile>
#include <QSvgGenerator>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <system_error>

#include "measurement/Util.h"
#include "platform/FilePath.h"
#include "platform/Text.h"

namespace platform::qt {

namespace {

constexpr int kPdfDpi = 1200;
constexpr int kPngDpi = 150;

enum class Kind { None, Pdf, Svg, Png, Device };

QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(ValidUtf8(utf8));
}

// reason: the system's text (UTF-8), when a write failed after the file was opened.
std::string CannotWrite(const std::string& path, const QString& reason = {})
{
    if (reason.isEmpty())
        return Sprintf("Die Datei %s kann nicht geschrieben werden.", ToCp1252(ValidUtf8(path)).c_str());
    return Sprintf("Die Datei %s kann nicht geschrieben werden (%s).", ToCp1252(ValidUtf8(path)).c_str(),
                   ToCp1252(reason.toStdString()).c_str());
}

std::string IsAnInput(const std::string& path)
{
    return Sprintf("Die Datei %s ist eine der gelesenen Dateien und wird nicht ersetzt.",
                   ToCp1252(ValidUtf8(path)).c_str());
}

// Temporary files being written, for RemoveTemporaryFiles from a signal handler: fixed slots,
// so that the handler neither allocates nor walks a container that is being changed.
constexpr int kSlots = 16;
constexpr size_t kSlotBytes = 4096;
char tempPfade[kSlots][kSlotBytes];
std::atomic<bool> slotUsed[kSlots];

int Register(const std::string& path)
{
    if (path.size() >= kSlotBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (slotUsed[i].load()) continue;
        std::memcpy(tempPfade[i], path.c_str(), path.size() + 1);
        slotUsed[i].store(true);
        return i;
    }
    return -1;
}

void Unregister(int slot)
{
    if (slot >= 0) slotUsed[slot].store(false);
}

// A file written under a temporary name beside its target and renamed into place by Commit,
// so that the final name never holds half a file. Every write is checked (Qt's own file
// classes let a short write through, such as one cut by a file-size limit).
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const std::string& target) : target_(target) {}
    ~CheckedFile() override { Cancel(); }

    bool Start()
    {
        if (QFileInfo(ToQString(target_)).isDir()) return false;
        const size_t slash = target_.find_last_of("/\\");
        const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string tmp = dir + "." + name + "." + std::to_string(QCoreApplication::applicationPid()) +
                                    "-" + std::to_string(++counter_) + ".tmp";
            file_.setFileName(ToQString(tmp));
            if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
                temp_ = std::filesystem::u8path(tmp);
                slot_ = Register(tmp);
                return open(QIODevice::WriteOnly);
            }
            if (file_.error() != QFileDevice::OpenError || !QFile::exists(file_.fileName())) return false;
        }
        return false;
    }

    // Flushes, closes and renames; false with the system's reason when any of it failed.
    bool Commit(QString& reason)
    {
        if (!file_.isOpen()) {
            reason = error_;
            return false;
        }
        Flush();
        file_.close();
        if (error_.isEmpty() && file_.error() != QFileDevice::NoError) error_ = file_.errorString();
        close();
        if (error_.isEmpty()) {
            std::error_code ec;
            std::filesystem::rename(temp_, std::filesystem::u8path(target_), ec);
            if (ec) error_ = QString::fromStdString(ec.message());
        }
        if (!error_.isEmpty()) {
            reason = error_;
            Remove();
            return false;
        }
        Unregister(slot_);
        slot_ = -1;
        temp_.clear();
        return true;
    }

    QString Error() const { return error_; }

    // Drops what was written.
    void Cancel()
    {
        if (file_.isOpen()) file_.close();
        if (isOpen()) close();
        Remove();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!error_.isEmpty()) return -1;
        buffer_.append(data, static_cast<size_t>(len));
        if (buffer_.size() >= kBuffer) Flush();
        return error_.isEmpty() ? len : -1;
    }

private:
    static constexpr size_t kBuffer = 1 << 16;

    void Flush()
    {
        size_t done = 0;
        while (error_.isEmpty() && done < buffer_.size()) {
            const qint64 n = file_.write(buffer_.data() + done, static_cast<qint64>(buffer_.size() - done));
            if (n <= 0) error_ = file_.error() != QFileDevice::NoError ? file_.errorString() : QStringLiteral("write failed");
            else done += static_cast<size_t>(n);
        }
        buffer_.clear();
    }
    void Remove()
    {
        if (temp_.empty()) return;
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
        Unregister(slot_);
        slot_ = -1;
        temp_.clear();
    }

    std::string target_;
    std::filesystem::path temp_;
    QFile file_;
    std::string buffer_;
    QString error_;
    int slot_ = -1;
    static inline int counter_ = 0;
};

std::unique_ptr<CheckedFile> StartFile(const std::string& path)
{
    auto file = std::make_unique<CheckedFile>(path);
    if (!file->Start()) return nullptr;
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
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The folder of a file to be written exists and takes files; an existing file can be replaced.
bool CanWrite(const std::string& path)
{
    const QFileInfo file(ToQString(path));
    if (file.isDir()) return false;
    if (file.exists()) return file.isWritable();
    const QFileInfo dir(file.absolutePath());
    return dir.isDir() && dir.isWritable();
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

    void Fail(const std::string& message)
    {
        if (!failed) error = message;
        failed = true;
        surface.Attach(nullptr, mapping);
    }

    // Back to a closed output; the surface and its state stay, since callers hold on to it.
    void Reset()
    {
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
        return kind == Kind::Device ? std::string("Die Seiten konnten nicht gedruckt werden.") : CannotWrite(path);
    }

    // The final path is not one of the files this run reads.
    bool Allowed(const std::string& target) const
    {
        std::error_code ec;
        const std::filesystem::path t = std::filesystem::u8path(target);
        for (const std::string& input : inputs)
            if (std::filesystem::equivalent(t, std::filesystem::u8path(input), ec)) return false;
        return true;
    }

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
    QPainter painter;
    PageMapping mapping;
    PageSurface surface;
    std::string pageFile;
    std::set<int> numbers;
    int pages = 0;
    bool pageOpen = false;
    bool failed = false;
    std::string error;
    std::vector<std::string> files;
    std::vector<std::string> inputs;   // never replaced
    std::function<void(int)> observer;
    Orientation orientation = Orientation::Landscape;
    bool orientationChanged = false;
};

void PageOutput::Impl::StartPage(int number)
{
    if (kind == Kind::None || failed) return;
    if (pageOpen) FinishPage();
    if (failed) return;
    // Page files are named by their page number; a repeated or missing number takes the next free one.
    if (number <= 0 || numbers.count(number)) number = numbers.empty() ? 1 : *numbers.rbegin() + 1;
    numbers.insert(number);
    ++pages;
    if (observer) observer(pages);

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
        if (!painter.isActive()) {
            if (!painter.begin(target)) return Fail(TargetError());
        } else if (!target->newPage()) {
            return Fail(TargetError());
        }
        mapping = FitMapping(sheet.left, sheet.top, sheet.right, sheet.bottom, target->width(), target->height());
        break;
    }
    case Kind::Svg:
        pageFile = PagePath(path, number);
        if (!Allowed(pageFile)) return Fail(IsAnInput(pageFile));
        file = StartFile(pageFile);
        if (!file) return Fail(CannotWrite(pageFile));
        svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(file.get());
        // One SVG unit per logical unit: the viewBox is the page in 0.01 mm.
        svg->setResolution(2540);
        svg->setSize(QSize(width, height));
        svg->setViewBox(QRect(0, 0, width, height));
        svg->setTitle(QStringLiteral("Nivora"));
        if (!painter.begin(svg.get())) return Fail(CannotWrite(pageFile));
        mapping = {static_cast<double>(sheet.left), static_cast<double>(sheet.top), 1.0};
        break;
    case Kind::Png: {
        pageFile = PagePath(path, number);
        if (!Allowed(pageFile)) return Fail(IsAnInput(pageFile));
        const double s = ScaleForDpi(kPngDpi);
        image = QImage(SaturateToInt(width * s + 0.5), SaturateToInt(height * s + 0.5), QImage::Format_RGB32);
        if (image.isNull()) return Fail(CannotWrite(pageFile));
        image.setDotsPerMeterX(SaturateToInt(kPngDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(SaturateToInt(kPngDpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        if (!painter.begin(&image)) return Fail(CannotWrite(pageFile));
        mapping = FitMapping(sheet.left, sheet.top, sheet.right, sheet.bottom, image.width(), image.height());
        break;
    }
    case Kind::None: return;
    }
    if (kind == Kind::Svg || kind == Kind::Png) painter.fillRect(QRectF(0, 0, width * mapping.scale, height * mapping.scale), Qt::white);
    surface.Attach(&painter, mapping);
    pageOpen = true;
}

void PageOutput::Impl::FinishPage()
{
    if (!pageOpen) return;
    pageOpen = false;
    surface.Attach(nullptr, mapping);
    if (kind == Kind::Svg) {
        const bool ended = painter.end();
        svg.reset();
        QString reason;
        const bool committed = Commit(*file, reason);
        file.reset();
        if (!ended || !committed) return Fail(CannotWrite(pageFile, reason));
        files.push_back(pageFile);
    } else if (kind == Kind::Png) {
        painter.end();
        file = StartFile(pageFile);
        if (!file) {
            image = QImage();
            return Fail(CannotWrite(pageFile));
        }
        const bool saved = image.save(file.get(), "PNG");
        image = QImage();
        QString reason;
        if (!saved) reason = file->Error();
        const bool committed = saved && Commit(*file, reason);
        file.reset();
        if (!saved || !committed) return Fail(CannotWrite(pageFile, reason));
        files.push_back(pageFile);
    }
}

bool PageOutput::Impl::Close(std::string& message)
{
    FinishPage();
    if (painter.isActive()) {
        const bool ended = painter.end();
        if (kind == Kind::Pdf) {
            pdf.reset();   // the writer has written everything into the file
            QString reason;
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
    std::vector<std::string> written = std::move(files);
    std::vector<std::string> kept = std::move(inputs);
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
    d.Reset();
    const std::string ext = LowerExtension(path);
    const Kind kind = ext == ".pdf" ? Kind::Pdf : ext == ".svg" ? Kind::Svg : ext == ".png" ? Kind::Png : Kind::None;
    if (kind == Kind::None) {
        error = Sprintf("Das Ausgabeformat von %s ist unbekannt (erwartet: .pdf, .svg oder .png).",
                        ToCp1252(ValidUtf8(path)).c_str());
        return false;
    }
    const std::string probe = kind == Kind::Pdf ? path : PagePath(path, 1);
    if (!CanWrite(probe)) {
        error = CannotWrite(probe);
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
        d.file = StartFile(path);
        if (!d.file) {
            error = CannotWrite(path);
            return false;
        }
        d.pdf = std::make_unique<QPdfWriter>(d.file.get());
        d.pdf->setResolution(kPdfDpi);
        d.pdf->setCreator(QStringLiteral("Nivora"));
        d.pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    }
    d.kind = kind;
    error.clear();
    return true;
}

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
    d.orientationChanged = true;
    if (d.kind != Kind::Pdf) d.sheet = SheetRect(orientation);
}

void PageOutput::Protect(const std::vector<std::string>& inputs)
{
    impl_->inputs = inputs;
}

void PageOutput::RemoveTemporaryFiles()
{
    for (int i = 0; i < kSlots; ++i)
        if (slotUsed[i].load()) ::unlink(tempPfade[i]);
}

void PageOutput::RemoveTemporaryFilesOf(const std::string& folder, long long pid)
{
    // ".NAME.PID-N.tmp", as CheckedFile::Start names them.
    std::string mitte = ".";
    mitte += std::to_string(pid);
    mitte += '-';
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = platform::Utf8FromPath(it->path().filename());
        if (name.size() < 6 || name[0] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
        const size_t at = name.rfind(mitte);
        if (at == std::string::npos || at == 0) continue;
        bool zahl = at + mitte.size() < name.size() - 4;
        for (size_t i = at + mitte.size(); i < name.size() - 4; ++i) zahl = zahl && name[i] >= '0' && name[i] <= '9';
        if (!zahl) continue;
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
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + FormatInt(page) + path.substr(dot);
}

}  // namespace platform::qt
