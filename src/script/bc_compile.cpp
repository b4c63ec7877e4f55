// The bytecode compiler: walks the lowered tree once and emits register
// instructions. Temporaries are allocated like a stack; a `var` local is
// read straight from its register when nothing that could fail or have an
// effect runs between the read and the instruction that uses it (the use
// then catches a never-written local on its slow path).
#include <algorithm>
#include <memory>

#include "script/bc_internal.h"
#include "script/builtin.h"
#include "script/bytecode.h"
#include "script/code.h"
#include "script/exec.h"
#include "script/functions.h"
#include "script/lexer.h"
#include "script/messages.h"
#include "script/operators.h"
#include "script/variables.h"
#include "script/variables_builtin.h"

namespace ludora {
namespace {

// String constants do not qualify: the immediate fields k and k2 hold numbers only, so a string
// operand goes through a register instead.
bool IsConstReal(const RToken& n) { return n.kind == kNodeConstant && n.value.IsReal(); }

using bc::ConstSpec;
using bc::SelfOrOther;

// True for elements of a local array as well as for whole locals. The specifier must be known at
// compile time to be local, so the slot can serve directly as a register number.
bool IsLocalVar(const RToken& n) {
  int t;
  return (n.kind == kNodeVariable || n.kind == kNodeConstVariable) && n.index >= kBuiltinVariableLimit &&
         n.slot >= 0 && ConstSpec(n, t) && t == kLocal;
}
// Without an index or a computed specifier, the slot itself holds the value, so it can be an
// operand with no instruction before it.
bool IsPlainLocal(const RToken& n) { return n.kind == kNodeConstVariable && IsLocalVar(n); }
// Constants and plain locals: reading them can neither fail nor act.
bool IsSimple(const RToken& n) { return n.kind == kNodeConstant || IsPlainLocal(n); }

// The RR instruction of a binary operator, or -1.
int BinaryBase(int op) {
  switch (op) {
#define LUDORA_BASE(N, O, ...) \
  case O: return BC_##N##_RR;
    LUDORA_BC_BINOPS(LUDORA_BASE)
#undef LUDORA_BASE
    default: return -1;
  }
}

// The first instruction of a comparison (its J*_RR_T), or -1.
int CompareBase(int op) {
  // A single = inside a condition compares like ==, so it shares the equality jumps.
  switch (op) {
#define LUDORA_CBASE(N, O, ...) \
  case O: return BC_J##N##_RR_T;
    LUDORA_BC_CMPS(LUDORA_CBASE)
#undef LUDORA_CBASE
    case kOpAssignEqual: return BC_JEQ_RR_T;
    default: return -1;
  }
}
// These operators never get a constant zero divisor in an RK instruction. For x / 0 the zero is
// loaded into a register and the register form is used.
bool DivisionLike(int op) { return op == kOpDivide || op == kOpDiv || op == kOpMod; }

// One enclosing construct that break or continue can refer to. The two lists hold the indexes of
// instructions already emitted whose targets are unknown until the construct ends and they are
// patched.
struct Control {
  enum Kind { kLoop, kSwitch, kWith } kind;
  int with_state = 0;
  int next_label = -1;  // with: the BC_WITHNEXT instruction
  std::vector<int> breaks, continues;
};

class Compiler {
 public:
  // Registers 0 to locals - 1 are the local variables themselves. Temporaries start right above
  // them, so d < p_.locals tells whether a destination is a variable.
  Compiler(CCode& code, BcProgram& p) : code_(code), p_(p) {
    p_.locals = static_cast<int>(code.local_ids.size());
    top_ = p_.locals;
    p_.registers = top_;
  }

  // Errors in the tree do not stop compilation: Fail emits an instruction in the place of the bad
  // node, so the error appears only when execution gets there.
  void Program(const RToken& root, bool expression) {
    statement_ = root.position;
    p_.statements.push_back({0, statement_});
    if (expression) {
      const int r = Value(root);
      Use(Make(BC_RETURN, r, 0, 0, root.position));
      return;
    }
    if (root.kind == kNodeBlock) Stmt(root);
    else if (root.kind != kNodeEmptyProgram) Fail(root.position, msg::kNotAProgram);
    // The closing EXIT also gives jumps patched to the end of the last statement an instruction to
    // land on.
    Emit(Make(BC_EXIT, 0, 0, 0, 0));
  }

