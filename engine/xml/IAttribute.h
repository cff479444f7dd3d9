#ifndef RUV_IO_IATTRIBUTE_H_INCLUDED
#define RUV_IO_IATTRIBUTE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/dimension2d.h"
#include "engine/core/line2d.h"
#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/position2d.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "engine/xml/EAttributes.h"

namespace ruv
{
namespace video
{
class ITexture;
}
namespace io
{

//! One named value of one fixed kind, convertible to and from every other kind.
/** A get of a kind the class does not offer gives a fixed default, a set of
such a kind does nothing. */
class IAttribute : public virtual IReferenceCounted
{
public:
	virtual ~IAttribute() {}

	virtual s32 getInt() { return 0; }
	virtual f32 getFloat() { return 0.f; }
	virtual video::SColorf getColorf() { return video::SColorf(1.f, 1.f, 1.f, 1.f); }
	virtual video::SColor getColor() { return video::SColor(255, 255, 255, 255); }
	virtual core::stringc getString() { return core::stringc(getStringW().c_str()); }
	virtual core::stringw getStringW() { return core::stringw(); }
	virtual core::array<core::stringw> getArray() { return core::array<core::stringw>(); }
	virtual bool getBool() { return false; }
	virtual void getBinary(void* outdata, s32 maxLength) {}
	virtual core::vector3df getVector() { return core::vector3df(0, 0, 0); }
	virtual core::position2di getPosition() { return core::position2di(0, 0); }
	virtual core::recti getRect() { return core::recti(0, 0, 0, 0); }
	virtual core::quaternion getQuaternion() { return core::quaternion(0, 0, 0, 1); }
	virtual core::matrix4 getMatrix() { return core::matrix4(); }
	virtual core::triangle3df getTriangle();
	virtual core::vector2df getVector2d() { return core::vector2df(0, 0); }
	virtual core::vector2di getVector2di() { return core::vector2di(0, 0); }
	virtual core::line2df getLine2d() { return core::line2df(0, 0, 1, 1); }
	virtual core::line2di getLine2di() { return core::line2di(0, 0, 1, 1); }
	virtual core::line3df getLine3d() { return core::line3df(0, 0, 0, 1, 1, 1); }
	virtual core::line3di getLine3di() { return core::line3di(0, 0, 0, 1, 1, 1); }
	virtual core::dimension2di getDimension2d() { return core::dimension2di(0, 0); }
	virtual core::aabbox3df getBBox();
	virtual core::plane3df getPlane();
	virtual video::ITexture* getTexture() { return nullptr; }
	virtual const char* getEnum() { return nullptr; }
	virtual void* getUserPointer() { return nullptr; }

	virtual void setInt(s32 intValue) {}
	virtual void setFloat(f32 floatValue) {}
	virtual void setString(const char* text) {}
	//! Narrows the text (low 8 bits of each character; null is empty) for the 8-bit form.
	virtual void setString(const wchar_t* text);
	virtual void setArray(core::array<core::stringw> arr) {}
	virtual void setColor(video::SColorf color) {}
	virtual void setColor(video::SColor color) {}
	virtual void setBool(bool boolValue) {}
	virtual void setBinary(void* data, s32 maxLength) {}
	virtual void setVector(core::vector3df v) {}
	virtual void setPosition(core::position2di v) {}
	virtual void setRect(core::recti v) {}
	virtual void setQuaternion(core::quaternion v) {}
	virtual void setMatrix(core::matrix4 v) {}
	virtual void setTriangle(core::triangle3df v) {}
	virtual void setVector2d(core::vector2df v) {}
	virtual void setVector2d(core::vector2di v) {}
	virtual void setLine2d(core::line2df v) {}
	virtual void setLine2d(core::line2di v) {}
	virtual void setLine3d(core::line3df v) {}
	virtual void setLine3d(core::line3di v) {}
	virtual void setDimension2d(core::dimension2di v) {}
	virtual void setBBox(core::aabbox3df v) {}
	virtual void setPlane(core::plane3df v) {}
	virtual void setUserPointer(void* v) {}
	virtual void setEnum(const char* enumValue, const char* const* enumerationLiterals) {}
	virtual void setTexture(video::ITexture* texture) {}

	virtual E_ATTRIBUTE_VALUE_TYPE getType() const = 0;
	virtual const wchar_t* getTypeString() const = 0;

	core::stringc Name;
	//! Stored by the creating add; nothing reads it.
	bool UserFlag = false;
};

} // namespace io
} // namespace ruv

#endif
