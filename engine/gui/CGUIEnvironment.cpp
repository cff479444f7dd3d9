#include "engine/gui/CGUIEnvironment.h"

#include "engine/core/EngineLimits.h"
#include "engine/gui/BuiltInFont.h"
#include "engine/gui/CDefaultGUIElementFactory.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/CGUISkin.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/GUIWidgetMaker.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/os/IOSOperator.h"
#include "engine/os/os.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IXMLWriter.h"

#include <cstring>
#include <cwchar>

namespace ruv
{
namespace gui
{

namespace
{

// Input codes of the device's events.
const s32 MouseLeftPressedDown = 0;
const s32 KeyTab = 9;

const c8* const BuiltInFontName = "#DefaultFont";

SEvent guiEvent(IGUIElement* caller, IGUIElement* element, EGUI_EVENT_TYPE kind)
{
	SEvent e;
	e.EventType = EET_GUI_EVENT;
	e.Finger = 0;
	e.GUIEvent.Caller = caller;
	e.GUIEvent.Element = element;
	e.GUIEvent.EventType = kind;
	return e;
}

// A handler may drop its own element (remove it, clear the focus): the
// receiver is held for the length of the call.
bool sendTo(IGUIElement* receiver, const SEvent& event)
{
	receiver->grab();
	const bool absorbed = receiver->OnEvent(event);
	receiver->drop();
	return absorbed;
}

bool sameName(const wchar_t* a, const wchar_t* b) { return a && !std::wcscmp(a, b); }

bool isElementTag(const wchar_t* name) { return sameName(name, L"element") || sameName(name, L"ruv_gui"); }

core::rect<s32> screenRect(video::IVideoDriver* driver)
{
	if (!driver)
		return core::rect<s32>(0, 0, 0, 0);
	const core::dimension2d<s32>& s = driver->getScreenSize();
	return core::rect<s32>(0, 0, s.width, s.height);
}

// Finds the next tab stop below node; true ends the search with closest being
// the element of the wanted order.
bool searchTabStop(IGUIElement* node, s64 start, s64 wanted, bool reverse, bool group, IGUIElement*& first,
	IGUIElement*& closest)
{
	const core::list<IGUIElement*>& children = node->getChildren();
	for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
	{
		IGUIElement* c = *it;
		if (!c->isVisible() || (!group && c->isTabGroup()))
			continue;
		if (c->isTabStop() && c->isTabGroup() == group)
		{
			const s64 order = c->getTabOrder();
			if (order == wanted)
			{
				closest = c;
				return true;
			}
			if (reverse)
			{
				if (order < start && (!closest || order > closest->getTabOrder()))
					closest = c;
				if (!first || order > first->getTabOrder())
					first = c;
			}
			else
			{
				if (order > start && (!closest || order < closest->getTabOrder()))
					closest = c;
				if (!first || order < first->getTabOrder())
					first = c;
			}
		}
		if (searchTabStop(c, start, wanted, reverse, group, first, closest))
			return true;
	}
	return false;
}

// Skips the content of the element or ruv_gui tag the reader stands on.
void skipNestedElement(io::IXMLReader* reader)
{
	if (reader->isEmptyElement())
		return;
	u32 open = 1;
	while (open && reader->read())
	{
		if (!isElementTag(reader->getNodeName()))
			continue;
		if (reader->getNodeType() == io::EXNT_ELEMENT && !reader->isEmptyElement())
			++open;
		else if (reader->getNodeType() == io::EXNT_ELEMENT_END)
			--open;
	}
}

} // namespace

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
	: IGUIElement(EGUIET_ELEMENT, nullptr, nullptr, 0, screenRect(driver)), ToolTipBaseTime(0), ToolTipDelay(1000),
	  ToolTipElement(nullptr), Driver(driver), Hovered(nullptr), Focus(nullptr), LastHoverPos(0, 0), Skin(nullptr),
	  FileSystem(fs), UserReceiver(nullptr), OSOperator(op), BuiltInFont(nullptr)
{
	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
	if (OSOperator)
		OSOperator->grab();

	IGUIElementFactory* factory = new (EMH_DEFAULT) CDefaultGUIElementFactory(this);
	registerGUIElementFactory(factory);
	factory->drop();

	loadBuiltInFont();

	IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
	setSkin(skin);
	skin->drop();

	Environment = this;
	setTabGroup(true);
}

CGUIEnvironment::~CGUIEnvironment()
{
	if (Hovered && Hovered != this)
		Hovered->drop();
	Hovered = nullptr;
	if (Driver)
		Driver->drop();
	Driver = nullptr;
	if (Focus)
		Focus->drop();
	Focus = nullptr;
	if (ToolTipElement)
		ToolTipElement->drop();
	ToolTipElement = nullptr;
	if (FileSystem)
		FileSystem->drop();
	FileSystem = nullptr;
	if (OSOperator)
		OSOperator->drop();
	OSOperator = nullptr;
	if (Skin)
		Skin->drop();
	Skin = nullptr;

	for (u32 i = 0; i < Banks.size(); ++i)
		Banks[i].Bank->drop();
	for (u32 i = 0; i < Fonts.size(); ++i)
		Fonts[i].Font->drop();
	for (u32 i = 0; i < Factories.size(); ++i)
		Factories[i]->drop();
}

void CGUIEnvironment::loadBuiltInFont()
{
	io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(BuiltInFontData), BuiltInFontDataSize,
		BuiltInFontName, false);
	CGUIFont* font = new (EMH_DEFAULT) CGUIFont(this, BuiltInFontName);
	if (!font->load(file))
	{
		os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
		font->drop();
		file->drop();
		return;
	}
	SFont f;
	f.Filename = BuiltInFontName;
	f.Font = font;
	Fonts.push_back(f);
	BuiltInFont = font;
	file->drop();
}

void CGUIEnvironment::drawAll()
{
	if (Driver)
	{
		const core::dimension2d<s32>& s = Driver->getScreenSize();
		const video::E_ORTHO_ORIENTATION o = Driver->getOrthoOrientation();
		const bool quarterTurn = o == video::EOO_90 || o == video::EOO_270;
		const core::position2d<s32> wanted(quarterTurn ? s.height : s.width, quarterTurn ? s.width : s.height);
		if (AbsoluteRect.bottomRight != wanted)
		{
			RequestedRect.bottomRight = wanted;
			AbsoluteRect = RequestedRect;
			AbsoluteClipRect = RequestedRect;
			updateAbsolutePosition();
		}
	}

	if (ToolTipElement)
		bringToFront(ToolTipElement);

	draw();
	OnPostRender(os::Timer::getTime());
}

bool CGUIEnvironment::setFocus(IGUIElement* element)
{
	if (Focus == element)
		return false;

	// the root cannot be focused: asking for it means asking for no focus
	if (element == this)
		element = nullptr;
	if (element)
		element->grab();

	if (Focus && sendTo(Focus, guiEvent(Focus, element, EGET_ELEMENT_FOCUS_LOST)))
	{
		if (element)
			element->drop();
		return false;
	}

	if (element && sendTo(element, guiEvent(element, Focus, EGET_ELEMENT_FOCUSED)))
	{
		element->drop();
		return false;
	}

	if (Focus)
		Focus->drop();
	Focus = element;
	return true;
}

IGUIElement* CGUIEnvironment::getFocus() const { return Focus; }

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
	if (!Focus)
		return true;
	if (Focus == element && sendTo(Focus, guiEvent(Focus, nullptr, EGET_ELEMENT_FOCUS_LOST)))
		return false;
	if (Focus)
	{
		Focus->drop();
		Focus = nullptr;
	}
	return true;
}

