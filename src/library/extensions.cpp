/*
 * Turns the extension packages of a loaded game into callable functions and runs them.
 * PrepareExtensionPackages defines the constants, then rebuilds the table of rows by function id,
 * which lead to external library functions or to code compiled from script-file sections.
 * ExtensionPackages::Call looks an id up there and takes one of the two routes. The initialisation
 * and finalisation steps go through the same Call, so preparation has to come first. The rows
 * point into game.res.extensions, whose functions must stay in place while the rows are in use.
 */
#include "library/extensions.h"

#include <algorithm>
#include <cstdint>

#include "base/paths.h"
#include "library/external_code.h"
#include "library/text_lines.h"
#include "script/builtin.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/constants.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/instance.h"
#include "script/load_steps.h"
#include "script/messages.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr std::string_view kSectionStart = "#define";
constexpr int kLibraryFile = 1;
constexpr int kScriptFile = 2;
constexpr int kStringType = 1;

// The cast matters where char is signed: byte 0xC3 compares as 195 and is kept, while uncast it
// would be -61 and be trimmed like a blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimmedName(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// The code a script-file function gets: the last section of its file named
// after it, or "" when there is none.
std::string CodeTextOf(const std::vector<ScriptSection>& sections, const ExtensionFunction& f) {
  for (auto it = sections.rbegin(); it != sections.rend(); ++it)
    if (it->name == f.external_name) return it->text;
  return "";
}

ExternalSignature SignatureOf(const ExtensionFunction& f) {
  ExternalSignature s;
  s.count = f.argument_count;
  s.result = f.result_type == kStringType ? ExternalType::kString : ExternalType::kReal;
  // Fills the whole array, past argument_count too, so argument_types must hold
  // kMaxExternalArguments entries; a type code other than kStringType counts as real.
  for (int i = 0; i < kMaxExternalArguments; ++i)
    s.arguments[i] = f.argument_types[i] == kStringType ? ExternalType::kString : ExternalType::kReal;
  return s;
}

void DefinePackageConstants(GameContext& game) {
  auto evaluate = [&game](std::string_view text, RValue& out) { return EvaluateConstantExpression(game, text, out); };
  for (const CExtensionPackage& package : game.res.extensions)
    for (const ExtensionFile& file : package.files)
      for (const ExtensionConstant& constant : file.constants) {
        std::string message;
        if (!DefineConstant(game, constant.name, constant.value, evaluate, &message)) ShowShellMessage(game, message);
      }
}

// A library file was unpacked into the package's folder under its own
// name; the convention makes no difference on this system.
int DefineLibraryFunction(GameContext& game, const std::string& path, const ExtensionFunction& f) {
  return game.external->functions.Define(path, f.external_name, SignatureOf(f),
                                         [&path]() { return OpenLibraryFile(path); });
}

bool PrepareFile(GameContext& game, const CExtensionPackage& package, const std::string& folder,
                 const ExtensionFile& file) {
  ExtensionPackages& packages = game.external->packages;
  const std::vector<ScriptSection> sections =
      file.kind == kScriptFile ? ScriptFileSections(std::string_view(
                                     reinterpret_cast<const char*>(file.contents.data()), file.contents.size()))
                               : std::vector<ScriptSection>{};
  for (const ExtensionFunction& f : file.functions) {
    if (f.id < 0) continue;  // no call can name it
    ExtensionPackages::Row& row = packages.rows[f.id];
    // Replaces the whole row, so with a duplicate id the later function wins and no code stays
    // behind from the earlier one; Call prefers code to external_id, so a leftover would hide a
    // library function.
    row = ExtensionPackages::Row{&f, -1, nullptr};
    if (file.kind == kLibraryFile) {
      if (!folder.empty()) row.external_id = DefineLibraryFunction(game, JoinGamePath(folder, file.file_name), f);
    } else if (file.kind == kScriptFile) {
      const std::string text = CodeTextOf(sections, f);
      // The row stays without code and with external_id -1, so Call passes -1 to the external
      // function table instead of running code.
      if (text.empty()) continue;
      auto code = std::make_shared<CCode>(text, false);
      if (!CompileCode(game, *code)) {
        HandleError(game, msg::With(msg::kExtensionCompileFailed, package.name) + "\r" + TakeError(*game.script), true);
        return false;
      }
      row.code = std::move(code);
    }
  }
  return true;
}

// The package's folder in the temporary directory, or "" when it has none
// (the reader refuses names that would leave it).
std::string FolderOf(const GameContext& game, const CExtensionPackage& package) {
  if (game.shell.temp_directory.empty() || !IsContainedName(package.folder_name)) return "";
  return JoinGamePath(game.shell.temp_directory, package.folder_name);
}

