#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUISkin.h"
#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/IGUIElementFactory.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <fstream>
#include <sstream>
#include <vector>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class GUIFileTest : public GUIDirTest
{
protected:
	//! The file's text; the writer writes wide characters, every one of them ASCII here.
	static std::string slurp(const char* name)
	{
		std::ifstream in(name, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		const std::string raw = s.str();
		std::string text;
		for (size_t i = 0; i + sizeof(wchar_t) <= raw.size(); i += sizeof(wchar_t))
			text += raw[i];
		return text;
	}
	static void write(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

	//! A second environment over the same driver.
	CGUIEnvironment* other() { return new (EMH_DEFAULT) CGUIEnvironment(FS, Driver, nullptr); }

};

TEST_F(GUIFileTest, SkinTravelsWithTheRoot)
{
	Env->getSkin()->setColor(EGDC_WINDOW, video::SColor(0x12345678u));
	Env->getSkin()->setSize(EGDS_MENU_HEIGHT, 77);
	ASSERT_TRUE(Env->saveGUI("root.xml"));
	const std::string xml = slurp("root.xml");
	EXPECT_NE(xml.find("<ruv_gui>"), std::string::npos);
	const size_t skin = xml.find("<enum name=\"Skin\" value=\"windowsMetallic\"");
	ASSERT_NE(skin, std::string::npos);
	EXPECT_LT(skin, xml.find("3DDarkShadow"));

	CGUIEnvironment* env2 = other();
	IGUISkin* classic = env2->createSkin(EGST_WINDOWS_CLASSIC);
	env2->setSkin(classic);
	classic->drop();
	ASSERT_TRUE(env2->loadGUI("root.xml"));
	IGUISkin* loaded = env2->getSkin();
	EXPECT_NE(loaded, classic);
	EXPECT_EQ(loaded->getType(), EGST_WINDOWS_METALLIC);
	EXPECT_EQ(loaded->getColor(EGDC_WINDOW), video::SColor(0x12345678u));
	EXPECT_EQ(loaded->getSize(EGDS_MENU_HEIGHT), 77);
	EXPECT_EQ(loaded->getFont(), env2->getBuiltInFont());
	env2->drop();
}

TEST_F(GUIFileTest, UnknownSkinNameKeepsTheSkin)
{
	write("skin.xml", "<?xml version=\"1.0\"?>\n<ruv_gui><attributes>"
					  "<string name=\"Skin\" value=\"chrome\" /><int name=\"MenuHeight\" value=\"55\" />"
					  "</attributes></ruv_gui>\n");
	IGUISkin* before = Env->getSkin();
	ASSERT_TRUE(Env->loadGUI("skin.xml"));
	EXPECT_EQ(Env->getSkin(), before);
	EXPECT_EQ(before->getType(), EGST_WINDOWS_METALLIC);
	EXPECT_EQ(before->getSize(EGDS_MENU_HEIGHT), 55); // the skin still reads the set
}

TEST_F(GUIFileTest, ElementsRoundTripWithTheirAttributes)
{
	IGUIButton* button = Env->addButton(R(10, 20, 110, 50), nullptr, 7, L"Press");
	button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);
	IGUIWindow* window = Env->addWindow(R(200, 0, 400, 200), false, L"win", nullptr, 8);
	Env->addStaticText(L"inner", R(5, 5, 50, 20), false, true, window, 9);
	IGUIStaticText* part = Env->addStaticText(L"part", R(5, 5, 50, 20), false, true, window, 10);
	part->setSubElement(true);
	Env->addButton(R(0, 0, 5, 5), part, 11); // below a sub-element: not written either

	// a tool tip being shown is not written
	os::Timer::stopTimer();
	os::Timer::setTime(100000);
	button->setToolTipText(L"tip");
	Env->postEventFromUser(mouseEvent(50, 30));
	os::Timer::setTime(200000);
	Env->drawAll();
	ASSERT_EQ(Root->getChildren().size(), 3u);

	ASSERT_TRUE(Env->saveGUI("gui.xml"));
	CGUIEnvironment* env2 = other();
	ASSERT_TRUE(env2->loadGUI("gui.xml"));
	IGUIElement* root2 = env2->getRootGUIElement();
	ASSERT_EQ(root2->getChildren().size(), 2u);

	IGUIElement* b = env2->getElementById(7);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(b->getType(), EGUIET_BUTTON);
	EXPECT_EQ(b->getParent(), root2);
	EXPECT_STREQ(b->getText(), L"Press");
	EXPECT_EQ(b->getRelativePosition(), R(10, 20, 110, 50));
	EXPECT_EQ(b->getRightAlign(), EGUIA_LOWERRIGHT);
	EXPECT_EQ(b->getBottomAlign(), EGUIA_CENTER);

	IGUIElement* w = env2->getElementById(8);
	ASSERT_NE(w, nullptr);
	std::vector<IGUIElement*> saved; // besides the title bar's buttons
	for (IGUIElement* child : w->getChildren())
		if (!child->isSubElement())
			saved.push_back(child);
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(saved[0]->getID(), 9);
	EXPECT_EQ(env2->getElementById(10), nullptr);
	EXPECT_EQ(env2->getElementById(11), nullptr);
	// no tool tip came along: it would be a third child of the root, checked above
	env2->drop();
}

TEST_F(GUIFileTest, FactoryMakesElementsByExactName)
{
	IGUIElementFactory* f = Env->getDefaultGUIElementFactory();
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->getCreatableGUIElementTypeCount(), 22);
	EXPECT_EQ(f->getCreateableGUIElementType(-1), EGUIET_ELEMENT);
	EXPECT_EQ(f->getCreateableGUIElementType(22), EGUIET_ELEMENT);
	EXPECT_EQ(f->getCreateableGUIElementTypeName(-1), nullptr);
	EXPECT_EQ(f->getCreateableGUIElementTypeName(EGUIET_ELEMENT), nullptr);
	for (s32 i = 0; i < 22; ++i)
	{
		EXPECT_EQ(f->getCreateableGUIElementType(i), i);
		const c8* name = f->getCreateableGUIElementTypeName(i);
		IGUIElement* e = Env->addGUIElement(name);
		ASSERT_NE(e, nullptr) << name;
		EXPECT_EQ(e->getType(), i);
		EXPECT_EQ(e->getID(), -1);
	}
	EXPECT_EQ(f->addGUIElement(EGUIET_COUNT), nullptr);

	IGUIElement* w = Env->addGUIElement("window");
	EXPECT_EQ(w->getParent(), Root);
	EXPECT_EQ(w->getRelativePosition(), R(0, 0, 100, 100));
	EXPECT_EQ(Env->addGUIElement("Window"), nullptr);
	EXPECT_EQ(Env->addGUIElement(nullptr), nullptr);
	// modal dialogs made by name go under a modal screen
	EXPECT_EQ(Env->addGUIElement("fileOpenDialog")->getParent()->getType(), EGUIET_MODAL_SCREEN);
}