bool CGUIEnvironment::hasFocus(IGUIElement* element) const { return element == Focus; }

video::IVideoDriver* CGUIEnvironment::getVideoDriver() const { return Driver; }

io::IFileSystem* CGUIEnvironment::getFileSystem() const { return FileSystem; }

IOSOperator* CGUIEnvironment::getOSOperator() const { return OSOperator; }

void CGUIEnvironment::clear()
{
	if (Focus)
	{
		Focus->drop();
		Focus = nullptr;
	}
	if (Hovered && Hovered != this)
	{
		Hovered->drop();
		Hovered = nullptr;
	}
	const core::list<IGUIElement*>& children = getRootGUIElement()->getChildren();
	while (!children.empty())
		(*children.getLast())->remove();
}

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
	switch (event.EventType)
	{
	case EET_MOUSE_INPUT_EVENT:
	{
		updateHoveredElement(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
		if (event.MouseInput.Event == MouseLeftPressedDown && Hovered && Hovered != Focus)
			setFocus(Hovered);
		if (Focus)
		{
			if (sendTo(Focus, event))
				return true;
			// the focus's handler may have given the focus up: the hovered element gets the event then
			if (Focus)
				return false;
		}
		return Hovered ? sendTo(Hovered, event) : false;
	}
	case EET_KEY_INPUT_EVENT:
	{
		if (event.KeyInput.PressedDown && event.KeyInput.Key == KeyTab)
		{
			IGUIElement* next = getNextElement(event.KeyInput.Shift, event.KeyInput.Control);
			if (next && next != Focus && setFocus(next))
				return true;
		}
		return Focus ? sendTo(Focus, event) : false;
	}
	default:
		return false;
	}
}

