#ifndef RUV_GUI_IGUIELEMENT_H_INCLUDED
#define RUV_GUI_IGUIELEMENT_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/ruvList.h"
#include "engine/core/ruvString.h"
#include "engine/gui/EGUIElementTypes.h"
#include "engine/os/IEventReceiver.h"
#include "engine/xml/IAttributeExchangingObject.h"

namespace ruv
{
namespace gui
{

class IGUIEnvironment;

//! Base of every GUI element: its place in the element tree, the rectangles
//! that place it on the screen and the rules that recompute them, its state and
//! texts, and their saving as attributes. An element that does not absorb an
//! event hands it to its parent, so events bubble up to the root.
/** A parent holds one reference on each of its children. */
class IGUIElement : public IEventReceiver, public virtual io::IAttributeExchangingObject
{
public:
	//! Attaches itself to parent when one is given.
	IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	//! Releases every child (each loses its parent and one reference).
	~IGUIElement() override;

	//! Passes the event to the parent; false without one.
	bool OnEvent(const SEvent& event) override;

	//! Recomputes the rectangles from the parent's and passes down the subtree.
	virtual void updateAbsolutePosition();

	//! Whether the point lies in the clip rectangle, edges included.
	virtual bool isPointInside(const core::position2d<s32>& point) const;

	//! Takes the child from its old parent and appends it; null is ignored.
	virtual void addChild(IGUIElement* child);
	virtual void removeChild(IGUIElement* child);
	//! Removes the element from its parent.
	virtual void remove();

	//! Draws the children in list order when visible.
	virtual void draw();
	//! Runs after drawing, once per frame, with the engine timer's time.
	virtual void OnPostRender(u32 timeMs);

	//! Moves the requested rectangle.
	virtual void move(core::position2d<s32> offset);

	virtual bool isVisible() const;
	virtual void setVisible(bool visible);
	//! Internal parts of another element are not written to GUI files.
	virtual bool isSubElement() const;
	virtual void setSubElement(bool subElement);
	virtual bool isEnabled() const;
	virtual void setEnabled(bool enabled);

	//! Null gives the empty text.
	virtual void setText(const wchar_t* text);
	virtual const wchar_t* getText() const;
	virtual void setToolTipText(const wchar_t* text);
	virtual const core::stringw& getToolTipText() const;

	virtual s32 getID() const;
	virtual void setID(s32 id);
	virtual const c8* getName() const;
	virtual void setName(const c8* name);

	//! Moves a child to the end of the list (drawn last, hit first); false for a non-child.
	virtual bool bringToFront(IGUIElement* element);
	virtual const core::list<IGUIElement*>& getChildren() const;
	//! The first child (depth first with searchChildren) with the id; never this element.
	virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;
	//! The type's name; null for a plain element.
	virtual const c8* getTypeName() const;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Stores the scale fractions of the new rectangle and recomputes.
	void setRelativePosition(const core::rect<s32>& r);
	//! The deepest visible element under the point, the front-most among siblings.
	IGUIElement* getElementFromPoint(const core::position2d<s32>& point);

	IGUIElement* getParent() const { return Parent; }
	const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
	const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
	const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClipRect; }
	const core::rect<s32>& getRequestedRect() const { return RequestedRect; }
	const core::rect<f32>& getScaleRect() const { return ScaleRect; }
	IGUIEnvironment* getEnvironment() const { return Environment; }
	EGUI_ELEMENT_TYPE getType() const { return Type; }

	//! 0 in a dimension means no limit.
	void setMaxSize(core::dimension2d<s32> size);
	const core::dimension2d<s32>& getMaxSize() const { return MaxSize; }
	//! Dimensions below 1 become 1.
	void setMinSize(core::dimension2d<s32> size);
	const core::dimension2d<s32>& getMinSize() const { return MinSize; }

	void setNotClipped(bool noClip) { NoClip = noClip; }
	bool isNotClipped() const { return NoClip; }
	void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }
	bool isIgnoringAllClipping() const { return IgnoreAllClipping; }

	//! Stores the alignments and, with a parent, the fractions of the scale-aligned edges.
	void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
	EGUI_ALIGNMENT getLeftAlign() const { return LeftAlign; }
	EGUI_ALIGNMENT getRightAlign() const { return RightAlign; }
	EGUI_ALIGNMENT getTopAlign() const { return TopAlign; }
	EGUI_ALIGNMENT getBottomAlign() const { return BottomAlign; }

	void setTabStop(bool enable) { TabStop = enable; }
	bool isTabStop() const { return TabStop; }
	void setTabOrder(s32 index) { TabOrder = index; }
	s32 getTabOrder() const { return TabOrder; }
	void setTabGroup(bool isGroup) { TabGroup = isGroup; }
	bool isTabGroup() const { return TabGroup; }

protected:
	//! Stores the fractions of the scale-aligned edges of r in ScaleRect.
	void storeScaleFractions(const core::rect<s32>& r);

	core::list<IGUIElement*> Children;
	core::stringc Name;
	IGUIElement* Parent;
	core::rect<s32> RelativeRect;
	core::rect<s32> AbsoluteRect;
	core::rect<s32> AbsoluteClipRect;
	core::rect<s32> RequestedRect;
	core::rect<s32> LastParentRect;
	core::rect<f32> ScaleRect;
	core::dimension2d<s32> MaxSize;
	core::dimension2d<s32> MinSize;
	bool Visible;
	bool Enabled;
	bool SubElement;
	bool NoClip;
	bool IgnoreAllClipping;
	core::stringw Text;
	core::stringw ToolTipText;
	s32 ID;
	bool TabStop;
	s32 TabOrder;
	bool TabGroup;
	EGUI_ALIGNMENT LeftAlign;
	EGUI_ALIGNMENT RightAlign;
	EGUI_ALIGNMENT TopAlign;
	EGUI_ALIGNMENT BottomAlign;
	IGUIEnvironment* Environment;
	EGUI_ELEMENT_TYPE Type;
};

} // namespace gui
} // namespace ruv

#endif
