/*
 * Turns the text of a CCode into a tree of RToken nodes, then has it lowered and compiled to
 * bytecode. Run drives the first part: the lexer's tokens are resolved into t_, a
 * recursive-descent parser walks t_ through the cursor i_, and PostPass rewrites the finished tree
 * in place. An error is reported to the script runtime and a null node is returned; the parse
 * methods test Failed() to unwind from it. The runtime's error flag must therefore be clear before
 * Run starts, which CompileCode sees to.
 */
#include "script/compiler.h"

#include "script/bytecode.h"

#include <unordered_set>

#include "script/code.h"
#include "script/constants.h"
#include "script/errors.h"
#include "script/functions.h"
#include "script/lexer.h"
#include "script/messages.h"
#include "script/operators.h"
#include "script/variables_builtin.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

// These values share RToken2::kind with the lexer's token kinds, so they must differ from the
// keyword, operator and punctuation kinds that Resolve passes through.
enum ResolvedKind : int { kResConstant = 5, kResFunction = 6, kResVariable = 7 };

// A token after name resolution: index holds a function index or variable id, value a constant's
// value.
struct RToken2 {
  int kind = kTokEnd;
  int index = 0;
  RValue value;
  int position = 0;
};

using Node = std::unique_ptr<RToken>;

Node MakeNode(int kind, int position, int index = 0) {
  auto n = std::make_unique<RToken>();
  n->kind = kind;
  n->position = position;
  n->index = index;
  return n;
}

Node MakeConstant(RValue value, int position) {
  Node n = MakeNode(kNodeConstant, position);
  n->value = std::move(value);
  return n;
}

bool IsAssignOperator(int kind) {
  return kind == kTokAssign || (kind >= kTokAddAssign && kind <= kTokDivAssign) ||
         (kind >= kTokOrAssign && kind <= kTokXorAssign);
}

class Compiler {
 public:
  Compiler(GameContext& game, CCode& code) : game_(game), rt_(*game.script), code_(code) {}

  bool Run() {
    std::vector<RToken1> tokens = Lex(code_.Text());
    if (tokens.back().kind == kTokInvalid) {
      Error(tokens.back().position, msg::kUnexpectedSymbol);
      return false;
    }
    if (!Resolve(tokens)) return false;
    Node root = code_.kind == kCodeProgram ? ParseProgram() : ParseExpressionCode();
    if (Failed()) return false;
    PostPass(*root);
    if (Failed()) return false;
    // Stored only once all passes have succeeded, so a failed compile leaves code_.root as it was.
    code_.root = std::move(root);
    // An expression such as `2 + 3` has been folded to a single constant node by now, so its value
    // is copied out and the kind changes. Empty expression text ends here too, with the 0 from
    // ParseExpressionCode.
    if (code_.kind == kCodeExpression && code_.root->kind == kNodeConstant) {
      code_.kind = kCodeConstant;
      code_.value = code_.root->value;
    }
    return true;
  }

 private:
  bool Failed() const { return rt_.error_pending; }
  Node Error(int position, msg::Id message, std::string_view tail = {}) {
    ReportCodeError(rt_, code_, position, msg::With(message, tail));
    return nullptr;
  }

  // ---- name resolution ----

