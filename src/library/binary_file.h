// A file a game reads and writes byte by byte (records of one byte).
#pragma once

#include <cstdint>

namespace ludora {

class BinaryFile {
 public:
  BinaryFile() = default;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile() { Close(); }

  void Attach(int fd);
  bool IsOpen() const { return fd_ >= 0; }
  // False when the system reports that the close failed.
  bool Close();
  // Empties the file and moves to its start.
  bool Rewrite();
  bool Size(int64_t& out) const;
  bool Position(int64_t& out) const;
  bool Seek(int64_t position);
  // False at the end of the file as well as on an error.
  bool ReadByte(uint8_t& out);
  bool WriteByte(uint8_t byte);

 private:
  int fd_ = -1;
};

}  // namespace ludora
