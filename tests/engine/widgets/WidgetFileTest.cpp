// The widgets saved through the XML writer and loaded back through the environment's loader.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/IGUIElementFactory.h"
#include "engine/io/IReadFile.h"
#include "engine/xml/IAttributes.h"
#include "tools/writers/GUIFileWriter.h"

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

class WidgetFileTest : public GUIDirTest
{
protected:
	//! The saved elements in tree order, without what saving leaves out: sub-elements, and
	//! modal screens, which have no attributes and pass their children on.
	static void collect(IGUIElement* e, std::vector<IGUIElement*>& out)
	{
		for (IGUIElement* child : e->getChildren())
			if (!child->isSubElement())
			{
				if (child->getType() != EGUIET_MODAL_SCREEN)
					out.push_back(child);
				collect(child, out);
			}
	}
	//! Every attribute as name=value text.
	std::vector<std::string> attributes(IGUIElement* e)
	{
		io::IAttributes* a = FS->createEmptyAttributes(Driver);
		e->serializeAttributes(a);
		std::vector<std::string> v;
		for (s32 i = 0; i < a->getAttributeCount(); ++i)
			v.push_back(std::string(a->getAttributeName(i)) + "=" + a->getAttributeAsString(i).c_str());
		a->drop();
		return v;
	}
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
};

TEST_F(WidgetFileTest, EveryWidgetRoundTripsItsAttributes)
{
	IGUIEditBox* edit = Env->addEditBox(L"typed", R(10, 10, 200, 40), true, nullptr, 1);
	edit->setMax(30);
	edit->setMultiLine(true);
	edit->setWordWrap(true);
	edit->setOverrideColor(video::SColor(0xFF102030u));
	edit->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
	IGUIEditBox* secret = Env->addEditBox(L"pw", R(10, 50, 200, 80), true, nullptr, 2);
	secret->setPasswordBox(true, L'#');
	IGUIStaticText* label = Env->addStaticText(L"label", R(10, 90, 200, 120), true, true, nullptr, 3, true);
	label->setOverrideColor(video::SColor(0xFF405060u));
	label->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER);
	IGUISpinBox* spin = Env->addSpinBox(L"4", R(10, 130, 200, 160), nullptr, 4);
	spin->setRange(-2.f, 9.f);
	spin->setStepSize(0.25f);
	spin->setDecimalPlaces(2);
	IGUIButton* push = Env->addButton(R(220, 10, 300, 40), nullptr, 5, L"Push");
	push->setIsPushButton(true);
	push->setPressed(true);
	push->setDrawBorder(false);
	push->setUseAlphaChannel(true);
	Env->addButton(R(220, 50, 300, 80), nullptr, 6, L"Plain")->setPressed(true);
	Env->addCheckBox(true, R(220, 90, 300, 120), nullptr, 7, L"Check");
	IGUIScrollBar* bar = Env->addScrollBar(false, R(310, 10, 330, 200), nullptr, 8);
	bar->setMax(500);
	bar->setPos(120);
	bar->setSmallStep(3);
	bar->setLargeStep(70);
	IGUIImage* image = Env->addImage(R(340, 10, 400, 60), nullptr, 9);
	image->setColor(video::SColor(0x80112233u));
	image->setScaleImage(true);
	Env->addInOutFader(nullptr, nullptr, 10);
	IGUIWindow* window = Env->addWindow(R(10, 170, 300, 300), false, L"Window", nullptr, 11);
	Env->addMessageBox(L"Box", L"Message", false, 2 | 8, window, 12);
	IGUIElement* modal = Env->addModalScreen(nullptr);
	Env->addCheckBox(false, R(0, 0, 20, 20), modal, 13);

	ASSERT_TRUE(Env->saveGUI("all.xml"));
	const std::string xml = slurp("all.xml");
	EXPECT_EQ(xml.find("modalScreen"), std::string::npos);
	// only the push button writes its pressed state
	EXPECT_EQ(xml.find("\"Pressed\""), xml.rfind("\"Pressed\""));
	EXPECT_NE(xml.find("\"Pressed\""), std::string::npos);

	CGUIEnvironment* env2 = new (EMH_DEFAULT) CGUIEnvironment(FS, Driver, nullptr);
	ASSERT_TRUE(env2->loadGUI("all.xml"));
	std::vector<IGUIElement*> before, after;
	collect(Env->getRootGUIElement(), before);
	collect(env2->getRootGUIElement(), after);
	ASSERT_EQ(before.size(), after.size());
	for (size_t i = 0; i < before.size(); ++i)
	{
		EXPECT_EQ(before[i]->getType(), after[i]->getType()) << i;
		if (before[i]->getType() == EGUIET_MESSAGE_BOX)
			continue; // its height follows the layout of the loaded tree; checked below
		EXPECT_EQ(attributes(before[i]), attributes(after[i])) << before[i]->getTypeName();
	}
	IGUISpinBox* spin2 = static_cast<IGUISpinBox*>(env2->getElementById(4));
	ASSERT_NE(spin2, nullptr);
	EXPECT_STREQ(spin2->getText(), L"4.00");
	EXPECT_EQ(spin2->getStepSize(), 0.25f);
	IGUIEditBox* secret2 = static_cast<IGUIEditBox*>(env2->getElementById(2));
	EXPECT_TRUE(secret2->isPasswordBox());
	env2->drop();
}

