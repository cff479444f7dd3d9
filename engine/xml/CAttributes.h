#ifndef RUV_IO_CATTRIBUTES_H_INCLUDED
#define RUV_IO_CATTRIBUTES_H_INCLUDED

#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
}
namespace io
{

class IAttribute;

//! The attribute set: a list of attribute objects in insertion order.
class CAttributes : public IAttributes
{
public:
	explicit CAttributes(video::IVideoDriver* driver = nullptr);
	~CAttributes() override;

	s32 getAttributeCount() const override;
	const c8* getAttributeName(s32 index) override;
	E_ATTRIBUTE_VALUE_TYPE getAttributeType(const c8* attributeName) override;
	E_ATTRIBUTE_VALUE_TYPE getAttributeType(s32 index) override;
	const wchar_t* getAttributeTypeString(const c8* attributeName) override;
	const wchar_t* getAttributeTypeString(s32 index) override;
	bool existsAttribute(const c8* attributeName) override;
	s32 findAttribute(const c8* attributeName) override;
	void clear() override;

	bool read(IRuvXMLReader<wchar_t, IReferenceCounted>* reader, bool readCurrentElementOnly = false,
		const wchar_t* elementName = nullptr) override;

	bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) override;

	// integer
	void addInt(const c8* attributeName, s32 value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, s32 value) override;
	s32 getAttributeAsInt(const c8* attributeName) override;
	s32 getAttributeAsInt(s32 index) override;
	void setAttribute(s32 index, s32 value) override;

	// float
	void addFloat(const c8* attributeName, f32 value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, f32 value) override;
	f32 getAttributeAsFloat(const c8* attributeName) override;
	f32 getAttributeAsFloat(s32 index) override;
	void setAttribute(s32 index, f32 value) override;