  bool Resolve(const std::vector<RToken1>& tokens) {
    t_.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
      const RToken1& tok = tokens[i];
      RToken2 r;
      r.kind = tok.kind;
      r.position = tok.position;
      if (tok.kind == kTokIdentifier) {
        // The next token decides: a name directly before `(` is looked up as a function only.
        // Other names are tried as constants first, then as built-in variables, and only then get
        // an id from variable_names, so a constant hides a variable of the same name.
        if (i + 1 < tokens.size() && tokens[i + 1].kind == kTokOpenParen) {
          r.kind = kResFunction;
          r.index = ResolveFunctionName(game_, tok.text);
          if (r.index < 0) {
            Error(tok.position, msg::kUnknownFunction, tok.text);
            return false;
          }
        } else if (ConstantValue(game_, tok.text, r.value)) {
          r.kind = kResConstant;
        } else {
          r.kind = kResVariable;
          r.index = BuiltinVariables().IndexOf(tok.text);
          if (r.index < 0) r.index = rt_.variable_names.IdOf(tok.text);
        }
      } else if (tok.kind == kTokNumber) {
        r.kind = kResConstant;
        r.value = RValue(NumberValue(tok.text));
      } else if (tok.kind == kTokString) {
        r.kind = kResConstant;
        r.value = RValue(std::string_view(tok.text));
      }
      t_.push_back(std::move(r));
    }
    return true;
  }

  // ---- token access ----

  const RToken2& Peek() const { return t_[i_]; }
  int PeekKind() const { return t_[i_].kind; }
  int Pos() const { return t_[i_].position; }
  // Stays put on kTokEnd, so the unchecked t_[i_] in the accessors can't run past a list that ends
  // with that token.
  void Advance() {
    if (t_[i_].kind != kTokEnd) ++i_;
  }

  // Guards the parser's recursion, so deeply nested text fails cleanly.
  struct Nesting {
    explicit Nesting(Compiler& c) : c_(c) { ++c_.depth_; }
    ~Nesting() { --c_.depth_; }
    // The limit itself is allowed: with kMaxCodeNesting at 1000, the 1001st open level fails.
    bool TooDeep() const { return c_.depth_ > kMaxCodeNesting; }
    Compiler& c_;
  };

  // Each operator of a left-associative chain (and each `.`) adds a level
  // to the tree, so chains count towards the nesting limit as well.
  struct ChainDepth {
    explicit ChainDepth(Compiler& c) : c_(c) {}
    ~ChainDepth() { c_.depth_ -= added_; }
    // `a + b + c` calls this twice, and depth_ stays two higher until the destructor subtracts
    // added_. The parser handles such a chain in a loop, but PostPass later recurses down its left
    // side, one call per operator.
    bool Deeper() {
      ++added_;
      return ++c_.depth_ > kMaxCodeNesting;
    }
    Compiler& c_;
    int added_ = 0;
  };

  // ---- programs and statements ----

  Node ParseProgram() {
    if (PeekKind() == kTokEnd) return MakeNode(kNodeEmptyProgram, Pos());
    // Without an opening brace the text is a list of statements gathered under one block. With
    // one, that block must be the whole program: `{ a = 1 } b = 2` fails with kProgramEndsEarly.
    if (PeekKind() != kTokBegin) {
      Node block = MakeNode(kNodeBlock, Pos());
      while (PeekKind() != kTokEnd && !Failed()) Add(*block, ParseStatement());
      return block;
    }
    Node block = ParseStatement();  // the one block, with any `;` after it
    if (!Failed() && PeekKind() != kTokEnd) return Error(Pos(), msg::kProgramEndsEarly);
    return block;
  }

  Node ParseExpressionCode() {
    if (PeekKind() == kTokEnd) return MakeConstant(RValue(0.0), Pos());
    return ParseExpression();  // anything after the expression is ignored
  }

  // A null child comes from a failed parse and is dropped, which leaves the parent short of
  // children. Check Failed() before indexing them.
  static void Add(RToken& parent, Node child) {
    if (child) parent.children.push_back(std::move(child));
  }

  // Also takes each `;` after the statement, so callers see the next real token: in `if a b = 1;
  // else c = 2` ParseIf finds the `else` directly.
  Node ParseStatement() {
    Nesting nest(*this);
    if (nest.TooDeep()) return Error(Pos(), msg::kNestingTooDeep);
    Node n = ParseStatementBody();
    while (!Failed() && PeekKind() == kTokSemicolon) Advance();
    return Failed() ? nullptr : std::move(n);
  }

  Node ParseStatementBody() {
    const int start = Pos();
    switch (PeekKind()) {
      case kTokEnd: return Error(start, msg::kUnexpectedEnd);
      case kResFunction: return ParseCall();
      case kTokBegin: return ParseBlock();
      case kTokIf: return ParseIf();
      case kTokWhile: return ParseLoop(kNodeWhile, kTokDo);
      case kTokDo: return ParseDo();
      case kTokFor: return ParseFor();
      case kTokRepeat: return ParseLoop(kNodeRepeat, 0);
      case kTokWith: return ParseLoop(kNodeWith, kTokDo);
      case kTokExit:
      case kTokBreak:
      case kTokContinue: {
        const int kind = PeekKind();  // the node kinds equal the keyword kinds
        Advance();
        return MakeNode(kind, start);
      }
      case kTokReturn: {
        Advance();
        Node n = MakeNode(kNodeReturn, Pos());
        Add(*n, ParseExpression());
        return n;
      }
      case kTokSwitch: return ParseSwitch();
      // A label is a statement of its own: the statements under it are its later siblings, not its
      // children. A switch node thus holds the tested value followed by a flat run of labels and
      // statements.
      case kTokCase: {
        Advance();
        Node n = MakeNode(kNodeCase, Pos());
        Add(*n, ParseExpression());
        if (Failed()) return nullptr;
        if (PeekKind() != kTokColon) return Error(Pos(), msg::kColonExpected);
        Advance();
        return n;
      }
      case kTokDefault: {
        Advance();
        Node n = MakeNode(kNodeDefault, Pos());
        if (PeekKind() != kTokColon) return Error(Pos(), msg::kColonExpected);
        Advance();
        return n;
      }
      case kTokVar:
      case kTokGlobalvar: return ParseDeclaration();
      // Covers a `;` where a statement should start, as in `for (; i < 3; i += 1)`; the empty node
      // keeps the later children at their usual places.
      case kTokSemicolon: {
        Advance();
        return MakeNode(kNodeEmpty, start);
      }
      default: return ParseAssignment();
    }
  }

  Node ParseBlock() {
    Advance();  // `{` or begin
    Node block = MakeNode(kNodeBlock, Pos());
    while (PeekKind() != kTokEndBlock && PeekKind() != kTokEnd && !Failed()) Add(*block, ParseStatement());
    if (Failed()) return nullptr;
    if (PeekKind() != kTokEndBlock) return Error(Pos(), msg::kCloseBraceExpected);
    Advance();
    return block;
  }

  // Children are the condition, the statement and, if present, the else statement. The innermost
  // open `if` takes the `else`: in `if a if b c = 1 else d = 2` it belongs to `b`.
  Node ParseIf() {
    Advance();
    Node n = MakeNode(kNodeIf, Pos());
    Add(*n, ParseExpression());
    if (PeekKind() == kTokThen) Advance();
    if (!Failed()) Add(*n, ParseStatement());
    if (!Failed() && PeekKind() == kTokElse) {
      Advance();
      Add(*n, ParseStatement());
    }
    return Failed() ? nullptr : std::move(n);
  }

  // while / repeat / with: keyword, expression, optional `do`, statement.
  Node ParseLoop(int kind, int optional_keyword) {
    Advance();
    Node n = MakeNode(kind, Pos());
    Add(*n, ParseExpression());
    // 0 means that no keyword may be skipped, so in `repeat 3 do` the `do` starts a do-until
    // statement.
    if (optional_keyword != 0 && PeekKind() == optional_keyword) Advance();
    if (!Failed()) Add(*n, ParseStatement());
    return Failed() ? nullptr : std::move(n);
  }

  // Children are the statement, then the condition, the reverse of ParseLoop.
  Node ParseDo() {
    Advance();
    Node n = MakeNode(kNodeDo, Pos());
    Add(*n, ParseStatement());
    if (Failed()) return nullptr;
    if (PeekKind() != kTokUntil) return Error(Pos(), msg::kUntilExpected);
    Advance();
    Add(*n, ParseExpression());
    return Failed() ? nullptr : std::move(n);
  }

  // Children are start, condition, step and body. Condition and step can't be left out:
  // ParseStatement takes every `;` after the start, so in `for (i = 0;; i += 1)` the `i` is read
  // as the condition and the parse fails at `+=`.
  Node ParseFor() {
    Advance();
    Node n = MakeNode(kNodeFor, Pos());
    if (PeekKind() != kTokOpenParen) return Error(Pos(), msg::kOpenParenExpected);
    Advance();
    Add(*n, ParseStatement());
    if (!Failed() && PeekKind() == kTokSemicolon) Advance();
    if (!Failed()) Add(*n, ParseExpression());
    if (!Failed() && PeekKind() == kTokSemicolon) Advance();
    if (!Failed()) Add(*n, ParseStatement());
    if (Failed()) return nullptr;
    if (PeekKind() != kTokCloseParen) return Error(Pos(), msg::kCloseParenExpected);
    Advance();
    Add(*n, ParseStatement());
    return Failed() ? nullptr : std::move(n);
  }

  Node ParseSwitch() {
    Advance();
    Node n = MakeNode(kNodeSwitch, Pos());
    Add(*n, ParseExpression());
    if (Failed()) return nullptr;
    if (PeekKind() != kTokBegin) return Error(Pos(), msg::kOpenBraceExpected);
    Advance();
    while (PeekKind() != kTokEndBlock && PeekKind() != kTokEnd && !Failed()) Add(*n, ParseStatement());
    if (Failed()) return nullptr;
    if (PeekKind() != kTokEndBlock) return Error(Pos(), msg::kCloseBraceExpected);
    Advance();
    return n;
  }

  // Each name becomes a child node with the variable id in index, where PostPass picks it up.
  // Commas are optional, so `var a b` declares two. The first token that isn't a variable ends the
  // list, so `var a = 1` fails at the `=`, which can't start a statement.
  Node ParseDeclaration() {
    const int kind = PeekKind() == kTokVar ? kNodeVar : kNodeGlobalvar;
    Advance();
    Node n = MakeNode(kind, Pos());
    while (PeekKind() == kResVariable) {
      if (Peek().index < kBuiltinVariableLimit) return Error(Pos(), msg::kRedeclareBuiltin);
      n->children.push_back(MakeNode(kNodeConstant, Pos(), Peek().index));
      Advance();
      if (PeekKind() == kTokComma) Advance();
    }
    return n;
  }

  // Parsing the target as a postfix expression admits forms like `a.b[2] = 1`. The kind test works
  // only because it runs before PostPass, which turns some variables into kNodeConstVariable.
  Node ParseAssignment() {
    const int start = Pos();
    Node target = ParsePostfix();
    if (Failed()) return nullptr;
    if (target->kind != kNodeVariable) return Error(start, msg::kVariableNameExpected);
    const int op = PeekKind();
    if (!IsAssignOperator(op)) return Error(Pos(), msg::kAssignmentExpected);
    Advance();
    Node n = MakeNode(kNodeAssign, start, op == kTokAssign ? kTokAssign : op);
    n->children.push_back(std::move(target));
    Add(*n, ParseExpression());
    return Failed() ? nullptr : std::move(n);
  }

  // ---- expressions ----

  static int Level(int op) {
    // Binding strength by token kind, from 1 (loosest) to 6 (tightest). 0 means no binary operator
    // and ends the loop in ParseLevel, so an operator not entered here would end the expression in
    // front of it.
    switch (op) {
      case 201: case 202: case 216: return 1;
      case 101: case 204: case 205: case 206: case 207: case 208: case 209: return 2;
      case 217: case 218: case 219: return 3;
      case 221: case 222: return 4;
      case 210: case 211: return 5;
      case 212: case 213: case 214: case 215: return 6;
      default: return 0;
    }
  }

  Node ParseExpression() { return ParseLevel(1); }

  // Each level reads its operands from the next tighter one. For `a 210 b 212 c`, level 5 reads
  // `a`, sees 210 and asks level 6 for the right side, which takes `b 212 c` whole. Operators of
  // one level group to the left.
  Node ParseLevel(int level) {
    if (level > 6) return ParsePostfix();
    Node left = ParseLevel(level + 1);
    ChainDepth chain(*this);
    while (!Failed() && Level(PeekKind()) == level) {
      const int op = PeekKind();
      if (chain.Deeper()) return Error(Pos(), msg::kNestingTooDeep);
      Advance();
      Node right = ParseLevel(level + 1);
      if (Failed()) return nullptr;
      Node bin = MakeNode(kNodeBinary, left->position, op);
      bin->children.push_back(std::move(left));
      bin->children.push_back(std::move(right));
      left = std::move(bin);
    }
    return Failed() ? nullptr : std::move(left);
  }

  // In `a.b.c`, `a` becomes children[0] of `b`, and `b` becomes children[0] of `c`, so the last
  // name is the outermost node. The left side replaces the kNotGiven constant that ParseVariable
  // puts in that slot.
  Node ParsePostfix() {
    Node e = ParsePrimary();
    ChainDepth chain(*this);
    while (!Failed() && PeekKind() == kTokDot) {
      if (chain.Deeper()) return Error(Pos(), msg::kNestingTooDeep);
      Advance();
      if (PeekKind() != kResVariable) return Error(Pos(), msg::kVariableNameExpected);
      Node v = ParseVariable();
      if (Failed()) return nullptr;
      v->position = e->position;
      v->children[0] = std::move(e);
      e = std::move(v);
    }
    return Failed() ? nullptr : std::move(e);
  }

  Node ParsePrimary() {
    // Each parenthesis, unary operator, index and argument comes back through here, so this guard
    // bounds the recursion of expressions.
    Nesting nest(*this);
    if (nest.TooDeep()) return Error(Pos(), msg::kNestingTooDeep);
    const int start = Pos();
    switch (PeekKind()) {
      case 203: case 210: case 211: case 220: {
        const int op = PeekKind();
        Advance();
        Node n = MakeNode(kNodeUnary, start, op);
        // The operand takes its `.` and index parts but no binary operator: a unary operator
        // before `a.b * c` applies to `a.b` alone.
        Add(*n, ParsePostfix());
        return Failed() ? nullptr : std::move(n);
      }
      case kTokOpenParen: {
        Advance();
        Node e = ParseExpression();
        if (Failed()) return nullptr;
        if (PeekKind() != kTokCloseParen) return Error(Pos(), msg::kCloseParenExpected);
        Advance();
        return e;
      }
      case kResConstant: {
        Node n = MakeConstant(Peek().value, start);
        Advance();
        return n;
      }
      case kResFunction: return ParseCall();
      case kResVariable: return ParseVariable();
      default: return Error(start, msg::kUnexpectedSymbolInExpression);
    }
  }

  Node ParseCall() {
    Node n = MakeNode(kNodeCall, Pos(), Peek().index);
    Advance();
    Advance();  // `(`: a function token is always followed by one
    if (PeekKind() == kTokCloseParen) {
      return CheckArgumentCount(std::move(n));
    }
    for (;;) {
      Add(*n, ParseExpression());
      if (Failed()) return nullptr;
      if (PeekKind() == kTokComma) {
        Advance();
        // A comma just before the closing parenthesis adds nothing: `f(a, )` has one argument.
        if (PeekKind() == kTokCloseParen) break;
        continue;
      }
      if (PeekKind() == kTokCloseParen) break;
      if (PeekKind() == kTokEnd) return Error(Pos(), msg::kCloseParenExpected);
      return Error(Pos(), msg::kCommaOrCloseParenExpected);
    }
    return CheckArgumentCount(std::move(n));
  }

  // At the closing parenthesis, which it consumes.
  Node CheckArgumentCount(Node n) {
    const int count = static_cast<int>(n->children.size());
    const int declared = FunctionArgumentCount(game_, n->index);
    // Sixteen arguments are the most a call may have, even with kAnyArgumentCount; otherwise the
    // count must match the declared one.
    if (count >= 17 || (declared != kAnyArgumentCount && declared != count))
      return Error(Pos(), msg::kWrongArgumentCount);
    Advance();
    return n;
  }

  // children[0] is the slot for the instance and indices start at children[1], two at most. `a[]`
  // gives the same shape of node as `a`.
  Node ParseVariable() {
    Node n = MakeNode(kNodeVariable, Pos(), Peek().index);
    Advance();
    n->children.push_back(MakeConstant(RValue(static_cast<double>(kNotGiven)), Pos()));
    if (PeekKind() != kTokOpenBracket) return n;
    Advance();
    if (PeekKind() == kTokCloseBracket) {
      Advance();
      return n;
    }
    for (;;) {
      if (n->children.size() == 3) return Error(Pos(), msg::kTooManyDimensions);
      Add(*n, ParseExpression());
      if (Failed()) return nullptr;
      if (PeekKind() == kTokComma) {
        Advance();
        if (PeekKind() == kTokCloseBracket) break;
        continue;
      }
      if (PeekKind() == kTokCloseBracket) break;
      if (PeekKind() == kTokEnd) return Error(Pos(), msg::kCloseBracketExpected);
      return Error(Pos(), msg::kCommaOrCloseBracketExpected);
    }
    Advance();
    return n;
  }

  // ---- post pass: children first, in source order ----

  void PostPass(RToken& n) {
    // Children go first so that folding works upward: in `2 + 3 * 4` the product is already 12
    // when the sum is looked at. The order matters for `var` too, as a declaration binds only the
    // uses that come after it.
    for (auto& child : n.children) {
      PostPass(*child);
      if (Failed()) return;
    }
    switch (n.kind) {
      case kNodeVar:
        for (auto& child : n.children) declared_locals_.insert(child->index);
        break;
      case kNodeVariable: PostVariable(n); break;
      case kNodeUnary: FoldUnary(n); break;
      case kNodeBinary: FoldBinary(n); break;
      default: break;
    }
  }

  void PostVariable(RToken& n) {
    RToken& inst = *n.children[0];
    if (inst.kind != kNodeConstant) return;
    // Only a declared name whose instance is still kNotGiven becomes a local: `global.x` keeps -5
    // even after `var x`.
    if (inst.value.IsReal() && inst.value.Real() == static_cast<double>(kNotGiven) && declared_locals_.contains(n.index))
      inst.value = RValue(static_cast<double>(kLocal));
    // A variable with indices stays kNodeVariable, since its index expressions are still needed.
    if (n.children.size() != 1) return;
    if (inst.value.IsString()) {
      Error(n.position, msg::kLeftSideNotReal);
      return;
    }
    // The rounded specifier moves into the node itself: `self.x` ends as kind 8 with instance -1.
    n.kind = kNodeConstVariable;
    n.instance = RoundToInt32(inst.value.Real());
  }

  // The value must not refer to an operand, because clearing the children destroys the nodes it
  // was computed from.
  void ReplaceWithConstant(RToken& n, RValue value) {
    n.kind = kNodeConstant;
    n.value = std::move(value);
    n.children.clear();
  }

  void FoldUnary(RToken& n) {
    const RToken& operand = *n.children[0];
    if (operand.kind != kNodeConstant) return;
    RValue v = operand.value;
    msg::Id error{};
    // A constant operation that fails stops the compile, even in a branch that would never run.
    if (!UnaryOperation(n.index, v, &error)) {
      Error(operand.position, error);
      return;
    }
    ReplaceWithConstant(n, std::move(v));
  }

  void FoldBinary(RToken& n) {
    const RToken& left = *n.children[0];
    const RToken& right = *n.children[1];
    // Since chains group to the left, `1 + 2 + x` folds to `3 + x`, while `x + 1 + 2` stays whole
    // because its left side contains x.
    if (left.kind != kNodeConstant || right.kind != kNodeConstant) return;
    RValue v = left.value;
    msg::Id error{};
    if (!BinaryOperation(n.index, v, right.value, &error)) {
      Error(right.position, error);
      return;
    }
    ReplaceWithConstant(n, std::move(v));
  }

  GameContext& game_;
  ScriptRuntime& rt_;
  CCode& code_;
  std::vector<RToken2> t_;
  size_t i_ = 0;
  int depth_ = 0;
  // Ids declared by `var` so far in PostPass's walk. There is one set for the whole code, so a
  // declaration inside a block also holds after it.
  std::unordered_set<int> declared_locals_;
};

}  // namespace

bool CompileCode(GameContext& game, CCode& code) {
  // Failed() reads this flag, so an error still pending from earlier code would abort the compile.
  ClearErrorFlag(*game.script);
  if (code.compiled) {
    ReportCodeError(*game.script, code, 0, msg::Text(msg::kRecompilingCode));
    return false;
  }
  Compiler compiler(game, code);
  if (!compiler.Run()) return false;
  // Lowering goes first because the bytecode compiler needs the slots it resolves. The compiled
  // flag is set last: code that failed in Run can be tried again, while finished code is refused
  // above.
  LowerCode(game, code);
  CompileBytecode(game, code);
  code.compiled = true;
  return true;
}

}  // namespace ludora
