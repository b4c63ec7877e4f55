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

#include "script/value.h"

namespace ludora {

struct RToken;

// X(name): every instruction. Binary operators come in three forms: RR
// (a = b op c), RK (a = b op k) and KR (a = k op c).
#define LUDORA_BC_BINOPS(X) \
  X(ADD, kOpPlus) X(SUB, kOpMinus) X(MUL, kOpMultiply) X(DIV, kOpDivide) X(IDIV, kOpDiv) X(MOD, kOpMod) \
  X(AND, kOpAnd) X(OR, kOpOr) X(XOR, kOpXor) X(BOR, kOpBitOr) X(BAND, kOpBitAnd) X(BXOR, kOpBitXor)     \
  X(SHL, kOpShiftLeft) X(SHR, kOpShiftRight) X(CEQ2, kOpAssignEqual) X(CLT, kOpLess) X(CLE, kOpLessEqual) \
  X(CEQ, kOpEqual) X(CNE, kOpNotEqual) X(CGE, kOpGreaterEqual) X(CGT, kOpGreater)

#define LUDORA_BC_CMPS(X) \
  X(LT, kOpLess) X(LE, kOpLessEqual) X(EQ, kOpEqual) X(NE, kOpNotEqual) X(GE, kOpGreaterEqual) X(GT, kOpGreater)

#define LUDORA_BC_BIN_NAMES(N, O) BC_##N##_RR, BC_##N##_RK, BC_##N##_KR,
#define LUDORA_BC_CMP_NAMES(N, O) BC_J##N##_RR_T, BC_J##N##_RK_T, BC_J##N##_RR_F, BC_J##N##_RK_F, BC_FOR##N##_K, BC_FOR##N##_R,
#define LUDORA_BC_ADDJ_NAMES(N, O) BC_ADDJ##N##_T, BC_ADDJ##N##_F,

enum BcOp : uint16_t {
  BC_NOP,
  BC_LOADK,    // a = k
  BC_LOADS,    // a = the constant value p (a string)
  BC_MOVE,     // a = b
  BC_GETARG,   // a = argument b
  BC_GETA1,    // a = local b [c]
  BC_GETA2,    // a = local b [c, x]
  BC_SETA1,    // local a [b] = c
  BC_SETA2,    // local a [b, x] = c
  BC_SETA1K,   // local a [b] = k
  BC_GETV,     // a = list variable (storage c, id x)
  BC_SETV,     // list variable (storage c, id x) = a, or op= a with b the compound operator
  BC_GETF,     // a = field p of self (c 0) or other (c 1)
  BC_SETF,     // field of self/other = a (direct write; b the compound operator)
  BC_VGET,     // a = variable node p; specifier in b, index rows c, x (0xFFFF: none)
  BC_VSET,     // variable node p (assignment node k2) = register a; specifier b, index c, x
  BC_SPECIFIER,     // a = the specifier of register b ("Wrong type of variable index")
  BC_INDEX,    // a = the array index in register b (type and range checked)
  BC_NEG, BC_NOT, BC_BITNOT, BC_UNARY,  // a = op b (BC_UNARY: op c, generic)
  LUDORA_BC_BINOPS(LUDORA_BC_BIN_NAMES)
  BC_BINARY,   // a = b op c with op x (operators the table does not name)
  LUDORA_BC_CMPS(LUDORA_BC_CMP_NAMES)
  BC_JMP,      // to j
  BC_JTRUE, BC_JFALSE,  // on the truth of a; c selects the message for a string
  BC_STEP,     // one loop round against the step budget
  BC_REPINIT,  // a = rounded count in b ("Repeat count must be a number")
  BC_REPLOOP,  // if a > 0: a -= 1, to j
  BC_JSAME,    // to j when a and b are the same value (switch labels)
  BC_CALLB,    // a = built-in p (args from b, c of them)
  BC_CALLS,    // a = script x (args from b, c of them)
  BC_CALLSL,   // a = script x with the one argument local b (j: a temporary for it when not a real)
  BC_CALLX,    // a = extension function x (args from b, c of them)
  BC_CALLSD,   // a = the script numbered by register b (args from b + 1, c of them); its errors stop here
  BC_WITH,     // with state x over the target in a; to j when there is nothing to visit
  BC_WITHNEXT, // the next instance of with state x, to j; otherwise restore
  BC_WITHBREAK,  // restore with state x; a multi-instance with goes to j
  BC_GLOBALVAR,  // declares the names of node p
  BC_RETURN,   // result = a, end
  BC_EXIT,     // end
  BC_FAIL,     // error: the message id in x
  // ADD_RK or SUB_RK (operator x, k2 the signed constant) fused with the
  // J*_RK_T/F that follows it and tests its result: both at once on reals.
  LUDORA_BC_CMPS(LUDORA_BC_ADDJ_NAMES)
  BC_COUNT
};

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
