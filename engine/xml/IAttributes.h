#ifndef RUV_IO_IATTRIBUTES_H_INCLUDED
#define RUV_IO_IATTRIBUTES_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/line2d.h"
#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/position2d.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "engine/xml/EAttributes.h"
#include "engine/xml/IRuvXMLReader.h"

namespace ruv
{
namespace video
{
class ITexture;
}
namespace io
{

class IXMLWriter;

//! A list of named, typed values in insertion order, read and written by name
//! (first match, exact) or by index, with its XML form.
/** A missing name or index gives a fixed default; names need not be unique. */
class IAttributes : public virtual IReferenceCounted
{
public:
	virtual s32 getAttributeCount() const = 0;
	virtual const c8* getAttributeName(s32 index) = 0;
	virtual E_ATTRIBUTE_VALUE_TYPE getAttributeType(const c8* attributeName) = 0;
	virtual E_ATTRIBUTE_VALUE_TYPE getAttributeType(s32 index) = 0;
	virtual const wchar_t* getAttributeTypeString(const c8* attributeName) = 0;
	virtual const wchar_t* getAttributeTypeString(s32 index) = 0;
	virtual bool existsAttribute(const c8* attributeName) = 0;
	virtual s32 findAttribute(const c8* attributeName) = 0;
	virtual void clear() = 0;

	//! Reads the set from the reader's next element of the given name (default
	//! "attributes"), or from the element the reader stands on when
	//! readCurrentElementOnly is set. False for a null reader or the wrong element.
	virtual bool read(IRuvXMLReader<wchar_t, IReferenceCounted>* reader, bool readCurrentElementOnly = false,
		const wchar_t* elementName = nullptr) = 0;

	//! Writes the set as one element. False for a null writer or when a write failed.
	virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) = 0;

	// integer
	virtual void addInt(const c8* attributeName, s32 value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, s32 value) = 0;
	virtual s32 getAttributeAsInt(const c8* attributeName) = 0;
	virtual s32 getAttributeAsInt(s32 index) = 0;
	virtual void setAttribute(s32 index, s32 value) = 0;

	// float
	virtual void addFloat(const c8* attributeName, f32 value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, f32 value) = 0;
	virtual f32 getAttributeAsFloat(const c8* attributeName) = 0;
	virtual f32 getAttributeAsFloat(s32 index) = 0;
	virtual void setAttribute(s32 index, f32 value) = 0;

	// 8-bit text
	virtual void addString(const c8* attributeName, const c8* value, bool userFlag = false) = 0;
	//! A null value removes the attribute of that name.
	virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
	virtual core::stringc getAttributeAsString(const c8* attributeName) = 0;
	//! Copies the text into target of targetSize bytes, cut to fit and always terminated.
	virtual void getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize) = 0;
	virtual core::stringc getAttributeAsString(s32 index) = 0;
	virtual void setAttribute(s32 index, const c8* value) = 0;

