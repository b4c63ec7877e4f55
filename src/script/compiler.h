// The compiler: code text to a tree of RToken nodes, in four steps (lexing,
// name resolution, parsing, a post pass that binds `var` locals and folds
// constants), then the lowering that picks each node's handler for the
// executor.
#pragma once

namespace ludora {

class CCode;
class GameContext;

// Deepest nesting of statements and expressions the parser accepts; deeper
// code is a compile error rather than a stack overflow.
inline constexpr int kMaxCodeNesting = 1000;

// Compiles once; false after reporting the first error (the pending error
// of the game's script runtime holds the message).
bool CompileCode(GameContext& game, CCode& code);

// Resolves the slots of variable and call nodes for the bytecode compiler
// (lower.cpp).
void LowerCode(GameContext& game, CCode& code);

}  // namespace ludora
