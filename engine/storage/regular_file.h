// Reading a small file that must be a regular file: settings, scripts. A path naming a folder, a
// FIFO, a socket or a device is refused without blocking on it or reading it, and a file over the
// caller's size limit is refused before it is read, so that a wrong path gives a clear error
// instead of a hang, an exhausted memory or a device read for ever.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pw {

enum class ReadResult {
  Ok,
  Missing,     // no such file (nothing stored yet)
  NotRegular,  // a folder, FIFO, socket or device
  TooLarge,
  Failed,  // could not be opened or read (permission, I/O error)
};

// Reads the whole file into *text; on anything but Ok, *why says what is wrong in a few words.
ReadResult readRegularFile(const std::string& path, size_t maxBytes, std::string* text,
                           std::string* why);

// Writes a file whole or not at all: `write` fills a new temporary file beside path, which is
// then renamed over it. Anything at path that is not a regular file (a link, a FIFO, a device, a
// folder) is refused and left alone, so a failed or blocked write can never destroy or hang on
// it. False with *error (naming path) when path is refused or the write or rename fails; the
// temporary file is gone either way.
bool replaceRegularFile(
    const std::string& path,
    const std::function<bool(const std::string& temp, std::string* error)>& write,
    std::string* error);

// True when path does not exist or is a regular file (or a link to one): what may be replaced.
bool isRegularOrAbsent(const std::string& path);

}  // namespace pw