	// wide text
	virtual void addString(const c8* attributeName, const wchar_t* value, bool userFlag = false) = 0;
	//! A null value removes the attribute of that name.
	virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
	virtual core::stringw getAttributeAsStringW(const c8* attributeName) = 0;
	//! Copies the text into target of targetSize characters, cut to fit and always terminated.
	virtual void getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize) = 0;
	virtual core::stringw getAttributeAsStringW(s32 index) = 0;
	virtual void setAttribute(s32 index, const wchar_t* value) = 0;

	// binary data
	virtual void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) = 0;
	//! Copies at most maxSizeInBytes bytes into outData.
	virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) = 0;
	virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) = 0;
	virtual void setAttribute(s32 index, void* data, s32 dataSizeInBytes) = 0;

	// wide-string array
	virtual void addArray(const c8* attributeName, core::array<core::stringw> value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::array<core::stringw> value) = 0;
	virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) = 0;
	virtual core::array<core::stringw> getAttributeAsArray(s32 index) = 0;
	virtual void setAttribute(s32 index, core::array<core::stringw> value) = 0;

	// boolean
	virtual void addBool(const c8* attributeName, bool value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, bool value) = 0;
	virtual bool getAttributeAsBool(const c8* attributeName) = 0;
	virtual bool getAttributeAsBool(s32 index) = 0;
	virtual void setAttribute(s32 index, bool value) = 0;

	// enumeration: a literal and the list of allowed literals, ended by a null entry
	virtual void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals, bool userFlag = false) = 0;
	virtual void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	virtual const c8* getAttributeAsEnumeration(const c8* attributeName) = 0;
	virtual s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) = 0;
	virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) = 0;
	virtual const c8* getAttributeAsEnumeration(s32 index) = 0;
	virtual void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals) = 0;
	virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) = 0;
	virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;

	// colour
	virtual void addColor(const c8* attributeName, video::SColor value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColor value) = 0;
	virtual video::SColor getAttributeAsColor(const c8* attributeName) = 0;
	virtual video::SColor getAttributeAsColor(s32 index) = 0;
	virtual void setAttribute(s32 index, video::SColor value) = 0;

	// float colour
	virtual void addColorf(const c8* attributeName, video::SColorf value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColorf value) = 0;
	virtual video::SColorf getAttributeAsColorf(const c8* attributeName) = 0;
	virtual video::SColorf getAttributeAsColorf(s32 index) = 0;
	virtual void setAttribute(s32 index, video::SColorf value) = 0;

	// 3D vector
	virtual void addVector3d(const c8* attributeName, core::vector3df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::vector3df value) = 0;
	virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) = 0;
	virtual core::vector3df getAttributeAsVector3d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::vector3df value) = 0;

	// 2D position
	virtual void addPosition2d(const c8* attributeName, core::position2di value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::position2di value) = 0;
	virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) = 0;
	virtual core::position2di getAttributeAsPosition2d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::position2di value) = 0;

	// rectangle
	virtual void addRect(const c8* attributeName, core::recti value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::recti value) = 0;
	virtual core::recti getAttributeAsRect(const c8* attributeName) = 0;
	virtual core::recti getAttributeAsRect(s32 index) = 0;
	virtual void setAttribute(s32 index, core::recti value) = 0;

	// matrix
	virtual void addMatrix(const c8* attributeName, const core::matrix4& value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, const core::matrix4& value) = 0;
	virtual core::matrix4 getAttributeAsMatrix(const c8* attributeName) = 0;
	virtual core::matrix4 getAttributeAsMatrix(s32 index) = 0;
	virtual void setAttribute(s32 index, const core::matrix4& value) = 0;

	// quaternion
	virtual void addQuaternion(const c8* attributeName, core::quaternion value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::quaternion value) = 0;
	virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) = 0;
	virtual core::quaternion getAttributeAsQuaternion(s32 index) = 0;
	virtual void setAttribute(s32 index, core::quaternion value) = 0;

	// box
	virtual void addBox3d(const c8* attributeName, core::aabbox3df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::aabbox3df value) = 0;
	virtual core::aabbox3df getAttributeAsBox3d(const c8* attributeName) = 0;
	virtual core::aabbox3df getAttributeAsBox3d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::aabbox3df value) = 0;

	// plane
	virtual void addPlane3d(const c8* attributeName, core::plane3df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::plane3df value) = 0;
	virtual core::plane3df getAttributeAsPlane3d(const c8* attributeName) = 0;
	virtual core::plane3df getAttributeAsPlane3d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::plane3df value) = 0;

	// triangle
	virtual void addTriangle3d(const c8* attributeName, core::triangle3df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::triangle3df value) = 0;
	virtual core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) = 0;
	virtual core::triangle3df getAttributeAsTriangle3d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::triangle3df value) = 0;

	// 2D line
	virtual void addLine2d(const c8* attributeName, core::line2df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::line2df value) = 0;
	virtual core::line2df getAttributeAsLine2d(const c8* attributeName) = 0;
	virtual core::line2df getAttributeAsLine2d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::line2df value) = 0;

	// 3D line
	virtual void addLine3d(const c8* attributeName, core::line3df value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::line3df value) = 0;
	virtual core::line3df getAttributeAsLine3d(const c8* attributeName) = 0;
	virtual core::line3df getAttributeAsLine3d(s32 index) = 0;
	virtual void setAttribute(s32 index, core::line3df value) = 0;

	// texture
	virtual void addTexture(const c8* attributeName, video::ITexture* value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::ITexture* value) = 0;
	virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) = 0;
	virtual video::ITexture* getAttributeAsTexture(s32 index) = 0;
	virtual void setAttribute(s32 index, video::ITexture* value) = 0;

	// user pointer
	virtual void addUserPointer(const c8* attributeName, void* value, bool userFlag = false) = 0;
	virtual void setAttribute(const c8* attributeName, void* value) = 0;
	virtual void* getAttributeAsUserPointer(const c8* attributeName) = 0;
	virtual void* getAttributeAsUserPointer(s32 index) = 0;
	virtual void setAttribute(s32 index, void* value) = 0;

	virtual ~IAttributes() {}
};

} // namespace io
} // namespace ruv

#endif