void CGUIEnvironment::setUserEventReceiver(IEventReceiver* receiver) { UserReceiver = receiver; }

IGUISkin* CGUIEnvironment::getSkin() const { return Skin; }

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
	if (Skin == skin)
		return;
	if (skin)
		skin->grab();
	if (Skin)
		Skin->drop();
	Skin = skin;
}

IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type)
{
	CGUISkin* skin = new (EMH_DEFAULT) CGUISkin(type, Driver);
	IGUIFont* font = getBuiltInFont();
	skin->setFont(font);
	if (font && font->getType() == EGFT_BITMAP)
		skin->setSpriteBank(static_cast<IGUIFontBitmap*>(font)->getSpriteBank());
	return skin;
}

IGUIElement* CGUIEnvironment::getElementById(s32 id, IGUIElement* start)
{
	if (!start)
		start = getRootGUIElement();
	if (start->getID() == id)
		return start;
	const core::list<IGUIElement*>& children = start->getChildren();
	for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		if (IGUIElement* found = getElementById(id, *it))
			return found;
	return nullptr;
}

IGUIElement* CGUIEnvironment::getElementByName(const c8* name, IGUIElement* start)
{
	if (!name)
		return nullptr;
	if (!start)
		start = getRootGUIElement();
	if (!std::strcmp(start->getName(), name))
		return start;
	const core::list<IGUIElement*>& children = start->getChildren();
	for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		if (IGUIElement* found = getElementByName(name, *it))
			return found;
	return nullptr;
}

IGUIFont* CGUIEnvironment::getFont(const c8* filename)
{
	SFont f;
	f.Filename = filename ? filename : "";
	f.Filename.makeLower();
	f.Font = nullptr;
	const s32 index = Fonts.binary_search(f);
	if (index != -1)
		return Fonts[static_cast<u32>(index)].Font;

	if (!FileSystem || !FileSystem->existFile(filename ? filename : ""))
	{
		os::Printer::log("Could not load font because the file does not exist", f.Filename.c_str(), ELL_ERROR);
		return nullptr;
	}

	IGUIFont* font = nullptr;
	if (io::IXMLReader* xml = FileSystem->createXMLReader(filename))
	{
		EGUI_FONT_TYPE type = EGFT_CUSTOM;
		bool found = false;
		// stops on the "font" element itself: reading one node more would lose the
		// first texture of a description that has no text between the two
		while (!found && xml->read())
		{
			if (xml->getNodeType() == io::EXNT_ELEMENT && sameName(xml->getNodeName(), L"font"))
			{
				const wchar_t* kind = xml->getAttributeValue(L"type");
				if (sameName(kind, L"vector"))
					type = EGFT_VECTOR;
				else if (sameName(kind, L"bitmap"))
					type = EGFT_BITMAP;
				found = true;
			}
		}

		if (type == EGFT_BITMAP)
		{
			CGUIFont* bitmap = new (EMH_DEFAULT) CGUIFont(this, filename);
			// the description names its textures relative to its own folder
			const core::stringc workingDir = FileSystem->getWorkingDirectory();
			FileSystem->changeWorkingDirectoryTo(FileSystem->getFileDir(f.Filename).c_str());
			if (bitmap->load(xml))
				font = bitmap;
			else
				bitmap->drop();
			FileSystem->changeWorkingDirectoryTo(workingDir.c_str());
		}
		else if (type == EGFT_VECTOR)
			os::Printer::log("Unable to load font, XML vector fonts are not supported yet", f.Filename.c_str(),
				ELL_ERROR);
		xml->drop();
	}

	if (!font)
	{
		CGUIFont* image = new (EMH_DEFAULT) CGUIFont(this, f.Filename.c_str());
		if (!image->load(filename))
		{
			image->drop();
			return nullptr;
		}
		font = image;
	}

	f.Font = font;
	Fonts.push_back(f);
	return font;
}

