#include "game/hud/DudodeZU.h"
#include "game/text/StringMgr.h"
#include "swf/base/vqswf_log.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/effect.h"
#include "swf/script/as_environment.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using kvtest::SwfMenuMovie;
using kvtest::SwfMenuPage;
using vqswf::character;

std::vector<std::string>& captured()
{
	static std::vector<std::string> lines;
	return lines;
}
void captureSwf(bool, const char* text) { captured().push_back(text); }

bool logged(const std::string& part)
{
	for (const std::string& line : captured())
		if (line.find(part) != std::string::npos)
			return true;
	return false;
}

// Two pages with a button each ("btn_x", with its label "label" showing
// "x"); the first page also holds a text "label" of its own.
SwfMenuMovie nestedMenu()
{
	SwfMenuMovie m;
	SwfMenuPage a = kvtest::menuPage("menu_a");
	a.buttons = {kvtest::menuButton("btn_x", 10, 10)};
	a.buttons[0].label.text = "x";
	a.texts = {kvtest::menuText("label", 200, 200)};
	SwfMenuPage b = a;
	b.name = "menu_b";
	b.texts.clear();
	m.pages = {a, b};
	return m;
}

class Wrapper : public kvtest::MenuFixture
{
};

TEST_F(Wrapper, LoadSetsTheFolderAndContextAndEveryReleaseEmptiesThePlayersSlot)
{
	start(kvtest::frontMenu());
	MenuFX& m = movie();
	vqswf::smart_ptr<vqswf::player> first = m.GetPlayer();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->get_userdata(), &m);
	EXPECT_EQ(std::string(first->get_workdir()), Dir + "/data/menus/");
	EXPECT_EQ(m.GetContext(), m.GetFlashRoot());
	ASSERT_NE(m.GetFlashRoot(), nullptr);

	// a new load: the old player no longer leads to the wrapper
	m.Load("data/menus/front.swf", nullptr);
	vqswf::smart_ptr<vqswf::player> second = m.GetPlayer();
	EXPECT_EQ(first->get_userdata(), nullptr);
	EXPECT_EQ(std::string(second->get_workdir()), "data/menus/");
	// a bare name sets no folder
	write("front.swf", kvtest::frontMenu().build());
	m.Load("front.swf", nullptr);
	EXPECT_EQ(std::string(m.GetPlayer()->get_workdir()), "");
	vqswf::smart_ptr<vqswf::player> third = m.GetPlayer();

	m.Unload();
	EXPECT_EQ(third->get_userdata(), nullptr);
	EXPECT_EQ(m.GetRoot(), nullptr);
	EXPECT_EQ(m.GetContext(), nullptr);

	// destruction too, with the movie still loaded
	MenuFX* other = new MenuFX();
	other->Load((Dir + "/data/menus/front.swf").c_str(), nullptr);
	vqswf::smart_ptr<vqswf::player> held = other->GetPlayer();
	delete other;
	EXPECT_EQ(held->get_userdata(), nullptr);
}

TEST_F(Wrapper, FailedLoadLeavesNothingToActOn)
{
	kvtest::ResourceTableWriter table;
	writeMenuResources(table, "");
	std::remove("data/menus/front.swf");
	startTable(table);
	Menus = new MenuManager();
	Menus->LoadSWF(MenuMovieId);
	MenuFX& m = movie();
	EXPECT_EQ(m.GetRoot(), nullptr);
	EXPECT_EQ(m.GetFlashRoot(), nullptr);
	EXPECT_EQ(m.GetContext(), nullptr);
	EXPECT_EQ(Menus->GetNumMenus(), 0);
	EXPECT_EQ(m.Find("menu_main"), nullptr);
	EXPECT_EQ(m.FindCharacters(nullptr, nullptr, 0).size(), 0);
	EXPECT_EQ(m.GetSearchIndex().GetNameCount(), 0);
	DudodeZU::Cursor cursor;
	cursor.pressed = 1;
	m.UpdateCursor(cursor, 0);
	m.UpdateInput(DudodeZU::NAV_DOWN, 0);
	EXPECT_TRUE(m.PreloadGlyphs(static_cast<character*>(nullptr)));
	m.TraceHierarchy(nullptr, 0, 0);
	Menus->Update(100);
	Menus->Draw(0, 0, 480, 320);
	Menus->ProcessLocalization();
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 100);
}