 private:
  // Operands are cut to 16 bits without a check here. Register numbers fit because Alloc refuses
  // to go past its limit.
  static BcIns Make(int op, int a, int b, int c, int pos) {
    BcIns i;
    i.op = static_cast<uint16_t>(op);
    i.a = static_cast<uint16_t>(a);
    i.b = static_cast<uint16_t>(b);
    i.c = static_cast<uint16_t>(c);
    i.pos = pos;
    return i;
  }
  int Here() const { return static_cast<int>(p_.code.size()); }
  // The statement that runs from the next instruction on.
  void Note(int position) {
    statement_ = position;
    // Two notes at the same instruction keep only the later one, so the instruction numbers in the
    // list strictly ascend, which the binary search in StatementAt needs.
    auto& list = p_.statements;
    if (!list.empty() && list.back().first == Here()) list.back().second = position;
    else list.push_back({Here(), position});
  }
  int Emit(const BcIns& i) {
    p_.code.push_back(i);
    return Here() - 1;
  }
  // An instruction that consumes the locals read since the last use.
  int Use(const BcIns& i) {
    const int at = Emit(i);
    for (const auto& r : pending_) p_.local_reads.push_back({at, r.reg, r.pos});
    pending_.clear();
    return at;
  }
  void Patch(int at, int target) { p_.code[at].j = target; }
  void PatchAll(const std::vector<int>& list, int target) {
    for (int at : list) Patch(at, target);
  }
  int Alloc() {
    // p_.registers is the high-water mark of the stack, so the frame has room for the deepest
    // expression even though top_ falls back after each one. With 3 locals and two temporaries
    // alive at once it becomes 5.
    const int r = top_++;
    if (top_ > 0xFFF0) throw std::length_error("too many registers");
    p_.registers = std::max(p_.registers, top_);
    return r;
  }
  void Fail(int pos, msg::Id message) {
    BcIns i = Make(BC_FAIL, 0, 0, 0, pos);
    i.x = message;
    Emit(i);
  }

  // ---- expressions ----

  // The register of the value: a plain local's own register (checked by the
  // next Use), else a temporary (or `dest` when given).
  int Operand(const RToken& n, int dest = -1) {
    // No code is emitted, so the caller must use the register before anything else can change the
    // local. Where other code runs in between, callers take Value, which copies.
    if (IsPlainLocal(n) && dest < 0) {
      pending_.push_back({0, static_cast<uint16_t>(n.slot), n.position});
      return n.slot;
    }
    return Value(n, dest);
  }

  // The value in a register that holds a definite value (never Unset).
  int Value(const RToken& n, int dest = -1) {
    // The MOVE is itself the checked use of the local. After it the temporary is independent of
    // the variable, and later assignments to the variable do not change it.
    if (IsPlainLocal(n)) {
      const int d = dest >= 0 ? dest : Alloc();
      pending_.push_back({0, static_cast<uint16_t>(n.slot), n.position});
      Use(Make(BC_MOVE, d, n.slot, 0, n.position));
      return d;
    }
    const int d = dest >= 0 ? dest : Alloc();
    Expr(n, d);
    return d;
  }

  // The node's result goes to d. Sub-expressions get registers of their own, so d can be a local
  // that the expression also reads, as in x = (x + 1) * (x + 2).
  void Expr(const RToken& n, int d) {
    switch (n.kind) {
      case kNodeConstant: Constant(n.value, d); return;
      case kNodeVariable:
      case kNodeConstVariable: ReadVar(n, d); return;
      case kNodeUnary: Unary(n, d); return;
      case kNodeBinary: Binary(n, d); return;
      case kNodeCall: Call(n, d); return;
      default: Fail(n.position, msg::kSubExpressionExpected); return;
    }
  }

  void Constant(const RValue& v, int d) {
    if (v.IsReal()) {
      BcIns i = Make(BC_LOADK, d, 0, 0, 0);
      i.k = v.Real();
      Emit(i);
      return;
    }
    BcIns i = Make(BC_LOADS, d, 0, 0, 0);
    // Only the index is stored for now, since the strings vector may move its elements as it
    // grows. CompileBytecode turns the indexes into pointers once the list is complete.
    i.x = static_cast<int>(p_.strings.size());
    p_.strings.push_back(v);
    Emit(i);
  }

  void Unary(const RToken& n, int d) {
    const int mark = top_;
    const int r = Operand(n.Child(0));
    int op = BC_UNARY;
    if (n.index == kOpMinus) op = BC_NEG;
    else if (n.index == kOpNot) op = BC_NOT;
    else if (n.index == kOpBitNot) op = BC_BITNOT;
    Use(Make(op, d, r, n.index, n.Child(0).position));
    // Frees the operand's temporaries but never the result register. When d is a local, mark is
    // the larger and the stack returns to where it was.
    top_ = std::max(mark, d + 1);
  }

