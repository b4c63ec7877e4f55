// Splash screens: their settings and showing images, texts, videos and web
// pages.
#include <string>

#include "dialogs/dialog_state.h"
#include "dialogs/families.h"
#include "dialogs/splash.h"
#include "script/messages.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Returns a reference into the game's dialog state, so the setters below write straight to it and
// a value stays until something sets it again. Setting one shows nothing; the show functions read
// the settings when they build their dialog.
SplashSettings& S(BuiltinCall& c) { return DialogsOf(c.game).splash; }
// The settings' flags are on from 1, after rounding.
bool Flag(const BuiltinCall& c, int i) { return ArgInt(c, i) >= 1; }
// The show functions' flags are on above 0, after rounding.
bool Positive(const BuiltinCall& c, int i) { return ArgInt(c, i) > 0; }
std::string Name(const BuiltinCall& c, int i) { return std::string(ArgText(c, i)); }

void SetCaption(BuiltinCall& c, RValue&) { S(c).caption = Name(c, 0); }
void SetFullscreen(BuiltinCall& c, RValue&) { S(c).full_screen = Flag(c, 0); }
void SetBorder(BuiltinCall& c, RValue&) { S(c).border = Flag(c, 0); }
void SetSize(BuiltinCall& c, RValue&) {
  S(c).width = ArgInt(c, 0);
  S(c).height = ArgInt(c, 1);
}
// Negative coordinates are stored as they are, since SplashWindow takes them to mean the current
// position.
void SetPosition(BuiltinCall& c, RValue&) {
  S(c).x = ArgInt(c, 0);
  S(c).y = ArgInt(c, 1);
}
void SetAdapt(BuiltinCall& c, RValue&) { S(c).adapt = Flag(c, 0); }
void SetTop(BuiltinCall& c, RValue&) { S(c).top = Flag(c, 0); }
// The number is kept as its 32 bits. An image splash uses this colour, while ShowSplashText puts
// its own in the dialog.
void SetColor(BuiltinCall& c, RValue&) { S(c).color = static_cast<uint32_t>(ArgInt(c, 0)); }
void SetMain(BuiltinCall& c, RValue&) { S(c).main = Flag(c, 0); }
// The scale is read as a real, so 0.5 shows content at half size; FitSplash takes 0 or less as a
// request to fit the panel.
void SetScale(BuiltinCall& c, RValue&) { S(c).scale = ArgReal(c, 0); }
void SetCursor(BuiltinCall& c, RValue&) { S(c).cursor = Flag(c, 0); }
void SetInterrupt(BuiltinCall& c, RValue&) { S(c).interrupt = Flag(c, 0); }
void SetStopKey(BuiltinCall& c, RValue&) { S(c).stop_key = Flag(c, 0); }
void SetStopMouse(BuiltinCall& c, RValue&) { S(c).stop_mouse = Flag(c, 0); }
void SetCloseButton(BuiltinCall& c, RValue&) { S(c).close_button = Flag(c, 0); }

// The error is reported only when ShowSplashImage returns false, which means no such file; a file
// that exists but does not decode raises none.
void Image(BuiltinCall& c, const std::string& file, int delay) {
  if (!ShowSplashImage(c.game, file, delay)) ReportRunError(c, msg::kImageFileMissing);
}
void Text(BuiltinCall& c, const std::string& file, int delay) {
  if (!ShowSplashText(c.game, file, delay)) ReportRunError(c, msg::kTextFileMissing);
}
// One message covers each way ShowSplashVideo fails: a name too long, a missing file, one that
// cannot be opened, or a failed dialog.
void Video(BuiltinCall& c, const std::string& file, bool loop) {
  if (!ShowSplashVideo(c.game, file, loop)) ReportRunError(c, msg::kVideoFileMissing);
}

void ShowVideo(BuiltinCall& c, RValue&) { Video(c, Name(c, 0), Flag(c, 1)); }
void ShowImage(BuiltinCall& c, RValue&) { Image(c, Name(c, 0), ArgInt(c, 1)); }
void ShowText(BuiltinCall& c, RValue&) { Text(c, Name(c, 0), ArgInt(c, 1)); }
void ShowWeb(BuiltinCall& c, RValue&) {
  // A page that could not be opened gives the player a message rather than a run error.
  if (!ShowSplashWeb(c.game, Name(c, 0), ArgInt(c, 1))) ShowShellMessage(c.game, msg::Text(msg::kWebpageNotDisplayed));
}

// show_image, show_video and show_text choose between full screen in a
// window of its own and the game window.
void FullOrMain(BuiltinCall& c, int i) {
  // After this, exactly one of the two settings is on, so SplashDialog leaves out the caption and
  // rectangle. Both are shared settings and keep their values after the call: a splash_show_image
  // that follows show_image(file, 0, 500) also appears in the game window.
  S(c).full_screen = Positive(c, i);
  S(c).main = !S(c).full_screen;
}
void OldShowImage(BuiltinCall& c, RValue&) {
  // The choice has to be stored before the image is shown, because the dialog takes its copy of
  // the settings at that moment.
  FullOrMain(c, 1);
  Image(c, Name(c, 0), ArgInt(c, 2));
}
void OldShowVideo(BuiltinCall& c, RValue&) {
  FullOrMain(c, 1);
  // Unlike the image and text forms, this one has no delay; its last argument is the loop flag.
  Video(c, Name(c, 0), Positive(c, 2));
}
void OldShowText(BuiltinCall& c, RValue&) {
  FullOrMain(c, 1);
  // The colour stays in the shared settings and so affects later splashes, though the text shown
  // here keeps its own.
  S(c).color = static_cast<uint32_t>(ArgInt(c, 2));
  Text(c, Name(c, 0), ArgInt(c, 3));
}

// Each row gives the script's name for a function, its argument count and its handler. The count
// has to cover the highest index the handler reads: OldShowText reads 0 to 3, so show_text takes
// 4.
constexpr BuiltinFunction kFunctions[] = {
    {"splash_set_caption", 1, SetCaption},
    {"splash_set_fullscreen", 1, SetFullscreen},
    {"splash_set_border", 1, SetBorder},
    {"splash_set_size", 2, SetSize},
    {"splash_set_position", 2, SetPosition},
    {"splash_set_adapt", 1, SetAdapt},
    {"splash_set_top", 1, SetTop},
    {"splash_set_color", 1, SetColor},
    {"splash_set_main", 1, SetMain},
    {"splash_set_scale", 1, SetScale},
    {"splash_set_cursor", 1, SetCursor},
    {"splash_set_interrupt", 1, SetInterrupt},
    {"splash_set_stop_key", 1, SetStopKey},
    {"splash_set_stop_mouse", 1, SetStopMouse},
    {"splash_set_close_button", 1, SetCloseButton},
    {"splash_show_video", 2, ShowVideo},
    {"splash_show_image", 2, ShowImage},
    {"splash_show_text", 2, ShowText},
    {"splash_show_web", 2, ShowWeb},
    {"show_image", 3, OldShowImage},
    {"show_video", 3, OldShowVideo},
    {"show_text", 4, OldShowText},
};

}  // namespace

BuiltinFamily SplashFunctions() { return kFunctions; }

}  // namespace ludora
