/*
 * Splits command-line text into arguments and starts programs directly with posix_spawnp. Start
 * first collects children that have ended, then either waits for the new one or records its pid in
 * running_ for a later Reap. OpenWithDesktop looks up xdg-open with FindOnSearchPath and hands it
 * to Start with the target as its one argument.
 */
#include "library/program_launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace ludora {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindOnSearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = std::min(dirs.find(':'), dirs.size());
    const std::string_view dir = dirs.substr(0, colon);
    // The min covers the last entry, which has no colon: for "/bin", colon is 4 and only 4
    // characters may be removed, not 5.
    dirs.remove_prefix(std::min(colon + 1, dirs.size()));
    if (dir.empty() || dir[0] != '/') continue;
    std::string candidate(dir);
    candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool in_argument = false, quoted = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (in_argument) out.push_back(std::move(current));
      current.clear();
      in_argument = false;
      ++i;
      continue;
    }
    // Set by a quote as well, so "" yields an empty argument instead of nothing.
    in_argument = true;
    if (c == '\\') {
      size_t count = 0;
      while (i < text.size() && text[i] == '\\') ++count, ++i;
      if (i < text.size() && text[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote. After an even
        // number the quote is left for the next round, which opens or closes the quoted part.
        current.append(count / 2, '\\');
        if (count % 2 == 1) current += '"', ++i;  // an escaped quote
      } else {
        current.append(count, '\\');
      }
    } else if (c == '"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else {
      current += c;
      ++i;
    }
  }
  if (in_argument) out.push_back(std::move(current));
  return out;
}

bool ProgramLauncher::Start(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
  Reap();
  if (program.empty()) return false;
  // The original platform looks in the working directory before the path.
  std::string file = program;
  // A name containing a slash is not searched for on PATH, so the "./" prefix pins the file found
  // here. argv[0] still carries the name as given.
  if (program.find('/') == std::string::npos && IsExecutableFile("./" + program)) file = "./" + program;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  if (!wait) {
    running_.push_back(pid);
    return true;
  }
  int status = 0;
  // A signal can interrupt the wait, which is then resumed. The exit status is not passed on: true
  // means only that the program started.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

bool ProgramLauncher::OpenWithDesktop(const std::string& target) {
  const std::string opener = FindOnSearchPath("xdg-open");
  return !opener.empty() && Start(opener, {target}, false);
}

void ProgramLauncher::Reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means still running, so that pid stays listed.
    return ::waitpid(pid, &status, WNOHANG) != 0;  // ended, or not ours any more
  });
}

}  // namespace ludora