  void Binary(const RToken& n, int d) {
    const RToken& L = n.Child(0);
    const RToken& R = n.Child(1);
    const int base = BinaryBase(n.index);
    const int pos = R.position;
    const int mark = top_;
    // Operators without instructions of their own go to the generic BINARY, which carries the
    // operator in x and gets both operands as definite values.
    if (base < 0) {
      const int l = Value(L);
      const int r = Value(R);
      BcIns i = Make(BC_BINARY, d, l, r, pos);
      i.x = n.index;
      Use(i);
    } else if (IsConstReal(R) && !(DivisionLike(n.index) && R.value.Real() == 0)) {
      const int l = Operand(L);
      BcIns i = Make(BinaryOp(base, BcForm::kRK), d, l, 0, pos);
      i.k = R.value.Real();
      Use(i);
    } else if (IsConstReal(L)) {
      const int r = Operand(R);
      BcIns i = Make(BinaryOp(base, BcForm::kKR), d, 0, r, pos);
      i.k = L.value.Real();
      Use(i);
    } else {
      // The left local may stay in place only if evaluating the right side runs nothing that could
      // change it or fail. In x + f() the call might do either, so x is copied and checked before
      // f runs.
      const int l = IsSimple(R) ? Operand(L) : Value(L);
      const int r = Operand(R);
      Use(Make(BinaryOp(base, BcForm::kRR), d, l, r, pos));
    }
    top_ = std::max(mark, d + 1);
  }

  // Arguments in consecutive fresh registers; returns the first.
  int Arguments(const RToken& n) {
    const int base = top_;
    for (size_t k = 0; k < n.ChildCount(); ++k) {
      const int r = Alloc();
      Value(n.Child(k), r);
      // Dropping to just above the argument keeps the next one adjacent, since the call
      // instruction names only the first register and the count.
      top_ = r + 1;
    }
    return base;
  }

  // script_execute with a number: a script call whose script is chosen at
  // run time.
  static bool CallsByNumber(const RToken& n) {
    // The cast of bound is valid only below kScriptFunctionBase, so the range test must come
    // first. A call without arguments has no script number and stays an ordinary function call.
    if (n.index >= kScriptFunctionBase || n.bound == nullptr || n.ChildCount() == 0) return false;
    return std::string_view(static_cast<const BuiltinFunction*>(n.bound)->name) == kScriptExecuteName;
  }

  void Call(const RToken& n, int d) {
    const int mark = top_;
    const bool by_number = CallsByNumber(n);
    const bool script = n.index >= kScriptFunctionBase || by_number;
    // A script may fail after setting its result: it writes a temporary.
    const int target = (script && d < p_.locals) ? Alloc() : d;  // scripts and extensions
    const int argc = static_cast<int>(n.ChildCount());
    // One local argument is read where it stands, without a copy first.
    const bool local_argument = script && !by_number && n.index < kExtensionFunctionBase && argc == 1 && IsPlainLocal(n.Child(0));
    // The spare register is reserved before the call and passed in j. In this instruction j is
    // therefore a register number, not a jump target.
    const int spare = local_argument ? Alloc() : 0;
    const int base = local_argument ? Operand(n.Child(0)) : Arguments(n);
    BcIns i;
    if (local_argument) {
      i = Make(BC_CALLSL, target, base, argc, n.position);
      i.x = n.index - kScriptFunctionBase;
      i.j = spare;
    } else if (by_number) {
      // The first register holds the script's number and the count covers only what follows it:
      // script_execute(s, a, b) passes 2. Arguments beyond the maximum are still evaluated, but
      // not counted.
      i = Make(BC_CALLSD, target, base, std::min(argc - 1, kMaxScriptExecuteArguments), n.position);
    } else if (n.index >= kExtensionFunctionBase) {
      i = Make(BC_CALLX, target, base, argc, n.position);
      i.x = n.index - kExtensionFunctionBase;
    } else if (script) {
      i = Make(BC_CALLS, target, base, argc, n.position);
      i.x = n.index - kScriptFunctionBase;
    } else {
      i = Make(BC_CALLB, target, base, argc, n.position);
      i.p = n.bound;
    }
    Use(i);
    // Reached only after the call has succeeded, so a failing script leaves the local with its old
    // value.
    if (target != d) Emit(Make(BC_MOVE, d, target, 0, n.position));
    top_ = std::max(mark, d + 1);
  }

  // Index registers of a variable node (checked in order; the last one may
  // stay unchecked when `last_free`, so the access itself checks it).
  void Indices(const RToken& n, int& row, int& col, bool last_free) {
    row = kNoReg;
    col = kNoReg;
    const size_t count = n.ChildCount();
    // Child 0 is the specifier, so the indices start at child 1. A single index goes into row and
    // leaves col at kNoReg, which is how callers tell one dimension from two.
    for (size_t k = 1; k < count; ++k) {
      const RToken& e = n.Child(k);
      const bool last = k + 1 == count;
      int r;
      if (last && last_free) {
        r = Operand(e);
      } else {
        // Both indices of a pair of simple ones are checked by the access.
        if (last_free && count == 3 && IsSimple(n.Child(2))) {
          r = Operand(e);
          (k == 1 ? row : col) = r;
          continue;
        }
        // This index is checked before the next one is evaluated. In a[i, f()] a bad i fails
        // before f can have any effect.
        r = Value(e);
        Use(Make(BC_INDEX, r, r, 0, n.position));
      }
      (k == 1 ? row : col) = r;
    }
  }

