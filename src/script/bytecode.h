// The register bytecode the executor runs: compiled once from the lowered
// tree (the tree stays the compiler's output and the debugger's view).
// Registers 0 .. locals-1 hold the `var` locals (Unset until written), the
// rest are temporaries. Reals are operands of the instructions themselves;
// comparisons that feed a branch are one compare-and-branch instruction.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "script/bc_ops.h"
#include "script/value.h"

namespace ludora {

struct RToken;

// How an instruction's operands read (the form column of LUDORA_BC_OPS).
enum class BcForm : uint8_t {
  kPlain,     // operands of its own
  kJump,      // operands of its own, and j is where it may jump
  kRR,        // a = b op c
  kRK,        // a = b op k
  kKR,        // a = k op c
  kBranchRR,  // compare a with b, to j on the outcome
  kBranchRK,  // compare a with k, to j on the outcome
  kForK,      // a += k, compare a with k2, to j; to x when a is no real
  kForR,      // a += k, compare a with b, to j; to x when a is no real
  kAddJump,   // a = b + k2, and the compare-branch after it at once
};

enum BcOp : uint16_t {
#define LUDORA_BC_ENUM(NAME, FORM, TEXT) BC_##NAME,
  LUDORA_BC_OPS(LUDORA_BC_ENUM)
#undef LUDORA_BC_ENUM
  BC_COUNT
};

inline constexpr BcForm kBcForms[] = {
#define LUDORA_BC_FORM(NAME, FORM, TEXT) BcForm::FORM,
    LUDORA_BC_OPS(LUDORA_BC_FORM)
#undef LUDORA_BC_FORM
};
static_assert(sizeof(kBcForms) / sizeof(kBcForms[0]) == BC_COUNT, "one form per instruction");

constexpr BcForm FormOf(int op) { return kBcForms[op]; }

// The variants of a family stand from its first instruction in the order of
// its rows in bc_ops.h; these helpers are the only code that counts them.

// A binary operator's instruction of `form` (kRR, kRK or kKR), from its RR
// instruction.
constexpr BcOp BinaryOp(int rr, BcForm form) {
  return static_cast<BcOp>(rr + (form == BcForm::kRK ? 1 : form == BcForm::kKR ? 2 : 0));
}

inline constexpr int kCompareRows = 6;
inline constexpr int kAddJumpRows = 2;

// A comparison's compare-and-branch that jumps when the comparison is `when`,
// of `form` (kBranchRR or kBranchRK), from its first instruction (J*_RR_T).
constexpr BcOp CompareBranch(int first, bool when, BcForm form) {
  return static_cast<BcOp>(first + (when ? 0 : 2) + (form == BcForm::kBranchRK ? 1 : 0));
}

// A comparison's fused for-loop step of `form` (kForK or kForR).
constexpr BcOp ForStep(int first, BcForm form) { return static_cast<BcOp>(first + (form == BcForm::kForK ? 4 : 5)); }

// The first instruction of the comparison of any of its variants, and
// whether a compare-and-branch jumps on true.
constexpr int CompareFirst(int op) { return op - (op - BC_JLT_RR_T) % kCompareRows; }
constexpr bool BranchWhen(int op) { return (op - BC_JLT_RR_T) % kCompareRows < 2; }

// The ADDJ instruction for the comparison that starts at `first` and a
// branch on `when`.
constexpr BcOp FusedAddJump(int first, bool when) {
  return static_cast<BcOp>(BC_ADDJLT_T + (first - BC_JLT_RR_T) / kCompareRows * kAddJumpRows + (when ? 0 : 1));
}

// Each helper lands on the instruction of that name, for every family: a row
// moved within a family fails here, not in a program.
#define LUDORA_BC_PIN_BINARY(N, O, ...)                              \
  static_assert(BinaryOp(BC_##N##_RR, BcForm::kRR) == BC_##N##_RR && \
                BinaryOp(BC_##N##_RR, BcForm::kRK) == BC_##N##_RK && \
                BinaryOp(BC_##N##_RR, BcForm::kKR) == BC_##N##_KR);
#define LUDORA_BC_PIN_COMPARE(N, O, ...)                                                                           \
  static_assert(CompareBranch(BC_J##N##_RR_T, true, BcForm::kBranchRR) == BC_J##N##_RR_T &&                        \
                CompareBranch(BC_J##N##_RR_T, true, BcForm::kBranchRK) == BC_J##N##_RK_T &&                        \
                CompareBranch(BC_J##N##_RR_T, false, BcForm::kBranchRR) == BC_J##N##_RR_F &&                       \
                CompareBranch(BC_J##N##_RR_T, false, BcForm::kBranchRK) == BC_J##N##_RK_F &&                       \
                ForStep(BC_J##N##_RR_T, BcForm::kForK) == BC_FOR##N##_K &&                                         \
                ForStep(BC_J##N##_RR_T, BcForm::kForR) == BC_FOR##N##_R &&                                         \
                CompareFirst(BC_J##N##_RR_T) == BC_J##N##_RR_T && CompareFirst(BC_FOR##N##_R) == BC_J##N##_RR_T && \
                BranchWhen(BC_J##N##_RR_T) && BranchWhen(BC_J##N##_RK_T) && !BranchWhen(BC_J##N##_RR_F) &&         \
                !BranchWhen(BC_J##N##_RK_F) && FusedAddJump(BC_J##N##_RR_T, true) == BC_ADDJ##N##_T &&             \
                FusedAddJump(BC_J##N##_RR_T, false) == BC_ADDJ##N##_F);
LUDORA_BC_BINOPS(LUDORA_BC_PIN_BINARY)
LUDORA_BC_CMPS(LUDORA_BC_PIN_COMPARE)
#undef LUDORA_BC_PIN_BINARY
#undef LUDORA_BC_PIN_COMPARE

inline constexpr uint16_t kNoReg = 0xFFFF;

// Messages of a condition that is a string (BC_JTRUE/BC_JFALSE operand c).
enum ConditionMessage : uint16_t { kMsgExpression = 0, kMsgBoolean = 1 };

// Storage of list variables (BC_GETV/BC_SETV operand c).
enum BcStorage : uint16_t { kStoreSelf = 0, kStorePlain = 1, kStoreGlobal = 2, kStoreOther = 3 };

struct BcIns {
  uint16_t op = BC_NOP;
  uint16_t a = 0, b = 0, c = 0;
  int32_t pos = 0;   // where an error is reported
  int32_t x = 0;     // extra operand (variable id, register, operator)
  int32_t j = 0;     // jump target
  mutable int32_t hint = -1;  // remembered list position of the variable
  double k = 0;      // real constant
  union {
    double k2;
    const void* p;
  };
  BcIns() : p(nullptr) {}
};

// A local read straight from its register by instruction `ins`: where the
// variable stands in the code, for the error when it was never written.
struct BcLocalRead {
  int32_t ins;
  uint16_t reg;
  int32_t pos;
};

struct BcProgram {
  std::vector<BcIns> code;
  std::vector<BcIns> unbudgeted;  // `code` with loop jumps past STEP, for runs without a step budget
  std::vector<RValue> strings;  // string constants (BC_LOADS points into it)
  std::vector<BcLocalRead> local_reads;
  // (first instruction, position) of each statement of a block or switch
  // body and of the code after a block: the statement running at an
  // instruction is the last entry at or before it.
  std::vector<std::pair<int32_t, int32_t>> statements;
  int locals = 0;      // registers 0 .. locals-1
  int registers = 0;   // locals and temporaries
  int with_states = 0;
  bool expression = false;
};

class CCode;
class GameContext;

// Builds the bytecode of compiled, lowered code (code.program).
void CompileBytecode(GameContext& game, CCode& code);

// The position of the statement running at instruction `at`.
int StatementAt(const BcProgram& program, int at);

// The text form of the program, one instruction a line.
std::string DisassembleBytecode(const CCode& code);
const char* BytecodeName(int op);

}  // namespace ludora
