#include "engine/storage/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/std_shims.h"

namespace pw {

ReadResult readRegularFile(const std::string& path, size_t maxBytes, std::string* text,
                           std::string* why) {
  text->clear();
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Building the message may change errno, which the result below depends on.
    int err = errno;
    *why = std::strerror(err);
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &st) != 0) {
    *why = std::strerror(errno);
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    result = ReadResult::NotRegular;
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    *why = "larger than " + std::to_string(maxBytes) + " bytes";
    result = ReadResult::TooLarge;
  }
  if (result == ReadResult::Ok) {
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *why = std::strerror(errno);
        result = ReadResult::Failed;
        break;
      }
      if (n == 0) break;
      text->append(buf, static_cast<size_t>(n));
      // The file may grow while it is read.
      if (text->size() > maxBytes) {
        *why = "larger than " + std::to_string(maxBytes) + " bytes";
        result = ReadResult::TooLarge;
        break;
      }
    }
  }
  ::close(fd);
  // A read that broke off halfway leaves no partial text.
  if (result != ReadResult::Ok) text->clear();
  return result;
}

namespace {

// Empty when path is absent or a regular file itself (not a link to one); else what it is.
std::string notRegular(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISREG(st.st_mode)) return "";
  return S_ISLNK(st.st_mode)   ? "a symbolic link"
         : S_ISDIR(st.st_mode) ? "a folder"
                               : "not a regular file";
}

}  // namespace

bool replaceRegularFile(
    const std::string& path,
    const std::function<bool(const std::string& temp, std::string* error)>& write,
    std::string* error) {
  auto refuse = [&](const std::string& what) {
    *error = path + ": " + what;
    return false;
  };
  if (std::string what = notRegular(path); !what.empty()) return refuse(what + "; left alone");
  const size_t slash = path.rfind('/');
  std::string temp = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." +
                     path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp.XXXXXX";
  int fd = makeTempFile(temp);
  if (fd < 0) return refuse(std::string("cannot write beside it: ") + std::strerror(errno));
  ::fchmod(fd, 0644);
  ::close(fd);
  std::string why;
  bool ok = write(temp, &why);
  if (ok) {
    if (std::string what = notRegular(path); !what.empty()) {
      ok = false;
      why = path + ": " + what + "; left alone";
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
      ok = false;
      why = path + ": " + std::strerror(errno);
    }
  }
  if (!ok) {
    ::unlink(temp.c_str());
    *error = why;
  }
  return ok;
}

bool isRegularOrAbsent(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link whose target is gone counts as absent.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

}  // namespace pw