  // The specifier register of a computed specifier (checked), or kNoReg.
  int Specifier(const RToken& n) {
    if (n.kind == kNodeConstVariable) return kNoReg;
    const int r = Value(n.Child(0));
    Use(Make(BC_SPECIFIER, r, r, 0, n.position));
    return r;
  }

  // The cases run from the cheapest access to the most general: local, argument slot, built-in
  // field, stored variable, and last VGET, which works from the tree node. Each test relies on the
  // ones before it having failed, so their order matters.
  void ReadVar(const RToken& n, int d) {
    const int mark = top_;
    int target;
    const bool konst = ConstSpec(n, target);
    const bool plain = n.kind == kNodeConstVariable;
    if (IsLocalVar(n)) {
      if (plain) {
        pending_.push_back({0, static_cast<uint16_t>(n.slot), n.position});
        Use(Make(BC_MOVE, d, n.slot, 0, n.position));
      } else {
        int row, col;
        Indices(n, row, col, true);
        BcIns i = Make(col == kNoReg ? BC_GETA1 : BC_GETA2, d, n.slot, row, n.position);
        i.x = col;
        Use(i);
      }
    } else if (konst && plain && n.index < kBuiltinVariableLimit && n.slot >= 0 && SelfOrOther(target)) {
      // A built-in variable with a slot is read by that slot, with no need for its table entry.
      Emit(Make(BC_GETARG, d, n.slot, 0, n.position));
    } else if (konst && plain && n.index < kBuiltinVariableLimit && n.bound != nullptr &&
               static_cast<const RBuiltinVariable*>(n.bound)->field.kind != FieldKind::kNone &&
               SelfOrOther(target)) {
      BcIns i = Make(BC_GETF, d, 0, target == kOther ? 1 : 0, n.position);
      i.p = n.bound;
      Emit(i);
    } else if (konst && plain && n.index >= kBuiltinVariableLimit && StorageOf(target) >= 0) {
      BcIns i = Make(BC_GETV, d, 0, StorageOf(target), n.position);
      i.x = n.index;
      Emit(i);
    } else {
      const int specifier = Specifier(n);
      int row, col;
      Indices(n, row, col, false);
      BcIns i = Make(BC_VGET, d, specifier, row, n.position);
      i.x = col;
      // The instruction keeps a pointer into the tree, so the tree must stay alive and in place as
      // long as the program can run. VSET and GLOBALVAR do the same.
      i.p = &n;
      Use(i);
    }
    top_ = std::max(mark, d + 1);
  }

  // Maps a constant target to the storage GETV and SETV use. Other targets give -1, which sends
  // the access to VGET or VSET.
  static int StorageOf(int target) {
    switch (target) {
      case kSelf: return kStoreSelf;
      case kNotGiven: return kStorePlain;
      case kGlobal: return kStoreGlobal;
      case kOther: return kStoreOther;
      default: return -1;
    }
  }

  // ---- assignments ----

  void Assign(const RToken& n) {
    const RToken& t = n.Child(0);
    const RToken& e = n.Child(1);
    int target;
    const bool konst = ConstSpec(t, target);
    const bool plain = t.kind == kNodeConstVariable;
    const bool compound = n.index != kTokAssign;
    if (IsLocalVar(t) && plain) return AssignLocal(n, t, e);
    // A compound assignment to an array element, such as a[i] += 1, has no local form and falls
    // through to the general VSET.
    if (IsLocalVar(t) && !compound) return AssignLocalElement(n, t, e);
    if (konst && plain && t.index >= kBuiltinVariableLimit && StorageOf(target) >= 0) {
      const int v = Value(e);
      // The operand b holds the operator of a compound assignment, or 0 for a plain one. The
      // variable's own position travels in k because pos already holds that of the assignment.
      BcIns i = Make(BC_SETV, v, compound ? CompoundAssignOperator(n.index) : 0, StorageOf(target), n.position);
      i.x = t.index;
      i.k = t.position;
      Emit(i);
      return;
    }
    if (konst && plain && !compound && t.index < kBuiltinVariableLimit && t.bound != nullptr && t.slot < 0) {
      const auto* entry = static_cast<const RBuiltinVariable*>(t.bound);
      // A direct store needs more than a direct load: the variable must also belong to the
      // instance and be marked write_direct. Otherwise VSET handles the assignment.
      if (entry->instance_scope && entry->field.write_direct && entry->field.kind != FieldKind::kNone &&
          SelfOrOther(target)) {
        const int v = Value(e);
        BcIns i = Make(BC_SETF, v, 0, target == kOther ? 1 : 0, n.position);
        i.p = entry;
        Emit(i);
        return;
      }
    }
    const int specifier = Specifier(t);
    int row, col;
    Indices(t, row, col, false);
    // The specifier and the indices are evaluated and checked before the value, so a bad index
    // fails before the right side has any effect.
    const int v = Value(e);
    BcIns i = Make(BC_VSET, v, specifier, row, n.position);
    i.x = col;
    // Unlike VGET, this gets the whole assignment node, which also tells the operator and the
    // right side.
    i.p = &n;
    Use(i);
  }

