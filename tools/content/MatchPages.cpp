#include "tools/content/MatchPages.h"

#include "tools/content/MultiplayerContent.h"
#include "tools/content/OnlineContent.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kvcontent
{
namespace match
{

using namespace kvtest;
using multiplayer::labelledButton;
using online::fsCommand;
using online::send;

const char* const StatsPage = "menu_stats";
const char* const LeaderboardPage = "menu_leaderboard";

const Rgb StatsColour{15, 50, 70};
const menu::Button StatsQuit{StatsPage, "btn_quit", 160, 272, 160, 40, {110, 30, 30}, {150, 50, 50}, {210, 90, 90}, nullptr};

const Rgb LeaderboardColour{40, 30, 70};
const menu::Button ShowLeaders{
	LeaderboardPage, "btn_showLeaders", 15, 266, 140, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr};
const menu::Button ShowMyRanking{
	LeaderboardPage, "btn_showMyRanking", 170, 266, 140, 40, {30, 50, 130}, {50, 80, 170}, {90, 130, 230}, nullptr};
const menu::Button LeaderboardBack{
	LeaderboardPage, "btn_back", 325, 266, 140, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const menu::Button OpenLeaderboard{
	online::LobbyPage, "btn_leaderboard", 330, 175, 140, 40, {110, 90, 30}, {150, 125, 50}, {210, 180, 90}, nullptr};

namespace
{

//! A line of text, left aligned (align 0) or centred (2).
SwfMenuText line(const std::string& name, const std::string& text, int x, int y, int width, int size, int align)
{
	SwfMenuText t;
	t.name = name;
	t.text = text;
	t.x = x;
	t.y = y;
	t.width = width;
	t.height = size + 6;
	t.fontHeight = size;
	t.align = align;
	return t;
}

SwfMenuText heading(const char* text, int y) { return line("", text, 0, y, PictureWidth, 24, 2); }

//! The result table's columns after the name: kills, deaths, points.
struct Column
{
	const char* suffix;
	const char* title;
	int x, width;
	int align = 2;
};
const Column StatColumns[] = {{"Kill", "KILLS", 230, 60}, {"Killed", "DEATHS", 300, 60}, {"Points", "POINTS", 370, 90}};

//! The result page in place of the bare one the level's screens bring: the
//! title clip whose label names the winner, a row a player, the teams' line,
//! and the way back to the menus. "Display" is what the HUD plays when it shows
//! the page during a match.
SwfMenuPage statsPage()
{
	SwfMenuPage p;
	p.name = StatsPage;
	p.animationFrames = menu::PageFrames;
	p.background = SwfColor{StatsColour.r, StatsColour.g, StatsColour.b, 255};
	p.labels = {menuLabel("Display", menu::PageFrames)};
	p.texts = {heading("RESULTS", 6), line("", "PLAYER", NameX, 62, NameWidth, 12, 0)};
	for (const Column& c : StatColumns)
		p.texts.push_back(line("", c.title, c.x, 62, c.width, 12, 2));
	SwfMenuClip title;
	title.name = "mc_titre";
	title.y = 36;
	title.width = PictureWidth;
	title.height = 20;
	title.texts = {line("lbl", "", 0, 0, PictureWidth, 16, 2)};
	p.clips = {title};
	for (int row = 1; row <= StatRows; ++row)
	{
		const std::string n = "lbl_player" + std::to_string(row);
		const int y = RowTop + (row - 1) * RowHeight;
		SwfMenuText name = line(n + "Name", "", NameX, y, NameWidth, 16, 0);
		// the game writes the name as markup, in its row's colour
		name.html = true;
		p.texts.push_back(name);
		for (const Column& c : StatColumns)
			p.texts.push_back(line(n + c.suffix, "", c.x, y, c.width, 16, 2));
	}
	for (int team = 1; team <= 2; ++team)
	{
		const std::string n = "lbl_team" + std::to_string(team);
		const int x = team == 1 ? 20 : 260;
		p.texts.push_back(line(n + "label", "", x, 248, 120, 16, 0));
		p.texts.push_back(line(n + "score", "", x + 130, 248, 60, 16, 2));
	}
	p.buttons = {labelledButton(StatsQuit, "QUIT", {send("QuitToMenu")})};
	return p;
}

//! The leaderboard's columns: the entry's labels, their titles and places.
const Column BoardColumns[] = {{"lbl_position", "POS", 8, 32}, {"lbl_name", "NAME", 44, 150, 0},
	{"lbl_matches", "M", 196, 36}, {"lbl_kills", "K", 234, 36}, {"lbl_deaths", "D", 272, 36},
	{"lbl_headshots", "HS", 310, 36}, {"lbl_efficiency", "EFF", 348, 56}, {"lbl_points", "PTS", 406, 36},
	{"lbl_rankvariation", "+/-", 444, 32}};

//! Ten entries the game fills and hides; each has the two looks the game
//! sends it to. Asks for the leaders when pushed and shows the reply while
//! it stays.
SwfMenuPage leaderboardPage()
{
	SwfMenuPage p = menu::backgroundPage(LeaderboardPage);
	p.background = SwfColor{LeaderboardColour.r, LeaderboardColour.g, LeaderboardColour.b, 255};
	p.pictures.clear();
	p.texts = {heading("LEADERBOARD", 6)};
	for (const Column& c : BoardColumns)
		p.texts.push_back(line("", c.title, c.x, BoardTop - 18, c.width, 12, c.align));
	SwfMenuClip board;
	board.name = "mc_leaderboard";
	board.width = PictureWidth;
	board.height = BoardEntries * BoardRowHeight;
	for (int i = 1; i <= BoardEntries; ++i)
	{
		char name[24];
		std::snprintf(name, sizeof(name), "entry%02d", i);
		SwfMenuClip entry;
		entry.name = name;
		entry.y = BoardTop + (i - 1) * BoardRowHeight;
		entry.width = PictureWidth;
		entry.height = BoardRowHeight;
		entry.labels = {menuLabel("normal", 1), menuLabel("highlighted", 1)};
		for (const Column& c : BoardColumns)
			entry.texts.push_back(line(c.suffix, "", c.x, 0, c.width, 12, c.align));
		board.clips.push_back(entry);
	}
	p.clips = {board};
	p.buttons = {labelledButton(ShowLeaders, "TOP 10", {send("MPKVOLeaderboard")}),
		labelledButton(ShowMyRanking, "MY RANK", {send("MPKVOLeaderboard", "MyRanking")}),
		labelledButton(LeaderboardBack, "BACK", {send("PopMenu")})};
	p.actions = multiplayer::whilePushed(fsCommand("MPKVOLeaderboard"), fsCommand("MPKVOLeaderboardRefresh"));
	return p;
}

} // namespace

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
	{
		if (p.name == StatsPage)
			p = statsPage();
		else if (p.name == online::LobbyPage)
			p.buttons.push_back(labelledButton(OpenLeaderboard, "LEADERBOARD", {send("PushMenu", LeaderboardPage)}));
	}
	// under the error box, which an unanswered request shows over it
	auto error = std::find_if(
		movie.pages.begin(), movie.pages.end(), [](const SwfMenuPage& p) { return p.name == online::ErrorPage; });
	movie.pages.insert(error, leaderboardPage());
}

} // namespace match
} // namespace kvcontent
