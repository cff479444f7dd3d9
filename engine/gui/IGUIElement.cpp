#include "engine/gui/IGUIElement.h"

#include "engine/core/ruvHeldList.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace gui
{

const c8* const GUIElementTypeNames[EGUIET_COUNT + 1] = {"button", "checkBox", "comboBox", "contextMenu", "menu",
	"editBox", "fileOpenDialog", "colorSelectDialog", "inOutFader", "image", "listBox", "meshViewer", "messageBox",
	"modalScreen", "scrollBar", "spinBox", "staticText", "tab", "tabControl", "table", "toolBar", "window", nullptr};

const c8* const GUIAlignmentNames[EGUIA_COUNT + 1] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

const c8* guiEnumName(const c8* const* table, u32 count, s32 value)
{
	if (!table || value < 0 || static_cast<u32>(value) >= count)
		return nullptr;
	return table[value];
}

namespace
{

s64 width64(const core::rect<s32>& r) { return s64(r.bottomRight.X) - r.topLeft.X; }
s64 height64(const core::rect<s32>& r) { return s64(r.bottomRight.Y) - r.topLeft.Y; }

core::rect<s32> clampedRect(const core::rect<s32>& r, const core::position2d<s32>& by)
{
	return core::rect<s32>(clampCoordinate(s64(r.topLeft.X) + by.X), clampCoordinate(s64(r.topLeft.Y) + by.Y),
		clampCoordinate(s64(r.bottomRight.X) + by.X), clampCoordinate(s64(r.bottomRight.Y) + by.Y));
}

// A fraction stored over a parent of size 0 is 0; a non-finite product never
// becomes an integer.
s32 scaledEdge(f32 fraction, f32 base)
{
	const f32 v = fraction * base;
	if (!std::isfinite(v))
		return 0;
	if (v > static_cast<f32>(limits::MaxGUICoordinate))
		return static_cast<s32>(limits::MaxGUICoordinate);
	if (v < -static_cast<f32>(limits::MaxGUICoordinate))
		return static_cast<s32>(-limits::MaxGUICoordinate);
	return static_cast<s32>(v);
}

s32 alignedEdge(s32 edge, EGUI_ALIGNMENT align, s64 change, f32 fraction, f32 base)
{
	switch (align)
	{
	case EGUIA_LOWERRIGHT:
		return clampCoordinate(edge + change);
	case EGUIA_CENTER:
		return clampCoordinate(edge + change / 2);
	case EGUIA_SCALE:
		return scaledEdge(fraction, base);
	default:
		return edge;
	}
}

f32 fractionOf(s32 edge, s64 size) { return size ? static_cast<f32>(edge) / static_cast<f32>(size) : 0.f; }

// An unknown name keeps the current alignment.
EGUI_ALIGNMENT readAlignment(io::IAttributes* in, const c8* name, EGUI_ALIGNMENT current)
{
	const s32 v = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
	return guiEnumName(GUIAlignmentNames, EGUIA_COUNT, v) ? static_cast<EGUI_ALIGNMENT>(v) : current;
}

void writeAlignment(io::IAttributes* out, const c8* name, EGUI_ALIGNMENT value)
{
	const c8* text = guiEnumName(GUIAlignmentNames, EGUIA_COUNT, value);
	out->addEnum(name, text ? text : "", GUIAlignmentNames, false);
}

} // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: Parent(nullptr), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClipRect(rectangle),
	  RequestedRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleRect(0.f, 0.f, 0.f, 0.f), MaxSize(0, 0),
	  MinSize(1, 1), Visible(true), Enabled(true), SubElement(false), NoClip(false), IgnoreAllClipping(false),
	  ID(id), TabStop(false), TabOrder(-1), TabGroup(false), LeftAlign(EGUIA_UPPERLEFT),
	  RightAlign(EGUIA_UPPERLEFT), TopAlign(EGUIA_UPPERLEFT), BottomAlign(EGUIA_UPPERLEFT),
	  Environment(environment), Type(type)
{
	if (parent)
		parent->addChild(this);
	if (Parent)
	{
		LastParentRect = Parent->AbsoluteRect;
		AbsoluteRect = clampedRect(AbsoluteRect, Parent->AbsoluteRect.topLeft);
		AbsoluteClipRect = AbsoluteRect;
		AbsoluteClipRect.clipAgainst(Parent->AbsoluteClipRect);
	}
}

IGUIElement::~IGUIElement()
{
	for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		(*it)->Parent = nullptr;
		(*it)->drop();
	}
}

bool IGUIElement::OnEvent(const SEvent& event) { return Parent ? Parent->OnEvent(event) : false; }

