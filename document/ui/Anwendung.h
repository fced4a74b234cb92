#pragma once
// What the main frame asks of the application: the file commands, new windows, the
// recent-file list, the about box, the printer settings and the settings Qt keeps itself. The
// application implements it; the main frame includes nothing of the application, as the view
// reaches its frame only through CAnsichtRahmen.

#include <QString>
#include <QStringList>

class CChildFrame;
class QPrinter;
class QSettings;

class CAnwendung {
public:
    virtual ~CAnwendung() = default;

    // File Open with the file dialog.
    virtual void OnFileOpen() = 0;
    virtual void OnAbout() = 0;
    // An empty document window, and a further window on the document of a frame.
    virtual CChildFrame* NewDocument() = 0;
    virtual CChildFrame* NewWindow(CChildFrame& frame) = 0;
    // Opens one file (null when it could not be opened; the message has been shown), or
    // several one after the other (how many were opened).
    virtual CChildFrame* OpenDocumentFile(const QString& path) = 0;
    virtual int OpenDocumentFiles(const QStringList& paths) = 0;
    // The recent-file list, newest first; a file that could not be opened from it leaves it.
    virtual QStringList LetzteDateien() = 0;
    virtual void LetzteDateiVergessen(const QString& path) = 0;
    // The application's printer and its orientation.
    virtual QPrinter& Drucker() = 0;
    virtual void SetPrinterLandscape() = 0;
    virtual void SetPrinterPortrait() = 0;
    // Where the window layout is kept.
    virtual QSettings& RohEinstellungen() = 0;
};