IGUIFont* CGUIEnvironment::getTTFont(const c8*, u32) { return nullptr; }

IGUIFont* CGUIEnvironment::getTTFont(io::IReadFile*, u32) { return nullptr; }

bool CGUIEnvironment::removeTTFont(const c8*, u32) { return true; }

bool CGUIEnvironment::removeTTFont(io::IReadFile*, u32) { return true; }

bool CGUIEnvironment::removeTTFontFace(const c8*) { return true; }

bool CGUIEnvironment::removeTTFontFace(io::IReadFile*) { return true; }

// Kept apart: a cached name sorting before "#DefaultFont" would otherwise take
// its place at the front of the sorted cache.
IGUIFont* CGUIEnvironment::getBuiltInFont() const { return BuiltInFont; }

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* filename)
{
	SSpriteBank b;
	b.Filename = filename ? filename : "";
	b.Filename.makeLower();
	b.Bank = nullptr;
	const s32 index = Banks.binary_search(b);
	if (index != -1)
		return Banks[static_cast<u32>(index)].Bank;
	if (!FileSystem || !FileSystem->existFile(b.Filename))
		os::Printer::log("Could not load sprite bank because the file does not exist", filename ? filename : "",
			ELL_ERROR);
	return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* name)
{
	SSpriteBank b;
	b.Filename = name ? name : "";
	b.Bank = nullptr;
	if (Banks.binary_search(b) != -1)
		return nullptr;
	b.Bank = new (EMH_DEFAULT) CGUISpriteBank(this);
	Banks.push_back(b);
	return b.Bank;
}

IGUIElement* CGUIEnvironment::getRootGUIElement() { return this; }

IGUIElement* CGUIEnvironment::makeWidget(EGUI_ELEMENT_TYPE type, SGUIWidgetArgs& args)
{
	GUIWidgetMaker maker = getGUIWidgetMaker();
	if (!maker)
		return nullptr;
	args.Environment = this;
	if (!args.Parent)
		args.Parent = this;
	IGUIElement* e = maker(type, args);
	// the parent holds the element; the caller gets no reference
	if (e)
		e->drop();
	return e;
}

IGUIElement* CGUIEnvironment::makeModalScreen(IGUIElement* parent)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	return makeWidget(EGUIET_MODAL_SCREEN, a);
}

IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text, const wchar_t* tooltiptext)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	IGUIButton* button = static_cast<IGUIButton*>(makeWidget(EGUIET_BUTTON, a));
	if (button && text)
		button->setText(text);
	if (button && tooltiptext)
		button->setToolTipText(tooltiptext);
	return button;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
	IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = modal ? makeModalScreen(parent) : parent;
	if (modal && !a.Parent)
		return nullptr;
	a.ID = id;
	a.Rect = rectangle;
	IGUIWindow* window = static_cast<IGUIWindow*>(makeWidget(EGUIET_WINDOW, a));
	if (window && text)
		window->setText(text);
	return window;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent) { return makeModalScreen(parent); }

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
	IGUIElement* parent, s32 id)
{
	if (!Skin)
		return nullptr;
	if (!parent)
		parent = this;
	const core::rect<s32>& p = parent->getAbsolutePosition();
	const s64 w = Skin->getSize(EGDS_MESSAGE_BOX_WIDTH);
	const s64 h = Skin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
	const s64 left = (s64(p.bottomRight.X) - p.topLeft.X - w) / 2;
	const s64 top = (s64(p.bottomRight.Y) - p.topLeft.Y - h) / 2;

	SGUIWidgetArgs a;
	a.Parent = modal ? makeModalScreen(parent) : parent;
	if (modal && !a.Parent)
		return nullptr;
	a.ID = id;
	a.Rect = core::rect<s32>(clampCoordinate(left), clampCoordinate(top), clampCoordinate(left + w),
		clampCoordinate(top + h));
	a.Text = caption;
	a.Text2 = text;
	a.Number = flags;
	return static_cast<IGUIWindow*>(makeWidget(EGUIET_MESSAGE_BOX, a));
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = horizontal;
	return static_cast<IGUIScrollBar*>(makeWidget(EGUIET_SCROLL_BAR, a));
}

IGUIImage* CGUIEnvironment::addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
	IGUIElement* parent, s32 id, const wchar_t* text)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	core::dimension2d<s32> size(0, 0);
	if (image)
		size = image->getOriginalSize();
	a.Rect = core::rect<s32>(pos, size);
	IGUIImage* img = static_cast<IGUIImage*>(makeWidget(EGUIET_IMAGE, a));
	if (!img)
		return nullptr;
	if (text)
		img->setText(text);
	if (useAlphaChannel)
		img->setUseAlphaChannel(true);
	if (image)
		img->setImage(image);
	return img;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	IGUIImage* img = static_cast<IGUIImage*>(makeWidget(EGUIET_IMAGE, a));
	if (img && text)
		img->setText(text);
	return img;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id, const wchar_t* text)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = checked;
	IGUICheckBox* box = static_cast<IGUICheckBox*>(makeWidget(EGUIET_CHECK_BOX, a));
	if (box && text)
		box->setText(text);
	return box;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	bool drawBackground)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = true;
	a.Flag2 = drawBackground;
	a.Flag3 = false;
	IGUIListBox* box = static_cast<IGUIListBox*>(makeWidget(EGUIET_LIST_BOX, a));
	if (!box)
		return nullptr;
	IGUIFont* font = getBuiltInFont();
	if (Skin && Skin->getSpriteBank())
		box->setSpriteBank(Skin->getSpriteBank());
	else if (font && font->getType() == EGFT_BITMAP)
		box->setSpriteBank(static_cast<IGUIFontBitmap*>(font)->getSpriteBank());
	return box;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	IGUIMeshViewer* viewer = static_cast<IGUIMeshViewer*>(makeWidget(EGUIET_MESH_VIEWER, a));
	if (viewer && text)
		viewer->setText(text);
	return viewer;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent,
	s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = modal ? makeModalScreen(parent) : parent;
	if (modal && !a.Parent)
		return nullptr;
	a.ID = id;
	a.Text = title;
	return static_cast<IGUIFileOpenDialog*>(makeWidget(EGUIET_FILE_OPEN_DIALOG, a));
}

IGUIColorSelectDialog* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
	s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = modal ? makeModalScreen(parent) : parent;
	if (modal && !a.Parent)
		return nullptr;
	a.ID = id;
	a.Text = title;
	return static_cast<IGUIColorSelectDialog*>(makeWidget(EGUIET_COLOR_SELECT_DIALOG, a));
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Text = text;
	a.Flag1 = border;
	a.Flag2 = fillBackground;
	IGUIStaticText* t = static_cast<IGUIStaticText*>(makeWidget(EGUIET_STATIC_TEXT, a));
	if (t)
		t->setWordWrap(wordWrap);
	return t;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Text = text;
	a.Flag1 = border;
	return static_cast<IGUIEditBox*>(makeWidget(EGUIET_EDIT_BOX, a));
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Text = text;
	return static_cast<IGUISpinBox*>(makeWidget(EGUIET_SPIN_BOX, a));
}

IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle ? *rectangle : screenRect(Driver);
	return static_cast<IGUIInOutFader*>(makeWidget(EGUIET_IN_OUT_FADER, a));
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent,
	bool fillbackground, bool border, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = fillbackground;
	a.Flag2 = border;
	return static_cast<IGUITabControl*>(makeWidget(EGUIET_TAB_CONTROL, a));
}

IGUITab* CGUIEnvironment::addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Number = -1;
	return static_cast<IGUITab*>(makeWidget(EGUIET_TAB, a));
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = true;
	a.Flag2 = true;
	return static_cast<IGUIContextMenu*>(makeWidget(EGUIET_CONTEXT_MENU, a));
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent ? parent : this;
	a.ID = id;
	const core::rect<s32>& p = a.Parent->getAbsolutePosition();
	a.Rect = core::rect<s32>(0, 0, p.getWidth(), p.getHeight());
	return static_cast<IGUIContextMenu*>(makeWidget(EGUIET_MENU, a));
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = core::rect<s32>(0, 0, 10, 10);
	return static_cast<IGUIToolBar*>(makeWidget(EGUIET_TOOL_BAR, a));
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	return static_cast<IGUIComboBox*>(makeWidget(EGUIET_COMBO_BOX, a));
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	bool drawBackground)
{
	SGUIWidgetArgs a;
	a.Parent = parent;
	a.ID = id;
	a.Rect = rectangle;
	a.Flag1 = true;
	a.Flag2 = drawBackground;
	a.Flag3 = false;
	return static_cast<IGUITable*>(makeWidget(EGUIET_TABLE, a));
}

IGUIElementFactory* CGUIEnvironment::getDefaultGUIElementFactory() const { return getGUIElementFactory(0); }

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	Factories.push_back(factoryToAdd);
}

u32 CGUIEnvironment::getRegisteredGUIElementFactoryCount() const { return Factories.size(); }

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
	return index < Factories.size() ? Factories[index] : nullptr;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* elementName, IGUIElement* parent)
{
	if (!parent)
		parent = this;
	for (u32 i = 0; i < Factories.size(); ++i)
		if (IGUIElement* node = Factories[i]->addGUIElement(elementName, parent))
			return node;
	return nullptr;
}

bool CGUIEnvironment::saveGUI(const c8* filename, IGUIElement* start)
{
	io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(filename, false) : nullptr;
	if (!file)
		return false;
	const bool ok = saveGUI(file, start) && io::flushWriteFile(file);
	file->drop();
	return ok;
}

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
	if (!file || !FileSystem)
		return false;
	io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
	if (!writer)
		return false;
	writer->writeXMLHeader();
	writeGUIElement(writer, start ? start : getRootGUIElement());
	// a short or failed write is not a saved GUI
	const bool written = !writer->hasError();
	writer->drop();
	return written;
}

