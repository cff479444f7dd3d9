// The colour select and file open dialogs: layout, value rows, browsing and their result events.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/io/IFileSystem.h"
#include "engine/widgets/CGUIColorSelectDialog.h"
#include "engine/widgets/CGUIFileOpenDialog.h"

#include <fstream>
#include <string>

#include <sys/stat.h>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

SEvent guiEvent(IGUIElement* caller, s32 kind)
{
	SEvent e{};
	e.EventType = EET_GUI_EVENT;
	e.GUIEvent.Caller = caller;
	e.GUIEvent.EventType = kind;
	return e;
}

class DialogTest : public GUIDirTest
{
protected:
	void click(IGUIElement* e)
	{
		const core::position2d<s32> c = e->getAbsolutePosition().getCenter();
		Env->postEventFromUser(mouseEvent(c.X, c.Y, 0));
		Env->postEventFromUser(mouseEvent(c.X, c.Y, 3));
	}
};

TEST_F(DialogTest, ColourDialogRowsFollowTheirBarsAndTheButtonsReportOnce)
{
	ProbeElement* parent = probe(R(0, 0, 200, 400));
	CGUIColorSelectDialog* dialog =
		static_cast<CGUIColorSelectDialog*>(Env->addColorSelectDialog(L"Pick", false, parent, 3));
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->getRelativePosition(), R(-75, 50, 275, 350));
	struct Row
	{
		u32 row;
		const wchar_t* end;
	};
	for (const Row& r : {Row{0, L"255"}, Row{4, L"360"}, Row{5, L"100"}, Row{6, L"100"}})
	{
		IGUIScrollBar* bar = dialog->getRowScrollBar(r.row);
		ASSERT_NE(bar, nullptr);
		bar->setPos(10000);
		dialog->OnEvent(guiEvent(bar, EGET_SCROLL_BAR_CHANGED));
		EXPECT_STREQ(dialog->getRowEditBox(r.row)->getText(), r.end);
	}
	EXPECT_STREQ(dialog->getRowEditBox(1)->getText(), L"0");
	// a bar that is none of the rows is absorbed
	IGUIScrollBar* other = Env->addScrollBar(true, R(0, 0, 50, 10));
	EXPECT_TRUE(dialog->OnEvent(guiEvent(other, EGET_SCROLL_BAR_CHANGED)));

	// the dialog follows a drag and stops at the parent's edge
	Env->postEventFromUser(mouseEvent(100, 60, 0));
	Env->postEventFromUser(mouseEvent(110, 70, 6));
	EXPECT_EQ(dialog->getRelativePosition().topLeft, core::position2d<s32>(-65, 60));
	Env->postEventFromUser(mouseEvent(250, 70, 6));
	EXPECT_EQ(dialog->getRelativePosition().topLeft, core::position2d<s32>(-65, 60));
	Env->postEventFromUser(mouseEvent(110, 70, 3));

	parent->setRelativePosition(R(0, 0, 480, 400)); // the buttons inside the parent's clip
	click(dialog->getOKButton());
	EXPECT_EQ(parent->guiEvents(EGET_FILE_SELECTED), 1);
	EXPECT_EQ(parent->guiEvents(EGET_FILE_CHOOSE_DIALOG_CANCELLED), 0);
	EXPECT_TRUE(parent->getChildren().empty());

	for (int which = 0; which < 2; ++which)
	{
		CGUIColorSelectDialog* d =
			static_cast<CGUIColorSelectDialog*>(Env->addColorSelectDialog(L"Pick", false, parent, 3));
		click(which ? d->getCancelButton() : d->getCloseButton());
	}
	EXPECT_EQ(parent->guiEvents(EGET_FILE_CHOOSE_DIALOG_CANCELLED), 2);
	EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(DialogTest, ColourDialogWithoutASkinTakesTheFallbackTexts)
{
	Env->setSkin(nullptr);
	CGUIColorSelectDialog* dialog = static_cast<CGUIColorSelectDialog*>(Env->addColorSelectDialog(nullptr, true));
	ASSERT_NE(dialog, nullptr);
	EXPECT_STREQ(dialog->getOKButton()->getText(), L"OK");
	EXPECT_STREQ(dialog->getCancelButton()->getText(), L"Cancel");
	EXPECT_EQ(dialog->getCloseButton()->getToolTipText(), core::stringw(L"Close"));
	EXPECT_EQ(dialog->getCloseButton()->getRelativePosition().getWidth(), 15);
	Env->drawAll();
}

