// Lowering: after the last compiler pass every node gets the handler that
// fits its kind, operator, storage and operands, plus its resolved slots.
#include <algorithm>

#include "script/compiler.h"
#include "script/exec_internal.h"
#include "script/functions.h"
#include "script/variables_builtin.h"

namespace ludora {
namespace {

int LocalSlot(CCode& code, int id) {
  auto& ids = code.local_ids;
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) return static_cast<int>(it - ids.begin());
  ids.push_back(id);
  return static_cast<int>(ids.size()) - 1;
}

bool IsLocalNode(const RToken& n) {
  if (n.kind == kNodeConstVariable) return n.instance == kLocal;
  const RToken& inst = n.Child(0);
  return inst.kind == kNodeConstant && inst.value.IsReal() && SpecifierOf(inst.value.Real()) == kLocal;
}

void LowerVariable(RToken& n, CCode& code) {
  if (n.index < kBuiltinVariableLimit) {
    n.bound = BuiltinVariables().At(n.index);
    for (int k = 0; k < 16; ++k)
      if (n.index == ArgumentVariableId(k)) n.slot = k;
  } else if (IsLocalNode(n)) {
    n.slot = LocalSlot(code, n.index);
  }
  n.pure = std::all_of(n.children.begin(), n.children.end(), [](const auto& c) { return c->pure; });
  n.num = PickVariableNum(n);
  n.eval = PickVariableEval(n);
}

void Lower(RToken& n, CCode& code) {
  if (n.kind == kNodeVar) {
    for (auto& child : n.children) LocalSlot(code, child->index);
  }
  for (auto& child : n.children) Lower(*child, code);
  n.eval = NotExpressionEval();
  switch (n.kind) {
    case kNodeConstant:
      n.eval = ConstantEval();
      n.pure = true;
      n.num = PickNum(n);
      break;
    case kNodeVariable:
    case kNodeConstVariable: LowerVariable(n, code); break;
    case kNodeUnary:
      n.pure = n.Child(0).pure;
      n.num = PickNum(n);
      n.eval = PickUnaryEval(n);
      break;
    case kNodeBinary:
      n.pure = n.Child(0).pure && n.Child(1).pure;
      // A left value read from a variable must be copied when the right
      // side may run code that changes it.
      n.slot = (n.Child(0).kind != kNodeConstant && !n.Child(1).pure) ? 1 : 0;
      n.num = PickNum(n);
      n.eval = PickBinaryEval(n);
      break;
    case kNodeCall:
      if (n.index < kScriptFunctionBase && Functions().Has(n.index)) n.bound = &Functions().At(n.index);
      n.eval = PickCallEval(n);
      break;
    default: break;
  }
  n.exec = PickStatementExec(n);
}

}  // namespace

void LowerCode(GameContext&, CCode& code) {
  code.local_ids.clear();
  if (code.root) Lower(*code.root, code);
}

}  // namespace ludora
