// The one list of the bytecode's instructions, in their order. Each row is
// X(NAME, form, "what it does"); the enum (bytecode.h), the dispatch labels
// (bc_run.cpp) and the disassembler's names (bc_dump.cpp) are made from it,
// so an instruction is added in one place. The form (BcForm, bytecode.h)
// says how the operands read and whether j is a jump target.
//
// Binary operators and comparisons are families: one row of
// LUDORA_BC_BINOPS or LUDORA_BC_CMPS (F(NAME, operator, ...)) stands for
// all the variants below, which the helpers beside BcForm find from the
// family's first instruction.
#pragma once

#define LUDORA_BC_BINOPS(F, ...)       \
  F(ADD, kOpPlus, __VA_ARGS__)         \
  F(SUB, kOpMinus, __VA_ARGS__)        \
  F(MUL, kOpMultiply, __VA_ARGS__)     \
  F(DIV, kOpDivide, __VA_ARGS__)       \
  F(IDIV, kOpDiv, __VA_ARGS__)         \
  F(MOD, kOpMod, __VA_ARGS__)          \
  F(AND, kOpAnd, __VA_ARGS__)          \
  F(OR, kOpOr, __VA_ARGS__)            \
  F(XOR, kOpXor, __VA_ARGS__)          \
  F(BOR, kOpBitOr, __VA_ARGS__)        \
  F(BAND, kOpBitAnd, __VA_ARGS__)      \
  F(BXOR, kOpBitXor, __VA_ARGS__)      \
  F(SHL, kOpShiftLeft, __VA_ARGS__)    \
  F(SHR, kOpShiftRight, __VA_ARGS__)   \
  F(CEQ2, kOpAssignEqual, __VA_ARGS__) \
  F(CLT, kOpLess, __VA_ARGS__)         \
  F(CLE, kOpLessEqual, __VA_ARGS__)    \
  F(CEQ, kOpEqual, __VA_ARGS__)        \
  F(CNE, kOpNotEqual, __VA_ARGS__)     \
  F(CGE, kOpGreaterEqual, __VA_ARGS__) \
  F(CGT, kOpGreater, __VA_ARGS__)

#define LUDORA_BC_CMPS(F, ...)        \
  F(LT, kOpLess, __VA_ARGS__)         \
  F(LE, kOpLessEqual, __VA_ARGS__)    \
  F(EQ, kOpEqual, __VA_ARGS__)        \
  F(NE, kOpNotEqual, __VA_ARGS__)     \
  F(GE, kOpGreaterEqual, __VA_ARGS__) \
  F(GT, kOpGreater, __VA_ARGS__)