class FileDialogTest : public DialogTest
{
protected:
	void SetUp() override
	{
		DialogTest::SetUp();
		ASSERT_EQ(mkdir("sub", 0700), 0);
		std::ofstream("top.txt") << "t";
		std::ofstream("sub/inner.txt") << "i";
		// a name of bytes that are no text
		std::ofstream(std::string("odd\xff\x80name")) << "o";
	}
	s32 indexOf(IGUIListBox* list, const wchar_t* text)
	{
		for (u32 i = 0; i < list->getItemCount(); ++i)
			if (std::wstring(list->getListItem(i)) == text)
				return (s32)i;
		return -1;
	}
	//! The list box reports a choice of item i, once or twice.
	void choose(CGUIFileOpenDialog* d, const wchar_t* name, bool again)
	{
		IGUIListBox* list = d->getFileBox();
		const s32 i = indexOf(list, name);
		ASSERT_GE(i, 0) << std::string(name, name + wcslen(name));
		list->setSelected(i);
		d->OnEvent(guiEvent(list, again ? EGET_LISTBOX_SELECTED_AGAIN : EGET_LISTBOX_CHANGED));
	}
};

TEST_F(FileDialogTest, BrowsesDirectoriesAndReportsThePickedFile)
{
	ProbeElement* parent = probe(R(0, 0, 320, 480));
	CGUIFileOpenDialog* dialog =
		static_cast<CGUIFileOpenDialog*>(Env->addFileOpenDialog(L"Open", false, parent, 4));
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->getRelativePosition(), R(-15, 115, 335, 365));
	IGUIListBox* list = dialog->getFileBox();
	EXPECT_GE(indexOf(list, L".."), 0);
	EXPECT_GE(indexOf(list, L"sub"), 0);
	EXPECT_GE(indexOf(list, L"odd\u00ff\u0080name"), 0); // widened byte by byte
	EXPECT_EQ(std::wstring(dialog->getFileNameText()->getText()), std::wstring(Dir.begin(), Dir.end()));

	// a file, then a directory, then OK: the directory emptied the name, nothing is posted
	choose(dialog, L"top.txt", false);
	EXPECT_EQ(std::wstring(dialog->getFileName()), std::wstring(Dir.begin(), Dir.end()) + L"/top.txt");
	choose(dialog, L"sub", false);
	EXPECT_STREQ(dialog->getFileName(), L"");
	click(dialog->getOKButton());
	EXPECT_EQ(parent->guiEvents(EGET_FILE_SELECTED), 0);

	// entering a directory asks the file system, which keeps its working directory:
	// the listing is made again and the name emptied
	choose(dialog, L"top.txt", false);
	choose(dialog, L"sub", true);
	EXPECT_GE(indexOf(list, L"top.txt"), 0);
	EXPECT_STREQ(dialog->getFileName(), L"");
	choose(dialog, L"..", true);
	EXPECT_STREQ(dialog->getFileName(), L"");

	choose(dialog, L"top.txt", true); // a file chosen again only sets the name
	EXPECT_EQ(parent->guiEvents(EGET_FILE_SELECTED), 0);
	const wchar_t* nameAtReport = nullptr;
	std::wstring reported;
	parent->Hook = [&](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_FILE_SELECTED)
			reported = static_cast<IGUIFileOpenDialog*>(e.GUIEvent.Caller)->getFileName();
	};
	click(dialog->getOKButton());
	EXPECT_EQ(parent->guiEvents(EGET_FILE_SELECTED), 1);
	EXPECT_EQ(reported, std::wstring(Dir.begin(), Dir.end()) + L"/top.txt");
	EXPECT_TRUE(parent->getChildren().empty());
	(void)nameAtReport;
}

TEST_F(FileDialogTest, CancelReportsAndADialogWithoutParentPostsNothing)
{
	ProbeElement* parent = probe(R(0, 0, 480, 320));
	for (int which = 0; which < 2; ++which)
	{
		CGUIFileOpenDialog* d = static_cast<CGUIFileOpenDialog*>(Env->addFileOpenDialog(L"Open", false, parent));
		click(which ? d->getCancelButton() : d->getCloseButton());
	}
	EXPECT_EQ(parent->guiEvents(EGET_FILE_CHOOSE_DIALOG_CANCELLED), 2);

	CGUIFileOpenDialog* orphan = new (EMH_DEFAULT) CGUIFileOpenDialog(L"x", Env, nullptr, -1);
	orphan->OnEvent(guiEvent(orphan->getCancelButton(), EGET_BUTTON_CLICKED));
	orphan->drop();
}

} // namespace
} // namespace kvtest