	// 8-bit text
	void addString(const c8* attributeName, const c8* value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, const c8* value) override;
	core::stringc getAttributeAsString(const c8* attributeName) override;
	void getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize) override;
	core::stringc getAttributeAsString(s32 index) override;
	void setAttribute(s32 index, const c8* value) override;

	// wide text
	void addString(const c8* attributeName, const wchar_t* value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, const wchar_t* value) override;
	core::stringw getAttributeAsStringW(const c8* attributeName) override;
	void getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize) override;
	core::stringw getAttributeAsStringW(s32 index) override;
	void setAttribute(s32 index, const wchar_t* value) override;

	// binary data
	void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) override;
	void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) override;
	void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) override;
	void setAttribute(s32 index, void* data, s32 dataSizeInBytes) override;

	// wide-string array
	void addArray(const c8* attributeName, core::array<core::stringw> value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::array<core::stringw> value) override;
	core::array<core::stringw> getAttributeAsArray(const c8* attributeName) override;
	core::array<core::stringw> getAttributeAsArray(s32 index) override;
	void setAttribute(s32 index, core::array<core::stringw> value) override;

	// boolean
	void addBool(const c8* attributeName, bool value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, bool value) override;
	bool getAttributeAsBool(const c8* attributeName) override;
	bool getAttributeAsBool(s32 index) override;
	void setAttribute(s32 index, bool value) override;

	// enumeration: a literal and the list of allowed literals, ended by a null entry
	void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals, bool userFlag = false) override;
	void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
	const c8* getAttributeAsEnumeration(const c8* attributeName) override;
	s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) override;
	s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) override;
	const c8* getAttributeAsEnumeration(s32 index) override;
	void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals) override;
	void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) override;
	void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override;

	// colour
	void addColor(const c8* attributeName, video::SColor value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, video::SColor value) override;
	video::SColor getAttributeAsColor(const c8* attributeName) override;
	video::SColor getAttributeAsColor(s32 index) override;
	void setAttribute(s32 index, video::SColor value) override;

	// float colour
	void addColorf(const c8* attributeName, video::SColorf value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, video::SColorf value) override;
	video::SColorf getAttributeAsColorf(const c8* attributeName) override;
	video::SColorf getAttributeAsColorf(s32 index) override;
	void setAttribute(s32 index, video::SColorf value) override;

	// 3D vector
	void addVector3d(const c8* attributeName, core::vector3df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::vector3df value) override;
	core::vector3df getAttributeAsVector3d(const c8* attributeName) override;
	core::vector3df getAttributeAsVector3d(s32 index) override;
	void setAttribute(s32 index, core::vector3df value) override;

	// 2D position
	void addPosition2d(const c8* attributeName, core::position2di value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::position2di value) override;
	core::position2di getAttributeAsPosition2d(const c8* attributeName) override;
	core::position2di getAttributeAsPosition2d(s32 index) override;
	void setAttribute(s32 index, core::position2di value) override;

	// rectangle
	void addRect(const c8* attributeName, core::recti value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::recti value) override;
	core::recti getAttributeAsRect(const c8* attributeName) override;
	core::recti getAttributeAsRect(s32 index) override;
	void setAttribute(s32 index, core::recti value) override;

	// matrix
	void addMatrix(const c8* attributeName, const core::matrix4& value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, const core::matrix4& value) override;
	core::matrix4 getAttributeAsMatrix(const c8* attributeName) override;
	core::matrix4 getAttributeAsMatrix(s32 index) override;
	void setAttribute(s32 index, const core::matrix4& value) override;

	// quaternion
	void addQuaternion(const c8* attributeName, core::quaternion value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::quaternion value) override;
	core::quaternion getAttributeAsQuaternion(const c8* attributeName) override;
	core::quaternion getAttributeAsQuaternion(s32 index) override;
	void setAttribute(s32 index, core::quaternion value) override;

	// box
	void addBox3d(const c8* attributeName, core::aabbox3df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::aabbox3df value) override;
	core::aabbox3df getAttributeAsBox3d(const c8* attributeName) override;
	core::aabbox3df getAttributeAsBox3d(s32 index) override;
	void setAttribute(s32 index, core::aabbox3df value) override;

	// plane
	void addPlane3d(const c8* attributeName, core::plane3df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::plane3df value) override;
	core::plane3df getAttributeAsPlane3d(const c8* attributeName) override;
	core::plane3df getAttributeAsPlane3d(s32 index) override;
	void setAttribute(s32 index, core::plane3df value) override;

	// triangle
	void addTriangle3d(const c8* attributeName, core::triangle3df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::triangle3df value) override;
	core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) override;
	core::triangle3df getAttributeAsTriangle3d(s32 index) override;
	void setAttribute(s32 index, core::triangle3df value) override;

	// 2D line
	void addLine2d(const c8* attributeName, core::line2df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::line2df value) override;
	core::line2df getAttributeAsLine2d(const c8* attributeName) override;
	core::line2df getAttributeAsLine2d(s32 index) override;
	void setAttribute(s32 index, core::line2df value) override;

	// 3D line
	void addLine3d(const c8* attributeName, core::line3df value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, core::line3df value) override;
	core::line3df getAttributeAsLine3d(const c8* attributeName) override;
	core::line3df getAttributeAsLine3d(s32 index) override;
	void setAttribute(s32 index, core::line3df value) override;

	// texture
	void addTexture(const c8* attributeName, video::ITexture* value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, video::ITexture* value) override;
	video::ITexture* getAttributeAsTexture(const c8* attributeName) override;
	video::ITexture* getAttributeAsTexture(s32 index) override;
	void setAttribute(s32 index, video::ITexture* value) override;

	// user pointer
	void addUserPointer(const c8* attributeName, void* value, bool userFlag = false) override;
	void setAttribute(const c8* attributeName, void* value) override;
	void* getAttributeAsUserPointer(const c8* attributeName) override;
	void* getAttributeAsUserPointer(s32 index) override;
	void setAttribute(s32 index, void* value) override;


private:
	IAttribute* getAttributeP(const c8* attributeName) const;
	IAttribute* getAttributeP(s32 index) const;
	void append(IAttribute* attribute);
	//! Sets a text attribute, adding it when missing; a null text removes it.
	template <class C>
	void setTextAttribute(const c8* attributeName, const C* value);
	void readAttributeFromXML(IRuvXMLReader<wchar_t, IReferenceCounted>* reader);

	core::array<IAttribute*> Entries;
	video::IVideoDriver* VideoDriver;
};

} // namespace io
} // namespace ruv

#endif
