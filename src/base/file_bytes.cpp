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
  // An exactly sized buffer for what the size promises, so that a large
  // game is never held in a buffer that grew past it; then whole blocks of
  // whatever follows (a packed runner reads its own executable, and the
  // file may change while it is read).
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > 0) {
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    out.resize(static_cast<size_t>(in.gcount()));
  }
  constexpr size_t kBlock = size_t{1} << 20;
  // Most files end where their size said: look before making a block.
  while (in && in.peek() != std::ifstream::traits_type::eof()) {
    std::vector<uint8_t> more(kBlock);
    in.read(reinterpret_cast<char*>(more.data()), kBlock);
    out.insert(out.end(), more.begin(), more.begin() + in.gcount());
  }
  return !in.bad();
}

}  // namespace ludora
