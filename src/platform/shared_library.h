// Shared libraries opened when first needed (dlopen), so that a run that
// never opens a window, plays a sound or decodes one does not load them and
// the many libraries they pull in. Each table of functions is filled once and
// read-only afterwards.
#pragma once

#include <initializer_list>

namespace ludora {

// The handle of the first of `names` that loads, or null.
void* OpenSharedLibrary(std::initializer_list<const char*> names);
// The address of `symbol` in `library`, or null.
void* SharedSymbol(void* library, const char* symbol);

}  // namespace ludora

// Declares a pointer member for each function of LIST, typed after the
// function's declaration in the library's header.
#define LUDORA_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
// Fills the member `name` of `table` from `handle`; `ok` turns false when the
// symbol is missing.
#define LUDORA_LIBRARY_LOAD(name) \
  ok = (table.name = reinterpret_cast<decltype(table.name)>(::ludora::SharedSymbol(handle, #name))) && ok;
// Defines `const TABLE* ACCESSOR()`: the functions of LIST (an X-macro list,
// each filled by LOAD from `handle` into `table`) from the first of the
// library names that loads, filled on first use; null when none loads or a
// function is missing.
#define LUDORA_LIBRARY_ACCESSOR(Table, accessor, List, Load, ...) \
  const Table* accessor() {                                       \
    static const Table* const library = []() -> const Table* {    \
      void* handle = ::ludora::OpenSharedLibrary({__VA_ARGS__});  \
      if (handle == nullptr) return nullptr;                      \
      static Table table;                                         \
      bool ok = true;                                             \
      List(Load)                                                  \
      return ok ? &table : nullptr;                               \
    }();                                                          \
    return library;                                               \
  }
