// The fixed messages of the language and the built-in functions, in one
// catalogue, so that handlers, the executor, tests and the debugger refer to
// them by id and every family keeps the same texts. The texts are the
// system's own; keep them exactly, typos included. Families add theirs here
// as they are built; a text that ends in a space takes a tail (a name or a
// number), given with msg::With or the reporter's tail argument.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

// X(id, text), one row per message.
#define LUDORA_MESSAGES(X)                                                                                        \
  /* The compiler. */                                                                                            \
  X(kNestingTooDeep, "Code is nested too deeply.")                                                               \
  X(kNotAProgram, "This is not a program.")                                                                      \
  X(kSubExpressionExpected, "(Sub-)expression expected.")                                                        \
  X(kCaseOutsideSwitch, "Case statement only allowed inside switch statement.")                                  \
  X(kDefaultOutsideSwitch, "Default statement only allowed inside switch statement.")                            \
  X(kStatementExpected, "Statement expected.")                                                                   \
  X(kUnexpectedSymbol, "Unexpected symbol.")                                                                     \
  X(kUnknownFunction, "Unknown function or script: ")                                                            \
  X(kProgramEndsEarly, "Program ends before end of the code.")                                                   \
  X(kUnexpectedEnd, "Unexpected end of code reached.")                                                           \
  X(kColonExpected, "Symbol : expected.")                                                                        \
  X(kCloseBraceExpected, "Symbol } expected.")                                                                   \
  X(kUntilExpected, "Keyword until expected.")                                                                   \
  X(kOpenParenExpected, "Symbol ( expected.")                                                                    \
  X(kCloseParenExpected, "Symbol ) expected.")                                                                   \
  X(kOpenBraceExpected, "Symbol { expected.")                                                                    \
  X(kRedeclareBuiltin, "Cannot redeclare a builtin variable.")                                                   \
  X(kVariableNameExpected, "Variable name expected.")                                                            \
  X(kAssignmentExpected, "Assignment operator expected.")                                                        \
  X(kUnexpectedSymbolInExpression, "Unexpected symbol in expression.")                                           \
  X(kCommaOrCloseParenExpected, "Symbol , or ) expected.")                                                       \
  X(kWrongArgumentCount, "Wrong number of arguments to function or script.")                                     \
  X(kTooManyDimensions, "Only 1- and 2-dimensional arrays are supported.")                                       \
  X(kCloseBracketExpected, "Symbol ] expected.")                                                                 \
  X(kCommaOrCloseBracketExpected, "Symbol , or ] expected.")                                                     \
  X(kLeftSideNotReal, "Left hand side must be a real value.")                                                    \
  X(kRecompilingCode, "Internal Error: Recompiling compiled code.")                                              \
  /* The executor. */                                                                                            \
  X(kNonExistingScript, "Trying to execute non-existing script.")                                                \
  X(kNoExtension, "Extension function is not available.")                                                        \
  X(kNegativeArrayIndex, "Negative array index")                                                                 \
  X(kArrayIndexTooLarge, "Array index >= 32000")                                                                 \
  X(kArrayIndexType, "Wrong type of array index")                                                                \
  X(kVariableIndexType, "Wrong type of variable index")                                                          \
  X(kOutOfMemory, "Out of memory.")                                                                              \
  X(kRecursionTooDeep, "Script recursion is too deep.")                                                          \
  X(kStepBudgetExhausted, "Step budget exhausted.")                                                              \
  X(kExecutingUncompiledCode, "Internal Error: Executing non-compiled code.")                                    \
  X(kExecutingForNoInstance, "Internal Error: Executing code for nil instance.")                                 \
  X(kUnknownVariable, "Unknown variable ")                                                                       \
  X(kOrArrayIndexOutOfBounds, " or array index out of bounds")                                                   \
  X(kCannotAssign, "Cannot assign to the variable")                                                              \
  X(kBooleanExpected, "Boolean expression expected")                                                             \
  X(kExpressionExpected, "Expression expected")                                                                  \
  X(kRepeatCountType, "Repeat count must be a number")                                                           \
  X(kObjectIdExpected, "Object id expected")                                                                     \
  X(kWithGlobal, "Cannot use global in with statement.")                                                         \
  X(kWithLocal, "Cannot use local in with statement.")                                                           \
  X(kInScript, "In script ")                                                                                      \
  X(kInExtensionFunction, "In extension function ")                                                               \
  /* Operators and strings. */                                                                                   \
  X(kStringResultTooLong, "String result is too long.")                                                          \
  X(kRepetitionTooLong, "String repetition result is too long.")                                                 \
  X(kConcatenationTooLong, "String concatenation result is too long.")                                           \
  X(kDivisionByZero, "Division by 0.")                                                                           \
  X(kModuloByZero, "Modulo by 0.")                                                                               \
  X(kUnaryOperandType, "Wrong type of arguments to unary operator.")                                             \
  X(kUnknownBinaryOperator, "Internal error: unknown binary operator.")                                          \
  X(kUnknownUnaryOperator, "Internal error: unknown unary operator.")                                            \
  X(kAndOperandType, "Wrong type of arguments for &&.")                                                          \
  X(kOrOperandType, "Wrong type of arguments for ||.")                                                           \
  X(kXorOperandType, "Wrong type of arguments for ^^.")                                                          \
  X(kPlusOperandType, "Wrong type of arguments to +.")                                                           \
  X(kMinusOperandType, "Wrong type of arguments to -.")                                                          \
  X(kMultiplyOperandType, "Wrong type of arguments to *.")                                                       \
  X(kDivideOperandType, "Wrong type of arguments to /.")                                                         \
  X(kDivOperandType, "Wrong type of arguments to div.")                                                          \
  X(kModOperandType, "Wrong type of arguments to mod.")                                                          \
  X(kBitOrOperandType, "Wrong type of arguments for |.")                                                         \
  X(kBitAndOperandType, "Wrong type of arguments for &.")                                                        \
  X(kBitXorOperandType, "Wrong type of arguments for ^.")                                                        \
  X(kShiftLeftOperandType, "Wrong type of arguments for <<.")                                                    \
  X(kShiftRightOperandType, "Wrong type of arguments for >>.")                                                   \
  X(kCannotCompare, "Cannot compare arguments.")                                                                 \
  /* Math. */                                                                                                    \
  X(kSqrtNegative, "Cannot apply sqrt to negative number.")                                                      \
  X(kRealError, "Error in function real().")                                                                     \
  X(kExpError, "Error in function exp().")                                                                       \
  X(kLnError, "Error in function ln().")                                                                         \
  X(kLog2Error, "Error in function log2().")                                                                     \
  X(kLog10Error, "Error in function log10().")                                                                   \
  X(kLognError, "Error in function logn().")                                                                     \
  X(kArcsinError, "Error in function arcsin().")                                                                 \
  X(kArccosError, "Error in function arccos().")                                                                 \
  X(kArctanError, "Error in function arctan().")                                                                 \
  X(kArctan2Error, "Error in function arctan2().")                                                               \
  X(kPowerError, "Error in function power().")                                                                   \
  /* Resources. */                                                                                               \
  X(kDrawNonExistingSprite, "Trying to draw non-existing sprite.")                                               \
  X(kDrawNonExistingBackground, "Trying to draw non-existing background.")                                       \
  X(kBackgroundMissing, "Background does not exist.")                                                            \
  X(kSoundMissing, "Sound does not exist.")                                                                      \
  X(kTileMissing, "Tile does not exist.")                                                                        \
  X(kNonExistingSurface, "Trying to use non-existing surface.")                                                  \
  X(kDrawNonExistingPath, "Trying to drawn non-existing path.")                                                  \
  X(kTextureNonExistingSprite, "Trying to get texture from non-existing sprite.")                                \
  X(kTextureNonExistingBackground, "Trying to get texture from non-existing background.")                        \
  X(kSurfaceEmptyFileName, "Trying to save surface to empty image file name.")                                   \
  X(kScreenEmptyFileName, "Trying to save screen to empty image file name.")                                     \
  X(kDrawingSurfacesFailed,                                                                                      \
    "Failed to initialize drawing surfaces. Please check that your graphics card meets the minimum requirements " \
    "and that your drivers are up-to-date. If your graphics card has little memory, try switching your computer " \
    "to a lower resolution.")                                                                                    \
  /* Room transitions. */                                                                                        \
  X(kTransitionFunctionError, "ERROR in transition function ")                                                   \
  /* Rooms and instances. */                                                                                     \
  X(kUnexistingRoom, "Unexisting room number: ")                                                                 \
  X(kPreviousRoomBeforeFirst, "Moving to previous room before the first room.")                                  \
  X(kNextRoomAfterLast, "Moving to next room after the last room.")                                              \
  X(kRoomSpeedNotPositive, "Trying to set the room speed to a value <= 0.")                                      \
  X(kCreateMissingObject, "Creating instance for non-existing object: ")                                         \
  X(kChangeMissingObject, "Asking to change into non-existing object: ")                                         \
  X(kSetMissingSprite, "Setting instance to non-existing sprite: ")                                              \
  /* Actions. */                                                                                                 \
  X(kMoveDirections, "The directions of a move action must be 9 characters of 0 and 1.")                         \
  /* Saved games. */                                                                                             \
  X(kSaveGameSecure, "In secure mode you cannot save game to file ")                                             \
  X(kSaveGameFailed, "Failed to save game to file ")                                                             \
  X(kLoadGameOtherVersion, "Cannot load game saved with other version.")                                         \
  X(kLoadGameOtherGame, "This is a save file for a different game!")                                             \
  X(kLoadGameFailed, "Failed to load game from file ")                                                           \
  /* Motion planning. */                                                                                         \
  X(kAssignMissingPath, "Trying to assign to a non-existing path.")                                              \
  /* Data structures. */                                                                                         \
  X(kDataStructureMissing, "Data structure with index does not exist.")                                          \
  X(kDataStructureTextCorrupt, "Data structure text is truncated or corrupt.")                                   \
  X(kGridSizeOutOfRange, "Grid size is out of range.")                                                           \
  /* Files. */                                                                                                   \
  X(kFileMissing, "File does not exist.")                                                                        \
  X(kTooManyFiles, "Cannot open another file (maximum exceeded).")                                               \
  X(kFileCloseFailed, "Error closing file.")                                                                     \
  X(kFileNotOpened, "File is not opened.")                                                                       \
  X(kFileNotOpenedForReading, "File is not opened for reading.")                                                 \
  X(kFileNotOpenedForWriting, "File is not opened for writing.")                                                 \
  X(kSingleFileNotForReading, "File not opened for reading.")                                                    \
  X(kSingleFileNotForWriting, "File not opened for writing.")                                                    \
  X(kCloseUnexistingTextFile, "Trying to close unexisting text file.")                                           \
  X(kOpenForReadingFailed, "Error opening file for reading.")                                                    \
  X(kOpenForWritingFailed, "Error opening file for writing.")                                                    \
  X(kOpenForAppendingFailed, "Error opening file for appending.")                                                \
  X(kReadStringFailed, "Error reading string.")                                                                  \
  X(kReadRealFailed, "Error reading real.")                                                                      \
  X(kReadLineFailed, "Error reading line.")                                                                      \
  X(kOpenBinaryFailed, "Error opening binary file.")                                                             \
  X(kRewriteUnopened, "Trying to rewrite unopened file.")                                                        \
  X(kCloseUnopened, "Trying to close unopened file.")                                                            \
  X(kRewriteFailed, "Error rewriting file.")                                                                     \
  X(kFileSizeFailed, "Error retrieving file size.")                                                              \
  X(kSeekFailed, "Error seeking.")                                                                               \
  X(kReadByteFailed, "Error reading byte.")                                                                      \
  X(kWriteByteFailed, "Error writing byte.")                                                                     \
  X(kExportMissingFile, "Trying to export non-existing file.")                                                   \
  X(kDiscardMissingFile, "Trying to discard non-existing file.")                                                 \
  X(kIniOutsideProgramDirectory, "INI files must be located in the same directory as the program")               \
  X(kIniReadUndefined, "Trying to read from undefined INI file")                                                 \
  X(kIniWriteUndefined, "Trying to write to undefined INI file")                                                 \
  X(kIniChangeUndefined, "Trying to change undefined INI file")                                                  \
  X(kCannotExecute, "Cannot execute ")                                                                           \
  /* Secure mode. */                                                                                             \
  X(kSecureWriteFile, "In secure mode you cannot write file ")                                                   \
  X(kSecureAppendFile, "In secure mode you cannot append to file ")                                              \
  X(kSecureExportLocation, "In secure mode you cannot export a file to a location.")                             \
  X(kSecureDeleteFile, "In Secure mode you cannot delete file ")                                                 \
  X(kSecureRenameFile, "In Secure mode you cannot rename file ")                                                 \
  X(kSecureRenameInto, " into ")                                                                                 \
  X(kSecureCopyFile, "In Secure mode you cannot copy file ")                                                     \
  X(kSecureCopyTo, " to ")                                                                                       \
  X(kSecureCreateDirectory, "In Secure mode you cannot create directory ")                                       \
  X(kSecureRegistryWrite, "In Secure mode you cannot write registry entries in ")                                \
  X(kSecureExecute, "In Secure mode you cannot execute program ")                                                \
  /* Library calls, extension packages and code from text. */                                                     \
  X(kSecureDll, "In secure mode you cannot use DLLs")                                                             \
  X(kSecureExtensions, "In secure mode you cannot use extension packages.")                                       \
  X(kExternalDefineArguments, "Wrong number of arguments to external_define()")                                   \
  X(kExternalTooManyArguments, "DLL functions can have at most 16 arguments")                                     \
  X(kExternalStringArguments, "DLL functions with more than 4 arguments cannot have string arguments")            \
  X(kExternalDefineFailed, "Error defining an external function.")                                                \
  X(kExtensionCompileFailed, "COMPILATION ERROR in extension package ")                                           \
  X(kNoInitFunction, "Could not locate initialization function ")                                                 \
  X(kNoFinalFunction, "Could not locate finalization function ")                                                  \
  X(kExecuteMissingFile, "Trying to execute non-existing file.")                                                  \
  X(kStringCompileFailed, "COMPILATION ERROR in string to be executed")                                           \
  X(kFileCompileFailed, "COMPILATION ERROR in file to be executed")                                               \
  /* Sprites. */                                                                                                 \
  X(kAddToMissingSprite, "Trying to add to non-existing sprite.")                                                \
  X(kReplaceMissingSprite, "Trying to replace non-existing sprite.")                                             \
  X(kDeleteMissingSprite, "Trying to delete non-existing sprite.")                                               \
  X(kDuplicateMissingSprite, "Trying to duplicate non-existing sprite.")                                         \
  X(kAssignSpriteFailed, "Error assigning a sprite.")                                                            \
  X(kMergeToMissingSprite, "Trying to merge to non-existing sprite.")                                            \
  X(kMergeFromMissingSprite, "Trying to merge from non-existing sprite.")                                        \
  X(kSaveMissingSprite, "Trying to save non-existing sprite bitmap.")                                            \
  X(kSaveSpriteEmptyName, "Trying to save sprite bitmap to empty image file name.")                              \
  X(kMaskMissingSprite, "Trying to set collision mode for non-existing sprite.")                                 \
  /* Backgrounds. */                                                                                             \
  X(kReplaceMissingBackground, "Trying to replace non-existing background.")                                     \
  X(kDeleteMissingBackground, "Trying to delete non-existing background.")                                       \
  X(kDuplicateMissingBackground, "Trying to duplicate non-existing background.")                                 \
  X(kAssignBackgroundFailed, "Error assigning a background.")                                                    \
  X(kSaveMissingBackground, "Trying to save non-existing background bitmap.")                                    \
  X(kSaveBackgroundEmptyName, "Trying to save background bitmap to empty image file name.")                      \
  /* Sounds, fonts, time lines, objects and rooms as resources. */                                               \
  X(kReplaceMissingSound, "Trying to replace non-existing sound.")                                               \
  X(kDeleteMissingSound, "Trying to delete non-existing sound.")                                                 \
  X(kFontFromMissingSprite, "Trying to create font from non-existing sprite.")                                   \
  X(kReplaceMissingFont, "Trying to replace non-existing font.")                                                 \
  X(kReplaceFontFromMissingSprite, "Trying to replace font from non-existing sprite.")                           \
  X(kDeleteMissingFont, "Trying to delete non-existing font.")                                                   \
  X(kDeleteMissingTimeline, "Trying to delete non-existing timeline.")                                           \
  X(kMissingParent, "Setting a non-existing parent.")                                                            \
  X(kParentCycle, "Creating a cycle in the parent relation.")                                                    \
  X(kDeleteMissingObject, "Trying to delete non-existing object.")                                               \
  X(kDuplicateMissingRoom, "Trying to duplicate non-existing room.")                                             \
  X(kAssignRoomFailed, "Error assigning a room.")                                                                \
  X(kReplaceMissingResource, "Trying to replace non-existing resource.")                                         \
  /* Paths. */                                                                                                   \
  X(kDuplicateMissingPath, "Trying to duplicate non-existing path.")                                             \
  X(kAssignPathFailed, "Error assigning a path.")                                                                \
  X(kAppendToMissingPath, "Appending to non-existing path.")                                                     \
  X(kAppendMissingPath, "Appending a non-existing path.")                                                        \
  X(kDeleteMissingPath, "Trying to delete non-existing path.")                                                   \
  /* Multiplayer: the sender's name when it is not in the session. */                                           \
  X(kUnknownPlayer, "(unknown)")                                                                                 \
  /* Dialogs, splash screens and the game information. */                                                        \
  X(kMessageBackgroundMissing, "Trying to set a non-existing message background")                                \
  X(kMessageButtonMissing, "Trying to set a non-existing message button")                                        \
  X(kVideoFileMissing, "Video file not found (or name too long).")                                               \
  X(kImageFileMissing, "Image file not found.")                                                                  \
  X(kTextFileMissing, "Text file not found.")                                                                    \
  X(kWebpageNotDisplayed, "Failed to display the webpage")                                                       \
  X(kSecureWebpage, "In secure mode you cannot open webpages.")                                                  \
  X(kWebpageOpenFailed, "Failed to open the webpage.")                                                           \
  /* 3D mode. */                                                                                                 \
  X(kFailedToUse3dMode, "Failed to use 3D mode.")

