#pragma once
// Pages into files or onto a printer: one surface whose BeginPage/EndPage make the pages.
//
//   ".pdf"  one multi-page PDF, A4, 1200 dpi, no margins;
//   ".svg"  one SVG per page, PATH-1.svg, PATH-2.svg, ... (size in mm, viewBox in 0.01 mm);
//   ".png"  one PNG per page, PATH-1.png, ... (150 dpi, white background).
// The logical page rectangle covers the whole sheet: landscape 0,21000,29700,0, portrait
// 0,29700,21000,0. A page file is written when its page ends (the PDF when the output is
// closed); nothing is written before the first BeginPage.
//
// Every file goes through the one replacing writer (platform/WriteReplacing.h): a regular file
// is replaced whole or not at all, a device or FIFO is written where it is, "-" is standard
// output (a PDF); a file that fails is removed, pages already finished stay.
//
// Failures are returned, not thrown: Open and Close give false with the message for the user
// (Windows-1252). After a failure the remaining drawing goes nowhere and Close reports it.
//
// Needs a QGuiApplication (fonts); the caller creates it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FilesRead.h"
#include "platform/qt/QtSurface.h"

class QPagedPaintDevice;

namespace platform::qt {

enum class Orientation { Landscape, Portrait };

struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class PageOutput {
public:
    PageOutput();
    ~PageOutput();   // closes; a failure then goes unreported
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    // A file, chosen by the extension of the path (the file system's bytes; any letter case);
    // "-" and "/dev/stdout" are standard output, as a PDF.
    bool Open(const std::string& path, Orientation orientation, std::string& error);
    // A device the caller has set up and keeps alive, such as a printer; the logical rectangle
    // is laid over its whole paint area.
    bool Open(QPagedPaintDevice& device, const LogicalRect& logical, std::string& error);

    // The pages begun from now on take this orientation (one PDF may mix both; SVG and PNG
    // pages get the sheet of their own orientation). No effect on a device.
    void SetOrientation(Orientation orientation);
    // Files that must never be replaced, such as the files the pages are made from: an output
    // that is one of them (the same file, by identity, whatever its name) is refused. Kept
    // across Open and Close; call before Open.
    void Protect(const FilesRead& inputs);

    // Called whenever a page begins, with the number of pages begun so far.
    void OnPage(std::function<void(int)> observer);

    // The surface to draw on. Its text extents are the same for every target.
    QtSurface& GetSurface();

    // Finishes the page under way and the file; false when something could not be written.
    bool Close(std::string& error);

    int PageCount() const;                          // pages begun so far
    const std::vector<std::string>& Files() const;  // files written, UTF-8

    // Removes the temporary files of every output being written; safe in a signal handler, for
    // a program that is interrupted (the final names are untouched).
    static void RemoveTemporaryFiles();
    // Removes from folder the temporary files the process pid left when it died unfinished
    // (a batch's worker killed by the system), known by the replacing writer's names for them.
    static void RemoveTemporaryFilesOf(const std::string& folder, long long pid);

    // The refusal of an output that is one of the files read.
    static std::string InputRefused(const std::string& path);

    // The logical rectangle of a whole A4 sheet.
    static LogicalRect SheetRect(Orientation orientation);
    // The file of a page when every page gets its own: "out/x.svg", 2 -> "out/x-2.svg".
    static std::string PagePath(const std::string& path, int page);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::qt
