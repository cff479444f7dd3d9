#ifndef RUV_GUI_IGUIENVIRONMENT_H_INCLUDED
#define RUV_GUI_IGUIENVIRONMENT_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/gui/IGUISkin.h"
#include "engine/xml/IXMLReader.h"

namespace ruv
{

class IEventReceiver;
class IOSOperator;
struct SEvent;

namespace io
{
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLWriter;
struct SAttributeReadWriteOptions;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIButton;
class IGUICheckBox;
class IGUIColorSelectDialog;
class IGUIComboBox;
class IGUIContextMenu;
class IGUIEditBox;
class IGUIElement;
class IGUIElementFactory;
class IGUIFileOpenDialog;
class IGUIFont;
class IGUIImage;
class IGUIInOutFader;
class IGUIListBox;
class IGUIMeshViewer;
class IGUIScrollBar;
class IGUISpinBox;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITab;
class IGUITabControl;
class IGUITable;
class IGUIToolBar;
class IGUIWindow;

//! The GUI: the root of the element tree with the focus, the hovered element
//! and the tool tip, the skin, fonts and sprite banks, element creation and
//! GUI files. A null parent always means the root; created elements belong to
//! their parent and come without an extra reference.
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	//! Fits the root to the screen, draws the tree and shows tool tips.
	virtual void drawAll() = 0;
	//! True when the focus became element (the root means no focus).
	virtual bool setFocus(IGUIElement* element) = 0;
	virtual IGUIElement* getFocus() const = 0;
	virtual bool removeFocus(IGUIElement* element) = 0;
	virtual bool hasFocus(IGUIElement* element) const = 0;
	virtual video::IVideoDriver* getVideoDriver() const = 0;
	virtual io::IFileSystem* getFileSystem() const = 0;
	virtual IOSOperator* getOSOperator() const = 0;
	//! Removes every element under the root.
	virtual void clear() = 0;
	//! True when an element absorbed the event.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Where GUI events that reach the root go; not counted.
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
	virtual IGUISkin* getSkin() const = 0;
	virtual void setSkin(IGUISkin* skin) = 0;
	//! A new skin with one reference for the caller; not installed.
	virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;
	//! Depth first from start (the root when null), start included.
	virtual IGUIElement* getElementById(s32 id, IGUIElement* start = nullptr) = 0;
	virtual IGUIElement* getElementByName(const c8* name, IGUIElement* start = nullptr) = 0;
	//! A cached or newly loaded font; null on failure.
	virtual IGUIFont* getFont(const c8* filename) = 0;
	//! There are no TrueType fonts: always null.
	virtual IGUIFont* getTTFont(const c8* filename, u32 fontsize) = 0;
	virtual IGUIFont* getTTFont(io::IReadFile* file, u32 fontsize) = 0;
	virtual bool removeTTFont(const c8* filename, u32 fontsize) = 0;
	virtual bool removeTTFont(io::IReadFile* file, u32 fontsize) = 0;
	virtual bool removeTTFontFace(const c8* filename) = 0;
	virtual bool removeTTFontFace(io::IReadFile* file) = 0;
	virtual IGUIFont* getBuiltInFont() const = 0;
	virtual IGUISpriteBank* getSpriteBank(const c8* filename) = 0;
	//! Null when a bank of that name exists.
	virtual IGUISpriteBank* addEmptySpriteBank(const c8* name) = 0;
	virtual IGUIElement* getRootGUIElement() = 0;

	virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr) = 0;
	virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
	//! Null without a skin.
	virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
		s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	//! As large as the texture.
	virtual IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
		IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) = 0;
	virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		const wchar_t* text = nullptr) = 0;
	virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1, const wchar_t* text = nullptr) = 0;
	virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		bool drawBackground = false) = 0;
	virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1, const wchar_t* text = nullptr) = 0;
	virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
		bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1, bool fillBackground = false) = 0;
	virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
		IGUIElement* parent = nullptr, s32 id = -1) = 0;
	//! A null rectangle covers the screen.
	virtual IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
		s32 id = -1) = 0;
	virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		bool fillbackground = false, bool border = true, s32 id = -1) = 0;
	virtual IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1) = 0;
	virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1) = 0;
	virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		bool drawBackground = false) = 0;

	virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
	virtual void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
	virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
	//! Asks the factories in registration order.
	virtual IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = nullptr) = 0;

	virtual bool saveGUI(const c8* filename, IGUIElement* start = nullptr) = 0;
	virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
	virtual bool loadGUI(const c8* filename, IGUIElement* parent = nullptr) = 0;
	virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;

	//! The root's attributes: the skin.
	virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const = 0;
	virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) = 0;
	virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) = 0;
	//! Reads the node the reader stands on and what it holds.
	virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* node) = 0;

	~IGUIEnvironment() override {}
};

} // namespace gui
} // namespace ruv

#endif