TEST_F(GUIFileTest, UnknownElementsAndTags)
{
	write("odd.xml", "<?xml version=\"1.0\"?>\n<ruv_gui>\n"
					 "<element type=\"gadget\"><attributes><int name=\"Id\" value=\"3\" /></attributes>\n"
					 "  <element type=\"button\"><attributes><int name=\"Id\" value=\"4\" /></attributes></element>\n"
					 "</element>\n<extra><element type=\"checkBox\"/></extra>\n</ruv_gui>\n");
	ASSERT_TRUE(Env->loadGUI("odd.xml"));
	EXPECT_TRUE(Log.contains("Could not create GUI element of unknown type: gadget", ELL_INFORMATION));
	EXPECT_TRUE(Log.contains("Found unknown element in vezirari GUI file: extra", ELL_INFORMATION));
	IGUIElement* b = Env->getElementById(4);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(b->getParent(), Root);
	EXPECT_EQ(Env->getElementById(3), nullptr);
}

TEST_F(GUIFileTest, LoadingUnderAParent)
{
	write("part.xml", "<?xml version=\"1.0\"?>\n"
					  "<element type=\"button\"><attributes><int name=\"Id\" value=\"1\" /></attributes></element>\n"
					  "<ruv_gui><attributes><enum name=\"Skin\" value=\"ember\" /></attributes>\n"
					  "<element type=\"button\"><attributes><int name=\"Id\" value=\"2\" /></attributes></element>\n"
					  "</ruv_gui>\n");
	IGUIWindow* parent = Env->addWindow(R(0, 0, 100, 100));
	ASSERT_TRUE(Env->loadGUI("part.xml", parent));
	EXPECT_EQ(Env->getElementById(1)->getParent(), parent);
	EXPECT_EQ(Env->getElementById(2)->getParent(), Root); // the ruv_gui stands for no element here
	EXPECT_EQ(Env->getSkin()->getType(), EGST_WINDOWS_METALLIC);
}

