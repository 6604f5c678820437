#include "engine/audio/mp3_frames.h"

namespace pw {

namespace {

// Bit rates in kbit/s by [MPEG-1 or not][layer - 1][index]; index 15 is not allowed.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
// Sample rates by version bits (0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1) and index.
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

struct Frame {
  size_t length = 0;
  size_t tagOffset = 0;  // where a Xing or Info tag would start in the first frame
};

// The frame whose header starts at p, or a length of 0 when there is no valid header there
// (free-format frames, with bit-rate index 0, have no length of their own and count as none).
Frame frameAt(const uint8_t* p, size_t left) {
  Frame f;
  if (left < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return f;
  const int version = (p[1] >> 3) & 3, layerBits = (p[1] >> 1) & 3;
  const int rateIndex = p[2] >> 4, sampleIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
    return f;
  const int layer = 4 - layerBits;
  const bool mpeg1 = version == 3;
  const long bitRate = kBitRates[mpeg1 ? 0 : 1][layer - 1][rateIndex] * 1000L;
  const long sampleRate = kSampleRates[version][sampleIndex];
  if (layer == 1)
    f.length = static_cast<size_t>((12 * bitRate / sampleRate + padding) * 4);
  else if (layer == 3 && !mpeg1)
    f.length = static_cast<size_t>(72 * bitRate / sampleRate + padding);
  else
    f.length = static_cast<size_t>(144 * bitRate / sampleRate + padding);
  const bool mono = (p[3] >> 6) == 3;
  f.tagOffset = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  return f;
}

uint32_t bigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

std::string mp3FramesProblem(const uint8_t* data, size_t size) {
  size_t at = 0;
  // An ID3v2 tag: "ID3", version, flags, then its size in four 7-bit bytes (a footer adds 10).
  if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
    at = 10 + (size_t{data[6]} << 21 | size_t{data[7]} << 14 | size_t{data[8]} << 7 | data[9]);
    if (data[5] & 0x10) at += 10;
    if (at > size) return "its ID3 tag runs past the end of the file";
  }
  long frames = 0, counted = -1;  // counted: the Xing or Info frame's count, if there is one
  while (at < size) {
    const Frame f = frameAt(data + at, size - at);
    if (f.length == 0) break;
    if (f.length > size - at)
      return "is cut short: frame " + std::to_string(frames + 1) + " needs " +
             std::to_string(f.length) + " bytes, " + std::to_string(size - at) + " are left";
    if (frames == 0 && counted < 0 && f.tagOffset + 12 <= f.length) {
      const uint8_t* tag = data + at + f.tagOffset;
      const bool xing = (tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g') ||
                        (tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o');
      if (xing && (bigEndian(tag + 4) & 1)) {
        counted = static_cast<long>(bigEndian(tag + 8));
        at += f.length;  // the tag's own frame holds no sound
        continue;
      }
    }
    ++frames;
    at += f.length;
  }
  if (frames == 0) return "has no MPEG audio frames";
  if (counted >= 0 && frames < counted)
    return "is cut short or damaged: " + std::to_string(frames) + " of its " +
           std::to_string(counted) + " frames are there";
  return {};
}

}  // namespace pw