// The variants of one binary operator.
#define LUDORA_BC_BINARY_ROWS(N, O, X) \
  X(N##_RR, kRR, "a = b op c")         \
  X(N##_RK, kRK, "a = b op k")         \
  X(N##_KR, kKR, "a = k op c")

// The variants of one comparison: compare-and-branch, and the step of a
// for loop fused with its test (when a is no real, to x: the general
// sequence after it).
#define LUDORA_BC_COMPARE_ROWS(N, O, X)                  \
  X(J##N##_RR_T, kBranchRR, "to j when a op b")          \
  X(J##N##_RK_T, kBranchRK, "to j when a op k")          \
  X(J##N##_RR_F, kBranchRR, "to j unless a op b")        \
  X(J##N##_RK_F, kBranchRK, "to j unless a op k")        \
  X(FOR##N##_K, kForK, "a += k, then to j when a op k2") \
  X(FOR##N##_R, kForR, "a += k, then to j when a op b")

// ADD_RK or SUB_RK (operator x, k2 the signed constant) fused with the
// J*_RK_T/F after it that tests its result: both at once on reals.
#define LUDORA_BC_ADD_JUMP_ROWS(N, O, X)                        \
  X(ADDJ##N##_T, kAddJump, "a = b + k2, then the branch after") \
  X(ADDJ##N##_F, kAddJump, "a = b + k2, then the branch after")

#define LUDORA_BC_OPS(X)                                                                                  \
  X(NOP, kPlain, "")                                                                                      \
  X(LOADK, kPlain, "a = k")                                                                               \
  X(LOADS, kPlain, "a = the constant value p (a string)")                                                 \
  X(MOVE, kPlain, "a = b")                                                                                \
  X(GETARG, kPlain, "a = argument b")                                                                     \
  X(GETA1, kPlain, "a = local b [c]")                                                                     \
  X(GETA2, kPlain, "a = local b [c, x]")                                                                  \
  X(SETA1, kPlain, "local a [b] = c")                                                                     \
  X(SETA2, kPlain, "local a [b, x] = c")                                                                  \
  X(SETA1K, kPlain, "local a [b] = k")                                                                    \
  X(GETV, kPlain, "a = list variable (storage c, id x)")                                                  \
  X(SETV, kPlain, "list variable (storage c, id x) = a, or op= a with b the compound operator")           \
  X(GETF, kPlain, "a = field p of self (c 0) or other (c 1)")                                             \
  X(SETF, kPlain, "field of self/other = a (direct write; b the compound operator)")                      \
  X(VGET, kPlain, "a = variable node p; specifier in b, index rows c, x (0xFFFF: none)")                  \
  X(VSET, kPlain, "variable node p (assignment node k2) = register a; specifier b, index c, x")           \
  X(SPECIFIER, kPlain, "a = the specifier of register b (\"Wrong type of variable index\")")              \
  X(INDEX, kPlain, "a = the array index in register b (type and range checked)")                          \
  X(NEG, kPlain, "a = -b")                                                                                \
  X(NOT, kPlain, "a = !b")                                                                                \
  X(BITNOT, kPlain, "a = ~b")                                                                             \
  X(UNARY, kPlain, "a = unary operator c of b")                                                           \
  LUDORA_BC_BINOPS(LUDORA_BC_BINARY_ROWS, X)                                                              \
  X(BINARY, kPlain, "a = b op c with op x (operators the table does not name)")                           \
  LUDORA_BC_CMPS(LUDORA_BC_COMPARE_ROWS, X)                                                               \
  X(JMP, kJump, "to j")                                                                                   \
  X(JTRUE, kJump, "to j when a is true; c selects the message for a string")                              \
  X(JFALSE, kJump, "to j when a is false; c selects the message for a string")                            \
  X(STEP, kPlain, "one loop round against the step budget")                                               \
  X(REPINIT, kPlain, "a = rounded count in b (\"Repeat count must be a number\")")                        \
  X(REPLOOP, kJump, "if a > 0: a -= 1, to j")                                                             \
  X(JSAME, kJump, "to j when a and b are the same value (switch labels)")                                 \
  X(CALLB, kPlain, "a = built-in p (args from b, c of them)")                                             \
  X(CALLS, kPlain, "a = script x (args from b, c of them)")                                               \
  X(CALLSL, kPlain, "a = script x with the one argument local b (j: a temporary for it when not a real)") \
  X(CALLX, kPlain, "a = extension function x (args from b, c of them)")                                   \
  X(CALLSD, kPlain, "a = script number b (args from b + 1, c of them); its errors stop here")             \
  X(WITH, kJump, "with state x over the target in a; to j when there is nothing to visit")                \
  X(WITHNEXT, kJump, "the next instance of with state x, to j; otherwise restore")                        \
  X(WITHBREAK, kJump, "restore with state x; a multi-instance with goes to j")                            \
  X(GLOBALVAR, kPlain, "declares the names of node p")                                                    \
  X(RETURN, kPlain, "result = a, end")                                                                    \
  X(EXIT, kPlain, "end")                                                                                  \
  X(FAIL, kPlain, "error: the message id in x")                                                           \
  LUDORA_BC_CMPS(LUDORA_BC_ADD_JUMP_ROWS, X)
