#ifndef RUV_IO_CNUMBERSATTRIBUTE_H_INCLUDED
#define RUV_IO_CNUMBERSATTRIBUTE_H_INCLUDED

#include "engine/xml/IAttribute.h"

namespace ruv
{
namespace io
{

//! A fixed count of numbers, all floats or all integers, behind every
//! geometric and colour attribute; one text form for all: "a, b, c".
class CNumbersAttribute : public IAttribute
{
public:
	CNumbersAttribute(const char* name, u32 count, bool floatMode, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringc getString() override;
	core::stringw getStringW() override;
	video::SColorf getColorf() override;
	video::SColor getColor() override;
	core::vector3df getVector() override;
	core::position2di getPosition() override;
	core::recti getRect() override;
	core::quaternion getQuaternion() override;
	core::matrix4 getMatrix() override;
	core::triangle3df getTriangle() override;
	core::plane3df getPlane() override;
	core::aabbox3df getBBox() override;
	core::line2df getLine2d() override;
	core::line3df getLine3d() override;

	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setBool(bool boolValue) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	void setColor(video::SColorf color) override;
	void setColor(video::SColor color) override;
	void setVector(core::vector3df v) override;
	void setPosition(core::position2di v) override;
	void setRect(core::recti v) override;
	void setQuaternion(core::quaternion v) override;
	void setMatrix(core::matrix4 v) override;
	void setTriangle(core::triangle3df v) override;
	void setVector2d(core::vector2df v) override;
	void setVector2d(core::vector2di v) override;
	void setLine2d(core::line2df v) override;
	void setLine2d(core::line2di v) override;
	void setLine3d(core::line3df v) override;
	void setDimension2d(core::dimension2di v) override;
	void setBBox(core::aabbox3df v) override;
	void setPlane(core::plane3df v) override;

	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	virtual core::array<f32> getFloatArray();
	virtual core::array<s32> getIntArray();
	virtual void setBoundingBox(core::aabbox3df v);
	virtual void setTriangle3d(core::triangle3df v);
	virtual void setFloatArray(core::array<f32>& vals);
	virtual void setIntArray(core::array<s32>& vals);
	virtual bool isNumberList();
	virtual bool isFloat();

	core::array<s32> IntItems;
	core::array<f32> FloatItems;
	u32 Count;
	bool FloatMode;

protected:
	//! Value i as float, 0 when missing.
	f32 f(u32 i) const;
	//! Value i as s32 (truncated, saturating), 0 when missing.
	s32 n(u32 i) const;
	//! Every value 0, then the components stored from N0 on as far as Count reaches.
	void store(const f32* components, u32 count);
	void store(const s32* components, u32 count);
	void reset();
};

class CColorAttribute : public CNumbersAttribute
{
public:
	CColorAttribute(const char* name, video::SColor value, bool userFlag);
	s32 getInt() override;
	f32 getFloat() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	core::stringw getStringW() override;
	void setString(const char* text) override;
	using IAttribute::setString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CColorfAttribute : public CNumbersAttribute
{
public:
	CColorfAttribute(const char* name, video::SColorf value, bool userFlag);
	s32 getInt() override;
	f32 getFloat() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CVector3DAttribute : public CNumbersAttribute
{
public:
	CVector3DAttribute(const char* name, core::vector3df value, bool userFlag);
	core::matrix4 getMatrix() override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CPosition2DAttribute : public CNumbersAttribute
{
public:
	CPosition2DAttribute(const char* name, core::position2di value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CRectAttribute : public CNumbersAttribute
{
public:
	CRectAttribute(const char* name, core::recti value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CMatrixAttribute : public CNumbersAttribute
{
public:
	CMatrixAttribute(const char* name, core::matrix4 value, bool userFlag);
	core::quaternion getQuaternion() override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CQuaternionAttribute : public CNumbersAttribute
{
public:
	CQuaternionAttribute(const char* name, core::quaternion value, bool userFlag);
	core::matrix4 getMatrix() override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CBBoxAttribute : public CNumbersAttribute
{
public:
	CBBoxAttribute(const char* name, core::aabbox3df value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CPlaneAttribute : public CNumbersAttribute
{
public:
	CPlaneAttribute(const char* name, core::plane3df value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CTriangleAttribute : public CNumbersAttribute
{
public:
	CTriangleAttribute(const char* name, core::triangle3df value, bool userFlag);
	core::plane3df getPlane() override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CLine2dAttribute : public CNumbersAttribute
{
public:
	CLine2dAttribute(const char* name, core::line2df value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CLine3dAttribute : public CNumbersAttribute
{
public:
	CLine3dAttribute(const char* name, core::line3df value, bool userFlag);
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

} // namespace io
} // namespace ruv

#endif
