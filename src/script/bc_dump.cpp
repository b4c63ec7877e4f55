// The text form of a program's bytecode, for the debugger and for anyone
// tuning the executor: one instruction a line with its operands.
#include <cstdio>
#include <string>

#include "script/builtin.h"
#include "script/bytecode.h"
#include "script/code.h"
#include "script/messages.h"
#include "script/variables_builtin.h"

namespace ludora {
namespace {

// Generated from the same list as the instruction enum, so an opcode indexes its own name. A
// family row expands to its variants: ADD gives "ADD_RR", "ADD_RK" and "ADD_KR".
constexpr const char* kNames[] = {
#define LUDORA_BC_NAME(NAME, FORM, TEXT) #NAME,
    LUDORA_BC_OPS(LUDORA_BC_NAME)
#undef LUDORA_BC_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == BC_COUNT, "one name per instruction");

// Locals take the lowest registers and temporaries follow without renumbering: with 3 locals,
// register 2 prints as l2 and register 3 as t3.
std::string Reg(const BcProgram& p, int r) {
  if (r == kNoReg) return "-";
  return (r < p.locals ? "l" : "t") + std::to_string(r);
}

// Seventeen significant digits tell any two different doubles apart, so 0.1 prints as
// 0.10000000000000001.
std::string Real(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// Instructions with their own operand layout are handled first, the rest by form. a, b and c are
// formatted as registers up front, so cases where a field is a count, storage or operator read the
// raw number from i instead.
std::string Operands(const BcProgram& p, const BcIns& i) {
  const std::string a = Reg(p, i.a), b = Reg(p, i.b), c = Reg(p, i.c);
  const std::string j = "-> " + std::to_string(i.j);
  switch (i.op) {
    case BC_LOADK: return a + ", " + Real(i.k);
    case BC_LOADS: return a + ", \"" + p.strings[i.x].TextCopy() + "\"";
    case BC_MOVE: case BC_SPECIFIER: case BC_INDEX: case BC_NEG: case BC_NOT: case BC_BITNOT: return a + ", " + b;
    case BC_REPINIT: return a + ", " + b;
    case BC_UNARY: return a + ", " + b + " op " + std::to_string(i.c);
    case BC_GETARG: return a + ", argument" + std::to_string(i.b);
    case BC_GETA1: return a + ", " + b + "[" + c + "]";
    case BC_GETA2: return a + ", " + b + "[" + c + ", " + Reg(p, i.x) + "]";
    case BC_SETA1: return a + "[" + b + "], " + c;
    case BC_SETA2: return a + "[" + b + ", " + Reg(p, i.x) + "], " + c;
    case BC_SETA1K: return a + "[" + b + "], " + Real(i.k);
    case BC_GETV: return a + ", store" + std::to_string(i.c) + " var" + std::to_string(i.x);
    case BC_SETV: return "store" + std::to_string(i.c) + " var" + std::to_string(i.x) + (i.b ? " op" + std::to_string(i.b) : "") + ", " + a;
    case BC_GETF: return a + ", " + (i.c ? "other." : "self.") + static_cast<const RBuiltinVariable*>(i.p)->name;
    case BC_SETF: return std::string(i.c ? "other." : "self.") + static_cast<const RBuiltinVariable*>(i.p)->name + ", " + a;
    case BC_VGET: return a + ", specifier " + b + " var[" + c + ", " + Reg(p, i.x) + "]";
    case BC_VSET: return "specifier " + b + " var[" + c + ", " + Reg(p, i.x) + "], " + a;
    case BC_BINARY: return a + ", " + b + " op" + std::to_string(i.x) + " " + c;
    case BC_JMP: return j;
    case BC_JTRUE: case BC_JFALSE: return a + " " + j;
    case BC_REPLOOP: return a + " " + j;
    case BC_JSAME: return a + ", " + b + " " + j;
    // b is the first of c consecutive argument registers: "(t5 x2)" passes t5 and t6.
    case BC_CALLB: return a + ", " + std::string(i.p ? static_cast<const BuiltinFunction*>(i.p)->name : "?") + "(" + b + " x" + std::to_string(i.c) + ")";
    case BC_CALLS: case BC_CALLSL: return a + ", script" + std::to_string(i.x) + "(" + b + " x" + std::to_string(i.c) + ")";
    // Register b holds the script number, so the arguments start at b + 1.
    case BC_CALLSD: return a + ", script(" + b + ")(x" + std::to_string(i.c) + ")";
    case BC_CALLX: return a + ", extension" + std::to_string(i.x) + "(" + b + " x" + std::to_string(i.c) + ")";
    case BC_WITH: return a + " state" + std::to_string(i.x) + " " + j;
    case BC_WITHNEXT: case BC_WITHBREAK: return "state" + std::to_string(i.x) + " " + j;
    case BC_RETURN: return a;
    case BC_FAIL: return std::string("\"") + std::string(msg::Text(static_cast<msg::Id>(i.x))) + "\"";
    default: break;
  }
  switch (FormOf(i.op)) {
    case BcForm::kRR: return a + ", " + b + ", " + c;
    case BcForm::kRK: return a + ", " + b + ", " + Real(i.k);
    case BcForm::kKR: return a + ", " + Real(i.k) + ", " + c;
    // The operator and the sense of the jump (_T or _F) show only in the instruction's name.
    case BcForm::kBranchRR: return a + ", " + b + " " + j;
    case BcForm::kBranchRK: return a + ", " + Real(i.k) + " " + j;
    // "else" is not the exit of the loop: x is taken when a is not a real, while a failed test
    // falls through. With "l0 += 1, 10 -> 4 else 9" under FORLT_K, l0 = 9 becomes 10 and the next
    // instruction runs.
    case BcForm::kForK: return a + " += " + Real(i.k) + ", " + Real(i.k2) + " " + j + " else " + std::to_string(i.x);
    case BcForm::kForR: return a + " += " + Real(i.k) + ", " + b + " " + j + " else " + std::to_string(i.x);
    // k2 carries the sign, so a fused subtraction of 1 reads "+ -1". The limit and target stay in
    // the following instruction, which is listed as usual.
    case BcForm::kAddJump: return a + ", " + b + " + " + Real(i.k2) + ", with the test after";
    case BcForm::kPlain: case BcForm::kJump: break;
  }
  return "";
}

}  // namespace

const char* BytecodeName(int op) { return op >= 0 && op < BC_COUNT ? kNames[op] : "?"; }

// Lists the code array, which RunBytecode runs when a step budget is set; without one it runs the
// separate unbudgeted array, whose positions this listing does not show.
std::string DisassembleBytecode(const CCode& code) {
  if (!code.program) return "no bytecode\n";
  const BcProgram& p = *code.program;
  std::string out = "; " + std::to_string(p.locals) + " locals, " + std::to_string(p.registers) +
                    " registers, " + std::to_string(p.code.size()) + " instructions\n";
  // n is the position that jump targets refer to, so "-> 12" leads to the line numbered 12.
  for (size_t n = 0; n < p.code.size(); ++n) {
    const BcIns& i = p.code[n];
    char head[48];
    std::snprintf(head, sizeof head, "%5zu  %-10s ", n, BytecodeName(i.op));
    out += head + Operands(p, i);
    if (i.pos > 0) out += "    @" + std::to_string(i.pos);
    out += "\n";
  }
  return out;
}

}  // namespace ludora
