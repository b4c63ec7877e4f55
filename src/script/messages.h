// The fixed messages of run-time errors, in one catalogue, so that handlers,
// tests and the debugger refer to them by name and every family keeps the
// same texts. The texts are the system's own; keep them exactly, typos
// included. Families add theirs here as they are built.
#pragma once

#include <string_view>

namespace ludora::msg {

// The executor.
inline constexpr std::string_view kNonExistingScript = "Trying to execute non-existing script.";
inline constexpr std::string_view kNoExtension = "Extension function is not available.";
inline constexpr std::string_view kNegativeArrayIndex = "Negative array index";
inline constexpr std::string_view kArrayIndexTooLarge = "Array index >= 32000";
inline constexpr std::string_view kOutOfMemory = "Out of memory.";
inline constexpr std::string_view kRecursionTooDeep = "Script recursion is too deep.";

// Math.
inline constexpr std::string_view kSqrtNegative = "Cannot apply sqrt to negative number.";
inline constexpr std::string_view kRealError = "Error in function real().";
inline constexpr std::string_view kLognError = "Error in function logn().";
inline constexpr std::string_view kArcsinError = "Error in function arcsin().";
inline constexpr std::string_view kArccosError = "Error in function arccos().";

// Resources.
inline constexpr std::string_view kDrawNonExistingSprite = "Trying to draw non-existing sprite.";
inline constexpr std::string_view kDrawNonExistingBackground = "Trying to draw non-existing background.";
inline constexpr std::string_view kBackgroundMissing = "Background does not exist.";
inline constexpr std::string_view kSoundMissing = "Sound does not exist.";
inline constexpr std::string_view kTileMissing = "Tile does not exist.";
inline constexpr std::string_view kNonExistingSurface = "Trying to use non-existing surface.";
inline constexpr std::string_view kDrawNonExistingPath = "Trying to drawn non-existing path.";
inline constexpr std::string_view kTextureNonExistingSprite = "Trying to get texture from non-existing sprite.";
inline constexpr std::string_view kTextureNonExistingBackground =
    "Trying to get texture from non-existing background.";
inline constexpr std::string_view kSurfaceEmptyFileName = "Trying to save surface to empty image file name.";
inline constexpr std::string_view kScreenEmptyFileName = "Trying to save screen to empty image file name.";
inline constexpr std::string_view kDrawingSurfacesFailed =
    "Failed to initialize drawing surfaces. Please check that your graphics card meets the minimum requirements "
    "and that your drivers are up-to-date. If your graphics card has little memory, try switching your computer "
    "to a lower resolution.";

// Rooms.
inline constexpr std::string_view kUnexistingRoom = "Unexisting room number: ";
inline constexpr std::string_view kPreviousRoomBeforeFirst = "Moving to previous room before the first room.";
inline constexpr std::string_view kNextRoomAfterLast = "Moving to next room after the last room.";
inline constexpr std::string_view kRoomSpeedNotPositive = "Trying to set the room speed to a value <= 0.";

// Data structures and files.
inline constexpr std::string_view kDataStructureMissing = "Data structure with index does not exist.";
inline constexpr std::string_view kFileMissing = "File does not exist.";

// Paths.
inline constexpr std::string_view kDuplicateMissingPath = "Trying to duplicate non-existing path.";
inline constexpr std::string_view kAssignPathFailed = "Error assigning a path.";
inline constexpr std::string_view kAppendToMissingPath = "Appending to non-existing path.";
inline constexpr std::string_view kAppendMissingPath = "Appending a non-existing path.";
inline constexpr std::string_view kDeleteMissingPath = "Trying to delete non-existing path.";

// Dialogs, splash screens and the game information.
inline constexpr std::string_view kMessageBackgroundMissing = "Trying to set a non-existing message background";
inline constexpr std::string_view kMessageButtonMissing = "Trying to set a non-existing message button";
inline constexpr std::string_view kVideoFileMissing = "Video file not found (or name too long).";
inline constexpr std::string_view kImageFileMissing = "Image file not found.";
inline constexpr std::string_view kTextFileMissing = "Text file not found.";
inline constexpr std::string_view kWebpageNotDisplayed = "Failed to display the webpage";

}  // namespace ludora::msg