TEST_F(Wrapper, LayerIsSetUpOnceUntilFinalizedAndTheOldFormsOnlyLog)
{
	vqswf::register_log_callback(captureSwf);
	captured().clear();
	DudodeZU::Initialize(static_cast<ruv::video::IVideoDriver*>(nullptr));
	EXPECT_TRUE(logged("DudodeZU::Initialize(vqswf::video_driver* videoDriver) deprecated."));
	vqswf::player_context* first = DudodeZU::GetDefaultContext();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->m_glyph_provider->get_texture_cache(), nullptr) << "the old form has no glyph caches";

	DudodeZU::InitializationParameters sized;
	sized.glyph_cache_width = sized.glyph_cache_height = 64;
	sized.bitmap_glyph_cache_width = sized.bitmap_glyph_cache_height = 32;
	DudodeZU::Initialize(sized);
	EXPECT_EQ(DudodeZU::GetDefaultContext(), first) << "the first parameters stay";
	DudodeZU::InitializeGlyphTextureCache(128, 128);
	EXPECT_TRUE(logged("DudodeZU::InitializeGlyphTextureCache(int width, int height) deprecated."));
	EXPECT_EQ(first->m_glyph_provider->get_texture_cache(), nullptr);

	DudodeZU::Finalize();
	EXPECT_EQ(DudodeZU::GetDefaultContext(), nullptr);
	DudodeZU::Finalize();
	DudodeZU::Initialize(sized);
	ASSERT_NE(DudodeZU::GetDefaultContext()->m_glyph_provider->get_texture_cache(), nullptr);
	EXPECT_NE(DudodeZU::GetDefaultContext()->m_bitmap_glyph_provider->get_texture_cache(), nullptr);
	DudodeZU::Finalize();
	vqswf::register_log_callback(nullptr);
}

TEST_F(Wrapper, ButtonsTakeThePointerWhileEnabledOtherClipsOnlyWithAHandler)
{
	start(nestedMenu());
	character* button = clip("menu_a.btn_x");
	character* label = clip("menu_a.btn_x.label");
	character* page = clip("menu_a");
	ASSERT_TRUE(button && label && page);
	EXPECT_TRUE(DudodeZU::CanHandleMouseEvent(button));
	static_cast<vqswf::sprite_instance*>(button)->set_enabled(false);
	EXPECT_FALSE(DudodeZU::CanHandleMouseEvent(button));
	EXPECT_FALSE(button->can_handle_mouse_event()) << "the player asks the same rule";
	label->set_name("label_btn");
	EXPECT_TRUE(DudodeZU::CanHandleMouseEvent(label)) << "any other character named so";
	EXPECT_FALSE(DudodeZU::CanHandleMouseEvent(page));
	page->set_mouse_handler(true);
	EXPECT_TRUE(DudodeZU::CanHandleMouseEvent(page));
	EXPECT_FALSE(DudodeZU::CanHandleMouseEvent(nullptr));
}

TEST_F(Wrapper, FindTakesTheShallowestMatchAndPathsNeedNotBeParentAndChild)
{
	start(nestedMenu());
	MenuFX& m = movie();
	character* main = m.GetFlashRoot();
	character* a = clip("menu_a");
	character* b = clip("menu_b");
	ASSERT_TRUE(a && b);
	DudodeZU::CharacterIterator& labels = m.FindCharacters(main, "label", 0);
	ASSERT_EQ(labels.size(), 3) << "a's text and both buttons' labels, depth first";
	character* aText = labels[0];
	character* bLabel = labels[2];
	EXPECT_EQ(aText->get_parent(), a);

	struct Case
	{
		const char* path;
		character* start;
		character* found;
	};
	const Case cases[] = {
	    {"label", main, aText},          // the shallower of a's text and the labels
	    {"menu_b.label", main, bLabel},  // a label anywhere below a menu_b
	    {"menu_b", b, b},              // the start itself first
	    {"menu_a.menu_b", main, nullptr},
	    {"btn_x.nothing", main, nullptr},
	    {nullptr, main, nullptr},
	    {"label", nullptr, nullptr},
	};
	for (const Case& c : cases)
		EXPECT_EQ(m.Find(c.path, c.start), c.found) << (c.path ? c.path : "null");

	// the path form: the context, then the main timeline, then script paths
	m.SetContext(a);
	EXPECT_EQ(m.Find("label"), aText);
	EXPECT_EQ(m.Find("menu_b.btn_x.label"), bLabel);
	EXPECT_EQ(m.Find("/menu_b"), b);
	EXPECT_EQ(m.Find("/nothing"), nullptr);
}

