// The folders of src/ depend on each other in one direction only. This reads
// every #include "folder/..." line and checks it against the table of which
// folder may include which: the build's own (src/CMakeLists.txt), which it
// writes to layers.txt. The packer may use only the leaves that hold the game
// file model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ludora {
namespace {

namespace fs = std::filesystem;

using Allowed = std::map<std::string, std::set<std::string>>;

// Each folder with what it may include besides itself: the folders its row
// names and, through them, theirs (the build links them the same way). A row
// is "folder dependency...".
Allowed ParseLayers(std::istream& in) {
  Allowed direct;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string folder, dep;
    if (!(words >> folder) || folder[0] == '#') continue;
    std::set<std::string>& deps = direct[folder];
    while (words >> dep) deps.insert(dep);
  }
  Allowed out;
  for (const auto& [folder, deps] : direct) {
    std::set<std::string>& reach = out[folder];
    std::vector<std::string> todo(deps.begin(), deps.end());
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (!reach.insert(next).second) continue;
      if (auto it = direct.find(next); it != direct.end()) todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
  }
  return out;
}

const Allowed& Layers() {
  static const Allowed layers = [] {
    std::ifstream in(fs::path(LUDORA_BINARY_DIR) / "layers.txt");
    return ParseLayers(in);
  }();
  return layers;
}

struct Include {
  std::string file;    // as listed, e.g. "script/exec.cpp"
  std::string folder;  // the folder of the including file
  std::string target;  // the folder it includes from
};

// The back edges among `includes`: each as "file -> target".
std::vector<std::string> Violations(const std::vector<Include>& includes, const Allowed& allowed) {
  std::vector<std::string> out;
  for (const Include& inc : includes) {
    if (inc.target == inc.folder) continue;
    auto it = allowed.find(inc.folder);
    if (it == allowed.end() || !it->second.contains(inc.target))
      out.push_back(inc.file + " -> " + inc.target);
  }
  return out;
}

std::vector<Include> ScanFolder(const fs::path& root, const std::string& folder, const std::string& label) {
  static const std::regex include_line(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, include_line) && Layers().contains(m[1].str()))
        out.push_back({label + "/" + entry.path().filename().string(), folder, m[1].str()});
    }
  }
  return out;
}

TEST(Layering, IncludesFollowTheAllowedDirection) {
  ASSERT_GT(Layers().size(), 10u) << "no layer table in " << LUDORA_BINARY_DIR << "/layers.txt";
  const fs::path src = fs::path(LUDORA_SOURCE_DIR) / "src";
  std::vector<Include> all;
  for (const auto& dir : fs::directory_iterator(src)) {
    if (!dir.is_directory()) continue;
    const std::string folder = dir.path().filename().string();
    ASSERT_TRUE(Layers().contains(folder)) << "src/" << folder << " is missing from the layer table";
    auto found = ScanFolder(dir.path(), folder, folder);
    all.insert(all.end(), found.begin(), found.end());
  }
  auto pack = ScanFolder(fs::path(LUDORA_SOURCE_DIR) / "tools" / "pack", "pack", "tools/pack");
  all.insert(all.end(), pack.begin(), pack.end());
  ASSERT_GT(all.size(), 100u);  // the scan found the code
  EXPECT_EQ(Violations(all, Layers()), std::vector<std::string>{});
}

TEST(Layering, TheCheckCatchesABackEdge) {
  const std::vector<Include> includes = {
      {"script/exec.cpp", "script", "shell"},     // allowed
      {"shell/context.h", "shell", "script"},     // back edge
      {"base/stream.cpp", "base", "gamefile"},    // back edge
      {"pack/main.cpp", "pack", "script"},        // the packer reaching the runtime
      {"world/world.cpp", "world", "world"},      // own folder
  };
  EXPECT_EQ(Violations(includes, Layers()),
            (std::vector<std::string>{"shell/context.h -> script", "base/stream.cpp -> gamefile",
                                      "pack/main.cpp -> script"}));
}

TEST(Layering, AFolderMayIncludeWhatItsDependenciesMay) {
  std::istringstream table("# comment\nbase\ngamefile base\nplatform base\nshell gamefile platform\n"
                           "script shell\npack gamefile\n");
  const Allowed layers = ParseLayers(table);
  EXPECT_EQ(layers.at("script"), (std::set<std::string>{"base", "gamefile", "platform", "shell"}));
  EXPECT_EQ(layers.at("pack"), (std::set<std::string>{"base", "gamefile"}));
  EXPECT_EQ(layers.at("base"), std::set<std::string>{});
  EXPECT_FALSE(layers.contains("#"));
}

// The packer is a file tool: it must not drag in the window, sound or the
// script runtime.
TEST(Layering, PackerLinksNoWindowSoundOrScriptCode) {
  const std::string exe = LUDORA_PACK_EXE;
  const std::string out = fs::path(LUDORA_BINARY_DIR) / "pack_linkage.txt";
  const std::string cmd = "{ ldd '" + exe + "'; nm -C '" + exe + "'; } > '" + out + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(text.find("ludora::"), std::string::npos);  // nm listed our symbols
  for (const char* forbidden : {"libSDL2", "libGL", "libepoxy", "libsndfile", "libfluidsynth", "libenet",
                                "ludora::CompileCode", "ludora::RunCode", "ludora::Functions()"}) {
    EXPECT_EQ(text.find(forbidden), std::string::npos) << forbidden;
  }
}

}  // namespace
}  // namespace ludora
