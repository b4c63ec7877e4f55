/*
 * Opens text files for a game call and reads from them, turning failures into run errors on that
 * call. OpenTextFile passes the descriptor from OpenGameFile to a TextFile, which then owns it.
 * The readers work on such a TextFile and do nothing more when given null.
 */
#include "library/text_file_calls.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "library/game_files.h"

namespace ludora {

bool OpenTextFile(BuiltinCall& c, TextFile& file, std::string_view name, TextOpenMode mode) {
  struct Form {
    int flags;
    msg::Id refusal;  // reading is never refused
    msg::Id failure;
  };
  static constexpr Form kForms[] = {
      {O_RDONLY, msg::kOpenForReadingFailed, msg::kOpenForReadingFailed},
      {O_WRONLY | O_CREAT | O_TRUNC, msg::kSecureWriteFile, msg::kOpenForWritingFailed},
      {O_WRONLY | O_CREAT | O_APPEND, msg::kSecureAppendFile, msg::kOpenForAppendingFailed},
  };
  // The mode is the row number, so kForms must keep the order of TextOpenMode: kAppend is 2 and
  // picks the O_APPEND row.
  const Form& form = kForms[static_cast<int>(mode)];
  GameWriteResult result;
  const int fd = OpenGameFile(c.game, name, form.flags, result);
  if (result == GameWriteResult::kRefused) {
    ReportRunError(c, form.refusal, name);
    return false;
  }
  // Relies on errno from the failed open, so no call that could change it may come before this
  // test.
  if (fd < 0 && mode == TextOpenMode::kRead && (errno == ENOENT || errno == ENOTDIR)) return false;
  if (fd < 0 || !file.Attach(fd, mode == TextOpenMode::kRead ? TextFile::Mode::kRead : TextFile::Mode::kWrite)) {
    ReportRunError(c, form.failure);
    return false;
  }
  return true;
}

void ReadTextString(BuiltinCall& c, TextFile* file, RValue& result) {
  // Set first, so a null file or a failed or overlong read gives "" and drops any partial text.
  result = RValue(std::string_view());
  std::string text;
  if (file == nullptr) return;
  switch (file->ReadString(text, kMaxStringSize)) {
    case TextFile::ReadResult::kDone: result = RValue(std::string_view(text)); break;
    case TextFile::ReadResult::kFailed: ReportRunError(c, msg::kReadStringFailed); break;
    case TextFile::ReadResult::kTooLong: ReportRunError(c, msg::kStringResultTooLong); break;
  }
}

void ReadTextReal(BuiltinCall& c, TextFile* file, RValue& result) {
  double value = 0;
  if (file == nullptr) return;
  // A line without digits still succeeds with 0; on failure the result stays as the caller left
  // it.
  if (file->ReadReal(value)) result = value;
  else ReportRunError(c, msg::kReadRealFailed);
}

void ReadTextLine(BuiltinCall& c, TextFile* file) {
  if (file != nullptr && !file->ReadLine()) ReportRunError(c, msg::kReadLineFailed);
}

}  // namespace ludora
