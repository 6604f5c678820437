// Whether an MP3 file is whole: its MPEG audio frames are walked header by header (after an ID3v2
// tag), without decoding them. A decoder plays a file cut short, or one whose middle is damaged, to
// wherever its frames end without a word, so asset checks look here too: the last frame must end
// inside the file, and a file whose first frame is a Xing or Info frame must hold as many frames
// as that frame counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pw {

// Empty when the frames are whole; otherwise what is wrong, in a few words.
std::string mp3FramesProblem(const uint8_t* data, size_t size);

}  // namespace pw
