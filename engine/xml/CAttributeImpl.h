#ifndef RUV_IO_CATTRIBUTEIMPL_H_INCLUDED
#define RUV_IO_CATTRIBUTEIMPL_H_INCLUDED

// The single-value attribute classes: bool, int, float, enumeration, string,
// binary, texture, wide-string array and user pointer.

#include "engine/xml/IAttribute.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
}
namespace io
{

class CBoolAttribute : public IAttribute
{
public:
	CBoolAttribute(const char* name, bool value, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringw getStringW() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setBool(bool boolValue) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	bool Value;
};

class CIntAttribute : public IAttribute
{
public:
	CIntAttribute(const char* name, s32 value, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringw getStringW() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	s32 Value;
};

class CFloatAttribute : public IAttribute
{
public:
	CFloatAttribute(const char* name, f32 value, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringw getStringW() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	f32 Value;
};

class CEnumAttribute : public IAttribute
{
public:
	CEnumAttribute(const char* name, const char* value, const char* const* literals, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringc getString() override;
	core::stringw getStringW() override;
	const char* getEnum() override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	void setEnum(const char* enumValue, const char* const* enumerationLiterals) override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	core::stringc Value;
	core::array<core::stringc> Literals;
};

class CStringAttribute : public IAttribute
{
public:
	CStringAttribute(const char* name, const char* value, bool userFlag);
	CStringAttribute(const char* name, const wchar_t* value, bool userFlag);

	s32 getInt() override;
	f32 getFloat() override;
	bool getBool() override;
	core::stringc getString() override;
	core::stringw getStringW() override;
	void getBinary(void* outdata, s32 maxLength) override;
	void setInt(s32 intValue) override;
	void setFloat(f32 floatValue) override;
	void setString(const char* text) override;
	void setString(const wchar_t* text) override;
	void setBinary(void* data, s32 maxLength) override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	bool IsWide;
	core::stringc Text;
	core::stringw WideText;

protected:
	//! The value as 8-bit text, whichever width holds it.
	core::stringc narrowValue() const;
};

class CBinaryAttribute : public CStringAttribute
{
public:
	CBinaryAttribute(const char* name, void* data, s32 size, bool userFlag);

	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;
};

class CTextureAttribute : public IAttribute
{
public:
	CTextureAttribute(const char* name, video::ITexture* texture, video::IVideoDriver* driver, bool userFlag);
	~CTextureAttribute() override;

	video::ITexture* getTexture() override;
	bool getBool() override;
	core::stringc getString() override;
	core::stringw getStringW() override;
	void setTexture(video::ITexture* texture) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	//! The texture's name into a caller's buffer of bufferSize bytes, cut to fit
	//! and always terminated; nothing is written for a size of 0.
	virtual void getString(char* buffer, u32 bufferSize);

	video::ITexture* Texture;
	video::IVideoDriver* VideoDriver;
};

class CStringWArrayAttribute : public IAttribute
{
public:
	CStringWArrayAttribute(const char* name, core::array<core::stringw> value, bool userFlag);

	core::array<core::stringw> getArray() override;
	void setArray(core::array<core::stringw> arr) override;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	core::array<core::stringw> Strings;
};

class CUserPointerAttribute : public IAttribute
{
public:
	CUserPointerAttribute(const char* name, void* value, bool userFlag);

	s32 getInt() override;
	bool getBool() override;
	void* getUserPointer() override;
	void setUserPointer(void* v) override;
	void setString(const char* text) override;
	using IAttribute::setString;
	using IAttribute::getString;
	E_ATTRIBUTE_VALUE_TYPE getType() const override;
	const wchar_t* getTypeString() const override;

	//! The pointer as "0x" and its full-width hexadecimal digits into a caller's
	//! buffer of bufferSize bytes, cut to fit and always terminated.
	virtual void getString(char* buffer, u32 bufferSize);

	void* Value;
};

} // namespace io
} // namespace ruv

#endif