  void AssignLocal(const RToken& n, const RToken& t, const RToken& e) {
    if (n.index == kTokAssign) {
      // Instructions that write their target only on success may target
      // the local itself.
      if (e.kind == kNodeCall || e.kind == kNodeBinary || e.kind == kNodeUnary || e.kind == kNodeConstant)
        Value(e, t.slot);
      else
        Use(Make(BC_MOVE, t.slot, Value(e), 0, n.position));
      return;
    }
    const int op = CompoundAssignOperator(n.index);
    const int base = BinaryBase(op);
    if (IsConstReal(e) && !(DivisionLike(op) && e.value.Real() == 0)) {
      pending_.push_back({0, static_cast<uint16_t>(t.slot), t.position});
      // Adding 1 to the RR instruction gives its RK form, so the instruction list must keep the
      // two next to each other in that order.
      BcIns i = Make(base + 1, t.slot, t.slot, 0, n.position);
      i.k = e.value.Real();
      Use(i);
      return;
    }
    const int v = Value(e);
    // The read is noted only after the right side is compiled. Noted earlier, it would be tied to
    // the first use inside that expression instead of to the arithmetic instruction that reads the
    // local.
    pending_.push_back({0, static_cast<uint16_t>(t.slot), t.position});
    Use(Make(base, t.slot, t.slot, v, n.position));
  }

  void AssignLocalElement(const RToken& n, const RToken& t, const RToken& e) {
    // Indices may stay unchecked only when the value is a constant or a plain local. For a[i] =
    // f() the index is checked before f runs.
    const bool simple = IsSimple(e);
    int row, col;
    Indices(t, row, col, simple);
    if (col == kNoReg && IsConstReal(e)) {
      BcIns i = Make(BC_SETA1K, t.slot, row, 0, t.position);
      i.k = e.value.Real();
      Use(i);
      return;
    }
    const int v = Operand(e);
    BcIns i = Make(col == kNoReg ? BC_SETA1 : BC_SETA2, t.slot, row, v, t.position);
    i.x = col;
    Use(i);
  }

  // ---- conditions ----

  // Emits a jump taken when the truth of `e` equals `when`; returns it for
  // patching.
  int Branch(const RToken& e, bool when, int pos, uint16_t message) {
    const int mark = top_;
    int at;
    // A comparison is joined with its jump, so no truth value is ever stored in a register. Other
    // expressions are evaluated and tested by JTRUE or JFALSE, which carry the message for a value
    // with no truth.
    const int cmp = e.kind == kNodeBinary ? CompareBase(e.index) : -1;
    if (cmp >= 0) {
      const RToken& L = e.Child(0);
      const RToken& R = e.Child(1);
      if (IsConstReal(R)) {
        const int l = Operand(L);
        BcIns i = Make(CompareBranch(cmp, when, BcForm::kBranchRK), l, 0, 0, R.position);
        i.k = R.value.Real();
        i.x = e.index;
        at = Use(i);
      } else {
        const int l = IsSimple(R) ? Operand(L) : Value(L);
        const int r = Operand(R);
        BcIns i = Make(CompareBranch(cmp, when, BcForm::kBranchRR), l, r, 0, R.position);
        i.x = e.index;
        at = Use(i);
      }
    } else {
      const int r = Operand(e);
      at = Use(Make(when ? BC_JTRUE : BC_JFALSE, r, 0, message, pos));
    }
    // The jump has consumed its operands, so both of its paths start with the same free registers.
    top_ = mark;
    return at;
  }

  // ---- statements ----

  void Stmt(const RToken& n) {
    const int mark = top_;
    switch (n.kind) {
      case kNodeBlock: {
        const int outer = statement_;
        for (const auto& c : n.children) {
          Note(c->position);
          Stmt(*c);
        }
        // Code emitted after the block, such as a loop's test, belongs to the enclosing statement
        // again.
        Note(outer);
        break;
      }
      case kNodeEmpty:
      case kNodeVar: break;
      case kNodeCall: Value(n); break;
      case kNodeAssign: Assign(n); break;
      case kNodeIf: If(n); break;
      case kNodeWhile: While(n); break;
      case kNodeDo: Do(n); break;
      case kNodeFor: For(n); break;
      case kNodeRepeat: Repeat(n); break;
      case kNodeExit: Emit(Make(BC_EXIT, 0, 0, 0, n.position)); break;
      case kNodeBreak: Break(); break;
      case kNodeContinue: Continue(); break;
      case kNodeWith: With(n); break;
      case kNodeReturn: Use(Make(BC_RETURN, Operand(n.Child(0)), 0, 0, n.position)); break;
      case kNodeSwitch: Switch(n); break;
      case kNodeCase: Fail(n.position, msg::kCaseOutsideSwitch); break;
      case kNodeDefault: Fail(n.position, msg::kDefaultOutsideSwitch); break;
      case kNodeGlobalvar: {
        BcIns i = Make(BC_GLOBALVAR, 0, 0, 0, n.position);
        i.p = &n;
        Emit(i);
        break;
      }
      default: Fail(n.position, msg::kStatementExpected); break;
    }
    // No temporary outlives its statement. Constructs that need one throughout their body, such as
    // the counter of repeat, rely on this running only after the body is compiled.
    top_ = mark;
  }

