// The built-in variables of the runtime library: the directories and the
// clock.
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "library/families.h"
#include "script/variables_builtin.h"
#include "base/paths.h"
#include "shell/context.h"

namespace ludora {
namespace {

bool GetWorkingDirectory(GameContext&, CInstance*, int, RValue& out) {
  // With an error code the call does not throw; on failure the path, and so the result, is empty.
  // The loop below spares a lone "/", which is the root itself.
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  out = RValue(std::string_view(FileSystemTextToGame(dir)));
  return true;
}
// Where the game's own files lie: beside the game file, which is the
// runner's executable when the game data is appended to it.
bool GetProgramDirectory(GameContext& game, CInstance*, int, RValue& out) {
  std::error_code ec;
  const std::string& game_file = game.runtime.launch.game_file;
  const std::filesystem::path file = game_file.empty() ? std::filesystem::read_symlink("/proc/self/exe", ec)
                                                       : std::filesystem::absolute(game_file, ec);
  // Works on the text of the path alone: "/games/demo/../a.bin" becomes "/games/a.bin", whose
  // parent is "/games".
  std::string dir = file.lexically_normal().parent_path().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  out = RValue(std::string_view(FileSystemTextToGame(dir)));
  return true;
}
bool GetSecureMode(GameContext& game, CInstance*, int, RValue& out) {
  out = game.runtime.secure_mode ? 1.0 : 0.0;
  return true;
}

// Milliseconds since the system started, time in suspend included: 100 s and 250000000 ns give
// 100250. The cast to 32 bits makes the value start again at 0 after 2^32 ms, about 49.7 days.
bool GetCurrentTime(GameContext&, CInstance*, int, RValue& out) {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  out = static_cast<double>(static_cast<uint32_t>(ms));
  return true;
}

// Field is an index into `parts`, so the order there and the numbers in kVariables must change
// together. Each read asks for the time anew, so two variables read in a row can fall on either
// side of a change of minute or day.
template <int Field>
bool GetDatePart(GameContext&, CInstance*, int, RValue& out) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm counts years from 1900 and months and weekdays from 0, so the additions make January 1 and
  // Sunday 1.
  const int parts[] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1, t.tm_hour, t.tm_min, t.tm_sec};
  out = static_cast<double>(parts[Field]);
  return true;
}

constexpr BuiltinVariableAccessor kVariables[] = {
    {"working_directory", &GetWorkingDirectory, nullptr},
    {"program_directory", &GetProgramDirectory, nullptr},
    {"secure_mode", &GetSecureMode, nullptr},
    {"current_time", &GetCurrentTime, nullptr},
    {"current_year", &GetDatePart<0>, nullptr},
    {"current_month", &GetDatePart<1>, nullptr},
    {"current_day", &GetDatePart<2>, nullptr},
    {"current_weekday", &GetDatePart<3>, nullptr},
    {"current_hour", &GetDatePart<4>, nullptr},
    {"current_minute", &GetDatePart<5>, nullptr},
    {"current_second", &GetDatePart<6>, nullptr},
};

}  // namespace

BuiltinVariableTable LibraryVariables() { return kVariables; }

}  // namespace ludora