TEST_F(Wrapper, CollectionsSkipHiddenAndDisabledSubtreesAndReuseOneList)
{
	start(nestedMenu());
	MenuFX& m = movie();
	character* main = m.GetFlashRoot();
	clip("menu_b")->set_visible(true);
	clip("menu_a")->set_visible(true);
	EXPECT_EQ(m.FindCharacters(main, "btn", 3).size(), 2);
	clip("menu_b")->set_visible(false);
	static_cast<vqswf::sprite_instance*>(clip("menu_a.btn_x"))->set_enabled(false);
	EXPECT_EQ(m.FindCharacters(main, "btn", DudodeZU::COLLECT_VISIBLE).size(), 1);
	EXPECT_EQ(m.FindCharacters(main, "label", 3).size(), 1) << "only a's own text: below a disabled button nothing";
	EXPECT_EQ(m.FindCharacters(main, nullptr, DudodeZU::COLLECT_NAMED)[0], clip("menu_a"))
	    << "the unnamed main timeline left out, the list overwritten";
}

TEST_F(Wrapper, SearchIndexFindsDottedQueriesAndLeavesOutWhatDoesNotFit)
{
	SwfMenuMovie menu = nestedMenu();
	SwfMenuPage deep = kvtest::menuPage("menu_" + std::string(250, 'd'));
	deep.buttons = {kvtest::menuButton("btn_deep", 0, 0)};
	menu.pages.push_back(deep);
	start(menu);
	MenuFX& m = movie();
	DudodeZU::SearchIndex& index = m.GetSearchIndex();
	EXPECT_EQ(index.Find("menu_b.btn_x.label"), clip("menu_b.btn_x.label"));
	EXPECT_EQ(index.Find("menu_b.label"), clip("menu_b.btn_x.label"));
	EXPECT_EQ(index.Find("menu_a.btn_x"), clip("menu_a.btn_x"));
	EXPECT_EQ(index.Find("menu_c.btn_x"), nullptr);
	EXPECT_EQ(index.Find("nothing"), nullptr);
	EXPECT_EQ(index.Find(("menu_a." + std::string(128, 'x') + ".label").c_str()), nullptr);
	EXPECT_EQ(index.Find("btn_deep"), nullptr) << "its path is longer than an entry holds";
	EXPECT_NE(m.Find("btn_deep"), nullptr);
}

TEST_F(Wrapper, AOneFrameAnimationStaysOnItsLabelWhicheverWayItIsReached)
{
	start(nestedMenu());
	frames(2);
	vqswf::sprite_instance* button = static_cast<vqswf::sprite_instance*>(clip("menu_a.btn_x"));
	// focus_in, focus_out and pressed are one frame each, ending in a stop; the later
	// jumps go back to earlier labels
	for (const char* label : {"focus_in", "pressed", "focus_out", "focus_in"})
	{
		ASSERT_TRUE(movie().PlayAnim(button, label, 0));
		frames(3);
		EXPECT_EQ(button->get_current_frame(), kvtest::labelFrame(button, label)) << label;
		EXPECT_EQ(button->get_play_state(), vqswf::STOPPED) << label;
	}
}

