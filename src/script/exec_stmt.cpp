// Statements: blocks, conditionals, loops, with, switch, return and the
// declarations.
#include "script/exec_internal.h"
#include "script/instance.h"

namespace ludora {
namespace {

// Each statement is noted as it starts, so that an error that unwinds it
// (out of memory) can name it.
int ExecBlock(const RToken& n, ExecContext& c) {
  // The position of the enclosing statement goes back on each way out except an error, so a later
  // fault in the outer statement is not blamed on the last one run here.
  const int outer = c.statement;
  for (const auto& child : n.children) {
    c.statement = child->position;
    const int r = child->exec(*child, c);
    if (r == kExecError) return r;  // the failing statement stays noted
    if (r != kExecNormal) {
      c.statement = outer;
      return r;
    }
  }
  c.statement = outer;
  return kExecNormal;
}

int ExecEmpty(const RToken&, ExecContext&) { return kExecNormal; }
int ExecExit(const RToken&, ExecContext&) { return kExecExit; }
int ExecBreak(const RToken&, ExecContext&) { return kExecBreak; }
int ExecContinue(const RToken&, ExecContext&) { return kExecContinue; }

int ExecCall(const RToken& n, ExecContext& c) {
  RValue discarded;
  return n.eval(n, c, discarded) ? kExecNormal : kExecError;
}

// The branch's result code is passed on as it is, so a break inside an if reaches the loop around
// it. Child 2, the else branch, may be absent.
int ExecIf(const RToken& n, ExecContext& c) {
  bool truth;
  if (!EvalCondition(n.Child(0), c, n.position, "Expression expected", truth)) return kExecError;
  if (truth) return n.Child(1).exec(n.Child(1), c);
  if (n.ChildCount() > 2) return n.Child(2).exec(n.Child(2), c);
  return kExecNormal;
}

// Continue needs no case of its own: it leads to the next test of the condition. TakeStep comes
// before the body in each round, so even a loop with an empty body passes through it and can be
// ended there with an error.
int ExecWhile(const RToken& n, ExecContext& c) {
  const RToken& cond = n.Child(0);
  const RToken& body = n.Child(1);
  for (;;) {
    bool truth;
    if (!EvalCondition(cond, c, n.position, "Boolean expression expected", truth)) return kExecError;
    if (!truth) return kExecNormal;
    if (!TakeStep(c, n.position)) return kExecError;
    const int r = body.exec(body, c);
    if (r == kExecBreak) return kExecNormal;
    if (r != kExecNormal && r != kExecContinue) return r;
  }
}

// Repeats until the condition is true, the reverse of ExecWhile, and tests it only after the body.
// Continue goes on to the test, not straight back to the body.
int ExecDo(const RToken& n, ExecContext& c) {
  const RToken& body = n.Child(0);
  const RToken& cond = n.Child(1);
  for (;;) {
    if (!TakeStep(c, n.position)) return kExecError;
    const int r = body.exec(body, c);
    if (r == kExecBreak) return kExecNormal;
    if (r != kExecNormal && r != kExecContinue) return r;
    bool truth;
    if (!EvalCondition(cond, c, n.position, "Boolean expression expected", truth)) return kExecError;
    if (truth) return kExecNormal;
  }
}

// The step also runs after a continue, so a counter still advances. Init and step are statements
// themselves: a code other than normal from either one leaves the loop and goes to the caller
// unchanged.
int ExecFor(const RToken& n, ExecContext& c) {
  const RToken& init = n.Child(0);
  const RToken& cond = n.Child(1);
  const RToken& step = n.Child(2);
  const RToken& body = n.Child(3);
  int r = init.exec(init, c);
  if (r != kExecNormal) return r;
  for (;;) {
    bool truth;
    if (!EvalCondition(cond, c, n.position, "Expression expected", truth)) return kExecError;
    if (!truth) return kExecNormal;
    if (!TakeStep(c, n.position)) return kExecError;
    r = body.exec(body, c);
    if (r == kExecBreak) return kExecNormal;
    if (r != kExecNormal && r != kExecContinue) return r;
    r = step.exec(step, c);
    if (r != kExecNormal) return r;
  }
}

int ExecRepeat(const RToken& n, ExecContext& c) {
  const RToken& count = n.Child(0);
  const RToken& body = n.Child(1);
  RValue s;
  const RValue* v = count.eval(count, c, s);
  if (v == nullptr) return kExecError;
  if (v->IsString()) return FailExec(c, n.position, "Repeat count must be a number");
  // The count is evaluated once, so a body that changes the variables behind it does not change
  // the number of rounds. The clamp turns a negative count such as -3 into 0, and the body is
  // skipped.
  const int64_t times = RoundClamped(v->Real(), 0, INT64_MAX);
  for (int64_t i = 0; i < times; ++i) {
    if (!TakeStep(c, n.position)) return kExecError;
    const int r = body.exec(body, c);
    if (r == kExecBreak) return kExecNormal;
    if (r != kExecNormal && r != kExecContinue) return r;
  }
  return kExecNormal;
}

int ExecReturn(const RToken& n, ExecContext& c) {
  const RToken& e = n.Child(0);
  RValue s;
  const RValue* v = e.eval(e, c, s);
  if (v == nullptr) return kExecError;
  // A result built in s can be moved out; otherwise v points at storage owned elsewhere, such as a
  // variable, and must be copied. The kExecExit below then unwinds blocks and loops just as an
  // exit statement does.
  if (v == &s) *c.result = std::move(s);
  else *c.result = *v;
  return kExecExit;
}

// Nothing is left for run time: Lower has already given each declared name its place in local_ids.
int ExecVar(const RToken&, ExecContext&) { return kExecNormal; }

// Takes effect when it is reached: from then on a plain use of the name goes to the global list
// instead of self.
int ExecGlobalvar(const RToken& n, ExecContext& c) {
  for (const auto& child : n.children) c.rt.globals.DeclareGlobal(child->index);
  return kExecNormal;
}

// Reached only when a label is run as an ordinary statement, since ExecSwitch skips the labels
// among its own children.
int ExecCase(const RToken& n, ExecContext& c) {
  return FailExec(c, n.position, "Case statement only allowed inside switch statement.");
}
int ExecDefault(const RToken& n, ExecContext& c) {
  return FailExec(c, n.position, "Default statement only allowed inside switch statement.");
}
int ExecNotStatement(const RToken& n, ExecContext& c) { return FailExec(c, n.position, "Statement expected."); }

// Labels match by kind and exact value: no tolerance for reals.
bool SameValue(const RValue& a, const RValue& b) {
  if (a.kind() != b.kind()) return false;
  return a.IsReal() ? a.Real() == b.Real() : a.Text() == b.Text();
}

int ExecSwitch(const RToken& n, ExecContext& c) {
  const RToken& e = n.Child(0);
  RValue value;
  const RValue* v = e.eval(e, c, value);
  if (v == nullptr) return kExecError;
  // Label expressions may run code that changes the variable v points at, so the value is copied
  // before the first label is tried.
  if (v != &value) value = *v;
  // Child index where execution begins; 0 means no match, which is free because child 0 is the
  // expression. With children e, case 1, a, case 2, b, case 3, c and the value 2, the label at k =
  // 3 matches, start becomes 4, b runs, the label at 5 is skipped and c runs too unless b breaks.
  // Labels are tried in order and a default ends the search where it stands.
  size_t start = 0;
  for (size_t k = 1; k < n.ChildCount() && start == 0; ++k) {
    const RToken& label = n.Child(k);
    if (label.kind == kNodeDefault) {
      start = k + 1;
    } else if (label.kind == kNodeCase) {
      const RToken& le = label.Child(0);
      RValue s;
      const RValue* lv = le.eval(le, c, s);
      if (lv == nullptr) return kExecError;
      if (SameValue(value, *lv)) start = k + 1;
    }
  }
  if (start == 0) return kExecNormal;
  for (size_t k = start; k < n.ChildCount(); ++k) {
    const RToken& s = n.Child(k);
    if (s.kind == kNodeCase || s.kind == kNodeDefault) continue;
    // The switch runs its children without ExecBlock, so it has to note each statement itself.
    c.statement = s.position;
    const int r = s.exec(s, c);
    if (r == kExecBreak) return kExecNormal;
    if (r != kExecNormal) return r;
  }
  return kExecNormal;
}

// The body once for one instance, as self, with the enclosing self as other.
int WithOne(const RToken& body, ExecContext& c, CInstance* inst) {
  CInstance* saved_self = c.self;
  CInstance* saved_other = c.other;
  c.other = c.self;
  c.self = inst;
  const int r = body.exec(body, c);
  // Restored whatever the body returned, errors included, so callers can go on using c.self and
  // c.other.
  c.self = saved_self;
  c.other = saved_other;
  return r;
}

// The body for each instance of a snapshot taken now: instances destroyed or
// deactivated since are skipped, instances created meanwhile are not visited.
int WithEach(const RToken& body, ExecContext& c, int object_or_all) {
  if (c.game.host == nullptr) return kExecNormal;
  const size_t depth = static_cast<size_t>(c.rt.with_depth);
  if (c.rt.with_buffers.size() <= depth) c.rt.with_buffers.resize(depth + 1);
  // The buffer is swapped into a local vector because a nested with may resize with_buffers while
  // this loop is still iterating. Swapping it back at the end keeps its capacity for the next with
  // at the same depth.
  std::vector<CInstance*> list;
  list.swap(c.rt.with_buffers[depth]);
  list.clear();
  c.game.host->CollectInstances(object_or_all, list);
  ++c.rt.with_depth;
  int result = kExecNormal;
  for (CInstance* inst : list) {
    if (!inst->Alive()) continue;
    const int r = WithOne(body, c, inst);
    if (r == kExecBreak) break;
    if (r != kExecNormal && r != kExecContinue) {
      result = r;
      break;
    }
  }
  // Both ways out of the loop are breaks, so the depth is lowered again for errors and exits as
  // well.
  --c.rt.with_depth;
  list.clear();
  c.rt.with_buffers[depth].swap(list);
  return result;
}

int ExecWith(const RToken& n, ExecContext& c) {
  const RToken& e = n.Child(0);
  const RToken& body = n.Child(1);
  RValue s;
  const RValue* v = e.eval(e, c, s);
  if (v == nullptr) return kExecError;
  if (v->IsString()) return FailExec(c, n.position, "Object id expected");
  const int target = SpecifierOf(v->Real());
  CInstance* single = nullptr;
  switch (target) {
    case kSelf:
    case kNotGiven: single = c.self; break;
    case kOther: single = c.other; break;
    case kAll: return WithEach(body, c, kAll);
    case kNoone: return kExecNormal;
    case kGlobal: return FailExec(c, n.position, "Cannot use global in with statement.");
    case kLocal: return FailExec(c, n.position, "Cannot use local in with statement.");
    default:
      // Ids from 100000 up name a single instance, smaller non-negative numbers an object: 100005
      // goes to FindInstance, 7 to WithEach. An instance that is not found means no rounds, not an
      // error.
      if (target >= 100000) {
        single = c.game.host ? c.game.host->FindInstance(target) : nullptr;
        if (single == nullptr) return kExecNormal;
      } else if (target >= 0) {
        return WithEach(body, c, target);
      } else {
        return kExecNormal;
      }
  }
  // One instance: break and exit pass on to the enclosing code.
  const int r = WithOne(body, c, single);
  return r == kExecContinue ? kExecNormal : r;
}

}  // namespace

// Tries the real-only path first. A false from num is not an error: the expression is then
// evaluated again through eval, which gives the value or reports the fault. A num handler must
// therefore leave no effects behind when it declines.
bool EvalCondition(const RToken& expr, ExecContext& c, int position, const char* message, bool& truth) {
  double d;
  if (expr.num != nullptr && expr.num(expr, c, d)) {
    truth = IsTrue(d);
    return true;
  }
  RValue s;
  const RValue* v = expr.eval(expr, c, s);
  if (v == nullptr) return false;
  if (v->IsString()) {
    FailExec(c, position, message);
    return false;
  }
  truth = IsTrue(v->Real());
  return true;
}

// Lower calls this for each node after its children are done. Expressions therefore get
// ExecNotStatement, and PickAssignExec can rely on the slot and binding of its target.
ExecFn PickStatementExec(const RToken& n) {
  switch (n.kind) {
    case kNodeBlock: return &ExecBlock;
    case kNodeEmpty: return &ExecEmpty;  // a lone `;` does nothing
    case kNodeCall: return &ExecCall;
    case kNodeAssign: return PickAssignExec(n);
    case kNodeIf: return &ExecIf;
    case kNodeWhile: return &ExecWhile;
    case kNodeDo: return &ExecDo;
    case kNodeFor: return &ExecFor;
    case kNodeRepeat: return &ExecRepeat;
    case kNodeExit: return &ExecExit;
    case kNodeBreak: return &ExecBreak;
    case kNodeContinue: return &ExecContinue;
    case kNodeWith: return &ExecWith;
    case kNodeReturn: return &ExecReturn;
    case kNodeSwitch: return &ExecSwitch;
    case kNodeCase: return &ExecCase;
    case kNodeDefault: return &ExecDefault;
    case kNodeVar: return &ExecVar;
    case kNodeGlobalvar: return &ExecGlobalvar;
    default: return &ExecNotStatement;
  }
}

}  // namespace ludora
