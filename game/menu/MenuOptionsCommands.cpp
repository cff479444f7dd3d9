// The options, controls, sound, start and level-select pages: their widgets
// filled from the settings, and the player's changes stored back.
#include "game/menu/MenuCommands.h"

#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
typedef MenuCommands::Command Command;

using vqswf::as_value;

GameSettings* settings() { return GameSettings::GetInstance(); }

//! An on/off option clip: only one whose "isOn" holds a boolean and that has
//! its "onOff" child takes the setting.
void setOption(MenuBase& page, MenuFX& movie, const char* name, bool on)
{
	vqswf::character* clip = MenuCommands::PageChild(page, name);
	vqswf::character* onOff = clip ? movie.Find("onOff", clip) : nullptr;
	as_value current;
	if (!onOff || !clip->get_member("isOn", &current) || current.get_type() != as_value::BOOLEAN)
		return;
	clip->set_member("isOn", as_value(on));
	onOff->goto_labeled_frame(on ? "On" : "Off");
}

//! The slider's bar, when its "ajustBarValue" holds a number.
vqswf::character* sliderBar(MenuBase& page, MenuFX& movie, const char* name)
{
	vqswf::character* slider = MenuCommands::PageChild(page, name);
	vqswf::character* bar = slider ? movie.Find("sliderBar", slider) : nullptr;
	as_value value;
	if (!bar || !bar->get_member("ajustBarValue", &value) || value.get_type() != as_value::NUMBER)
		return nullptr;
	return bar;
}

void showSlider(MenuBase& page, MenuFX& movie, const char* name, int percent)
{
	if (vqswf::character* bar = sliderBar(page, movie, name))
		bar->set_member("ajustBarValue", as_value(percent / 100.0));
}

//! The slider's value (the setter keeps out what is no finite 0..1).
template <typename Setter>
void readSlider(MenuBase& page, MenuFX& movie, const char* name, Setter set)
{
	vqswf::character* bar = sliderBar(page, movie, name);
	as_value value;
	if (bar && bar->get_member("ajustBarValue", &value))
		set((float)value.to_number());
}

void setCheckButton(MenuFX& movie, const char* path, bool on)
{
	vqswf::character* button = movie.Find(path);
	vqswf::character* box = button ? movie.Find("txtbox", button) : nullptr;
	if (box)
		box->goto_labeled_frame(on ? "on" : "off");
}

void setStartDisplay(MenuBase& page)
{
	vqswf::character* clip = page.GetClip();
	if (!clip)
		return;
	GameSettings* s = settings();
	if (s->SavedLevel != -1 && s->Difficulty != -1)
	{
		clip->set_member("previousContext", as_value(true));
		return;
	}
	if (vqswf::character* resume = MenuCommands::PageChild(page, "btn_continue"))
	{
		resume->set_visible(false);
		resume->set_member("enabled", as_value(false));
	}
	clip->set_member("previousContext", as_value(false));
	if (vqswf::character* button = MenuCommands::PageChild(page, "btn_new_game"))
		button->set_member("_y", as_value(90.6));
	if (vqswf::character* button = MenuCommands::PageChild(page, "btn_level_select"))
		button->set_member("_y", as_value(152.1));
}

void setLevelSelectDisplay(MenuBase& page, MenuFX& movie)
{
	GameSettings* s = settings();
	const int difficulty = s->SelectedDifficulty;
	const int reached = difficulty >= 0 && difficulty < GameSettings::DIFFICULTY_COUNT ? s->Progress[difficulty] : -1;
	const int chapters = Gameplay::s_instance ? Gameplay::s_instance->ChapterCount : 0;
	for (int i = 1; i <= chapters; ++i)
	{
		char name[24];
		std::snprintf(name, sizeof(name), "mission%d", i);
		vqswf::character* mission = MenuCommands::PageChild(page, name);
		if (!mission)
			continue;
		const bool open = i - 1 <= reached;
		mission->set_member("enabled", as_value(open));
		movie.PlayAnim(mission, open ? "TransitionIn" : "disabled", 0);
	}
}

//! "difficultyMenu": when its "currentPos" holds a number, the difficulty a new game or a chosen
//! level starts at, from 1 (0 none). The movie has no other way to learn it, and a page shown
//! anew after a level would otherwise show what it was built with.
void setDifficultyDisplay(MenuBase& page)
{
	vqswf::character* menu = MenuCommands::PageChild(page, "difficultyMenu");
	as_value position;
	if (!menu || !menu->get_member("currentPos", &position) || position.get_type() != as_value::NUMBER)
		return;
	const int d = settings()->SelectedDifficulty;
	menu->set_member("currentPos", as_value(d >= 0 && d < GameSettings::DIFFICULTY_COUNT ? d + 1 : 0));
}