bool CGUIEnvironment::loadGUI(const c8* filename, IGUIElement* parent)
{
	io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Unable to open gui file", filename ? filename : "", ELL_ERROR);
		return false;
	}
	const bool ok = loadGUI(file, parent);
	file->drop();
	return ok;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
	if (!file)
	{
		os::Printer::log("Unable to open GUI file", ELL_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
	if (!reader)
	{
		os::Printer::log("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
		return false;
	}
	while (reader->read())
		readGUIElement(reader, parent, 0);
	reader->drop();
	return true;
}

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!Skin)
		return;
	const c8* type = guiEnumName(GUISkinTypeNames, EGST_COUNT, Skin->getType());
	out->addEnum("Skin", type ? type : "", GUISkinTypeNames, false);
	Skin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (in->existsAttribute("Skin"))
	{
		const s32 type = in->getAttributeAsEnumeration("Skin", GUISkinTypeNames);
		// an unknown skin name keeps the current skin
		if (guiEnumName(GUISkinTypeNames, EGST_COUNT, type) && (!Skin || Skin->getType() != type))
		{
			IGUISkin* skin = createSkin(static_cast<EGUI_SKIN_TYPE>(type));
			setSkin(skin);
			skin->drop();
		}
		if (Skin)
			Skin->deserializeAttributes(in, options);
	}
	RelativeRect = AbsoluteRect = screenRect(Driver);
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* node)
{
	if (!writer || !node || !FileSystem)
		return;

	io::IAttributes* attr = FileSystem->createEmptyAttributes();
	node->serializeAttributes(attr);
	const bool written = attr->getAttributeCount() != 0;
	const wchar_t* name = node == getRootGUIElement() ? L"ruv_gui" : L"element";

	if (written)
	{
		if (node == getRootGUIElement())
			writer->writeElement(name, false);
		else
		{
			const core::stringw type(node->getTypeName() ? node->getTypeName() : "");
			writer->writeElement(name, false, L"type", type.c_str());
		}
		writer->writeLineBreak();
		writer->writeLineBreak();
		attr->write(writer);
		writer->writeLineBreak();
	}

	const core::list<IGUIElement*>& children = node->getChildren();
	for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		if (!(*it)->isSubElement())
			writeGUIElement(writer, *it);

	if (written)
	{
		writer->writeClosingTag(name);
		writer->writeLineBreak();
		writer->writeLineBreak();
	}
	attr->drop();
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* node) { readGUIElement(reader, node, 0); }

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent, u32 depth)
{
	if (!reader)
		return;
	const io::EXML_NODE_TYPE type = reader->getNodeType();
	if (type == io::EXNT_NONE || type == io::EXNT_UNKNOWN || type == io::EXNT_ELEMENT_END)
		return;

	IGUIElement* node = nullptr;
	if (type == io::EXNT_ELEMENT)
	{
		if (!parent && sameName(reader->getNodeName(), L"ruv_gui"))
			node = getRootGUIElement();
		else if (sameName(reader->getNodeName(), L"element"))
		{
			const core::stringc typeName(reader->getAttributeValue(L"type"));
			node = addGUIElement(typeName.c_str(), parent);
			if (!node)
				os::Printer::log("Could not create GUI element of unknown type", typeName.c_str(),
					ELL_INFORMATION);
		}
	}

	while (reader->read())
	{
		const wchar_t* name = reader->getNodeName();
		if (reader->getNodeType() == io::EXNT_ELEMENT_END)
		{
			if (isElementTag(name))
				break;
		}
		else if (reader->getNodeType() == io::EXNT_ELEMENT)
		{
			if (sameName(name, L"attributes"))
			{
				if (!FileSystem)
					continue;
				io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
				attr->read(reader, true);
				if (node)
					node->deserializeAttributes(attr);
				attr->drop();
			}
			else if (isElementTag(name))
			{
				// nesting read by recursion is bounded; deeper content is skipped
				if (depth + 1 >= limits::MaxGUIFileNesting)
				{
					os::Printer::log("GUI file nested too deeply, skipping deeper elements", ELL_WARNING);
					skipNestedElement(reader);
				}
				else
					readGUIElement(reader, node, depth + 1);
			}
			else
				os::Printer::log(
					"Found unknown element in vezirari GUI file", core::stringc(name).c_str(), ELL_INFORMATION);
		}
	}
}

bool CGUIEnvironment::OnEvent(const SEvent& event)
{
	if (!UserReceiver)
		return false;
	if (event.EventType == EET_MOUSE_INPUT_EVENT || event.EventType == EET_KEY_INPUT_EVENT)
		return false;
	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == static_cast<IGUIElement*>(this))
		return false;
	return UserReceiver->OnEvent(event);
}

