// Names of files that other files refer to (an effect's picture, an atlas's page): they are
// looked up beside the referring file first, then at the top of the pack.
#pragma once

#include <string>

namespace pw {

std::string siblingAssetName(const std::string& referrer, const std::string& name);

}  // namespace pw
