// BandedPngWriter: writes a picture as a PNG in a few milliseconds, for the screenshot a headless
// run ends with and a tool waits for.
//
// The rows are cut into bands that are filtered (Sub) and deflated (zlib's fastest level) on
// threads of their own. Each band ends on a byte boundary (a sync flush, the last one a final
// block), so the bands laid end to end are one zlib stream, whose Adler-32 checksum is combined
// from theirs; the file is an ordinary PNG any decoder reads. How the rows are cut depends on
// the picture's height only, so the same picture always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Writes premultiplied RGBA pixels (rows from the top) as a straight-alpha RGBA PNG marked
// "Premultiplied" = "no", like Image::saveToPng. False with `error` set when the file cannot be
// written; no partial file is left behind.
bool writeBandedPng(const std::string& path, const uint8_t* premultipliedRgba, int width,
                    int height, std::string& error);

}  // namespace engine