  void If(const RToken& n) {
    const int skip = Branch(n.Child(0), false, n.position, kMsgExpression);
    Stmt(n.Child(1));
    if (n.ChildCount() > 2) {
      const int over = Emit(Make(BC_JMP, 0, 0, 0, 0));
      Patch(skip, Here());
      Stmt(n.Child(2));
      Patch(over, Here());
    } else {
      Patch(skip, Here());
    }
  }

  // Body of a loop: the step budget first, then the statements.
  int LoopBody(const RToken& body, int pos) {
    // Loops jump back to the STEP itself, so each round is counted, including rounds of an empty
    // body.
    const int start = Here();
    Emit(Make(BC_STEP, 0, 0, 0, pos));
    Stmt(body);
    return start;
  }

  void While(const RToken& n) {
    // The condition is emitted twice: here to skip the loop altogether, and again below the body
    // to repeat it. Each round thus takes one conditional jump, and continue goes to the lower
    // copy.
    const int exit = Branch(n.Child(0), false, n.position, kMsgBoolean);
    controls_.push_back({Control::kLoop});
    const int body = LoopBody(n.Child(1), n.position);
    const int test = Here();
    Patch(Branch(n.Child(0), true, n.position, kMsgBoolean), body);
    Close(test, Here());
    Patch(exit, Here());
  }

  void Do(const RToken& n) {
    controls_.push_back({Control::kLoop});
    const int body = LoopBody(n.Child(0), n.position);
    const int test = Here();
    // The loop repeats while the until condition is false, so the body runs at least once.
    Patch(Branch(n.Child(1), false, n.position, kMsgBoolean), body);
    Close(test, Here());
  }

  // `i += k` followed by `i cmp limit`, for the fused step-and-test.
  bool FusedStep(const RToken& step, const RToken& cond, BcIns& out) {
    // Accepts only a local stepped by a constant and compared with a constant or another local.
    // For i += 1 with i < 10 the result has k = 1 and k2 = 10. Anything else leaves the loop to
    // the general sequence.
    if (step.kind != kNodeAssign || step.index != kTokAddAssign) return false;
    const RToken& t = step.Child(0);
    if (!IsPlainLocal(t) || !IsConstReal(step.Child(1))) return false;
    const int cmp = cond.kind == kNodeBinary && cond.index != kOpAssignEqual ? CompareBase(cond.index) : -1;
    if (cmp < 0) return false;
    const RToken& L = cond.Child(0);
    const RToken& R = cond.Child(1);
    if (!IsPlainLocal(L) || L.slot != t.slot) return false;
    if (IsConstReal(R)) {
      out = Make(ForStep(cmp, BcForm::kForK), t.slot, 0, 0, 0);
      out.k2 = R.value.Real();
    } else if (IsPlainLocal(R)) {
      out = Make(ForStep(cmp, BcForm::kForR), t.slot, R.slot, 0, 0);
    } else {
      return false;
    }
    out.k = step.Child(1).value.Real();
    return true;
  }

  void For(const RToken& n) {
    const RToken& cond = n.Child(1);
    const RToken& step = n.Child(2);
    Stmt(n.Child(0));
    const int exit = Branch(cond, false, n.position, kMsgExpression);
    controls_.push_back({Control::kLoop});
    const int body = LoopBody(n.Child(3), n.position);
    // A continue must still run the step, so its target is here and not at the test. With a fused
    // instruction this is that instruction.
    const int cont = Here();
    BcIns fused;
    int done = -1;
    if (FusedStep(step, cond, fused)) {
      // The fused instruction goes to the general sequence after it when an
      // operand is not a real.
      fused.j = body;
      const int at = Emit(fused);
      // The fused instruction has three ways on: to the body by j when the test holds, to this JMP
      // when the loop is over, and by x to the general sequence just behind it. It is emitted
      // without noting its local reads; the general sequence notes them.
      done = Emit(Make(BC_JMP, 0, 0, 0, 0));
      p_.code[at].x = Here();
    }
    Stmt(step);
    Patch(Branch(cond, true, n.position, kMsgExpression), body);
    if (done >= 0) Patch(done, Here());
    Close(cont, Here());
    Patch(exit, Here());
  }