void IGUIElement::updateAbsolutePosition()
{
	core::rect<s32> parentRect(0, 0, 0, 0);
	core::rect<s32> parentClip(0, 0, 0, 0);
	if (Parent)
	{
		parentRect = Parent->AbsoluteRect;
		if (NoClip)
		{
			IGUIElement* top = Parent;
			while (top->Parent)
				top = top->Parent;
			parentClip = top->AbsoluteClipRect;
		}
		else
			parentClip = Parent->AbsoluteClipRect;
	}

	const s64 dx = width64(parentRect) - width64(LastParentRect);
	const s64 dy = height64(parentRect) - height64(LastParentRect);
	const f32 fw = (LeftAlign == EGUIA_SCALE || RightAlign == EGUIA_SCALE) ? static_cast<f32>(width64(parentRect)) : 0.f;
	const f32 fh = (TopAlign == EGUIA_SCALE || BottomAlign == EGUIA_SCALE) ? static_cast<f32>(height64(parentRect)) : 0.f;

	RequestedRect.topLeft.X = alignedEdge(RequestedRect.topLeft.X, LeftAlign, dx, ScaleRect.topLeft.X, fw);
	RequestedRect.bottomRight.X = alignedEdge(RequestedRect.bottomRight.X, RightAlign, dx, ScaleRect.bottomRight.X, fw);
	RequestedRect.topLeft.Y = alignedEdge(RequestedRect.topLeft.Y, TopAlign, dy, ScaleRect.topLeft.Y, fh);
	RequestedRect.bottomRight.Y = alignedEdge(RequestedRect.bottomRight.Y, BottomAlign, dy, ScaleRect.bottomRight.Y, fh);

	RelativeRect = clampedRect(RequestedRect, core::position2d<s32>(0, 0));
	const s64 w = width64(RelativeRect);
	const s64 h = height64(RelativeRect);

	if (MinSize.width > w)
		RelativeRect.bottomRight.X = clampCoordinate(s64(RelativeRect.topLeft.X) + MinSize.width);
	if (MinSize.height > h)
		RelativeRect.bottomRight.Y = clampCoordinate(s64(RelativeRect.topLeft.Y) + MinSize.height);
	if (MaxSize.width && MaxSize.width < w)
		RelativeRect.bottomRight.X = clampCoordinate(s64(RelativeRect.topLeft.X) + MaxSize.width);
	if (MaxSize.height && MaxSize.height < h)
		RelativeRect.bottomRight.Y = clampCoordinate(s64(RelativeRect.topLeft.Y) + MaxSize.height);

	RelativeRect.repair();

	AbsoluteRect = clampedRect(RelativeRect, parentRect.topLeft);
	if (!Parent)
		parentClip = AbsoluteRect;

	AbsoluteClipRect = AbsoluteRect;
	if (!IgnoreAllClipping)
		AbsoluteClipRect.clipAgainst(parentClip);

	LastParentRect = parentRect;

	for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->updateAbsolutePosition();
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
	return AbsoluteClipRect.isPointInside(point);
}

void IGUIElement::addChild(IGUIElement* child)
{
	if (!child)
		return;
	// the element itself or one of its ancestors would close a cycle every walk follows
	for (const IGUIElement* e = this; e; e = e->Parent)
		if (e == child)
			return;
	child->grab();
	child->remove();
	child->LastParentRect = getAbsolutePosition();
	child->Parent = this;
	Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child)
{
	for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it == child)
		{
			child->Parent = nullptr;
			Children.erase(it);
			child->drop();
			return;
		}
	}
}

void IGUIElement::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

// A child may report from inside draw or OnPostRender (a scroll bar's track
// step), and the receiver may drop it or its siblings: the walk stands on a
// held copy of the list and skips what left it.
void IGUIElement::draw()
{
	if (!isVisible())
		return;
	const core::HeldList<IGUIElement> children(Children);
	for (u32 i = 0; i < children.size(); ++i)
		if (children[i]->Parent == this)
			children[i]->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
	if (!isVisible())
		return;
	const core::HeldList<IGUIElement> children(Children);
	for (u32 i = 0; i < children.size(); ++i)
		if (children[i]->Parent == this)
			children[i]->OnPostRender(timeMs);
}

void IGUIElement::move(core::position2d<s32> offset) { setRelativePosition(clampedRect(RequestedRect, offset)); }

bool IGUIElement::isVisible() const { return Visible; }
void IGUIElement::setVisible(bool visible) { Visible = visible; }
bool IGUIElement::isSubElement() const { return SubElement; }
void IGUIElement::setSubElement(bool subElement) { SubElement = subElement; }
bool IGUIElement::isEnabled() const { return Enabled; }
void IGUIElement::setEnabled(bool enabled) { Enabled = enabled; }

void IGUIElement::setText(const wchar_t* text) { Text = text ? text : L""; }
const wchar_t* IGUIElement::getText() const { return Text.c_str(); }
void IGUIElement::setToolTipText(const wchar_t* text) { ToolTipText = text ? text : L""; }
const core::stringw& IGUIElement::getToolTipText() const { return ToolTipText; }

