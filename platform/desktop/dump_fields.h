// Adds the fields of labels, skeletons, particle effects, progress bars and buttons to the
// runner's node dumps.
#pragma once

namespace desktop {

void registerDumpFields();

}  // namespace desktop
