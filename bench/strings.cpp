// String functions of the runtime library against the same work in Lua 5.4,
// in one run: each workload is a program in the game's language, run through
// the executor (compile included), and the equivalent Lua program run by the
// `lua5.4` binary, which times itself with os.clock; both in CPU seconds. Both print a checksum;
// the ratio printed is ours / Lua's (below 1 means faster than Lua).
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/exec_tool.h"

namespace {

struct Workload {
  const char* name;
  const char* program;  // the game's language
  const char* lua;      // must print "<checksum> <seconds>"
};

// The text used by the copy and char_at loops (176 bytes).
#define LUDORA_FOX "'the quick brown fox jumps over the lazy dog '"

const Workload kWorkloads[] = {
    {"string_copy",
     "var i, t, total; t = 4 * " LUDORA_FOX "; total = 0;\n"
     "for (i = 0; i < 1000000; i += 1) total += string_length(string_copy(t, i mod 150 + 1, 10 + i mod 20));\n"
     "return total;",
     "local t, total = string.rep(" LUDORA_FOX ", 4), 0\n"
     "local t0 = os.clock()\n"
     "for i = 0, 999999 do local k = i % 150 + 1; total = total + #string.sub(t, k, k + 10 + i % 20 - 1) end\n"
     "print(total, os.clock() - t0)"},
    {"string_char_at",
     "var i, t, n; t = 4 * " LUDORA_FOX "; n = 0;\n"
     "for (i = 0; i < 1000000; i += 1) if (string_char_at(t, i mod 176 + 1) == 'o') n += 1;\n"
     "return n;",
     "local t, n = string.rep(" LUDORA_FOX ", 4), 0\n"
     "local t0 = os.clock()\n"
     "for i = 0, 999999 do local k = i % 176 + 1; if string.sub(t, k, k) == 'o' then n = n + 1 end end\n"
     "print(n, os.clock() - t0)"},
    {"string_pos",
     "var i, u, total; u = 200 * 'abcde' + 'xyz'; total = 0;\n"
     "for (i = 0; i < 100000; i += 1) total += string_pos('xyz', u) + string_pos('q', u);\n"
     "return total;",
     "local u, total = string.rep('abcde', 200) .. 'xyz', 0\n"
     "local t0 = os.clock()\n"
     "for i = 0, 99999 do total = total + (string.find(u, 'xyz', 1, true) or 0) + (string.find(u, 'q', 1, true) or 0) end\n"
     "print(total, os.clock() - t0)"},
    {"string_replace_all",
     "var i, v, total; v = 2000 * 'abcab'; total = 0;\n"
     "for (i = 0; i < 300; i += 1) total += string_length(string_replace_all(v, 'ab', 'xyz'));\n"
     "return total;",
     "local v, total = string.rep('abcab', 2000), 0\n"
     "local t0 = os.clock()\n"
     "for i = 0, 299 do total = total + #(string.gsub(v, 'ab', 'xyz')) end\n"
     "print(total, os.clock() - t0)"},
    {"concatenation",
     "var i, s; s = '';\n"
     "for (i = 0; i < 100000; i += 1) s += 'x';\n"
     "return string_length(s);",
     "local s = ''\n"
     "local t0 = os.clock()\n"
     "for i = 0, 99999 do s = s .. 'x' end\n"
     "print(#s, os.clock() - t0)"},
};

std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = "/tmp/ludora_bench_" + name;
  std::ofstream(path) << text;
  return path;
}

// Runs the program in-process; returns seconds, or -1 after a failure.
double RunOurs(const Workload& w, std::string& checksum) {
  const std::string path = WriteTemp(std::string(w.name) + ".txt", w.program);
  std::ostringstream out, err;
  // CPU time, as Lua's os.clock measures, so that other load on the machine
  // does not skew the ratio.
  const std::clock_t t0 = std::clock();
  const int status = ludora::RunExecTool({"--exec", path}, out, err);
  const std::clock_t t1 = std::clock();
  std::remove(path.c_str());
  if (status != 0) {
    std::cerr << w.name << ": " << err.str() << "\n";
    return -1;
  }
  checksum = out.str();
  while (!checksum.empty() && (checksum.back() == '\n' || checksum.back() == '\r')) checksum.pop_back();
  return static_cast<double>(t1 - t0) / CLOCKS_PER_SEC;
}

double RunLua(const Workload& w, std::string& checksum) {
  const std::string path = WriteTemp(std::string(w.name) + ".lua", w.lua);
  FILE* pipe = popen(("lua5.4 " + path + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  std::remove(path.c_str());
  if (!got) return -1;
  std::istringstream in(line);
  double seconds = -1;
  in >> checksum >> seconds;
  return seconds;
}

}  // namespace

int main() {
  std::printf("%-20s %12s %10s %10s %8s\n", "workload", "checksum", "ludora s", "lua s", "ratio");
  int failures = 0;
  for (const Workload& w : kWorkloads) {
    std::string ours_sum, lua_sum;
    const double ours = RunOurs(w, ours_sum);
    const double lua = RunLua(w, lua_sum);
    const bool same = ours >= 0 && lua >= 0 && ours_sum == lua_sum;
    if (!same) ++failures;
    std::printf("%-20s %12s %10.3f %10.3f %8.2f\n", w.name, ours_sum.c_str(), ours, lua, lua > 0 ? ours / lua : 0.0);
    if (!same) std::printf("  MISMATCH: lua printed %s\n", lua_sum.c_str());
  }
  return failures == 0 ? 0 : 1;
}
