// Extension packages at run time: their constants, their library functions
// (through the external function table) and their script-file functions
// (compiled game code), called by id as function index 500000 + id, and the
// initialisation and finalisation functions their files name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/extension_host.h"

namespace ludora {

class CCode;
struct ExtensionFunction;

// A section of a script file: the name after "#define" and the code that
// follows up to the next section.
struct ScriptSection {
  std::string name;
  std::string text;  // lines joined with CR LF, no break after the last
};

// Splits a script file into its sections. Lines before the first line that
// begins with "#define" belong to none; a section's name is the rest of its
// line, trimmed of blanks and control characters.
std::vector<ScriptSection> ScriptFileSections(std::string_view contents);

class ExtensionPackages final : public ExtensionHost {
 public:
  // What a function id calls: a library function or compiled game code.
  struct Row {
    const ExtensionFunction* function = nullptr;  // the last one prepared with this id
    int external_id = -1;                         // in the external function table
    std::shared_ptr<const CCode> code;            // a script-file function
  };

  bool Call(GameContext& game, int n, CInstance* self, CInstance* other, int argc, const RValue* args,
            RValue& result) override;

  // Ids come from the game file, so they are looked up rather than used as
  // positions: a huge id costs nothing.
  std::unordered_map<int, Row> rows;
};

// The preparation step of the load sequence: the packages' constants (a
// failing one is shown and skipped), their library functions defined from
// the files unpacked into the temporary directory, their script-file
// functions compiled. False after a function failed to compile (fatal).
bool PrepareExtensionPackages(GameContext& game);

// At game start and end: each file's initialisation or finalisation
// function, in package and file order, with a blank instance as self and
// other. A missing or failing one, or any in secure mode, is a fatal error
// and ends with false.
bool InitializeExtensionPackages(GameContext& game);
bool FinalizeExtensionPackages(GameContext& game);

}  // namespace ludora