  void Repeat(const RToken& n) {
    // Value always gives a temporary, so in repeat (n) the body can change n without changing the
    // number of rounds.
    const int counter = Value(n.Child(0));
    Emit(Make(BC_REPINIT, counter, counter, 0, n.position));
    // The first jump goes to the count test, so the body is not entered before the count has been
    // looked at.
    const int enter = Emit(Make(BC_JMP, 0, 0, 0, 0));
    controls_.push_back({Control::kLoop});
    const int body = LoopBody(n.Child(1), n.position);
    const int test = Here();
    Patch(enter, test);
    BcIns loop = Make(BC_REPLOOP, counter, 0, 0, n.position);
    loop.j = body;
    Emit(loop);
    Close(test, Here());
  }

  // Ends the innermost loop or switch: its continues go to `cont`, its
  // breaks to `end`.
  void Close(int cont, int end) {
    Control c = std::move(controls_.back());
    controls_.pop_back();
    PatchAll(c.continues, cont);
    PatchAll(c.breaks, end);
  }

  void Break() {
    // Works outwards from the innermost construct. A break in a with inside a loop becomes
    // WITHBREAK followed by the loop's JMP; the JMP runs only if the with lets the break pass.
    // With no loop or switch around it, the last instruction is EXIT.
    for (size_t k = controls_.size(); k-- > 0;) {
      Control& c = controls_[k];
      if (c.kind == Control::kWith) {
        // A with over several instances ends; over one instance the break
        // passes on to the enclosing code.
        BcIns i = Make(BC_WITHBREAK, 0, 0, 0, 0);
        i.x = c.with_state;
        c.breaks.push_back(Emit(i));
        continue;
      }
      c.breaks.push_back(Emit(Make(BC_JMP, 0, 0, 0, 0)));
      return;
    }
    Emit(Make(BC_EXIT, 0, 0, 0, 0));
  }

  void Continue() {
    for (size_t k = controls_.size(); k-- > 0;) {
      Control& c = controls_[k];
      // A switch is not a target of continue, so its continues list stays empty and Switch patches
      // only its breaks. In a with, continue moves on to the next instance.
      if (c.kind == Control::kSwitch) continue;
      c.continues.push_back(Emit(Make(BC_JMP, 0, 0, 0, 0)));
      return;
    }
    Emit(Make(BC_EXIT, 0, 0, 0, 0));
  }

  void With(const RToken& n) {
    const int target = Value(n.Child(0));
    // The nesting depth numbers the state: a with inside another gets its own, while two in a row
    // share one. The program reserves as many states as the deepest nesting needs.
    const int state = with_depth_++;
    p_.with_states = std::max(p_.with_states, with_depth_);
    BcIns begin = Make(BC_WITH, target, 0, 0, n.position);
    begin.x = state;
    const int at = Emit(begin);
    Control c{Control::kWith};
    c.with_state = state;
    controls_.push_back(std::move(c));
    // The body starts without a STEP, so moving through the instances does not itself draw on the
    // step budget.
    const int body = Here();
    Stmt(n.Child(1));
    const int next = Here();
    BcIns i = Make(BC_WITHNEXT, 0, 0, 0, n.position);
    i.x = state;
    i.j = body;
    Emit(i);
    Control w = std::move(controls_.back());
    controls_.pop_back();
    PatchAll(w.continues, next);
    PatchAll(w.breaks, Here());
    // BC_WITH jumps to the same place where the breaks end, past WITHNEXT, so the body and the
    // advance are both skipped.
    Patch(at, Here());
    --with_depth_;
  }

  void Switch(const RToken& n) {
    // The value needs its own copy because it is compared again for each label, and evaluating a
    // label could change the variable it came from.
    const int value = Value(n.Child(0));
    // All label tests are emitted first, in order, and the statements follow in one run. A case
    // without a break therefore falls through into the next one with no extra code.
    std::vector<std::pair<int, size_t>> entries;  // jump, child index it enters at
    for (size_t k = 1; k < n.ChildCount(); ++k) {
      const RToken& label = n.Child(k);
      if (label.kind == kNodeDefault) {
        entries.push_back({Emit(Make(BC_JMP, 0, 0, 0, 0)), k + 1});
        // Cases after the default are never tested, but their statements are still compiled below
        // and can be reached by falling through.
        break;  // the scan stops at the first default
      }
      if (label.kind != kNodeCase) continue;
      const int mark = top_;
      const int l = Value(label.Child(0));
      entries.push_back({Emit(Make(BC_JSAME, value, l, 0, label.position)), k + 1});
      top_ = mark;
    }
    controls_.push_back({Control::kSwitch});
    // The way out when no label matches; it is patched together with the breaks.
    controls_.back().breaks.push_back(Emit(Make(BC_JMP, 0, 0, 0, 0)));
    // One element more than there are children, so that a label standing last, which enters at k +
    // 1, lands on the end. Labels in a row, such as case 1: case 2:, emit nothing and so share one
    // start.
    std::vector<int> starts(n.ChildCount() + 1, -1);
    for (size_t k = 1; k < n.ChildCount(); ++k) {
      starts[k] = Here();
      const RToken& s = n.Child(k);
      if (s.kind == kNodeCase || s.kind == kNodeDefault) continue;
      Note(s.position);
      Stmt(s);
    }
    starts[n.ChildCount()] = Here();
    for (const auto& [jump, child] : entries) Patch(jump, starts[child]);
    Control c = std::move(controls_.back());
    controls_.pop_back();
    PatchAll(c.breaks, Here());
  }

