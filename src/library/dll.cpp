#include "library/dll.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "base/paths.h"
#include "library/ffi_library.h"
#include "script/builtin.h"
#include "script/value.h"

namespace ludora {

LUDORA_LIBRARY_ACCESSOR(FfiLibrary, Ffi, LUDORA_FFI_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libffi.so.8", "libffi.so")

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ffi_type* TypeOf(const FfiLibrary& ffi, ExternalType type) {
  return type == ExternalType::kString ? ffi.ffi_type_pointer : ffi.ffi_type_double;
}

}  // namespace

struct ExternalFunctions::Entry {
  std::string library;
  void* handle = nullptr;
  bool freed = false;
  void* address = nullptr;
  ExternalSignature signature;
  mutable ffi_cif cif{};  // libffi takes it as mutable, though a call never changes it
  std::array<ffi_type*, kMaxExternalArguments> types{};
};

bool IsCallableSignature(const ExternalSignature& s) {
  if (s.count < 0 || s.count > kMaxExternalArguments) return false;
  if (s.count <= kMaxMixedExternalArguments) return true;
  return std::all_of(s.arguments.begin(), s.arguments.begin() + s.count,
                     [](ExternalType t) { return t == ExternalType::kReal; });
}

void* OpenLibraryFile(const std::string& path) {
  return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::vector<std::string> LibraryFileNames(std::string_view file_name) {
  constexpr std::string_view kWindowsSuffix = ".dll";
  if (file_name.size() > kWindowsSuffix.size() &&
      SameNameIgnoringCase(file_name.substr(file_name.size() - kWindowsSuffix.size()), kWindowsSuffix)) {
    const std::string base(file_name.substr(0, file_name.size() - kWindowsSuffix.size()));
    return {"lib" + base + ".so", base + ".so"};
  }
  return {std::string(file_name)};
}

void* OpenGameLibrary(std::string_view game_name, std::span<const std::string> directories) {
  if (game_name.empty() || game_name.find('\0') != std::string_view::npos) return nullptr;
  const std::string path = GamePathToFileSystem(game_name);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = path.substr(0, slash + 1);
    for (const std::string& name : LibraryFileNames(std::string_view(path).substr(slash + 1)))
      if (void* handle = OpenLibraryFile(folder + name)) return handle;
    return nullptr;
  }
  const std::vector<std::string> names = LibraryFileNames(path);
  for (const std::string& dir : directories)
    for (const std::string& name : names) {
      const std::string candidate = JoinGamePath(dir, "") + name;
      if (IsRegularFile(candidate))
        if (void* handle = OpenLibraryFile(candidate)) return handle;
    }
  for (const std::string& name : names)
    if (void* handle = OpenLibraryFile(name)) return handle;
  return nullptr;
}

ExternalFunctions::ExternalFunctions() = default;

ExternalFunctions::~ExternalFunctions() {
  for (const auto& e : entries_)
    if (!e->freed) Free(e->library);
}

void* ExternalFunctions::LoadedHandle(std::string_view library) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (SameNameIgnoringCase((*it)->library, library)) return (*it)->freed ? nullptr : (*it)->handle;
  return nullptr;
}

int ExternalFunctions::Define(std::string_view library, std::string_view function,
                              const ExternalSignature& signature, const LibraryOpener& open) {
  if (!IsCallableSignature(signature) || function.find('\0') != std::string_view::npos) return -1;
  const FfiLibrary* ffi = Ffi();
  if (ffi == nullptr) return -1;
  void* handle = LoadedHandle(library);
  const bool loaded_here = handle == nullptr;
  if (loaded_here && (handle = open()) == nullptr) return -1;
  auto entry = std::make_unique<Entry>();
  entry->address = dlsym(handle, std::string(function).c_str());
  for (int i = 0; i < signature.count; ++i) entry->types[i] = TypeOf(*ffi, signature.arguments[i]);
  if (entry->address == nullptr ||
      ffi->ffi_prep_cif(&entry->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(signature.count),
                        TypeOf(*ffi, signature.result), entry->types.data()) != FFI_OK) {
    // Nothing holds the handle now, so it could never be freed.
    if (loaded_here) dlclose(handle);
    return -1;
  }
  entry->library = std::string(library);
  entry->handle = handle;
  entry->signature = signature;
  entries_.push_back(std::move(entry));
  return Count() - 1;
}

void ExternalFunctions::Call(int id, int argc, const RValue* args, RValue& result) const {
  result.SetReal(0);
  if (id < 0 || id >= Count()) return;
  const Entry& e = *entries_[static_cast<size_t>(id)];
  if (e.freed || argc != e.signature.count) return;
  std::array<double, kMaxExternalArguments> reals{};
  std::array<std::string, kMaxExternalArguments> texts;
  std::array<char*, kMaxExternalArguments> pointers{};
  std::array<void*, kMaxExternalArguments> values{};
  for (int i = 0; i < argc; ++i) {
    if (e.signature.arguments[i] == ExternalType::kString) {
      texts[i] = args[i].Text();
      pointers[i] = texts[i].data();
      values[i] = &pointers[i];
    } else {
      reals[i] = args[i].Real();
      values[i] = &reals[i];
    }
  }
  union {
    double real;
    void* pointer;
    ffi_arg word;
  } out{};
  Ffi()->ffi_call(&e.cif, FFI_FN(e.address), &out, values.data());
  if (e.signature.result == ExternalType::kString) {
    ReturnText(result, out.pointer != nullptr ? std::string_view(static_cast<const char*>(out.pointer)) : "");
  } else {
    result.SetReal(out.real);
  }
}

void ExternalFunctions::Free(std::string_view library) {
  bool closed = false;
  for (const auto& e : entries_) {
    if (!SameNameIgnoringCase(e->library, library)) continue;
    if (!e->freed && !closed) {
      dlclose(e->handle);
      closed = true;
    }
    e->freed = true;
  }
}

}  // namespace ludora