TEST_F(GUIFileTest, DeepNestingIsCut)
{
	std::string xml = "<?xml version=\"1.0\"?>\n<ruv_gui>\n";
	const int depth = 300;
	for (int i = 0; i < depth; ++i)
		xml += "<element type=\"tab\"><attributes><int name=\"Id\" value=\"" + std::to_string(i + 1) +
			"\" /></attributes>\n";
	for (int i = 0; i < depth; ++i)
		xml += "</element>\n";
	xml += "<element type=\"button\"><attributes><int name=\"Id\" value=\"1000\" /></attributes></element>\n";
	xml += "</ruv_gui>\n";
	write("deep.xml", xml);
	ASSERT_TRUE(Env->loadGUI("deep.xml"));
	EXPECT_TRUE(Log.contains("GUI file nested too deeply, skipping deeper elements", ELL_WARNING));
	int levels = 0;
	for (IGUIElement* e = Env->getElementById(1); e; e = e->getChildren().empty() ? nullptr : *e->getChildren().begin())
		++levels;
	EXPECT_EQ(levels, 255); // the ruv_gui is level 0
	EXPECT_EQ(Env->getElementById(256), nullptr);
	IGUIElement* after = Env->getElementById(1000);
	ASSERT_NE(after, nullptr); // reading goes on after the skipped part
	EXPECT_EQ(after->getParent(), Root);
}

TEST_F(GUIFileTest, SavingWithoutSkinWritesOnlyTheElements)
{
	Env->setSkin(nullptr);
	Env->addButton(R(0, 0, 10, 10), nullptr, 5);
	ASSERT_TRUE(Env->saveGUI("noskin.xml"));
	const std::string xml = slurp("noskin.xml");
	EXPECT_EQ(xml.find("ruv_gui"), std::string::npos);
	EXPECT_NE(xml.find("<element type=\"button\">"), std::string::npos);
	CGUIEnvironment* env2 = other();
	ASSERT_TRUE(env2->loadGUI("noskin.xml"));
	EXPECT_EQ(env2->getElementById(5)->getType(), EGUIET_BUTTON);
	env2->drop();
}

TEST_F(GUIFileTest, FailuresAreReported)
{
	EXPECT_FALSE(Env->loadGUI("missing.xml"));
	EXPECT_TRUE(Log.contains("Unable to open gui file: missing.xml", ELL_ERROR));
	EXPECT_FALSE(Env->loadGUI(static_cast<io::IReadFile*>(nullptr)));
	EXPECT_TRUE(Log.contains("Unable to open GUI file", ELL_ERROR));
	EXPECT_FALSE(Env->saveGUI("no/such/dir/gui.xml"));
	EXPECT_FALSE(Env->saveGUI(static_cast<io::IWriteFile*>(nullptr)));

	// a file that takes nothing holds no saved GUI
	struct CFullDisk : public io::IWriteFile
	{
		s32 write(const void*, u32) override { return 0; }
		bool seek(long, bool) override { return true; }
		long getPos() const override { return 0; }
		const c8* getFileName() const override { return "full"; }
	};
	Env->addButton(R(0, 0, 10, 10));
	io::IWriteFile* full = new (EMH_DEFAULT) CFullDisk();
	EXPECT_FALSE(Env->saveGUI(full));
	full->drop();
	// nor one that fails only when the stream hands its buffered bytes over
	EXPECT_FALSE(Env->saveGUI("/dev/full"));
}

TEST_F(GUIFileTest, LoadingTheRootResetsItToTheUnturnedScreen)
{
	Driver->setOrthoOrientation(video::EOO_90);
	Env->drawAll();
	ASSERT_EQ(Root->getAbsolutePosition(), R(0, 0, 320, 480));
	ASSERT_TRUE(Env->saveGUI("r.xml"));
	ASSERT_TRUE(Env->loadGUI("r.xml"));
	EXPECT_EQ(Root->getAbsolutePosition(), R(0, 0, 480, 320));
	EXPECT_EQ(Root->getRelativePosition(), R(0, 0, 480, 320));
	Env->drawAll();
	EXPECT_EQ(Root->getAbsolutePosition(), R(0, 0, 320, 480));
}

} // namespace
} // namespace kvtest