namespace ludora::msg {

// One enumerator per row of LUDORA_MESSAGES, numbered from 0 in row order: kNestingTooDeep is 0,
// kNotAProgram 1, kSubExpressionExpected 2. The value is also the row's position in kTexts, so no
// enumerator may be given an explicit value and none may be added here by hand. A row inserted in
// the middle raises every later id by one, so a number written down outside the build does not
// keep its meaning; use the names. The enum is unscoped: its names land directly in ludora::msg,
// and an id converts to an integer without a cast, which Text relies on.
enum Id : uint16_t {
// Keeps the first column of a row and drops the text. The comma belongs to the expansion because
// the rows themselves have no separators; the one left after the last row is allowed in an
// enumerator list, as it is in the initializer of kTexts.
#define LUDORA_MESSAGE_ID(id, text) id,
  // The same list is expanded a second time for kTexts, and this shared source is what keeps ids
  // and texts in step: a row added, moved or removed changes both at once. The whole list is a
  // single macro joined by backslashes, so every row but the last must end in one. Notes between
  // rows have to be block comments, since a line comment would run on through the joined lines and
  // swallow the rows after it. Commas inside a quoted text, as in "Symbol , or ) expected.", do
  // not split the macro's arguments, and adjacent literals, as in kDrawingSurfacesFailed, become
  // one text.
  LUDORA_MESSAGES(LUDORA_MESSAGE_ID)
#undef LUDORA_MESSAGE_ID
};

namespace messages_detail {
// Every text ends in a NUL, so Text(id).data() may be handed to C interfaces.
inline constexpr std::string_view kTexts[] = {
#define LUDORA_MESSAGE_TEXT(id, text) text,
    LUDORA_MESSAGES(LUDORA_MESSAGE_TEXT)
#undef LUDORA_MESSAGE_TEXT
};
}  // namespace messages_detail

// The number of rows, taken from the array so that it follows the catalogue without being kept by
// hand. Valid ids run from 0 to kCount - 1, which suits a loop over all messages; the loop's
// integer needs a cast to Id before it goes to Text. The constant shares its namespace with the
// enumerators, so a row cannot be called kCount.
inline constexpr size_t kCount = std::size(messages_detail::kTexts);

// A direct array look-up with no range check: the id must be one of the enumerators, and an
// integer cast to Id must first be known to be below kCount. The view refers to a string literal,
// which lives as long as the program, so callers may keep it without copying. Its length is
// measured up to the first NUL, so a text with a NUL inside it would be cut off there. Being
// constexpr, it can also be used in constant expressions, where an id out of range fails to
// compile.
constexpr std::string_view Text(Id id) { return messages_detail::kTexts[id]; }

// The text followed by its tail: With(kUnexistingRoom, "7") is
// "Unexisting room number: 7".
inline std::string With(Id id, std::string_view tail) {
  // Copies the text into a string of its own, because the catalogue entry is a view of constant
  // data and cannot be extended. The conversion from string_view to string is explicit, hence the
  // parentheses.
  std::string out(Text(id));
  // Nothing is put between the two parts, so the space has to come from the row: kUnknownVariable
  // ends in one, and with the tail "x" gives "Unknown variable x". A row without it runs into its
  // tail: kDivisionByZero with "7" would read "Division by 0.7". Removing a trailing space in the
  // catalogue therefore changes the finished message. An empty tail is allowed and leaves the text
  // as it stands, trailing space included.
  out.append(tail);
  // The result owns its characters, so the tail may be a view of a temporary that ends right after
  // the call. A message with more parts is built by appending to this string:
  // With(kSecureRenameFile, "a") followed by the text of kSecureRenameInto and "b" gives "In
  // Secure mode you cannot rename file a into b", the joining row bringing a space on both sides.
  return out;
}

}  // namespace ludora::msg
