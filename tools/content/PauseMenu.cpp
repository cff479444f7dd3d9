#include "tools/content/PauseMenu.h"

namespace kvcontent
{
namespace pause
{

using namespace kvtest;

const char* const Page = "menu_IGM";
const menu::Button Resume{Page, "btn_resume", 160, 100, 160, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr};
const menu::Button Checkpoint{
	Page, "btn_checkpoint", 160, 155, 160, 40, {130, 80, 20}, {170, 110, 40}, {230, 160, 70}, nullptr};
const menu::Button QuitToMenu{
	Page, "btn_quit", 160, 210, 160, 40, {110, 30, 30}, {150, 50, 50}, {210, 90, 90}, nullptr};
// the level's way out, moved up into the checkpoint's place
const menu::Button MatchQuitToMenu = [] {
	menu::Button b = QuitToMenu;
	b.y = Checkpoint.y;
	return b;
}();

namespace
{
//! A button sending one command, with a label of its own.
SwfMenuButton pauseButton(const menu::Button& b, const char* command, const char* label)
{
	SwfMenuCommand sent;
	sent.command = command;
	SwfMenuButton out = menu::pageButton(b, {sent});
	out.label.text = label;
	return out;
}
} // namespace

void fillPage(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
	{
		if (p.name != Page)
			continue;
		p = menu::backgroundPage(Page);
		p.buttons = {pauseButton(Resume, "GoBackToGame", "RESUME"), pauseButton(Checkpoint, "RestartCheckPoint", "CHECKPOINT"),
			pauseButton(QuitToMenu, "QuitToMenu", "QUIT")};
	}
}

void fillMatchPage(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
	{
		if (p.name != Page)
			continue;
		p = menu::backgroundPage(Page);
		p.buttons = {pauseButton(Resume, "GoBackToGame", "RESUME"), pauseButton(MatchQuitToMenu, "QuitToMenu", "QUIT")};
	}
}

} // namespace pause
} // namespace kvcontent
