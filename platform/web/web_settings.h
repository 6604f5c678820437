// The settings on the web. Their file lives in a folder that the page keeps in IndexedDB:
// pre.js mounts it and reads it back before main runs, and stores it again when the page is
// hidden or left. The frame loop calls syncSettingsIfChanged after every frame, so that a write
// is on its way to IndexedDB within the frame that made it. Before each store the stored file is
// read back and merged (pebblewick_settings_merge), so that two tabs keep each other's keys.
#pragma once

namespace web {

inline constexpr const char* kSettingsPath = "/settings/settings.json";

// Has the page store the folder when the file changed since the last call.
void syncSettingsIfChanged();

}  // namespace web

// Called by the page between reading the stored file back and storing it again: this run's keys
// go over what is stored, the rest is taken from it (Settings::flush).
extern "C" void pebblewick_settings_merge();
