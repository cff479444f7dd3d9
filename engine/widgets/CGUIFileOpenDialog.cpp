#include "engine/widgets/CGUIFileOpenDialog.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/io/IFileList.h"
#include "engine/io/IFileSystem.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIDialogParts.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

using namespace input;

namespace
{

//! A name of any bytes, each shown as the character of its unsigned value.
core::stringw widen(const c8* text)
{
	core::stringw s;
	if (text)
		for (const c8* c = text; *c; ++c)
			s.append(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
	return s;
}

} // namespace

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
	s32 id)
	: IGUIFileOpenDialog(environment, parent, id, centredInParent(parent, 350, 250)), DragStart(0, 0),
	  Dragging(false), CloseButton(nullptr), OKButton(nullptr), CancelButton(nullptr), FileBox(nullptr),
	  FileNameText(nullptr), FileSystem(nullptr), FileList(nullptr)
{
	Text = title ? title : L"";
	addDialogButtons(this, CloseButton, OKButton, CancelButton);
	if (Environment)
	{
		const s32 w = RelativeRect.getWidth();
		FileBox = Environment->addListBox(core::rect<s32>(10, 55, w - 90, 230), this, -1, true);
		if (FileBox)
		{
			FileBox->setSubElement(true);
			FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
			FileBox->grab();
		}
		FileNameText = Environment->addStaticText(nullptr, core::rect<s32>(10, 30, w - 90, 50), true, false, this);
		if (FileNameText)
		{
			FileNameText->setSubElement(true);
			FileNameText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
			FileNameText->grab();
		}
		FileSystem = Environment->getFileSystem();
		if (FileSystem)
			FileSystem->grab();
	}
	setTabGroup(true);
	fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
	if (CloseButton)
		CloseButton->drop();
	if (OKButton)
		OKButton->drop();
	if (CancelButton)
		CancelButton->drop();
	if (FileBox)
		FileBox->drop();
	if (FileNameText)
		FileNameText->drop();
	if (FileSystem)
		FileSystem->drop();
	if (FileList)
		FileList->drop();
}

const wchar_t* CGUIFileOpenDialog::getFileName() const { return FileName.c_str(); }

core::stringw CGUIFileOpenDialog::fullName(s32 index) const
{
	if (!FileList || index < 0 || static_cast<u32>(index) >= FileList->getFileCount())
		return core::stringw();
	return widen(FileList->getFullFileName(static_cast<u32>(index)));
}

void CGUIFileOpenDialog::fillListBox()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || !FileSystem || !FileBox)
		return;
	if (FileList)
		FileList->drop();
	FileBox->clear();
	FileList = FileSystem->createFileList();
	if (FileList)
		for (u32 i = 0; i < FileList->getFileCount(); ++i)
			FileBox->addItem(widen(FileList->getFileName(i)).c_str(),
				static_cast<s32>(skin->getIcon(FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE)));
	if (FileNameText)
		FileNameText->setText(widen(FileSystem->getWorkingDirectory()).c_str());
}

void CGUIFileOpenDialog::sendSelectedEvent() { reportGUIEvent(Parent, this, EGET_FILE_SELECTED); }

void CGUIFileOpenDialog::sendCancelEvent() { reportGUIEvent(Parent, this, EGET_FILE_CHOOSE_DIALOG_CANCELLED); }

bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	// the report and the removal may release the last reference
	GUISelfHold hold(this);

	if (event.EventType == EET_GUI_EVENT)
	{
		const IGUIElement* caller = event.GUIEvent.Caller;
		switch (event.GUIEvent.EventType)
		{
		case EGET_ELEMENT_FOCUS_LOST:
			Dragging = false;
			break;
		case EGET_BUTTON_CLICKED:
			if (caller && (caller == CloseButton || caller == CancelButton))
			{
				sendCancelEvent();
				remove();
				return true;
			}
			if (caller && caller == OKButton && FileName.size())
			{
				sendSelectedEvent();
				remove();
				return true;
			}
			break;
		case EGET_LISTBOX_CHANGED:
			if (FileBox && FileList && FileSystem)
			{
				const s32 selected = FileBox->getSelected();
				if (selected >= 0 && static_cast<u32>(selected) < FileList->getFileCount() &&
					FileList->isDirectory(static_cast<u32>(selected)))
					FileName = L"";
				else
					FileName = fullName(selected);
			}
			break;
		case EGET_LISTBOX_SELECTED_AGAIN:
			if (FileBox && FileList && FileSystem)
			{
				const s32 selected = FileBox->getSelected();
				if (!(selected >= 0 && static_cast<u32>(selected) < FileList->getFileCount() &&
						FileList->isDirectory(static_cast<u32>(selected))))
				{
					FileName = fullName(selected);
					return true;
				}
				FileSystem->changeWorkingDirectoryTo(FileList->getFileName(static_cast<u32>(selected)));
				fillListBox();
				FileName = L"";
			}
			break;
		default:
			break;
		}
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == MouseWheel)
		return FileBox ? FileBox->OnEvent(event) : false;
	else if (dragDialog(this, event, DragStart, Dragging, EDDF_TAKE_FOCUS))
		return true;
	return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
	if (!isVisible())
		return;
	drawDialogFrame(this);
}

} // namespace gui
} // namespace ruv
