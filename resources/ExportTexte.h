/*
 * German labels, save-dialog texts and messages for exporting measured values, as constants that
 * any including file can share. Two messages are format strings whose %s must be filled in order:
 * kNichtGeschrieben takes two, kEingabedatei one. The others have no placeholder.
 */
#pragma once
// Texts of the measured-value export dialog 168 "Messdatenexport" (Windows-1252).

namespace exporttexte {

inline constexpr const char* kTitel = "Messdatenexport";
inline constexpr const char* kGruppeDezimal = "Dezimalzeichen";
inline constexpr const char* kGruppeTrenner = "Trennzeichen zwischen den Messwerten";
inline constexpr const char* kKomma = "Komma";                    // 1114 and 1305
inline constexpr const char* kPunkt = "Punkt";                    // 1115
inline constexpr const char* kTabulator = "Tabulatorzeichen";     // 1120
inline constexpr const char* kSemikolon = "Semikolon";            // 1304
inline constexpr const char* kAnderes = "anderes Zeichen:";       // 1306
inline constexpr const char* kInDatei = "in Datei speichern";     // 1116
inline constexpr const char* kInZwischenablage = "in Zwischenablage ";   // 1117, with its blank
// The namespace befehl has a kSchliessen too, a command id, so a file that opens both namespaces
// has to qualify the name.
inline constexpr const char* kSchliessen = "Schlie\xDF" "en";     // 1

// The save-file dialog.
inline constexpr const char* kDateiTitel = "Bitte Dateinamen angeben";
inline constexpr const char* kDateiFilter = "(*.exp)";
// The bare extension, without the dot that the filter pattern has.
inline constexpr const char* kDateiEndung = "exp";
inline constexpr const char* kStartOrdner = "C://";

inline constexpr const char* kLeererTrenner = "Bitte Feldtrenner eingeben!\r\nLeerzeichen sind nicht zul\xE4ssig.";
// With a comma for both, the values 1,5 and 2,5 would come out as 1,5,2,5 and could not be told
// apart again.
inline constexpr const char* kGleicheZeichen = "Dezimalzeichen und Feldtrenner m\xFCssen sich unterscheiden.";
inline constexpr const char* kGespeichert = "Daten wurden erfolgreich gespeichert!";
inline constexpr const char* kInZwischenablageErledigt = "Daten befinden sich jetzt in der Windows-Zwischenablage!";
// The path and the system's reason.
inline constexpr const char* kNichtGeschrieben =
    "Die Datei\n%s\nkonnte nicht geschrieben werden (%s). Es wurden keine Daten gespeichert.";
inline constexpr const char* kEingabedatei =
    "Die Datei\n%s\nwird von dieser Messung gelesen und wird nicht \xFC" "berschrieben.";
inline constexpr const char* kZwischenablageFehlt =
    "Die Zwischenablage konnte nicht ge\xF6" "ffnet werden. Die Daten wurden nicht \xFC" "bernommen.";

}  // namespace exporttexte
