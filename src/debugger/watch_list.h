// The watch grid: a header row, one row per watch (expression and value
// text) and one empty row after them, so n watches make n + 2 rows. Rows
// are numbered as the grid numbers them: 1 .. n the watches, n + 1 the
// empty row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class CCode;
class GameContext;

inline constexpr const char* kCompileErrorText = "COMPILE ERROR";

struct Watch {
  std::string expression;
  std::string value;
  // The compiled expression, and the count of names it was compiled with:
  // a resource or constant added since could change what a name means.
  std::shared_ptr<const CCode> code;
  uint64_t names = 0;
  bool failed = false;  // the expression does not compile
};

class WatchList {
 public:
  int RowCount() const { return static_cast<int>(watches_.size()) + 2; }
  int Count() const { return static_cast<int>(watches_.size()); }
  bool IsEmptyRow(int row) const { return row == Count() + 1; }
  const Watch& At(int row) const { return watches_[static_cast<size_t>(row - 1)]; }
  const std::vector<Watch>& All() const { return watches_; }

  // Appends a watch (the row before the empty one); an empty text adds none.
  void Add(std::string_view expression);
  // A new text for row `row`; on the empty row this adds one instead.
  void Change(int row, std::string_view expression);
  // Removes row `row`; nothing on the empty row or outside the watches.
  void Delete(int row);
  void Clear() { watches_.clear(); }

  // Appends every line of the text file; false when it cannot be read.
  bool Load(const std::string& path);
  // Writes every expression as one line (CR LF); false when that failed.
  bool Save(const std::string& path) const;

  // The value text of each watch, with a temporary instance as self and
  // other; run-time errors go to the game's error handler.
  void Evaluate(GameContext& game);

 private:
  std::vector<Watch> watches_;
};

}  // namespace ludora
