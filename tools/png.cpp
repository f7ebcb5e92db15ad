// A minimal PNG writer: one IDAT of zlib-compressed RGB rows, enough for the replay tool's frames.
#include "tools/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <cerrno>

namespace {

// PNG stores its integers highest byte first: 800, or 0x320, goes out as 00 00 03 20.
void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& out, const char type[4], const std::string& data) {
  // The length counts the data alone, while the checksum at the end covers the type as well.
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // An offset, not a pointer, because the appends below may move the string's storage.
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  PutBigEndian(out, static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(4 + data.size()))));
}

// Each row starts with filter type 0 and drops the alpha byte.
std::string RawRows(const PixelBuffer& pixels) {
  std::string raw;
  // One filter byte and three colour bytes a pixel: a row 800 pixels wide takes 2401 bytes.
  raw.reserve(static_cast<size_t>(pixels.height) * (1 + 3 * static_cast<size_t>(pixels.width)));
  for (int32_t y = 0; y < pixels.height; ++y) {
    raw.push_back('\0');
    for (int32_t x = 0; x < pixels.width; ++x) {
      const uint8_t* p = &pixels.rgba[4 * (static_cast<size_t>(y) * pixels.width + x)];
      raw.append(reinterpret_cast<const char*>(p), 3);
    }
  }
  return raw;
}

}  // namespace

bool WriteRgbPng(const std::string& path, const PixelBuffer& pixels, std::string& error) {
  const std::string raw = RawRows(pixels);
  // The worst-case size, so the output always fits. compress2 reads it as the room available and
  // overwrites it with the length used.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                9) != Z_OK) {
    error = "the picture could not be compressed";
    return false;
  }
  // Cuts the unused tail, which would otherwise go into the IDAT chunk.
  packed.resize(packedSize);

  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(pixels.width));
  PutBigEndian(header, static_cast<uint32_t>(pixels.height));
  // The explicit length keeps the zero bytes, where a plain C string would end at the first.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a channel, RGB, deflate, no interlace

  std::string file("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", "");

  FILE* out = std::fopen(path.c_str(), "wb");
  bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Closing flushes what is still buffered, so a full disk may show only here, after fwrite
  // reported every byte taken.
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) error = std::strerror(errno);
  return written;
}
