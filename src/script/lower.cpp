// Lowering: after the last compiler pass every variable and call node gets
// its resolved slots (the frame slot of a `var` local, the argument number,
// the built-in entry), which the bytecode compiler reads.
#include <algorithm>

#include "script/code.h"
#include "script/compiler.h"
#include "script/functions.h"
#include "script/variables.h"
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
}

void Lower(RToken& n, CCode& code) {
  if (n.kind == kNodeVar) {
    for (auto& child : n.children) LocalSlot(code, child->index);
  }
  for (auto& child : n.children) Lower(*child, code);
  switch (n.kind) {
    case kNodeVariable:
    case kNodeConstVariable: LowerVariable(n, code); break;
    case kNodeCall:
      if (n.index < kScriptFunctionBase && Functions().Has(n.index)) n.bound = &Functions().At(n.index);
      break;
    default: break;
  }
}

}  // namespace

void LowerCode(GameContext&, CCode& code) {
  code.local_ids.clear();
  if (code.root) Lower(*code.root, code);
}

}  // namespace ludora
