#ifndef KV_TESTS_MENUCOMMANDFIXTURES_H_INCLUDED
#define KV_TESTS_MENUCOMMANDFIXTURES_H_INCLUDED

// The pages of the multiplayer, online, options, leaderboard and error screens
// with the clips their script commands fill: lists of ten entries, waiting
// screen, option clips, sliders, check buttons, mission clips, error box. For
// the tests, the fuzz target and its seeds.

#include "tools/writers/SwfWriter.h"

#include <string>
#include <vector>

namespace kvtest
{
namespace commandmenus
{

inline SwfMenuText text(const std::string& name, int x, int y)
{
	SwfMenuText t;
	t.name = name;
	t.x = x;
	t.y = y;
	t.width = 200;
	t.height = 30;
	return t;
}

//! A button whose "on_clicked" sends the command, its click three frames long.
inline SwfMenuButton button(const std::string& name, int x, int y, const std::string& command = std::string(),
                            const std::string& argument = std::string())
{
	SwfMenuButton b;
	b.name = name;
	b.x = x;
	b.y = y;
	b.clickFrames = 3;
	if (!command.empty())
		b.onClicked.push_back(SwfMenuCommand{command, argument, std::string()});
	return b;
}

inline SwfMenuPage page(const std::string& name)
{
	SwfMenuPage p;
	p.name = name;
	p.animationFrames = 3;
	return p;
}

//! A clip with frame labels of one frame each.
inline SwfMenuClip labelled(const std::string& name, const std::vector<std::string>& labels)
{
	SwfMenuClip c;
	c.name = name;
	c.width = c.height = 4;
	for (const std::string& l : labels)
		c.labels.push_back(SwfMenuLabel{l, 1, {}});
	return c;
}

inline SwfMenuClip plain(const std::string& name) { return labelled(name, {}); }

//! A list entry as the server and room lists have them.
inline SwfMenuClip listEntry(const std::string& name)
{
	SwfMenuClip e = plain(name);
	e.texts = {text("lbl", 0, 0), text("lbl_kill", 0, 0), text("lbl_time", 0, 0),
	           text("lbl_nbplayers", 0, 0)};
	SwfMenuClip infos = plain("mc_serverInfos");
	infos.clips = {labelled("mc_mapLogo", {"f0", "f1", "f2", "f3", "f4", "f5", "f6"}),
	               labelled("mc_gametype", {"solo", "team"})};
	e.clips = {plain("lbl_message"), infos, plain("mc_bluetoothhost")};
	return e;
}

inline SwfMenuClip option(const std::string& name)
{
	SwfMenuClip c = plain(name);
	c.clips = {labelled("onOff", {"Off", "On"})};
	return c;
}

inline SwfMenuClip slider(const std::string& name)
{
	SwfMenuClip c = plain(name);
	c.clips = {plain("sliderBar")};
	return c;
}

//! The pages of the multiplayer, online, options, leaderboard and error screens.
inline SwfMenuMovie commandMenu()
{
	SwfMenuMovie m;
	SwfMenuPage list = page("menu_multiplayerlist");
	for (int i = 1; i <= 10; ++i)
		list.clips.push_back(listEntry(std::string("srv") + (i < 10 ? "0" : "") + std::to_string(i)));
	list.buttons = {button("btn_join", 40, 40, "MPWFJoin", "srv03")};
	SwfMenuClip board = plain("mc_leaderboard");
	for (int i = 1; i <= 10; ++i)
	{
		SwfMenuClip row = labelled(std::string("entry") + (i < 10 ? "0" : "") + std::to_string(i), {"normal", "highlighted"});
		for (const char* l : {"lbl_position", "lbl_name", "lbl_matches", "lbl_kills", "lbl_deaths", "lbl_headshots",
		                      "lbl_efficiency", "lbl_points", "lbl_rankvariation"})
			row.texts.push_back(text(l, 0, 0));
		board.clips.push_back(row);
	}
	list.clips.push_back(board);
	for (int i = 1; i <= 6; ++i)
	{
		SwfMenuClip f = plain(std::string("btn_friend0") + std::to_string(i));
		f.texts = {text("lbl", 0, 0)};
		list.clips.push_back(f);
	}

	SwfMenuPage waiting = page("menu_multiplayerwaiting");
	waiting.labels = {{"ClientConnecting", 1, {}}, {"ClientWaiting", 1, {}}, {"ClientFailed", 1, {}},
	                  {"HostWaiting", 1, {}},      {"HostReady", 1, {}}};
	for (int i = 1; i <= 4; ++i)
		waiting.clips.push_back(listEntry("cli0" + std::to_string(i)));

	SwfMenuPage options = page("menu_controls");
	for (const char* o : {"OnOffAimAssist", "OnOffObjArrow", "OnOffAutoGrenade", "OnOffBlood", "OnOffLefty",
	                      "OnOffFlipScreen", "InvertAxisOption"})
		options.clips.push_back(option(o));
	for (const char* s : {"sliderMusic", "sliderSounds", "sensitivitySlider"})
		options.clips.push_back(slider(s));
	SwfMenuClip schemes = plain("controlsSchemesMenu");
	schemes.clips = {labelled("mc_content", {"Pos1", "Pos2", "Pos3"})};
	options.clips.push_back(schemes);
	options.clips.push_back(plain("difficultyMenu"));
	SwfMenuClip check = plain("chk_blood");
	check.clips = {labelled("txtbox", {"off", "on"})};
	options.clips.push_back(check);
	for (int i = 1; i <= 4; ++i)
		options.clips.push_back(plain("mission" + std::to_string(i)));
	options.buttons = {button("btn_blood", 40, 40, "ToggleBlood"),
	                   button("btn_extreme", 300, 40), button("btn_continue", 40, 200),
	                   button("btn_new_game", 300, 200), button("btn_level_select", 300, 260)};

	SwfMenuPage error = page("menu_multiplayererrormessagebox");
	SwfMenuClip message = plain("lbl_message");
	message.texts = {text("lbl_error", 0, 0)};
	error.clips = {message};
	SwfMenuPage box = page("menu_multiplayermessagebox");
	box.clips = {message};
	m.pages = {list, waiting, options, error, box};
	return m;
}

} // namespace commandmenus
} // namespace kvtest

#endif
