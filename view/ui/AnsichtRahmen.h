#pragma once
// What a diagram view asks of the window around it: the distance pane, the file viewer, the
// printing flag and the printer settings a print job starts from. The main frame implements
// it; the view includes nothing of the frame.

#include <string>

class QPrinter;

class CAnsichtRahmen {
public:
    virtual ~CAnsichtRahmen() = default;

    // The two picked stations (dm as decimal texts, a the newest).
    virtual void ShowDistance(const std::string& a, const std::string& b) = 0;
    // The file viewer shows the active view's document.
    virtual void UpdateFileViewer() = 0;
    // The application's printer orientation: landscape for diagram pages, portrait for
    // evaluation pages.
    virtual void SetDruckerQuer(bool quer) = 0;
    // Set while a printout or preview is being drawn.
    virtual void SetDruckAktiv(bool aktiv) = 0;
    // A new print job's printer gets the remembered printer, paper, orientation and copies;
    // never a page range.
    virtual void DruckerVorbereiten(QPrinter& printer) = 0;
    // What the user chose in a job's print dialog, for the next job (the range is not kept).
    virtual void DruckerMerken(const QPrinter& printer) = 0;
};
