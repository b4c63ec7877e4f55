// Functions of native libraries that game code defines by library, name and
// types, and calls with script values (the external function table).
//
// A function's id is its position in the table; entries are never removed.
// Entries of one library (names compared without regard to case) share its
// handle: freeing the library marks them all, their calls give 0 from then
// on, and a later definition loads it again. Every definition prepares its
// call description once, so a call only converts the arguments.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class RValue;

// How an argument or result is passed: a real as a double, a string as a
// pointer to its NUL-terminated bytes.
enum class ExternalType : uint8_t { kReal = 0, kString = 1 };

inline constexpr int kMaxExternalArguments = 16;
// With more arguments than this every argument is a real.
inline constexpr int kMaxMixedExternalArguments = 4;

struct ExternalSignature {
  ExternalType result = ExternalType::kReal;
  int count = 0;
  std::array<ExternalType, kMaxExternalArguments> arguments{};
};

// True when libraries may have such a function: at most 16 arguments, and
// strings only among at most 4.
bool IsCallableSignature(const ExternalSignature& signature);

// Opens a library for a definition: its handle, or null.
using LibraryOpener = std::function<void*()>;

// Opens a library that game code names. A name that ends in ".dll" (any
// case) names a native library "lib<name>.so" or "<name>.so"; any other
// name is the file's own. A name with a folder part is taken as a path
// (from the working directory unless absolute); a bare name is looked for
// in each of `directories` in order and then by the system's own search
// (the library path). Null when nothing loads.
void* OpenGameLibrary(std::string_view game_name, std::span<const std::string> directories);
// Opens the library file at `path` (of this system) as it is named.
void* OpenLibraryFile(const std::string& path);
// The file names tried for a library name, in order.
std::vector<std::string> LibraryFileNames(std::string_view file_name);

class ExternalFunctions {
 public:
  ExternalFunctions();
  ~ExternalFunctions();  // frees every library still loaded, once each
  ExternalFunctions(const ExternalFunctions&) = delete;
  ExternalFunctions& operator=(const ExternalFunctions&) = delete;

  // Defines `function` of the library named `library`, reusing the handle
  // of its last entry unless that was freed, else loading it with `open`.
  // The new id, or -1: no such signature, libffi missing, the library not
  // loaded, no such export (a library this call loaded is closed again).
  int Define(std::string_view library, std::string_view function, const ExternalSignature& signature,
             const LibraryOpener& open);
  // The function's result; the real 0, silently, for an unknown id, another
  // count of arguments than defined or a freed library. Arguments are
  // passed by the declared types whatever their kinds: a real type takes
  // the value's real (0 for a string), a string type a private copy of its
  // text ("" for a real), so the library may write into it.
  void Call(int id, int argc, const RValue* args, RValue& result) const;
  // Frees the library once and marks every entry of it.
  void Free(std::string_view library);
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry;
  void* LoadedHandle(std::string_view library) const;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace ludora
