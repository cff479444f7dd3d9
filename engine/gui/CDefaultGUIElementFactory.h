#ifndef RUV_GUI_CDEFAULTGUIELEMENTFACTORY_H_INCLUDED
#define RUV_GUI_CDEFAULTGUIELEMENTFACTORY_H_INCLUDED

#include "engine/gui/IGUIElementFactory.h"

namespace ruv
{
namespace gui
{

class IGUIEnvironment;

//! Makes all 22 element types through its environment's creation operations.
class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
	//! The environment is not counted.
	explicit CDefaultGUIElementFactory(IGUIEnvironment* env);

	IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) override;
	IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) override;
	s32 getCreatableGUIElementTypeCount() const override;
	EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const override;
	const c8* getCreateableGUIElementTypeName(s32 idx) const override;
	const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

private:
	IGUIEnvironment* Environment;
};

} // namespace gui
} // namespace ruv

#endif
