// The settings on the web. Their file lives in a folder that the page keeps in IndexedDB:
// pre.js mounts it and reads it back before main runs, and writes it back when the page is
// hidden. The frame loop calls syncSettingsIfChanged after every frame, so that a write is in
// IndexedDB within the frame that made it (a closed tab loses nothing it showed).
#pragma once

namespace web {

inline constexpr const char* kSettingsPath = "/settings/settings.json";

// Writes the folder back to IndexedDB when the file changed since the last call.
void syncSettingsIfChanged();

}  // namespace web
