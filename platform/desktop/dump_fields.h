// Adds the fields of labels, skeletons and particle effects to the runner's node dumps.
#pragma once

namespace desktop {

void registerDumpFields();

}  // namespace desktop
