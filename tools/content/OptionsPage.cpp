#include "tools/content/OptionsPage.h"


namespace kvcontent
{
namespace options
{

using namespace kvtest;

namespace
{
const char* const Page = "menu_options";
const Rgb Grey{70, 70, 70}, GreyFocus{100, 100, 100}, GreyPressed{150, 150, 150};
const int RowHeight = 32, TextSize = 14;

constexpr menu::Button plain(const char* name, int x, int y, int width, int height, const char* key)
{
	return menu::Button{Page, name, x, y, width, height, Grey, GreyFocus, GreyPressed, key};
}
} // namespace

const Slider Sliders[SliderCount] = {
	{"sliderMusic", "STR_OPT_MUSIC", "AdjustMusicVolume", plain("btn_music_down", 160, 44, 40, RowHeight, nullptr),
		plain("btn_music_up", 372, 44, 40, RowHeight, nullptr)},
	{"sliderSounds", "STR_OPT_SOUNDS", "AdjustSoundsVolume", plain("btn_sounds_down", 160, 80, 40, RowHeight, nullptr),
		plain("btn_sounds_up", 372, 80, 40, RowHeight, nullptr)},
	{"sensitivitySlider", "STR_OPT_STICK", "AdjustControlsSensitivity",
		plain("btn_stick_down", 160, 116, 40, RowHeight, nullptr), plain("btn_stick_up", 372, 116, 40, RowHeight, nullptr)},
};
const char* const SchemesMenu = "controlsSchemesMenu";
const menu::Button Schemes[2] = {plain("btn_scheme1", 180, 152, 120, RowHeight, "STR_OPT_PAD"),
	plain("btn_scheme2", 308, 152, 120, RowHeight, "STR_OPT_LOOK_STICK")};
const menu::Button Difficulties[4] = {plain("btn_easy", 20, DifficultyY, 105, 30, "STR_OPT_EASY"),
	plain("btn_normal", 135, DifficultyY, 105, 30, "STR_OPT_NORMAL"),
	plain("btn_hard", 250, DifficultyY, 105, 30, "STR_OPT_HARD"),
	plain("btn_extreme", 365, DifficultyY, 105, 30, "STR_OPT_EXTREME")};
const char* const DifficultyMenu = "difficultyMenu";
const menu::Button Back = plain("btn_back", 160, 264, 160, 40, "STR_BACK");
const menu::Button LeftHanded = plain("btn_lefty", 336, 268, 128, RowHeight, "STR_OPT_LEFTY");
const char* const LeftHandedOption = "OnOffLefty";

namespace
{

SwfMenuText text(const char* name, const char* key, const std::string& fixed, int x, int y, int width, int height,
	int size, int align)
{
	SwfMenuText t = menu::keyedText(key, fixed, x, y, width, height, size);
	t.name = name ? name : "";
	t.align = align;
	return t;
}

SwfMenuCommand command(const char* name, const std::string& argument = std::string())
{
	SwfMenuCommand c;
	c.command = name;
	c.argument = argument;
	return c;
}

SwfMenuButton button(const menu::Button& b, std::vector<SwfMenuCommand> commands, const std::string& fixed = "")
{
	SwfMenuButton out = menu::pageButton(b, std::move(commands));
	if (!b.labelKey)
		out.label.text = fixed;
	out.label.fontHeight = TextSize;
	out.label.y = (b.height - TextSize) / 2;
	return out;
}

//! Math.<name> of the count values on the stack (the last pushed is the first argument).
void math(SwfAsm& a, const char* name, int count)
{
	a.pushInt(count).pushString("Math").getVariable().pushString(name).callMethod();
}

//! The slider's bar: its value shown as the fill's length and as a percentage, every frame.
std::string barScript()
{
	SwfAsm show;
	// this.fill._xscale = this.ajustBarValue * 100
	show.pushString("this").getVariable().pushString("fill").getMember().pushString("_xscale");
	show.pushString("this").getVariable().pushString("ajustBarValue").getMember().pushDouble(100).op(0x0C);
	show.setMember();
	// this.percent.text = Math.floor(this.ajustBarValue * 100) + "%"
	show.pushString("this").getVariable().pushString("percent").getMember().pushString("text");
	show.pushString("this").getVariable().pushString("ajustBarValue").getMember().pushDouble(100).op(0x0C);
	math(show, "floor", 1);
	show.pushString("%").add2().setMember();
	SwfAsm a;
	a.pushString("this").getVariable().pushString("onEnterFrame").defineFunction("", {}, show).setMember();
	return a.bytes(false);
}

//! A tap on a slider's button: the value a tenth down or up (kept to 0..1, on the middle of its
//! percentage, which the game stores whole), then the slider's command.
std::string stepScript(const Slider& s, int step)
{
	SwfAsm clicked;
	clicked.getUrl("FSCommand:PlaySound", menu::ClickSound);
	// register 1: this._parent.<slider>.sliderBar
	clicked.pushString("this").getVariable().pushString("_parent").getMember().pushString(s.name).getMember();
	clicked.pushString("sliderBar").getMember().storeRegister(1).pop();
	// Math.max(0, Math.min(10, Math.round(bar.ajustBarValue * 10) + step))
	clicked.pushRegister(1).pushString("ajustBarValue").getMember().pushDouble(10).op(0x0C);
	math(clicked, "round", 1);
	clicked.pushDouble(step).add2().pushDouble(10);
	math(clicked, "min", 2);
	clicked.pushDouble(0);
	math(clicked, "max", 2);
	// (tenths * 10 + 0.5) / 100
	clicked.pushDouble(10).op(0x0C).pushDouble(0.5).add2().pushDouble(100).op(0x0D).storeRegister(2).pop();
	clicked.pushRegister(1).pushString("ajustBarValue").pushRegister(2).setMember();
	clicked.getUrl(std::string("FSCommand:") + s.command, "");
	SwfAsm a;
	a.pushString("this").getVariable().pushString("on_clicked").defineFunction("", {}, clicked).setMember();
	return a.bytes(false);
}

//! The clip of a slider: its bar (member "ajustBarValue"), a track, the fill over it and the
//! percentage right of it.
SwfMenuClip slider(const Slider& s)
{
	SwfMenuClip bar;
	bar.name = "sliderBar";
	bar.members = {{"ajustBarValue", "", 0.5, true}};
	SwfMenuClip track;
	track.y = (RowHeight - BarHeight) / 2;
	track.width = BarLength;
	track.height = BarHeight;
	track.color = SwfColor{30, 30, 40, 255};
	SwfMenuClip fill = track;
	fill.name = "fill";
	fill.color = SwfColor{230, 180, 60, 255};
	bar.clips = {track, fill};
	bar.texts = {text("percent", nullptr, "", 0, 0, 1, 1, TextSize, 0)};
	// the percentage after the "+" button
	bar.texts.back().x = s.up.x + s.up.width + 4 - BarX;
	bar.texts.back().y = (RowHeight - TextSize) / 2;
	bar.texts.back().width = PercentWidth;
	bar.texts.back().height = 20;
	bar.actions = barScript();
	SwfMenuClip clip;
	clip.name = s.name;
	clip.x = BarX;
	clip.y = s.down.y;
	clip.clips = {bar};
	return clip;
}

//! The "mark" under the choice in use: a bar of the button's width, at y in its clip.
SwfMenuClip choiceMark(int y, int width)
{
	SwfMenuClip mark;
	mark.name = "mark";
	mark.y = y;
	mark.width = width;
	mark.height = 4;
	mark.color = SwfColor{230, 180, 60, 255};
	return mark;
}

//! The control schemes' display: "currentPos" (the scheme in use, from 1), "mc_content" with a
//! label a scheme, and a mark under the scheme in use, moved every frame.
SwfMenuClip schemesMenu()
{
	SwfMenuClip content;
	content.name = "mc_content";
	content.labels = {menuLabel("Pos1", 1), menuLabel("Pos2", 1)};
	const SwfMenuClip mark = choiceMark(RowHeight + 1, Schemes[0].width);
	SwfMenuClip clip;
	clip.name = SchemesMenu;
	clip.x = Schemes[0].x;
	clip.y = Schemes[0].y;
	clip.members = {{"currentPos", "", 1, true}};
	clip.clips = {content, mark};
	SwfAsm show;
	// this.mark._x = (this.currentPos - 1) * (distance between the buttons)
	show.pushString("this").getVariable().pushString("mark").getMember().pushString("_x");
	show.pushString("this").getVariable().pushString("currentPos").getMember().pushDouble(-1).add2();
	show.pushDouble(Schemes[1].x - Schemes[0].x).op(0x0C).setMember();
	SwfAsm a;
	a.pushString("this").getVariable().pushString("onEnterFrame").defineFunction("", {}, show).setMember();
	clip.actions = a.bytes(false);
	return clip;
}

//! The left-handed switch's display over its button: "isOn", a boolean the game sets, and its
//! mark "onOff", shown on "On" and gone on "Off".
SwfMenuClip leftHandedOption()
{
	SwfMenuClip onOff;
	onOff.name = "onOff";
	onOff.y = LeftHanded.height + 1;
	onOff.width = LeftHanded.width;
	onOff.height = 4;
	onOff.color = SwfColor{230, 180, 60, 255};
	onOff.labels = {
		SwfMenuLabel{"Off", 1, {}, SwfMenuVisibility::Hidden}, SwfMenuLabel{"On", 1, {}, SwfMenuVisibility::Shown}};
	SwfMenuClip clip;
	clip.name = LeftHandedOption;
	clip.x = LeftHanded.x;
	clip.y = LeftHanded.y;
	clip.clips = {onOff};
	// off until the game says otherwise as the page shows
	SwfAsm a;
	a.pushString("this").getVariable().pushString("isOn").pushBool(false).setMember();
	a.pushString("this").getVariable().pushString("onOff").getMember().pushString("_visible").pushDouble(0).setMember();
	clip.actions = a.bytes(false);
	return clip;
}

//! The difficulties' display: "currentPos", the difficulty a new game starts at from 1 (0 none),
//! and a mark under that one's button, moved every frame. The game sets it as the page shows and
//! after each choice; until it does, no mark stands for a choice the game does not hold.
SwfMenuClip difficultyMenu()
{
	const SwfMenuClip mark = choiceMark(Difficulties[0].height + 1, Difficulties[0].width);
	SwfMenuClip clip;
	clip.name = DifficultyMenu;
	clip.x = Difficulties[0].x;
	clip.y = Difficulties[0].y;
	clip.members = {{"currentPos", "", 0, true}};
	clip.clips = {mark};
	SwfAsm show;
	// this.mark._visible = (0 < this.currentPos) * 1: the player takes a number only
	show.pushString("this").getVariable().pushString("mark").getMember().pushString("_visible");
	show.pushDouble(0).pushString("this").getVariable().pushString("currentPos").getMember().op(0x48);
	show.pushDouble(1).op(0x0C).setMember();
	// this.mark._x = (this.currentPos - 1) * (distance between the buttons)
	show.pushString("this").getVariable().pushString("mark").getMember().pushString("_x");
	show.pushString("this").getVariable().pushString("currentPos").getMember().pushDouble(-1).add2();
	show.pushDouble(Difficulties[1].x - Difficulties[0].x).op(0x0C).setMember();
	// run at once as well: the first frame shows no mark either
	SwfAsm a = show;
	a.pushString("this").getVariable().pushString("onEnterFrame").defineFunction("", {}, show).setMember();
	clip.actions = a.bytes(false);
	return clip;
}

} // namespace

void fillPage(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
	{
		if (p.name != Page)
			continue;
		p = menu::backgroundPage(Page);
		p.texts = {text(nullptr, "STR_OPTIONS", "", 0, 6, 480, 32, 24, 2)};
		for (const Slider& s : Sliders)
		{
			p.texts.push_back(
				text(nullptr, s.key, "", 20, s.down.y + (RowHeight - TextSize) / 2, s.down.x - 24, 20, TextSize, 0));
			SwfMenuButton down = button(s.down, {}, "-"), up = button(s.up, {}, "+");
			down.actions = stepScript(s, -1);
			up.actions = stepScript(s, 1);
			p.buttons.push_back(down);
			p.buttons.push_back(up);
			p.clips.push_back(slider(s));
		}
		p.texts.push_back(text(nullptr, "STR_OPT_CONTROLS", "", 20, Schemes[0].y + (RowHeight - TextSize) / 2,
			Schemes[0].x - 24, 20, TextSize, 0));
		for (int i = 0; i < 2; ++i)
			p.buttons.push_back(button(Schemes[i],
				{command("SwitchControl", std::to_string(i + 1)), command("SetControlsDisplay")}));
		p.clips.push_back(schemesMenu());
		p.texts.push_back(text(nullptr, "STR_OPT_DIFFICULTY", "", 0, DifficultyCaptionY, 480, 20, TextSize, 2));
		const char* const names[4] = {"Easy", "Normal", "Hard", "Extreme"};
		// the page cannot ask which difficulty is chosen: after the choice the game shows it
		for (int i = 0; i < 4; ++i)
			p.buttons.push_back(
				button(Difficulties[i], {command("SetDifficulty", names[i]), command("SetDifficultyDisplay")}));
		p.clips.push_back(difficultyMenu());
		p.buttons.push_back(button(Back, {command("PopMenu")}));
		p.buttons.push_back(button(LeftHanded, {command("ToggleLeftHandedMode"), command("SetAdvancedDisplay")}));
		p.clips.push_back(leftHandedOption());
		// the widgets show the settings each time the page comes on top
		p.afterShow = {command("SetSoundsDisplay"), command("SetControlsDisplay"), command("SetDifficultyDisplay"),
			command("SetAdvancedDisplay")};
	}
}

} // namespace options
} // namespace kvcontent