TEST_F(Wrapper, ClipOperationsChangeFramesColoursPositionsAndTexts)
{
	start(nestedMenu());
	MenuFX& m = movie();
	frames(2);
	vqswf::sprite_instance* button = static_cast<vqswf::sprite_instance*>(clip("menu_a.btn_x"));
	const int frame = button->get_current_frame();
	const int state = button->get_play_state();
	EXPECT_FALSE(m.GotoFrame(button, "no_such_label", true));
	EXPECT_EQ(button->get_current_frame(), frame);
	EXPECT_EQ(button->get_play_state(), state);
	EXPECT_TRUE(m.GotoFrame(button, "pressed", false));
	EXPECT_EQ(button->get_play_state(), vqswf::STOPPED);
	const int pressed = button->get_current_frame();
	m.SetEnabled(button, true);
	EXPECT_EQ(button->get_current_frame(), pressed) << "already enabled: nothing plays";
	m.SetEnabled(button, false);
	EXPECT_NE(button->get_current_frame(), pressed);
	EXPECT_FALSE(button->get_enabled());
	EXPECT_EQ(m.GetFrameCount("menu_a.btn_x"), button->get_frame_count());
	EXPECT_EQ(m.GetFrameCount("menu_a.btn_x.label"), 0);

	m.SetColorTransform(button, 0x80FF0000u, 0x00000010u);
	const vqswf::cxform& c = button->get_cxform();
	EXPECT_FLOAT_EQ(c.m_[0][0], 1.0f);
	EXPECT_FLOAT_EQ(c.m_[1][0], 0.0f);
	EXPECT_FLOAT_EQ(c.m_[2][0], 0.0f);
	EXPECT_FLOAT_EQ(c.m_[3][0], 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(c.m_[2][1], 16.0f);
	EXPECT_FLOAT_EQ(c.m_[0][1], 0.0f);
	m.SetAlpha("menu_a.btn_x", 0.25f);
	EXPECT_FLOAT_EQ(button->get_cxform().m_[0][0], 1.0f) << "the colour goes back to white";
	EXPECT_FLOAT_EQ(DudodeZU::GetAlpha(button), 0.25f);
	m.SetAlpha("menu_a.btn_x", NAN);
	EXPECT_FLOAT_EQ(DudodeZU::GetAlpha(button), 0.0f);

	// a move keeps the scale, the rotation and a mirroring
	vqswf::matrix mirrored;
	mirrored.set_scale_rotation(-2.0f, 3.0f, 0.0f);
	vqswf::matrix turned;
	turned.set_scale_rotation(2.0f, 2.0f, 0.5f);
	for (const vqswf::matrix& before : {mirrored, turned})
	{
		button->set_matrix(before);
		m.SetPosition(button, 10, -20);
		const vqswf::matrix& moved = button->get_matrix();
		EXPECT_FLOAT_EQ(moved.m_[0][2], 200.0f);
		EXPECT_FLOAT_EQ(moved.m_[1][2], -400.0f);
		for (int i = 0; i < 2; ++i)
			for (int j = 0; j < 2; ++j)
				EXPECT_NEAR(moved.m_[i][j], before.m_[i][j], 1e-5) << i << j;
	}

	// filters: a blur keeps its colour, a glow takes the bytes red first
	vqswf::character::custom* own = button->get_custom();
	vqswf::filter blur;
	blur.m_id = vqswf::filter::BLUR;
	vqswf::filter glow;
	glow.m_id = vqswf::filter::GLOW;
	own->m_effect.m_filters.push_back(blur);
	own->m_effect.m_filters.push_back(glow);
	button->set_effect_ptr(&own->m_effect);
	m.SetColorFilter(button, 1, 0x11223344u);
	m.SetColorFilter(button, 0, 0x11223344u);
	m.SetColorFilter(button, 2, 0u);
	m.SetColorFilter(button, -1, 0u);
	ASSERT_EQ(button->get_effect()->m_filters.size(), 2);
	const vqswf::rgba g = button->get_effect()->m_filters[1].m_color;
	EXPECT_EQ((int)g.r, 0x44);
	EXPECT_EQ((int)g.g, 0x33);
	EXPECT_EQ((int)g.b, 0x22);
	EXPECT_EQ((int)g.a, 0x11);
	EXPECT_EQ((int)button->get_effect()->m_filters[0].m_color.r, 255);

	// texts: plain, formatted into the shared buffer and cut there
	m.SetText("menu_a.label", "plain", false);
	EXPECT_STREQ(m.GetText("menu_a.label"), "plain");
	m.SetText("menu_a.label", nullptr, false);
	EXPECT_STREQ(m.GetText("menu_a.label"), "");
	EXPECT_EQ(m.GetText("menu_a"), nullptr);
	m.FormatText("menu_a.label", "%d-%s", 7, "x");
	EXPECT_STREQ(m.GetText("menu_a.label"), "7-x");
	const std::string huge(10000, 'w');
	m.FormatText("menu_a.label", "%s", huge.c_str());
	EXPECT_EQ(std::string(m.GetText("menu_a.label")), huge.substr(0, DudodeZU::kFormatBufferSize - 1));
}

TEST_F(Wrapper, ScriptMembersVariablesAndMethodsReachTheClips)
{
	SwfMenuMovie menu = nestedMenu();
	kvtest::SwfAsm define;
	define.pushString("this").getVariable().pushString("onTest");
	kvtest::SwfAsm body;
	body.pushString("called").pushString("yes").setVariable();
	define.defineFunction("", {}, body).setMember();
	menu.pages[0].actions = define.bytes(false);
	start(menu);
	frames(1);
	MenuFX& m = movie();
	character* a = clip("menu_a");
	EXPECT_TRUE(m.InvokeASCallback("menu_a", "onTest", nullptr, 0));
	vqswf::as_value called;
	ASSERT_TRUE(a->get_member("called", &called));
	EXPECT_STREQ(called.to_string(), "yes");
	EXPECT_TRUE(m.InvokeASCallback("menu_a.label", "onTest", nullptr, 0)) << "a text field runs in its parent";
	EXPECT_FALSE(m.InvokeASCallback("menu_a.nothing", "onTest", nullptr, 0));

	m.SetMember("menu_b.btn_x", "score", 12);
	vqswf::as_value score;
	ASSERT_TRUE(clip("menu_b.btn_x")->get_member("score", &score));
	EXPECT_EQ(score.to_number(), 12.0);
	m.SetMember("/menu_b", "name", "named");
	vqswf::as_value name;
	ASSERT_TRUE(clip("menu_b")->get_member("name", &name));
	EXPECT_STREQ(name.to_string(), "named");
	m.SetLocalVariable("menu_b", "local", vqswf::as_value(3));
	EXPECT_DOUBLE_EQ(clip("menu_b")->get_environment()->get_variable("local", vqswf::array<vqswf::with_stack_entry>()).to_number(), 3.0);

	EXPECT_FALSE(m.RegisterDisplayCallback("menu_nothing", MenuManager::FlushTextCallback, nullptr));
	EXPECT_TRUE(m.RegisterDisplayCallback("menu_b", MenuManager::FlushTextCallback, nullptr));
}

TEST_F(Wrapper, ClearedFontsEmptyEveryTextAndResolveAgainForTheNewLanguage)
{
	kvtest::ResourceTableWriter table;
	table.add("data/fonts/font.ttf", "font_ttf");
	mkdir("data", 0755);
	mkdir("data/fonts", 0755);
	ASSERT_EQ(symlink(DejaVuSans, "data/fonts/font.ttf"), 0);
	start(nestedMenu(), table);
	frames(1);
	vqswf::player_context* context = DudodeZU::GetDefaultContext();
	vqswf::face_entity* before = context->m_glyph_provider->get_face_entity("Font", false, false);
	ASSERT_NE(before, nullptr);
	EXPECT_EQ(std::string(before->file_name.c_str()), Dir + "/data/fonts/font.ttf");
	vqswf::bitmap_font_entity* pixel = context->m_bitmap_glyph_provider->get_font_entity("Pixel", false, false);
	ASSERT_NE(pixel, nullptr);
	EXPECT_EQ(movie().PreloadGlyphs("", "Font", 20, false, false, nullptr), 0);
	EXPECT_EQ(movie().PreloadGlyphs("ab", "Font", 20, false, false, nullptr), 2);

	StringMgr::Get()->SetLanguage(LANGUAGE_JP);
	DudodeZU::ClearFonts(nullptr);
	for (character* field : {clip("menu_a.label"), clip("menu_a.btn_x.label"), clip("menu_b.btn_x.label")})
		EXPECT_STREQ(DudodeZU::GetText(field), "");
	EXPECT_EQ(context->m_glyph_provider->get_texture_cache()->get_key_count(), 0);
	vqswf::face_entity* after = context->m_glyph_provider->get_face_entity("Font", false, false);
	ASSERT_NE(after, nullptr);
	EXPECT_EQ(std::string(after->file_name.c_str()), Dir + "/data/fonts/dejavu_lang.ttf") << "Japanese: 413";
	EXPECT_EQ(context->m_bitmap_glyph_provider->get_font_entity("Pixel", false, false), nullptr)
	    << "asked again: in Japanese its name leads to 413, no bitmap font";
	DudodeZU::SetText(clip("menu_a.label"), "again", false);
	Menus->Draw(0, 0, 480, 320);
}

TEST_F(Wrapper, HierarchyDumpShowsEveryClipWithItsAddressLowBits)
{
	start(nestedMenu());
	vqswf::register_log_callback(captureSwf);
	captured().clear();
	movie().TraceHierarchy(nullptr, 0, 0);
	vqswf::register_log_callback(nullptr);
	ASSERT_FALSE(captured().empty());
	EXPECT_EQ(captured()[0], "Hierarchy:\n");
	character* label = clip("menu_a.btn_x.label");
	char expected[64];
	std::snprintf(expected, sizeof(expected), "@ 0x%x\n", (unsigned)(uintptr_t)label);
	EXPECT_TRUE(logged(std::string(10, ' ') + "edit: 'label' text='x' " + expected)) << "three levels down";
	EXPECT_TRUE(logged("    sprite: 'menu_a' f="));
}

} // namespace
