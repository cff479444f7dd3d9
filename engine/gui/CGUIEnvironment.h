#ifndef RUV_GUI_CGUIENVIRONMENT_H_INCLUDED
#define RUV_GUI_CGUIENVIRONMENT_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/gui/IGUIElement.h"
#include "engine/gui/IGUIEnvironment.h"

namespace ruv
{
namespace gui
{

struct SGUIWidgetArgs;

//! The GUI environment, which is also the root element of its tree.
class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
	CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
	~CGUIEnvironment() override;

	void drawAll() override;
	bool setFocus(IGUIElement* element) override;
	IGUIElement* getFocus() const override;
	bool removeFocus(IGUIElement* element) override;
	bool hasFocus(IGUIElement* element) const override;
	video::IVideoDriver* getVideoDriver() const override;
	io::IFileSystem* getFileSystem() const override;
	IOSOperator* getOSOperator() const override;
	void clear() override;
	bool postEventFromUser(const SEvent& event) override;
	void setUserEventReceiver(IEventReceiver* receiver) override;
	IGUISkin* getSkin() const override;
	void setSkin(IGUISkin* skin) override;
	IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;
	IGUIElement* getElementById(s32 id, IGUIElement* start = nullptr) override;
	IGUIElement* getElementByName(const c8* name, IGUIElement* start = nullptr) override;
	IGUIFont* getFont(const c8* filename) override;
	IGUIFont* getTTFont(const c8* filename, u32 fontsize) override;
	IGUIFont* getTTFont(io::IReadFile* file, u32 fontsize) override;
	bool removeTTFont(const c8* filename, u32 fontsize) override;
	bool removeTTFont(io::IReadFile* file, u32 fontsize) override;
	bool removeTTFontFace(const c8* filename) override;
	bool removeTTFontFace(io::IReadFile* file) override;
	IGUIFont* getBuiltInFont() const override;
	IGUISpriteBank* getSpriteBank(const c8* filename) override;
	IGUISpriteBank* addEmptySpriteBank(const c8* name) override;
	IGUIElement* getRootGUIElement() override;

	IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr) override;
	IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
		IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIElement* addModalScreen(IGUIElement* parent) override;
	IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
		s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1) override;
	IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
		IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) override;
	IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		const wchar_t* text = nullptr) override;
	IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1, const wchar_t* text = nullptr) override;
	IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		bool drawBackground = false) override;
	IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		const wchar_t* text = nullptr) override;
	IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
		IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
		IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
		bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1, bool fillBackground = false) override;
	IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1) override;
	IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
		s32 id = -1) override;
	IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		bool fillbackground = false, bool border = true, s32 id = -1) override;
	IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
		s32 id = -1) override;
	IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
	IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
		bool drawBackground = false) override;

	IGUIElementFactory* getDefaultGUIElementFactory() const override;
	void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) override;
	u32 getRegisteredGUIElementFactoryCount() const override;
	IGUIElementFactory* getGUIElementFactory(u32 index) const override;
	IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = nullptr) override;

	bool saveGUI(const c8* filename, IGUIElement* start = nullptr) override;
	bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) override;
	bool loadGUI(const c8* filename, IGUIElement* parent = nullptr) override;
	bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) override;
	void readGUIElement(io::IXMLReader* reader, IGUIElement* node) override;

	//! The root hands GUI events of other elements and other events to the user receiver.
	bool OnEvent(const SEvent& event) override;
	//! Shows the hovered element's tool tip when due, then post-renders the tree.
	void OnPostRender(u32 time) override;

private:
	struct SFont
	{
		core::stringc Filename;
		IGUIFont* Font;
		bool operator<(const SFont& other) const { return Filename < other.Filename; }
	};

	struct SSpriteBank
	{
		core::stringc Filename;
		IGUISpriteBank* Bank;
		bool operator<(const SSpriteBank& other) const { return Filename < other.Filename; }
	};

	void loadBuiltInFont();
	void updateHoveredElement(core::position2d<s32> position);
	//! The next element for tab navigation; the root or null when none qualifies.
	IGUIElement* getNextElement(bool reverse, bool group);
	void readGUIElement(io::IXMLReader* reader, IGUIElement* node, u32 depth);
	//! Makes a widget through the registered maker, with parent null meaning the root.
	IGUIElement* makeWidget(EGUI_ELEMENT_TYPE type, SGUIWidgetArgs& args);
	IGUIElement* makeModalScreen(IGUIElement* parent);

	u32 ToolTipBaseTime;
	u32 ToolTipDelay;
	IGUIStaticText* ToolTipElement;
	core::array<IGUIElementFactory*> Factories;
	core::array<SFont> Fonts;
	core::array<SSpriteBank> Banks;
	video::IVideoDriver* Driver;
	IGUIElement* Hovered;
	IGUIElement* Focus;
	core::position2d<s32> LastHoverPos;
	IGUISkin* Skin;
	io::IFileSystem* FileSystem;
	IEventReceiver* UserReceiver;
	IOSOperator* OSOperator;
	//! The built-in font, kept apart from the sorted cache (which holds its reference).
	IGUIFont* BuiltInFont;
};

//! A new environment with one reference for the caller; register the widgets
//! (setGUIWidgetMaker) before it makes elements.
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);

} // namespace gui
} // namespace ruv

#endif