  CCode& code_;
  BcProgram& p_;
  int top_ = 0;
  int with_depth_ = 0;
  int statement_ = 0;
  // Local reads handed out by Operand and not yet tied to an instruction. The first member is a
  // placeholder until Use supplies the instruction's number.
  std::vector<BcLocalRead> pending_;
  std::vector<Control> controls_;
};

}  // namespace

int StatementAt(const BcProgram& program, int at) {
  const auto& list = program.statements;
  // Finds the last entry that starts at or before `at`. With entries at 0 and 4, instruction 3
  // belongs to the first and 4 to the second. Without such an entry the position is 0.
  auto it = std::upper_bound(list.begin(), list.end(), at,
                             [](int value, const std::pair<int32_t, int32_t>& e) { return value < e.first; });
  return it == list.begin() ? 0 : std::prev(it)->second;
}

namespace {

bool IsFusedStep(int op) { return FormOf(op) == BcForm::kForK || FormOf(op) == BcForm::kForR; }

// The field j is not a jump target in every instruction (BC_CALLSL keeps a register there), so
// only these forms may have it redirected.
bool JumpsByJ(int op) {
  const BcForm form = FormOf(op);
  return form == BcForm::kJump || form == BcForm::kBranchRR || form == BcForm::kBranchRK || IsFusedStep(op);
}

// An ADD_RK or SUB_RK whose result the next instruction compares with a
// constant to branch becomes one instruction doing both (the do-until step,
// a while loop's last statement); the compare-branch stays in place for the
// slow path and for jumps to it.
void FuseStepAndTest(BcProgram& p) {
  for (size_t i = 0; i + 1 < p.code.size(); ++i) {
    BcIns& s = p.code[i];
    const BcIns& t = p.code[i + 1];
    // The branch must test the very register the addition wrote; otherwise the pair cannot become
    // one.
    if ((s.op != BC_ADD_RK && s.op != BC_SUB_RK) || t.a != s.a) continue;
    if (FormOf(t.op) != BcForm::kBranchRK) continue;
    const bool add = s.op == BC_ADD_RK;
    // For x -= 2 followed by a test of x, k stays 2 and k2 becomes -2, so a single adding
    // instruction serves both. The limit and the jump target are not copied; they stay in the
    // branch behind it.
    s.x = add ? kOpPlus : kOpMinus;
    s.k2 = add ? s.k : -s.k;  // a - k is exactly a + (-k)
    s.op = FusedAddJump(CompareFirst(t.op), BranchWhen(t.op));
  }
}

// The same program for runs without a step budget: a jump that lands on a
// loop's STEP lands after it, so that the rounds of a loop do not dispatch
// an instruction that does nothing. Instruction numbers stay the same.
void BuildUnbudgeted(BcProgram& p) {
  // Only the targets change in this copy. The STEP instructions stay in place, and code that falls
  // into a loop from above still passes one.
  p.unbudgeted = p.code;
  const int32_t size = static_cast<int32_t>(p.code.size());
  auto skip = [&](int32_t t) {
    while (t >= 0 && t < size && p.code[t].op == BC_STEP) ++t;
    return t;
  };
  for (BcIns& i : p.unbudgeted) {
    // Several STEPs in a row, as when a do loop begins directly with another, are all passed: with
    // STEPs at 7 and 8, a jump to 7 goes to 9.
    if (JumpsByJ(i.op)) i.j = skip(i.j);
    // A fused step has a second target in x, the general sequence for operands that are not reals.
    if (IsFusedStep(i.op)) i.x = skip(i.x);
  }
}

}  // namespace

void CompileBytecode(GameContext&, CCode& code) {
  auto program = std::make_unique<BcProgram>();
  if (code.root) {
    program->expression = code.kind == kCodeExpression;
    Compiler(code, *program).Program(*code.root, program->expression);
  }
  // This must wait until no more strings are added, and must come before BuildUnbudgeted, whose
  // copy takes over the pointers.
  for (BcIns& i : program->code)
    if (i.op == BC_LOADS) i.p = &program->strings[i.x];
  // Fusing comes before the copy so that both versions of the program contain the fused
  // instructions.
  FuseStepAndTest(*program);
  BuildUnbudgeted(*program);
  // The program is handed over only when complete. If compiling throws, for example for too many
  // registers, code.program is left as it was.
  code.program = std::move(program);
}

}  // namespace ludora
