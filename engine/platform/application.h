#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::application {

// What the game asks of the device; the main loop applies the frame settings every frame.

// Frames per second the loop aims at; -1 the platform's default (as fast as it can).
int targetFrameRate();
void setTargetFrameRate(int fps);
// 0 off, 1 wait for every refresh, 2 every other refresh.
int vSyncCount();
void setVSyncCount(int count);

// Opens a page in the system's browser: an http or https address without spaces or control
// characters, or one of the game's own pages named by its place under the content folder
// ("pages/privacy.html"), which must be an .html file there. The address goes to the browser as
// one argument, never through a shell. False when it was refused or could not be started.
bool openUrl(std::string_view url);
bool isSafeWebAddress(std::string_view url);
// The file:// address of one of the game's own pages; empty when the name is not such a page
// (not .html, outside the content folder, missing).
std::string contentPageAddress(std::string_view page);
// The command that opens a web page: the program and its arguments.
std::vector<std::string> browserCommand(std::string_view url);
// Tests put a recorder here instead of starting a browser; an empty function restores it.
using UrlOpener = std::function<bool(std::string_view url)>;
void setUrlOpener(UrlOpener opener);

// A buzz of the device: a game controller's rumble or a haptic device where one is connected
// (phones have theirs), at `strength` 0..1 for `milliseconds`. Without one it leaves one line in
// the log and returns false.
bool vibrate(float strength = 1, int milliseconds = 400);

}  // namespace eng::application
