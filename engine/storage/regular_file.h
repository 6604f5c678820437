// Reading a small file that must be a regular file: settings, scripts. A path naming a folder, a
// FIFO, a socket or a device is refused without blocking on it or reading it, and a file over the
// caller's size limit is refused before it is read, so that a wrong path gives a clear error
// instead of a hang, an exhausted memory or a device read for ever.
#pragma once

#include <cstddef>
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

// True when path does not exist or is a regular file (or a link to one): what may be replaced.
bool isRegularOrAbsent(const std::string& path);

}  // namespace pw
