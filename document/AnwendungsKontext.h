#pragma once
// What the application holds for every document and view: the defaults for new runs, the
// translation table of the page labels, the version text and the view settings it keeps.

#include <string>

#include "document/Uebersetzung.h"
#include "state/Vorgaben.h"
#include "platform/FilesRead.h"
#include "base/Version.h"

struct AnwendungsKontext {
    VORGABEN vorgabenNeueFahrten;
    CUebersetzung uebersetzung;
    std::string versionText = NIVORA_VERSION_TEXT;
    int diagrammeProSeite = 3;   // strips per diagram page, "DiagrammeProSeite"
    // The settings file and the translation table, for the list of files read of every document.
    platform::FilesRead gelesen;
};