void CGUIEnvironment::OnPostRender(u32 time)
{
	IGUIFont* font = Skin ? Skin->getFont(EGDF_TOOLTIP) : nullptr;
	if (!ToolTipElement && Hovered && Hovered != this && time - ToolTipBaseTime >= ToolTipDelay &&
		Hovered->getToolTipText().size() && font)
	{
		const core::dimension2d<s32> dim = font->getDimension(Hovered->getToolTipText().c_str());
		const s64 tx = Skin->getSize(EGDS_TEXT_DISTANCE_X);
		const s64 ty = Skin->getSize(EGDS_TEXT_DISTANCE_Y);
		const s64 x = LastHoverPos.X;
		const s64 y = LastHoverPos.Y;
		core::rect<s32> pos(clampCoordinate(x), clampCoordinate(y - dim.height - 2 * ty - 1),
			clampCoordinate(x + dim.width + 2 * tx), clampCoordinate(y - 2));
		pos.constrainTo(getAbsolutePosition());

		ToolTipElement = addStaticText(Hovered->getToolTipText().c_str(), pos, true, true, this, -1, true);
		if (ToolTipElement)
		{
			ToolTipElement->setOverrideColor(Skin->getColor(EGDC_TOOLTIP));
			ToolTipElement->setBackgroundColor(Skin->getColor(EGDC_TOOLTIP_BACKGROUND));
			ToolTipElement->setOverrideFont(font);
			ToolTipElement->setSubElement(true);
			ToolTipElement->grab();

			core::rect<s32> r = ToolTipElement->getRelativePosition();
			r.bottomRight.Y = clampCoordinate(s64(r.topLeft.Y) + ToolTipElement->getTextHeight());
			ToolTipElement->setRelativePosition(r);
		}
	}
	IGUIElement::OnPostRender(time);
}

void CGUIEnvironment::updateHoveredElement(core::position2d<s32> position)
{
	LastHoverPos = position;
	IGUIElement* lastHovered = Hovered;
	Hovered = getElementFromPoint(position);

	if (Hovered)
	{
		if (Hovered != this)
			Hovered->grab();
		if (Hovered != lastHovered)
		{
			if (lastHovered)
				sendTo(lastHovered, guiEvent(lastHovered, nullptr, EGET_ELEMENT_LEFT));
			if (ToolTipElement)
			{
				ToolTipElement->remove();
				ToolTipElement->drop();
				ToolTipElement = nullptr;
				ToolTipBaseTime += 500;
			}
			else
			{
				const u32 now = os::Timer::getTime();
				if (now - ToolTipBaseTime < ToolTipBaseTime)
					ToolTipBaseTime += 500;
				else
					ToolTipBaseTime = now;
			}
			if (Hovered)
				sendTo(Hovered, guiEvent(Hovered, nullptr, EGET_ELEMENT_HOVERED));
		}
	}

	if (lastHovered && lastHovered != this)
		lastHovered->drop();
}

IGUIElement* CGUIEnvironment::getNextElement(bool reverse, bool group)
{
	// the tab group of the focus: the focus or its nearest ancestor that is one
	IGUIElement* tabGroup = Focus;
	while (tabGroup && !tabGroup->isTabGroup())
		tabGroup = tabGroup->getParent();

	s64 start = -1;
	if (group)
	{
		if (tabGroup)
			start = tabGroup->getTabOrder();
	}
	else if (Focus && !Focus->isTabGroup())
	{
		start = Focus->getTabOrder();
		for (IGUIElement* e = Focus->getParent(); start == -1 && e; e = e->getParent())
			start = e->getTabOrder();
	}

	IGUIElement* searchRoot = (group || !tabGroup) ? getRootGUIElement() : tabGroup;
	s64 wanted = reverse ? start - 1 : start + 1;
	if (wanted == -2)
		wanted = s64(1) << 30;

	IGUIElement* first = nullptr;
	IGUIElement* closest = nullptr;
	searchTabStop(searchRoot, start, wanted, reverse, group, first, closest);
	if (closest)
		return closest;
	if (first)
		return first;
	return group ? getRootGUIElement() : nullptr;
}

IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
{
	return new (EMH_DEFAULT) CGUIEnvironment(fs, driver, op);
}

} // namespace gui
} // namespace ruv
