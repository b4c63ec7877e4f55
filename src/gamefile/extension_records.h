// Stored records of extension packages: their files, functions and constants.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

// Calls reach extension function `id` as function index 500000 + id, so the
// ids a package may use are those that keep that sum an int.
inline constexpr int32_t kExtensionIndexBase = 500000;
inline constexpr int32_t kMaxExtensionFunctionId = INT32_MAX - kExtensionIndexBase;

struct ExtensionFunction {
  std::string name;           // trimmed after loading
  std::string external_name;  // trimmed; empty becomes the name
  int32_t calling_convention = 12;
  int32_t id = 0;
  int32_t argument_count = 0;
  std::array<int32_t, 17> argument_types{};
  int32_t result_type = 2;
  bool operator==(const ExtensionFunction&) const = default;
};

struct ExtensionConstant {
  std::string name;
  std::string value;
  bool operator==(const ExtensionConstant&) const = default;
};

struct ExtensionFile {
  std::string file_name;
  int32_t kind = 4;  // 1 library, 2 script file, 3 no stored contents, 4 other
  std::string init_function;
  std::string final_function;
  std::vector<ExtensionFunction> functions;
  std::vector<ExtensionConstant> constants;
  std::vector<uint8_t> contents;  // unpacked from the package's data (not kind 3)
  bool operator==(const ExtensionFile&) const = default;
};

struct CExtensionPackage {
  std::string name;
  std::string folder_name;
  std::vector<ExtensionFile> files;
  int32_t seed = 0;  // of the scrambled file data, kept so a rewrite can reuse it
  bool operator==(const CExtensionPackage&) const = default;
};

}  // namespace ludora