void setControlsDisplay(MenuBase& page, MenuFX& movie)
{
	GameSettings* s = settings();
	vqswf::character* schemes = MenuCommands::PageChild(page, "controlsSchemesMenu");
	as_value position;
	if (schemes && schemes->get_member("currentPos", &position) && position.get_type() == as_value::NUMBER)
	{
		schemes->set_member("currentPos", as_value(s->ControlScheme + 1));
		char label[24];
		std::snprintf(label, sizeof(label), "Pos%i", s->ControlScheme + 1);
		if (vqswf::character* content = movie.Find("mc_content", schemes))
			content->goto_labeled_frame(label);
	}
	setOption(page, movie, "InvertAxisOption", s->InvertedYAxis);
	showSlider(page, movie, "sensitivitySlider", s->CameraSpeed);
}
} // namespace

MenuCommands::Family MenuCommands::Options()
{
	static const Command commands[] = {
	    {"SwitchControl",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     errno = 0;
		     char* end = nullptr;
		     const long number = std::strtol(argument, &end, 10);
		     // no number, a scheme below 1 or one beyond int chooses none
		     if (end == argument || errno == ERANGE || number < 1 || number > 0x7FFFFFFF)
			     return;
		     settings()->UpdateSavedControlScheme((int)(number - 1));
	     }},
	    {"ToggleInvertYAxis", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleInvertedYAxis(); }},
	    {"ToggleLeftHandedMode", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleLeftHandedMode(); }},
	    {"ToggleAutoAim", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleAutoAim(); }},
	    {"ToggleObjectiveArrow", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleObjectiveArrow(); }},
	    {"ToggleBlood", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleBloodState(); }},
	    {"ToggleAutoAimGrenade", [](MenuBase&, MenuFX&, const char*) { settings()->ToggleAutoAimGrenade(); }},
	    {"SetAutoAimButton",
	     [](MenuBase&, MenuFX& movie, const char* argument) { setCheckButton(movie, argument, settings()->AutoAim); }},
	    {"SetObjectiveArrowButton",
	     [](MenuBase&, MenuFX& movie, const char* argument) {
		     setCheckButton(movie, argument, settings()->ObjectiveArrow);
	     }},
	    {"SetBloodButton",
	     [](MenuBase&, MenuFX& movie, const char* argument) { setCheckButton(movie, argument, settings()->Blood); }},
	    {"SetAutoAimGrenadeButton",
	     [](MenuBase&, MenuFX& movie, const char* argument) {
		     setCheckButton(movie, argument, settings()->AutoAimGrenade);
	     }},
	    {"SetStartDisplay", [](MenuBase& page, MenuFX&, const char*) { setStartDisplay(page); }},
	    {"SetLevelSelectDisplay", [](MenuBase& page, MenuFX& movie, const char*) { setLevelSelectDisplay(page, movie); }},
	    {"SetDifficultyDisplay",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     if (vqswf::character* extreme = PageChild(page, "btn_extreme"))
			     movie.SetEnabled(extreme, settings()->IsDifficultyLevelUnlocked(3));
		     setDifficultyDisplay(page);
	     }},
	    {"SetControlsDisplay", [](MenuBase& page, MenuFX& movie, const char*) { setControlsDisplay(page, movie); }},
	    {"SetAdvancedDisplay",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     GameSettings* s = settings();
		     setOption(page, movie, "OnOffAimAssist", s->AutoAim);
		     setOption(page, movie, "OnOffObjArrow", s->ObjectiveArrow);
		     setOption(page, movie, "OnOffAutoGrenade", s->AutoAimGrenade);
		     setOption(page, movie, "OnOffBlood", s->Blood);
		     setOption(page, movie, "OnOffLefty", s->LeftHanded);
		     setOption(page, movie, "OnOffFlipScreen", s->FlipScreenSetting);
	     }},
	    {"SetSoundsDisplay",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     showSlider(page, movie, "sliderMusic", settings()->MusicVolume);
		     showSlider(page, movie, "sliderSounds", settings()->EffectsVolume);
	     }},
	    {"AdjustMusicVolume",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     readSlider(page, movie, "sliderMusic", [](float v) { settings()->SetMusicVolume(v); });
	     }},
	    {"AdjustSoundsVolume",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     readSlider(page, movie, "sliderSounds", [](float v) { settings()->SetSfxVolume(v); });
	     }},
	    {"AdjustControlsSensitivity",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     readSlider(page, movie, "sensitivitySlider", [](float v) { settings()->SetCameraSpeed(v); });
	     }},
	};
	return Of(commands);
}
