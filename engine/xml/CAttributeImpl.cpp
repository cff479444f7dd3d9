#include "engine/xml/CAttributeImpl.h"
#include "engine/xml/xmlNumbers.h"

#include <cinttypes>
#include <cstdio>

namespace ruv
{
namespace io
{

namespace
{
template <class C>
bool equalsIgnoreAsciiCase(const C* a, const char* b)
{
	for (; *a && *b; ++a, ++b)
		if (core::string_detail::lowerAscii(*a) != static_cast<C>(core::string_detail::lowerAscii(*b)))
			return false;
	return *a == 0 && *b == 0;
}

core::stringc floatText(f32 f)
{
	c8 buffer[255];
	return core::stringc(core::formatFloatText(buffer, sizeof(buffer), f));
}

s32 floatToS32(f32 f)
{
	return xmlnum::saturateToS32(static_cast<double>(f));
}
} // namespace

// ---- bool

CBoolAttribute::CBoolAttribute(const char* name, bool value, bool userFlag)
	: Value(value)
{
	Name = name;
	UserFlag = userFlag;
}

s32 CBoolAttribute::getInt() { return Value ? 1 : 0; }
f32 CBoolAttribute::getFloat() { return Value ? 1.f : 0.f; }
bool CBoolAttribute::getBool() { return Value; }
core::stringw CBoolAttribute::getStringW() { return core::stringw(Value ? L"true" : L"false"); }
void CBoolAttribute::setInt(s32 intValue) { Value = intValue != 0; }
void CBoolAttribute::setFloat(f32 floatValue) { Value = floatValue != 0.f; }
void CBoolAttribute::setBool(bool boolValue) { Value = boolValue; }

void CBoolAttribute::setString(const char* text)
{
	// only the exact text "true" is true; a null text is the empty text
	Value = text && core::stringc("true") == text;
}

E_ATTRIBUTE_VALUE_TYPE CBoolAttribute::getType() const { return EAT_BOOL; }
const wchar_t* CBoolAttribute::getTypeString() const { return L"bool"; }

// ---- int

CIntAttribute::CIntAttribute(const char* name, s32 value, bool userFlag)
	: Value(value)
{
	Name = name;
	UserFlag = userFlag;
}

s32 CIntAttribute::getInt() { return Value; }
f32 CIntAttribute::getFloat() { return static_cast<f32>(Value); }
bool CIntAttribute::getBool() { return Value != 0; }
core::stringw CIntAttribute::getStringW() { return core::stringw(Value); }
void CIntAttribute::setInt(s32 intValue) { Value = intValue; }
void CIntAttribute::setFloat(f32 floatValue) { Value = floatToS32(floatValue); }
// a null text reads as no digits
void CIntAttribute::setString(const char* text) { Value = xmlnum::readDecimalInt(text); }
E_ATTRIBUTE_VALUE_TYPE CIntAttribute::getType() const { return EAT_INT; }
const wchar_t* CIntAttribute::getTypeString() const { return L"int"; }

// ---- float

CFloatAttribute::CFloatAttribute(const char* name, f32 value, bool userFlag)
	: Value(value)
{
	Name = name;
	UserFlag = userFlag;
}

s32 CFloatAttribute::getInt() { return floatToS32(Value); }
f32 CFloatAttribute::getFloat() { return Value; }
bool CFloatAttribute::getBool() { return Value != 0.f; }
core::stringw CFloatAttribute::getStringW() { return core::stringw(floatText(Value)); }
void CFloatAttribute::setInt(s32 intValue) { Value = static_cast<f32>(intValue); }
void CFloatAttribute::setFloat(f32 floatValue) { Value = floatValue; }
// a null text reads as no number
void CFloatAttribute::setString(const char* text) { Value = text ? xmlnum::readFloat(text) : 0.f; }
E_ATTRIBUTE_VALUE_TYPE CFloatAttribute::getType() const { return EAT_FLOAT; }
const wchar_t* CFloatAttribute::getTypeString() const { return L"float"; }

// ---- enumeration

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char* const* literals, bool userFlag)
{
	Name = name;
	UserFlag = userFlag;
	setEnum(value, literals);
}

s32 CEnumAttribute::getInt()
{
	for (u32 i = 0; i < Literals.size(); ++i)
		if (equalsIgnoreAsciiCase(Value.c_str(), Literals[i].c_str()))
			return static_cast<s32>(i);
	return -1;
}

f32 CEnumAttribute::getFloat() { return static_cast<f32>(getInt()); }
bool CEnumAttribute::getBool() { return getInt() != 0; }
core::stringc CEnumAttribute::getString() { return Value; }
core::stringw CEnumAttribute::getStringW() { return core::stringw(Value); }
const char* CEnumAttribute::getEnum() { return Value.c_str(); }

void CEnumAttribute::setInt(s32 intValue)
{
	if (intValue >= 0 && static_cast<u32>(intValue) < Literals.size())
		Value = Literals[static_cast<u32>(intValue)];
	else
		Value = "";
}

void CEnumAttribute::setFloat(f32 floatValue) { setInt(floatToS32(floatValue)); }
void CEnumAttribute::setString(const char* text) { Value = text; }

void CEnumAttribute::setEnum(const char* enumValue, const char* const* enumerationLiterals)
{
	if (enumerationLiterals)
	{
		// a new list replaces the old one rather than being appended to its remains
		Literals.clear();
		u32 count = 0;
		while (enumerationLiterals[count])
			++count;
		Literals.reallocate(count);
		for (u32 i = 0; i < count; ++i)
			Literals.push_back(core::stringc(enumerationLiterals[i]));
	}
	setString(enumValue);
}

E_ATTRIBUTE_VALUE_TYPE CEnumAttribute::getType() const { return EAT_ENUM; }
const wchar_t* CEnumAttribute::getTypeString() const { return L"enum"; }

// ---- string

CStringAttribute::CStringAttribute(const char* name, const char* value, bool userFlag)
	: IsWide(false), Text(value)
{
	Name = name;
	UserFlag = userFlag;
}

CStringAttribute::CStringAttribute(const char* name, const wchar_t* value, bool userFlag)
	: IsWide(true), WideText(value)
{
	Name = name;
	UserFlag = userFlag;
}

core::stringc CStringAttribute::narrowValue() const
{
	return IsWide ? core::stringc(WideText) : Text;
}

s32 CStringAttribute::getInt() { return xmlnum::readDecimalInt(narrowValue().c_str()); }
f32 CStringAttribute::getFloat() { return xmlnum::readFloat(narrowValue().c_str()); }

bool CStringAttribute::getBool()
{
	return IsWide ? equalsIgnoreAsciiCase(WideText.c_str(), "true") : equalsIgnoreAsciiCase(Text.c_str(), "true");
}

core::stringc CStringAttribute::getString() { return narrowValue(); }
core::stringw CStringAttribute::getStringW() { return IsWide ? WideText : core::stringw(Text); }

void CStringAttribute::setInt(s32 intValue)
{
	if (IsWide)
		WideText = core::stringw(intValue);
	else
		Text = core::stringc(intValue);
}

void CStringAttribute::setFloat(f32 floatValue)
{
	const core::stringc t = floatText(floatValue);
	if (IsWide)
		WideText = t;
	else
		Text = t;
}

void CStringAttribute::setString(const char* text)
{
	if (IsWide)
		WideText = text;
	else
		Text = text;
}

void CStringAttribute::setString(const wchar_t* text)
{
	if (IsWide)
		WideText = text;
	else
		Text = text;
}

void CStringAttribute::setBinary(void* data, s32 maxLength)
{
	static const char digits[] = "0123456789abcdef";
	Text = "";
	if (maxLength <= 0 || !data)
		return;
	const u8* bytes = static_cast<const u8*>(data);
	core::stringc hex;
	hex.reallocate(static_cast<u32>(maxLength) * 2 + 1);
	for (s32 i = 0; i < maxLength; ++i)
	{
		hex.append(digits[bytes[i] >> 4]);
		hex.append(digits[bytes[i] & 0xF]);
	}
	Text = hex;
}

void CStringAttribute::getBinary(void* outdata, s32 maxLength)
{
	if (maxLength <= 0 || !outdata)
		return;
	u8* out = static_cast<u8*>(outdata);
	for (s32 i = 0; i < maxLength; ++i)
		out[i] = 0;
	auto h = [](char c) -> u8 {
		if (c >= '0' && c <= '9')
			return static_cast<u8>(c - '0');
		if (c >= 'a' && c <= 'f')
			return static_cast<u8>(c - 'a' + 10);
		return 0;
	};
	const char* t = Text.c_str();
	const u32 len = Text.size();
	for (u32 p = 0; p < static_cast<u32>(maxLength) && 2 * p < len; ++p)
	{
		u8 b = static_cast<u8>(h(t[2 * p]) << 4);
		if (2 * p + 1 < len)
			b = static_cast<u8>(b + h(t[2 * p + 1]));
		out[p] = b;
	}
}

E_ATTRIBUTE_VALUE_TYPE CStringAttribute::getType() const { return EAT_STRING; }
const wchar_t* CStringAttribute::getTypeString() const { return L"string"; }

// ---- binary

CBinaryAttribute::CBinaryAttribute(const char* name, void* data, s32 size, bool userFlag)
	: CStringAttribute(name, static_cast<const char*>(nullptr), userFlag)
{
	setBinary(data, size);
}

E_ATTRIBUTE_VALUE_TYPE CBinaryAttribute::getType() const { return EAT_BINARY; }
const wchar_t* CBinaryAttribute::getTypeString() const { return L"binary"; }

// ---- wide string array

CStringWArrayAttribute::CStringWArrayAttribute(const char* name, core::array<core::stringw> value, bool userFlag)
	: Strings(value)
{
	Name = name;
	UserFlag = userFlag;
}

core::array<core::stringw> CStringWArrayAttribute::getArray() { return Strings; }
void CStringWArrayAttribute::setArray(core::array<core::stringw> arr) { Strings = arr; }
E_ATTRIBUTE_VALUE_TYPE CStringWArrayAttribute::getType() const { return EAT_STRINGWARRAY; }
const wchar_t* CStringWArrayAttribute::getTypeString() const { return L"stringwarray"; }

// ---- user pointer

CUserPointerAttribute::CUserPointerAttribute(const char* name, void* value, bool userFlag)
	: Value(value)
{
	Name = name;
	UserFlag = userFlag;
}

// the low 32 bits of the address
s32 CUserPointerAttribute::getInt() { return static_cast<s32>(static_cast<u32>(reinterpret_cast<uintptr_t>(Value))); }
bool CUserPointerAttribute::getBool() { return Value != nullptr; }
void* CUserPointerAttribute::getUserPointer() { return Value; }
void CUserPointerAttribute::setUserPointer(void* v) { Value = v; }

void CUserPointerAttribute::setString(const char* text)
{
	// full pointer width: a 32-bit "%x" would cut the address on a 64-bit host
	uintptr_t v = 0;
	if (text && std::sscanf(text, "0x%" SCNxPTR, &v) == 1)
		Value = reinterpret_cast<void*>(v);
}

void CUserPointerAttribute::getString(char* buffer, u32 bufferSize)
{
	if (!buffer || bufferSize == 0)
		return;
	std::snprintf(buffer, bufferSize, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(Value));
}

E_ATTRIBUTE_VALUE_TYPE CUserPointerAttribute::getType() const { return EAT_USER_POINTER; }
const wchar_t* CUserPointerAttribute::getTypeString() const { return L"userPointer"; }

} // namespace io
} // namespace ruv