s32 IGUIElement::getID() const { return ID; }
void IGUIElement::setID(s32 id) { ID = id; }
const c8* IGUIElement::getName() const { return Name.c_str(); }
void IGUIElement::setName(const c8* name) { Name = name ? name : ""; }

bool IGUIElement::bringToFront(IGUIElement* element)
{
	for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it == element)
		{
			Children.erase(it);
			Children.push_back(element);
			return true;
		}
	}
	return false;
}

const core::list<IGUIElement*>& IGUIElement::getChildren() const { return Children; }

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
	for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
	{
		if ((*it)->getID() == id)
			return *it;
		if (searchChildren)
			if (IGUIElement* found = (*it)->getElementFromId(id, true))
				return found;
	}
	return nullptr;
}

const c8* IGUIElement::getTypeName() const { return guiEnumName(GUIElementTypeNames, EGUIET_COUNT, Type); }

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	out->addInt("Id", ID, false);
	out->addString("Name", getName(), false);
	out->addString("Caption", getText(), false);
	out->addRect("Rect", RequestedRect, false);
	out->addPosition2d("MinSize", core::position2di(MinSize.width, MinSize.height), false);
	out->addPosition2d("MaxSize", core::position2di(MaxSize.width, MaxSize.height), false);
	out->addBool("NoClip", NoClip, false);
	out->addBool("IgnoreAllClipping", IgnoreAllClipping, false);
	writeAlignment(out, "LeftAlign", LeftAlign);
	writeAlignment(out, "RightAlign", RightAlign);
	writeAlignment(out, "TopAlign", TopAlign);
	writeAlignment(out, "BottomAlign", BottomAlign);
	out->addBool("Visible", Visible, false);
	out->addBool("Enabled", Enabled, false);
	out->addBool("TabStop", TabStop, false);
	out->addBool("TabGroup", TabGroup, false);
	out->addInt("TabOrder", TabOrder, false);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	setID(in->getAttributeAsInt("Id"));
	setName(in->getAttributeAsString("Name").c_str());
	setText(in->getAttributeAsStringW("Caption").c_str());
	setVisible(in->getAttributeAsBool("Visible"));
	setEnabled(in->getAttributeAsBool("Enabled"));

	TabStop = in->getAttributeAsBool("TabStop");
	TabGroup = in->getAttributeAsBool("TabGroup");
	TabOrder = in->getAttributeAsInt("TabOrder");

	core::position2di p = in->getAttributeAsPosition2d("MaxSize");
	setMaxSize(core::dimension2d<s32>(p.X, p.Y));
	p = in->getAttributeAsPosition2d("MinSize");
	setMinSize(core::dimension2d<s32>(p.X, p.Y));

	NoClip = in->getAttributeAsBool("NoClip");
	IgnoreAllClipping = in->getAttributeAsBool("IgnoreAllClipping");

	setAlignment(readAlignment(in, "LeftAlign", LeftAlign), readAlignment(in, "RightAlign", RightAlign),
		readAlignment(in, "TopAlign", TopAlign), readAlignment(in, "BottomAlign", BottomAlign));

	setRelativePosition(in->getAttributeAsRect("Rect"));
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
	if (Parent)
		storeScaleFractions(r);
	RequestedRect = r;
	updateAbsolutePosition();
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
	if (!isVisible())
		return nullptr;
	for (core::list<IGUIElement*>::Iterator it = Children.getLast(); it != Children.end(); --it)
		if (IGUIElement* hit = (*it)->getElementFromPoint(point))
			return hit;
	return isPointInside(point) ? this : nullptr;
}

void IGUIElement::setMaxSize(core::dimension2d<s32> size)
{
	MaxSize = size;
	updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2d<s32> size)
{
	MinSize = size;
	if (MinSize.width < 1)
		MinSize.width = 1;
	if (MinSize.height < 1)
		MinSize.height = 1;
	updateAbsolutePosition();
}

void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom)
{
	LeftAlign = left;
	RightAlign = right;
	TopAlign = top;
	BottomAlign = bottom;
	if (Parent)
		storeScaleFractions(RequestedRect);
}

void IGUIElement::storeScaleFractions(const core::rect<s32>& r)
{
	const s64 w = width64(Parent->getAbsolutePosition());
	const s64 h = height64(Parent->getAbsolutePosition());
	if (LeftAlign == EGUIA_SCALE)
		ScaleRect.topLeft.X = fractionOf(r.topLeft.X, w);
	if (RightAlign == EGUIA_SCALE)
		ScaleRect.bottomRight.X = fractionOf(r.bottomRight.X, w);
	if (TopAlign == EGUIA_SCALE)
		ScaleRect.topLeft.Y = fractionOf(r.topLeft.Y, h);
	if (BottomAlign == EGUIA_SCALE)
		ScaleRect.bottomRight.Y = fractionOf(r.bottomRight.Y, h);
}

} // namespace gui
} // namespace ruv
