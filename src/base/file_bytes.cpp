#include "base/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace ludora {

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.clear();
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) out.reserve(static_cast<size_t>(size));
  // Whole blocks, not byte by byte: a packed runner reads its own
  // executable, which is large. The size is only a hint, since the file may
  // change while it is read.
  constexpr size_t kBlock = size_t{1} << 20;
  while (in) {
    const size_t at = out.size();
    out.resize(at + kBlock);
    in.read(reinterpret_cast<char*>(out.data() + at), kBlock);
    out.resize(at + static_cast<size_t>(in.gcount()));
  }
  return !in.bad();
}

}  // namespace ludora
