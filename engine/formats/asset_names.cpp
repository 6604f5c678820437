/*
 * Resolves a name found in one asset file to a path, preferring the referring file's own folder.
 */
#include "engine/formats/asset_names.h"

#include "engine/assets/assets.h"

namespace pw {

std::string siblingAssetName(const std::string& referrer, const std::string& name) {
  size_t slash = referrer.find_last_of('/');
  if (slash == std::string::npos || name.empty() || name.front() == '/') return name;
  // The slash is kept: "fx/a.txt" and "b.png" give "fx/b.png".
  std::string beside = referrer.substr(0, slash + 1) + name;
  // If neither place has the file, the path beside the referrer is returned.
  if (Assets::find(beside) || !Assets::find(name)) return beside;
  return name;
}

}  // namespace pw
