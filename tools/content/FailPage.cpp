#include "tools/content/FailPage.h"


namespace kvcontent
{
namespace fail
{

using namespace kvtest;

const char* const Page = "menu_fail";
const char* const TitleField = "lblFail";
const char* const ReasonField = "lblReason";
const menu::Button Checkpoint{
	Page, "btn_checkpoint", 160, 175, 160, 40, {130, 80, 20}, {170, 110, 40}, {230, 160, 70}, "STR_FAIL_CHECKPOINT"};
const menu::Button QuitToMenu{
	Page, "btn_quit", 160, 230, 160, 40, {110, 30, 30}, {150, 50, 50}, {210, 90, 90}, "STR_FAIL_QUIT"};

namespace
{
SwfMenuText line(const char* name, const char* key, int y, int height, int size)
{
	SwfMenuText t = menu::keyedText(key, "", 0, y, 480, height, size);
	t.name = name;
	return t;
}
} // namespace

void addPage(SwfMenuMovie& movie)
{
	SwfMenuPage p = menu::backgroundPage(Page);
	// the reason is the level's: the page holds no text of its own there
	p.texts = {line(TitleField, "STR_FAIL_TITLE", 40, 40, 24), line(ReasonField, nullptr, 100, 30, 16)};
	SwfMenuCommand checkpoint, quit;
	checkpoint.command = "RestartCheckPoint";
	quit.command = "QuitToMenu";
	p.buttons = {menu::pageButton(Checkpoint, {checkpoint}), menu::pageButton(QuitToMenu, {quit})};
	movie.pages.push_back(p);
}

} // namespace fail
} // namespace kvcontent