// The function of `file` named `name`, or null.
const ExtensionFunction* FindInFile(const ExtensionFile& file, const std::string& name) {
  for (const ExtensionFunction& f : file.functions)
    if (f.name == name) return &f;
  return nullptr;
}

bool RunFileFunctions(GameContext& game, std::string ExtensionFile::*which, msg::Id missing) {
  for (const CExtensionPackage& package : game.res.extensions)
    for (const ExtensionFile& file : package.files) {
      const std::string& name = file.*which;
      if (name.empty()) continue;
      // Tested after the empty name, so secure mode fails only games in which some file names such
      // a function.
      if (game.runtime.secure_mode) {
        HandleError(game, std::string(msg::Text(msg::kSecureExtensions)), true);
        return false;
      }
      const ExtensionFunction* f = FindInFile(file, name);
      if (f == nullptr) {
        HandleError(game, msg::With(missing, name), true);
        return false;
      }
      CInstance blank(0, 0);
      RValue result;
      // Goes by id, not by f: when ids repeat, the row prepared last runs, and a negative id has
      // no row and ends as a fatal error.
      if (!game.external->packages.Call(game, f->id, &blank, &blank, 0, nullptr, result)) {
        HandleError(game, TakeError(*game.script), true);
        return false;
      }
    }
  return true;
}

}  // namespace

std::vector<ScriptSection> ScriptFileSections(std::string_view contents) {
  std::vector<ScriptSection> sections;
  bool first_line = true;  // of the open section
  for (std::string_view line : TextLines(contents)) {
    if (line.substr(0, kSectionStart.size()) == kSectionStart) {
      sections.push_back({std::string(TrimmedName(line.substr(kSectionStart.size()))), ""});
      first_line = true;
    } else if (!sections.empty()) {
      std::string& text = sections.back().text;
      // A separate flag is needed because a blank first line leaves the text empty: a blank line
      // and then "x" must give CR LF and x, and a test on text.empty() would lose that break.
      if (!first_line) text += "\r\n";
      text.append(line);
      first_line = false;
    }
  }
  return sections;
}

bool ExtensionPackages::Call(GameContext& game, int n, CInstance* self, CInstance* other, int argc,
                             const RValue* args, RValue& result) {
  result.SetReal(0);
  ScriptRuntime& rt = *game.script;
  // An unknown id adds nothing with find, whereas operator[] would insert an empty row that later
  // calls would take as prepared.
  const auto it = rows.find(n);
  if (it == rows.end()) {
    ReportPlainError(rt, msg::Text(msg::kNoExtension));
    return false;
  }
  if (game.runtime.secure_mode) {
    ReportPlainError(rt, msg::Text(msg::kSecureExtensions));
    return false;
  }
  const Row& row = it->second;
  if (!row.code) {
    game.external->functions.Call(row.external_id, argc, args, result);
    return true;
  }
  RValue passed[kMaxArguments];
  // Arguments beyond kMaxArguments are dropped and a negative argc counts as none. With a count of
  // 0 the copy touches nothing, so args may be null, as in RunFileFunctions.
  const int count = std::clamp(argc, 0, kMaxArguments);
  std::copy(args, args + count, passed);
  // The row may be prepared again while its code runs; the run keeps it.
  const std::shared_ptr<const CCode> code = row.code;
  if (RunCodeWithArguments(game, *code, passed, count, self, other, result)) return true;
  // Replaces the real 0 set at the start; the two earlier failures leave that 0 in place.
  result = RValue(std::string_view("ERROR"));
  rt.error.UnwindThrough(msg::Text(msg::kInExtensionFunction), row.function->name);
  return false;
}

bool PrepareExtensionPackages(GameContext& game) {
  DefinePackageConstants(game);
  ExtensionPackages& packages = game.external->packages;
  // Without this, ids that the packages no longer contain would stay callable after a second
  // preparation. A compile failure further down leaves the rows made so far.
  packages.rows.clear();
  for (const CExtensionPackage& package : game.res.extensions) {
    const std::string folder = FolderOf(game, package);
    for (const ExtensionFile& file : package.files)
      if (!PrepareFile(game, package, folder, file)) return false;
  }
  return true;
}

bool InitializeExtensionPackages(GameContext& game) {
  return RunFileFunctions(game, &ExtensionFile::init_function, msg::kNoInitFunction);
}

bool FinalizeExtensionPackages(GameContext& game) {
  return RunFileFunctions(game, &ExtensionFile::final_function, msg::kNoFinalFunction);
}

}  // namespace ludora