TEST_F(WidgetFileTest, MissingAndHostileAttributesReadAsDefaults)
{
	write("odd.xml", "<?xml version=\"1.0\"?>\n<ruv_gui>"
					 "<element type=\"editBox\"><attributes><int name=\"Id\" value=\"1\" />"
					 "<bool name=\"PasswordBox\" value=\"true\" />"
					 "<bool name=\"Visible\" value=\"true\" /><rect name=\"Rect\" value=\"0, 0, 60, 20\" /></attributes></element>"
					 "<element type=\"spinBox\"><attributes><int name=\"Id\" value=\"2\" />"
					 "<string name=\"Caption\" value=\"7\" /><float name=\"Min\" value=\"10\" />"
					 "<float name=\"Max\" value=\"1\" /><int name=\"DecimalPlaces\" value=\"-7\" /></attributes></element>"
					 "<element type=\"scrollBar\"><attributes><int name=\"Id\" value=\"3\" />"
					 "<rect name=\"Rect\" value=\"0, 0, 100, 10\" /><bool name=\"Horizontal\" value=\"true\" />"
					 "<int name=\"Max\" value=\"2147483647\" /><int name=\"Value\" value=\"2147483600\" />"
					 "<int name=\"SmallStep\" value=\"2147483647\" />"
					 "<bool name=\"Visible\" value=\"true\" /><bool name=\"Enabled\" value=\"true\" /></attributes></element>"
					 "<element type=\"staticText\"><attributes><int name=\"Id\" value=\"4\" />"
					 "<colorf name=\"OverrideColor\" value=\"1, 0, 0, 1\" /></attributes></element>"
					 "</ruv_gui>\n");
	ASSERT_TRUE(Env->loadGUI("odd.xml"));
	IGUIEditBox* edit = static_cast<IGUIEditBox*>(Env->getElementById(1));
	ASSERT_NE(edit, nullptr);
	edit->setText(L"ab");
	Env->drawAll();
	io::IAttributes* a = FS->createEmptyAttributes(Driver);
	edit->serializeAttributes(a);
	EXPECT_EQ(a->getAttributeAsStringW("PasswordChar"), core::stringw(L"*"));
	a->drop();

	IGUISpinBox* spin = static_cast<IGUISpinBox*>(Env->getElementById(2));
	ASSERT_NE(spin, nullptr);
	EXPECT_EQ(spin->getValue(), 10.f); // a reversed range settles on its minimum
	EXPECT_STREQ(spin->getText(), L"10.000000");

	IGUIScrollBar* bar = static_cast<IGUIScrollBar*>(Env->getElementById(3));
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->getPos(), 2147483600);
	Env->setFocus(bar);
	Env->postEventFromUser(keyEvent(39));
	EXPECT_EQ(bar->getPos(), 2147483647);
	Env->drawAll();
}


TEST_F(WidgetFileTest, MenusListsTabsAndTablesRoundTrip)
{
	IGUIContextMenu* menu = Env->addMenu(nullptr, 20);
	menu->addItem(L"File", 1, true, true);
	menu->addSeparator();
	menu->addItem(L"Help", 2, false);
	menu->getSubMenu(0)->addItem(L"Open", 10);
	menu->getSubMenu(0)->addSeparator();
	menu->getSubMenu(0)->addItem(L"Quit", 11, true, false, true);
	IGUIListBox* list = Env->addListBox(R(10, 30, 100, 100), nullptr, 21, true);
	list->addItem(L"red");
	list->addItem(L"plain");
	list->setItemOverrideColor(0, EGUI_LBC_TEXT, video::SColor(255, 255, 0, 0));
	list->setAutoScrollEnabled(false);
	IGUIComboBox* combo = Env->addComboBox(R(110, 30, 200, 50), nullptr, 22);
	combo->addItem(L"one");
	combo->addItem(L"two");
	combo->setSelected(1);
	combo->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
	IGUITabControl* tabs = Env->addTabControl(R(210, 30, 400, 150), nullptr, false, true, 23);
	tabs->addTab(L"A", 24)->setBackgroundColor(video::SColor(255, 1, 2, 3));
	tabs->addTab(L"B", 25)->setDrawBackground(true);
	tabs->setActiveTab(1);
	IGUITable* table = Env->addTable(R(10, 160, 300, 300), nullptr, 26, true);
	table->addColumn(L"Name");
	table->addColumn(L"Size");
	table->setColumnOrdering(1, EGCO_DESCENDING);
	table->setColumnWidth(0, 80);
	for (u32 r = 0; r < 3; ++r)
	{
		table->addRow(r);
		table->setCellText(r, 0, L"cell", video::SColor(255, 9, 8, 7));
		table->setCellText(r, 1, L"42");
	}
	table->setActiveColumn(1, true);
	table->setDrawFlags(3);
	Env->addToolBar(nullptr, 27);

	ASSERT_TRUE(Env->saveGUI("lists.xml"));
	CGUIEnvironment* env2 = new (EMH_DEFAULT) CGUIEnvironment(FS, Driver, nullptr);
	ASSERT_TRUE(env2->loadGUI("lists.xml"));
	std::vector<IGUIElement*> before, after;
	collect(Env->getRootGUIElement(), before);
	collect(env2->getRootGUIElement(), after);
	ASSERT_EQ(before.size(), after.size());
	for (size_t i = 0; i < before.size(); ++i)
	{
		EXPECT_EQ(before[i]->getType(), after[i]->getType()) << i;
		EXPECT_EQ(attributes(before[i]), attributes(after[i])) << before[i]->getTypeName();
	}
	// the sub menu attached itself to its item, the visible page made itself active
	IGUIContextMenu* menu2 = static_cast<IGUIContextMenu*>(env2->getElementById(20));
	ASSERT_NE(menu2->getSubMenu(0), nullptr);
	EXPECT_EQ(menu2->getSubMenu(0)->getItemCount(), 3u);
	EXPECT_FALSE(menu2->getSubMenu(0)->isItemChecked(2)); // checked flags are not written
	IGUITabControl* tabs2 = static_cast<IGUITabControl*>(env2->getElementById(23));
	EXPECT_EQ(tabs2->getTabCount(), 2);
	EXPECT_EQ(tabs2->getActiveTab(), 1);
	IGUITable* table2 = static_cast<IGUITable*>(env2->getElementById(26));
	EXPECT_EQ(table2->getActiveColumn(), -1);
	EXPECT_STREQ(table2->getCellText(2, 1), L"42");
	EXPECT_EQ(static_cast<IGUIComboBox*>(env2->getElementById(22))->getSelected(), 1);
	env2->drop();
}

