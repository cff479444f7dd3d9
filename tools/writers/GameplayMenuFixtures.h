#ifndef KV_TESTS_GAMEPLAYMENUFIXTURES_H_INCLUDED
#define KV_TESTS_GAMEPLAYMENUFIXTURES_H_INCLUDED

// The menu pages a running level shows, for the menu movies of the tests and of the content
// pack: the loading screen with its briefing, the debriefing with the level's figures, the
// ending, the match statistics with four player rows and two teams, the class countdown and the
// message box; and the HUD movies' own pages. Every figure is the text field "lbl" of a named
// clip, as the level fills them.

#include "tools/writers/SwfWriter.h"

#include <string>
#include <vector>

namespace kvtest
{
namespace gameplaymenus
{

//! Rows of the match statistics table.
constexpr int StatRows = 6;
//! Frames of the class countdown: 10 seconds at 30 a second, and its last.
constexpr int CountdownFrames = 301;

inline SwfMenuText field(const std::string& name, int x, int y, int width = 160, bool html = false)
{
	SwfMenuText t;
	t.name = name;
	t.x = x;
	t.y = y;
	t.width = width;
	t.height = 20;
	t.fontHeight = 12;
	t.align = 0;
	t.html = html;
	return t;
}

//! A clip of that name holding its "lbl".
inline SwfMenuClip labelled(const std::string& name, int x, int y)
{
	SwfMenuClip c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.width = 160;
	c.height = 20;
	c.texts.push_back(field("lbl", 0, 0));
	return c;
}

inline SwfMenuPage page(const std::string& name)
{
	SwfMenuPage p;
	p.name = name;
	p.animationFrames = 2;
	p.background = SwfColor{20, 20, 40, 255};
	return p;
}

inline std::vector<SwfMenuPage> pages()
{
	SwfMenuPage loading = page("menu_LOADING");
	loading.texts = {field("briefing_title", 20, 10, 300, true), field("lbltxt_objectives", 20, 40, 440, true),
		field("lbltxt_situation", 20, 70, 440, true), field("lbltxt_engagement", 20, 100, 440, true)};
	SwfMenuButton start;
	start.name = "btn_loading";
	start.x = 180;
	start.y = 260;
	start.texts.push_back(field("lbl", 0, 10, 120));
	// the player's tap starts the level the loading screen briefed
	SwfMenuCommand begin;
	begin.command = "StartLevel";
	start.onClicked.push_back(begin);
	loading.buttons = {start};

	SwfMenuPage debriefing = page("menu_DEBRIEFING");
	debriefing.texts = {field("stat_title", 20, 10, 300)};
	int y = 50;
	for (const char* name : {"stat_kills", "stat_headshots", "stat_accuracy", "stat_time", "stat_best_time"})
	{
		debriefing.clips.push_back(labelled(name, 20, y));
		y += 30;
	}
	SwfMenuButton next;
	next.name = "btn_next";
	next.x = 340;
	next.y = 260;
	SwfMenuCommand go;
	go.command = "GoToNextLevel";
	next.onClicked.push_back(go);
	debriefing.buttons = {next};

	SwfMenuPage ending = page("menu_Ending");
	ending.texts = {field("the_end", 180, 150, 120)};

	SwfMenuPage stats = page("menu_stats");
	stats.clips.push_back(labelled("mc_titre", 20, 10));
	for (int row = 1; row <= StatRows; ++row)
	{
		const std::string n = std::to_string(row);
		const int ry = 40 + row * 30;
		stats.texts.push_back(field("lbl_player" + n + "Name", 20, ry, 200, true));
		stats.texts.push_back(field("lbl_player" + n + "Kill", 230, ry, 60));
		stats.texts.push_back(field("lbl_player" + n + "Killed", 300, ry, 60));
		stats.texts.push_back(field("lbl_player" + n + "Points", 370, ry, 90));
	}
	for (int team = 1; team <= 2; ++team)
	{
		const std::string n = std::to_string(team);
		stats.texts.push_back(field("lbl_team" + n + "label", 20 + (team - 1) * 240, 280, 120));
		stats.texts.push_back(field("lbl_team" + n + "score", 150 + (team - 1) * 240, 280, 60));
	}

	SwfMenuPage classes = page("menu_multiClassSelection");
	SwfMenuClip timer;
	timer.name = "mc_timer";
	timer.x = 200;
	timer.y = 20;
	timer.width = 80;
	timer.height = 30;
	SwfMenuLabel count;
	count.name = "count";
	count.frames = CountdownFrames;
	timer.labels = {count};
	timer.clips.push_back(labelled("lbl_timer", 0, 0));
	classes.clips = {timer};

	SwfMenuPage message = page("menu_messageBox");
	message.clips.push_back(labelled("lbl_message", 60, 140));

	return {loading, debriefing, ending, stats, classes, message};
}

//! The pages of the HUD movies: the objective ("HUD"), the dialog box, the
//! trophy line, the match feed with its three lines, the five ally name tags
//! with their health bars of 20 frames, and the in-game menu.
inline std::vector<SwfMenuPage> hudPages()
{
	SwfMenuLabel show{"Show", 2, {}}, objectiveOnly{"ShowObjective", 2, {}};
	SwfMenuPage hud = page("HUD");
	hud.background = SwfColor{0, 0, 0, 0};
	hud.texts = {field("text_obj_dialog", 20, 250, 440), field("text_objective", 20, 280, 440)};
	hud.labels = {show, objectiveOnly};

	SwfMenuPage dialog = page("DIALOG");
	dialog.background = SwfColor{0, 0, 0, 0};
	dialog.texts = {field("text_dialog", 80, 20, 380)};
	SwfMenuClip face;
	face.name = "mc_dialog";
	face.width = face.height = 40;
	dialog.clips = {face};

	SwfMenuPage trophy = page("ACHIEVEMENTS");
	trophy.background = SwfColor{0, 0, 0, 0};
	trophy.texts = {field("text_achievments", 120, 60, 240)};

	SwfMenuPage killer = page("KILLER");
	killer.background = SwfColor{0, 0, 0, 0};
	for (int i = 1; i <= 3; ++i)
	{
		SwfMenuClip line;
		line.name = "mc_kill0" + std::to_string(i);
		line.y = 20 * i;
		// a line fades out on "hide" and is gone until its next "show"
		line.labels = {{"show", 2, {}, SwfMenuVisibility::Shown}, {"hide", 2, {}, SwfMenuVisibility::Hidden}};
		SwfMenuClip kill;
		kill.name = "lbl_killer";
		kill.labels = line.labels;
		kill.clips = {labelled("lbl_killer", 300, 0), labelled("lbl_killed", 400, 0)};
		SwfMenuClip weapon;
		weapon.name = "mc_weapon";
		weapon.x = 380;
		weapon.labels = {{"pictures", 10, {}}};
		kill.clips.push_back(weapon);
		SwfMenuClip message = labelled("lbl_message", 300, 0);
		message.labels = line.labels;
		line.clips = {kill, message};
		killer.clips.push_back(line);
	}

	SwfMenuPage names = page("ALLIESNAME");
	names.background = SwfColor{0, 0, 0, 0};
	for (int i = 1; i <= 5; ++i)
	{
		SwfMenuClip tag;
		tag.name = "allyName" + std::to_string(i);
		tag.width = 142;
		tag.height = 20;
		tag.texts.push_back(field("text_name", 0, 0, 142));
		SwfMenuClip bar;
		bar.name = "HealthBar";
		bar.y = 20;
		bar.labels = {{"levels", 20, {}}};
		tag.clips.push_back(bar);
		names.clips.push_back(tag);
	}

	return {hud, dialog, trophy, killer, names, page("menu_IGM")};
}

} // namespace gameplaymenus
} // namespace kvtest

#endif
