// CCode: one compiled piece of game code (a program or an expression) and
// the tree the compiler builds for it. After the last compiler pass every
// variable and call node also gets its resolved slots, and the tree is
// compiled to the bytecode the executor runs, which never looks a name up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/number.h"
#include "script/value.h"

namespace ludora {

struct BcProgram;

enum NodeKind : int {
  kNodeEmptyProgram = -2,
  kNodeEmpty = -1,
  kNodeConstant = 5,
  kNodeCall = 6,
  kNodeVariable = 7,
  kNodeConstVariable = 8,  // constant instance, no index
  kNodeIf = 13,
  kNodeWhile = 16,
  kNodeDo = 17,
  kNodeFor = 18,
  kNodeRepeat = 20,
  kNodeExit = 21,
  kNodeBreak = 22,
  kNodeContinue = 23,
  kNodeWith = 24,
  kNodeReturn = 25,
  kNodeSwitch = 26,
  kNodeCase = 27,
  kNodeDefault = 28,
  kNodeVar = 29,
  kNodeGlobalvar = 30,
  kNodeAssign = 101,
  kNodeBlock = 1000,
  kNodeUnary = 1010,
  kNodeBinary = 1011,
};

// Instance specifiers.
enum Specifier : int {
  kSelf = -1,
  kOther = -2,
  kAll = -3,
  kNoone = -4,
  kGlobal = -5,
  kNotGiven = -6,
  kLocal = -7,
};

// The specifier a run-time value names: rounded, clamped into int.
inline int SpecifierOf(double d) { return static_cast<int>(RoundClamped(d, INT32_MIN, INT32_MAX)); }

struct RToken {
  int kind = kNodeEmpty;
  int index = 0;     // function index, variable id or operator code
  int instance = 0;  // the constant specifier of a kind-8 variable
  RValue value;      // a constant's value
  int position = 0;  // 1-based position in the code text
  std::vector<std::unique_ptr<RToken>> children;

  // Set after the last compiler pass.
  int slot = -1;          // frame slot of a local, or the argument number
  mutable int hint = -1;  // remembered list position of the variable
  const void* bound = nullptr;  // built-in entry bound at compile time

  const RToken& Child(size_t i) const { return *children[i]; }
  size_t ChildCount() const { return children.size(); }
};

enum CodeKind : int { kCodeProgram = 1, kCodeExpression = 2, kCodeConstant = 3 };

class CCode {
 public:
  CCode(std::string_view text, bool expression);
  virtual ~CCode();
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  // The plain text (held scrambled in memory).
  std::string Text() const;

  int kind = kCodeProgram;
  bool compiled = false;
  std::unique_ptr<RToken> root;
  RValue value;  // of a constant expression

  // Frame layout of the `var` locals: the id held in each slot.
  std::vector<int> local_ids;
  // The bytecode the executor runs (bytecode.h).
  std::unique_ptr<BcProgram> program;

 private:
  std::string scrambled_;
};

}  // namespace ludora