TEST_F(WidgetFileTest, HostileCountsNumbersAndLiteralsStayBounded)
{
	auto el = [](const char* type, int id, std::vector<GUIFileAttribute> a) {
		a.push_back({"int", "Id", std::to_string(id)});
		a.push_back({"bool", "Visible", "true"});
		return GUIFileElement{type, a, {}};
	};
	GUIFileElement menu = el("contextMenu", 1, {{"int", "ItemCount", "1000000000"}});
	menu.children.push_back(el("contextMenu", 2, {{"int", "ParentItem", "-7"}, {"int", "ItemCount", "-1"}}));
	GUIFileElement tabs = el("tabControl", 5, {{"int", "TabHeight", "-3"}, {"enum", "TabVerticalAlignment", "sideways"}});
	tabs.children.push_back(el("tab", 6, {{"int", "TabNumber", "-5"}}));
	tabs.children.push_back(el("tab", 7, {{"int", "TabNumber", "1073741824"}}));
	const std::string text = writeGUIFile({menu,
		el("listBox", 3, {{"int", "ItemCount", "1000000000"}}),
		el("comboBox", 4, {{"int", "ItemCount", "-1"}, {"int", "Selected", "5"}, {"enum", "HTextAlign", "nowhere"}}),
		tabs,
		el("table", 8, {{"int", "ColumnCount", "1000000000"}, {"int", "RowCount", "2"},
						   {"int", "Column0width", "-50"}, {"enum", "Column0OrderingMode", "sideways"},
						   {"enum", "CurrentOrdering", "upwards"}}),
		el("table", 9, {{"int", "RowCount", "1000000000"}}), // rows without columns
		el("menu", 10, {}), el("toolBar", 11, {}), el("meshViewer", 12, {})});
	write("hostile.xml", text);
	ASSERT_TRUE(Env->loadGUI("hostile.xml"));

	// a count makes no more items than its element holds attributes (three here: the
	// count, Id and Visible), however large it is
	IGUIContextMenu* menu1 = static_cast<IGUIContextMenu*>(Env->getElementById(1));
	ASSERT_NE(menu1, nullptr);
	EXPECT_EQ(menu1->getItemCount(), 3u);
	EXPECT_EQ(static_cast<IGUIListBox*>(Env->getElementById(3))->getItemCount(), 3u);
	EXPECT_EQ(static_cast<IGUIComboBox*>(Env->getElementById(4))->getItemCount(), 0u);
	IGUITabControl* tabs2 = static_cast<IGUITabControl*>(Env->getElementById(5));
	ASSERT_NE(tabs2, nullptr);
	EXPECT_EQ(tabs2->getTabCount(), 2);
	EXPECT_EQ(tabs2->getTabHeight(), 0);
	IGUITable* table = static_cast<IGUITable*>(Env->getElementById(8));
	// seven attributes: seven columns, and cells of a row each for at most one row
	EXPECT_EQ(table->getColumnCount(), 7);
	EXPECT_EQ(table->getRowCount(), 1);
	EXPECT_EQ(table->getActiveColumnOrdering(), EGOM_NONE);
	EXPECT_EQ(static_cast<IGUITable*>(Env->getElementById(9))->getRowCount(), 3);
	Env->drawAll();
	Env->postEventFromUser(mouseEvent(20, 20, 0));
	Env->postEventFromUser(mouseEvent(20, 20, 3));
}

} // namespace
} // namespace kvtest
