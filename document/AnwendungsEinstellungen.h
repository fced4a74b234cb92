#pragma once
// The application's settings for new runs and the view, read from the per-user settings
// store (groups "Farben", "Dicken", "Druck", "Sonstiges").

#include <string>

#include "document/AnwendungsKontext.h"
#include "state/Vorgaben.h"

namespace platform { class SettingsStore; }

// Built-in defaults, replaced by every value present in the store. The store is only read.
VORGABEN ReadVorgabenNeueFahrten(const platform::SettingsStore& store);

// Fills the context at start: defaults for new runs and strips per page from the store (may be
// null: built-in defaults), the built-in translation table, then the overrides of langPath.
void LoadAnwendungsKontext(AnwendungsKontext& kontext, const platform::SettingsStore* store,
                           const std::string& langPath);
