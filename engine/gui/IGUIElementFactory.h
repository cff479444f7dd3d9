#ifndef RUV_GUI_IGUIELEMENTFACTORY_H_INCLUDED
#define RUV_GUI_IGUIELEMENTFACTORY_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/gui/EGUIElementTypes.h"

namespace ruv
{
namespace gui
{

class IGUIElement;

//! Makes elements by type code or type name; the element it makes belongs to
//! its parent (no extra reference for the caller).
class IGUIElementFactory : public virtual IReferenceCounted
{
public:
	virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
	virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;
	virtual s32 getCreatableGUIElementTypeCount() const = 0;
	virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const = 0;
	virtual const c8* getCreateableGUIElementTypeName(s32 idx) const = 0;
	virtual const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
	~IGUIElementFactory() override {}
};

} // namespace gui
} // namespace ruv

#endif
