#include "engine/xml/CAttributes.h"
#include "engine/xml/CAttributeImpl.h"
#include "engine/xml/CNumbersAttribute.h"
#include "engine/core/EngineLimits.h"
#include "engine/xml/IXMLReader.h"
#include "engine/xml/IXMLWriter.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>
#include <cwchar>

namespace ruv
{
namespace io
{

namespace
{
core::aabbox3df zeroBox()
{
	core::aabbox3df b;
	b.minCorner = core::vector3df(0, 0, 0);
	b.maxCorner = core::vector3df(0, 0, 0);
	return b;
}

bool sameText(const wchar_t* a, const wchar_t* b)
{
	return std::wcscmp(a, b) == 0;
}

// A file's "count" may claim any number of strings: no more are made than the cap.
const u32 MAX_STRINGWARRAY_COUNT = limits::MaxAttributeStringCount;

//! The index i of an XML attribute named "value" followed by i in decimal
//! (as the writer makes it: no sign, no leading zeros); -1 for any other name.
s32 valueIndex(const wchar_t* name)
{
	if (std::wcsncmp(name, L"value", 5) != 0)
		return -1;
	const wchar_t* p = name + 5;
	if (!*p || (*p == L'0' && p[1]))
		return -1;
	s64 v = 0;
	for (; *p; ++p)
	{
		if (*p < L'0' || *p > L'9' || v > MAX_STRINGWARRAY_COUNT)
			return -1;
		v = v * 10 + (*p - L'0');
	}
	return v > MAX_STRINGWARRAY_COUNT ? -1 : static_cast<s32>(v);
}
} // namespace

CAttributes::CAttributes(video::IVideoDriver* driver)
	: VideoDriver(driver)
{
	if (VideoDriver)
		VideoDriver->grab();
}

CAttributes::~CAttributes()
{
	clear();
	if (VideoDriver)
		VideoDriver->drop();
}

IAttribute* CAttributes::getAttributeP(const c8* attributeName) const
{
	if (!attributeName)
		return nullptr;
	for (u32 i = 0; i < Entries.size(); ++i)
		if (Entries[i]->Name == attributeName)
			return Entries[i];
	return nullptr;
}

IAttribute* CAttributes::getAttributeP(s32 index) const
{
	if (index < 0 || static_cast<u32>(index) >= Entries.size())
		return nullptr;
	return Entries[static_cast<u32>(index)];
}

void CAttributes::append(IAttribute* attribute)
{
	if (attribute)
		Entries.push_back(attribute);
}

s32 CAttributes::getAttributeCount() const
{
	return static_cast<s32>(Entries.size());
}

const c8* CAttributes::getAttributeName(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->Name.c_str() : nullptr;
}

E_ATTRIBUTE_VALUE_TYPE CAttributes::getAttributeType(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_VALUE_TYPE CAttributes::getAttributeType(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getType() : EAT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getTypeString() : L"unknown";
}

bool CAttributes::existsAttribute(const c8* attributeName)
{
	return getAttributeP(attributeName) != nullptr;
}

s32 CAttributes::findAttribute(const c8* attributeName)
{
	if (!attributeName)
		return -1;
	for (u32 i = 0; i < Entries.size(); ++i)
		if (Entries[i]->Name == attributeName)
			return static_cast<s32>(i);
	return -1;
}

void CAttributes::clear()
{
	for (u32 i = 0; i < Entries.size(); ++i)
		Entries[i]->drop();
	Entries.clear();
}

// ---- XML form

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
	if (!writer)
		return false;
	if (writeXMLHeader)
		writer->writeXMLHeader();
	const wchar_t* element = elementName ? elementName : L"attributes";
	writer->writeElement(element, false);
	writer->writeLineBreak();

	for (u32 i = 0; i < Entries.size(); ++i)
	{
		IAttribute* att = Entries[i];
		const core::stringw name(att->Name);
		if (att->getType() == EAT_STRINGWARRAY)
		{
			const core::array<core::stringw> strings = att->getArray();
			core::array<core::stringw> names;
			core::array<core::stringw> values;
			names.reallocate(strings.size() + 2);
			values.reallocate(strings.size() + 2);
			names.push_back(core::stringw(L"name"));
			values.push_back(name);
			names.push_back(core::stringw(L"count"));
			values.push_back(core::stringw(static_cast<s32>(strings.size())));
			for (u32 n = 0; n < strings.size(); ++n)
			{
				core::stringw valueName(L"value");
				valueName += static_cast<s32>(n);
				names.push_back(valueName);
				values.push_back(strings[n]);
			}
			writer->writeElement(att->getTypeString(), true, names, values);
		}
		else
		{
			const core::stringw value = att->getStringW();
			writer->writeElement(att->getTypeString(), true, L"name", name.c_str(), L"value", value.c_str());
		}
		writer->writeLineBreak();
	}

	writer->writeClosingTag(element);
	writer->writeLineBreak();
	// a failed or short write of the file is reported, not taken for success
	return !writer->hasError();
}

bool CAttributes::read(IRuvXMLReader<wchar_t, IReferenceCounted>* reader, bool readCurrentElementOnly,
	const wchar_t* elementName)
{
	if (!reader)
		return false;
	clear();
	const wchar_t* element = elementName ? elementName : L"attributes";
	if (readCurrentElementOnly)
	{
		const wchar_t* current = reader->getNodeName();
		if (!current || !sameText(current, element))
			return false;
	}
	// a loop, never recursion: nesting depth in the file costs no stack
	while (reader->read())
	{
		switch (reader->getNodeType())
		{
		case EXNT_ELEMENT:
			readAttributeFromXML(reader);
			break;
		case EXNT_ELEMENT_END:
		{
			const wchar_t* name = reader->getNodeName();
			if (name && sameText(name, element))
				return true;
			break;
		}
		default:
			break;
		}
	}
	return true;
}

void CAttributes::readAttributeFromXML(IRuvXMLReader<wchar_t, IReferenceCounted>* reader)
{
	const wchar_t* element = reader->getNodeName();
	if (!element)
		element = L"";
	const core::stringc name(reader->getAttributeValue(L"name"));
	const c8* n = name.c_str();
	const wchar_t* value = reader->getAttributeValue(L"value");

	if (sameText(element, L"stringwarray"))
	{
		s32 count = reader->getAttributeValueAsInt(L"count");
		if (count < 0)
			count = 0;
		u32 size = static_cast<u32>(count);
		if (size > MAX_STRINGWARRAY_COUNT)
			size = MAX_STRINGWARRAY_COUNT;
		// only the values present on the element can be filled in
		const s32 present = reader->getAttributeCount();
		if (size > static_cast<u32>(present))
			size = static_cast<u32>(present);
		core::array<core::stringw> strings;
		strings.reallocate(size);
		for (u32 i = 0; i < size; ++i)
			strings.push_back(core::stringw());
		core::array<bool> filled;
		for (u32 i = 0; i < size; ++i)
			filled.push_back(false);
		for (s32 a = 0; a < present; ++a)
		{
			const s32 idx = valueIndex(reader->getAttributeName(a));
			if (idx >= 0 && static_cast<u32>(idx) < size && !filled[static_cast<u32>(idx)])
			{
				// the first attribute of a name counts, as in a lookup by name
				strings[static_cast<u32>(idx)] = reader->getAttributeValue(a);
				filled[static_cast<u32>(idx)] = true;
			}
		}
		addArray(n, strings, false);
		return;
	}

	if (sameText(element, L"enum"))
		addEnum(n, static_cast<const c8*>(nullptr), nullptr, false);
	else if (sameText(element, L"color"))
		addColor(n, video::SColor(0), false);
	else if (sameText(element, L"colorf"))
		addColorf(n, video::SColorf(0.f, 0.f, 0.f, 1.f), false);
	else if (sameText(element, L"float"))
		addFloat(n, 0.f, false);
	else if (sameText(element, L"int"))
		addInt(n, 0, false);
	else if (sameText(element, L"bool"))
		addBool(n, false, false);
	else if (sameText(element, L"string"))
		addString(n, "", false);
	else if (sameText(element, L"texture"))
		addTexture(n, nullptr, false);
	else if (sameText(element, L"vector3d"))
		addVector3d(n, core::vector3df(0, 0, 0), false);
	else if (sameText(element, L"position"))
		addPosition2d(n, core::position2di(0, 0), false);
	else if (sameText(element, L"rect"))
		addRect(n, core::recti(0, 0, 0, 0), false);
	else if (sameText(element, L"matrix"))
		addMatrix(n, core::matrix4(), false);
	else if (sameText(element, L"quaternion"))
		addQuaternion(n, core::quaternion(0, 0, 0, 1), false);
	else if (sameText(element, L"box3d"))
	{
		core::aabbox3df b;
		b.minCorner = core::vector3df(-1, -1, -1);
		b.maxCorner = core::vector3df(1, 1, 1);
		addBox3d(n, b, false);
	}
	else if (sameText(element, L"plane"))
		addPlane3d(n, core::plane3df(core::vector3df(0, 1, 0), -0.0f), false);
	else if (sameText(element, L"triangle"))
		addTriangle3d(n, core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)), false);
	else if (sameText(element, L"line2d"))
		addLine2d(n, core::line2df(0, 0, 1, 1), false);
	else if (sameText(element, L"line3d"))
		addLine3d(n, core::line3df(0, 0, 0, 1, 1, 1), false);
	else
		return; // binary, user pointers and unknown elements are not read

	Entries[Entries.size() - 1]->setString(value);
}

namespace
{
// Copies as much of the text as the buffer holds, always terminated.
template <class C>
void copyText(const core::string<C>& text, C* target, u32 targetSize)
{
	if (!target || targetSize == 0)
		return;
	u32 n = 0;
	for (; n + 1 < targetSize && n < text.size(); ++n)
		target[n] = text[n];
	target[n] = 0;
}
} // namespace

// ---- 8-bit text

void CAttributes::addString(const c8* attributeName, const c8* value, bool userFlag)
{
	append(new (EMH_DEFAULT) CStringAttribute(attributeName, value, userFlag));
}

template <class C>
void CAttributes::setTextAttribute(const c8* attributeName, const C* value)
{
	IAttribute* att = getAttributeP(attributeName);
	if (att)
	{
		if (value)
			att->setString(value);
		else
		{
			Entries.erase(static_cast<u32>(findAttribute(attributeName)));
			att->drop();
		}
	}
	else if (value)
		append(new (EMH_DEFAULT) CStringAttribute(attributeName, value, false));
}

void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
	setTextAttribute(attributeName, value);
}

core::stringc CAttributes::getAttributeAsString(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getString() : core::stringc();
}

void CAttributes::getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize)
{
	IAttribute* att = getAttributeP(attributeName);
	copyText(att ? att->getString() : core::stringc(), target, targetSize);
}

core::stringc CAttributes::getAttributeAsString(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getString() : core::stringc();
}

void CAttributes::setAttribute(s32 index, const c8* value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setString(value);
}

// ---- wide text

void CAttributes::addString(const c8* attributeName, const wchar_t* value, bool userFlag)
{
	append(new (EMH_DEFAULT) CStringAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
	setTextAttribute(attributeName, value);
}

core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getStringW() : core::stringw();
}

void CAttributes::getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize)
{
	IAttribute* att = getAttributeP(attributeName);
	copyText(att ? att->getStringW() : core::stringw(), target, targetSize);
}

core::stringw CAttributes::getAttributeAsStringW(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getStringW() : core::stringw();
}

void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setString(value);
}

// ---- binary data

void CAttributes::addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool userFlag)
{
	append(new (EMH_DEFAULT) CBinaryAttribute(attributeName, data, dataSizeInBytes, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setBinary(data, dataSizeInBytes);
	else
		append(new (EMH_DEFAULT) CBinaryAttribute(attributeName, data, dataSizeInBytes, false));
}

void CAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->getBinary(outData, maxSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes)
{
	if (IAttribute* att = getAttributeP(index))
		att->getBinary(outData, maxSizeInBytes);
}

void CAttributes::setAttribute(s32 index, void* data, s32 dataSizeInBytes)
{
	if (IAttribute* att = getAttributeP(index))
		att->setBinary(data, dataSizeInBytes);
}

// ---- enumeration

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals, bool userFlag)
{
	append(new (EMH_DEFAULT) CEnumAttribute(attributeName, enumValue, enumerationLiterals, userFlag));
}

void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals, bool userFlag)
{
	addEnum(attributeName, "", enumerationLiterals, userFlag);
	Entries[Entries.size() - 1]->setInt(enumValue);
}

void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setEnum(enumValue, enumerationLiterals);
	else
		append(new (EMH_DEFAULT) CEnumAttribute(attributeName, enumValue, enumerationLiterals, false));
}

const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getEnum() : nullptr;
}

namespace
{
s32 literalIndex(IAttribute* att, const c8* const* literals)
{
	if (!att || !literals)
		return -1;
	const c8* value = att->getEnum();
	if (!value)
		return -1;
	for (s32 i = 0; literals[i]; ++i)
		if (std::strcmp(literals[i], value) == 0)
			return i;
	return -1;
}
} // namespace

s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse)
{
	return literalIndex(getAttributeP(attributeName), enumerationLiteralsToUse);
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse)
{
	return literalIndex(getAttributeP(index), enumerationLiteralsToUse);
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getEnum() : nullptr;
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals)
{
	IAttribute* att = getAttributeP(attributeName);
	if (att && att->getType() == EAT_ENUM)
		outLiterals = static_cast<CEnumAttribute*>(att)->Literals;
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals)
{
	IAttribute* att = getAttributeP(index);
	if (att && att->getType() == EAT_ENUM)
		outLiterals = static_cast<CEnumAttribute*>(att)->Literals;
}

void CAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* att = getAttributeP(index))
		att->setEnum(enumValue, enumerationLiterals);
}

// ---- integer

void CAttributes::addInt(const c8* attributeName, s32 value, bool userFlag)
{
	append(new (EMH_DEFAULT) CIntAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, s32 value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setInt(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CIntAttribute(attributeName, value, userFlag));
	}
}

s32 CAttributes::getAttributeAsInt(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getInt() : 0;
}

s32 CAttributes::getAttributeAsInt(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getInt() : 0;
}

void CAttributes::setAttribute(s32 index, s32 value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setInt(value);
}

// ---- float

void CAttributes::addFloat(const c8* attributeName, f32 value, bool userFlag)
{
	append(new (EMH_DEFAULT) CFloatAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, f32 value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setFloat(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CFloatAttribute(attributeName, value, userFlag));
	}
}

f32 CAttributes::getAttributeAsFloat(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getFloat() : 0.f;
}

f32 CAttributes::getAttributeAsFloat(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getFloat() : 0.f;
}

void CAttributes::setAttribute(s32 index, f32 value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setFloat(value);
}

// ---- wide-string array

void CAttributes::addArray(const c8* attributeName, core::array<core::stringw> value, bool userFlag)
{
	append(new (EMH_DEFAULT) CStringWArrayAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::array<core::stringw> value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setArray(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CStringWArrayAttribute(attributeName, value, userFlag));
	}
}

core::array<core::stringw> CAttributes::getAttributeAsArray(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getArray() : core::array<core::stringw>();
}

void CAttributes::setAttribute(s32 index, core::array<core::stringw> value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setArray(value);
}

// ---- boolean

void CAttributes::addBool(const c8* attributeName, bool value, bool userFlag)
{
	append(new (EMH_DEFAULT) CBoolAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, bool value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setBool(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CBoolAttribute(attributeName, value, userFlag));
	}
}

bool CAttributes::getAttributeAsBool(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getBool() : false;
}

bool CAttributes::getAttributeAsBool(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getBool() : false;
}

void CAttributes::setAttribute(s32 index, bool value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setBool(value);
}

// ---- colour

void CAttributes::addColor(const c8* attributeName, video::SColor value, bool userFlag)
{
	append(new (EMH_DEFAULT) CColorAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, video::SColor value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setColor(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CColorAttribute(attributeName, value, userFlag));
	}
}

video::SColor CAttributes::getAttributeAsColor(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getColor() : video::SColor(0);
}

video::SColor CAttributes::getAttributeAsColor(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getColor() : video::SColor(0);
}

void CAttributes::setAttribute(s32 index, video::SColor value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setColor(value);
}

// ---- float colour

void CAttributes::addColorf(const c8* attributeName, video::SColorf value, bool userFlag)
{
	append(new (EMH_DEFAULT) CColorfAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, video::SColorf value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setColor(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CColorfAttribute(attributeName, value, userFlag));
	}
}

video::SColorf CAttributes::getAttributeAsColorf(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getColorf() : video::SColorf(0.f, 0.f, 0.f, 1.f);
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getColorf() : video::SColorf(0.f, 0.f, 0.f, 1.f);
}

void CAttributes::setAttribute(s32 index, video::SColorf value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setColor(value);
}

// ---- 3D vector

void CAttributes::addVector3d(const c8* attributeName, core::vector3df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CVector3DAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::vector3df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setVector(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CVector3DAttribute(attributeName, value, userFlag));
	}
}

core::vector3df CAttributes::getAttributeAsVector3d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getVector() : core::vector3df(0, 0, 0);
}

core::vector3df CAttributes::getAttributeAsVector3d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getVector() : core::vector3df(0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::vector3df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setVector(value);
}

// ---- 2D position

void CAttributes::addPosition2d(const c8* attributeName, core::position2di value, bool userFlag)
{
	append(new (EMH_DEFAULT) CPosition2DAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::position2di value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setPosition(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CPosition2DAttribute(attributeName, value, userFlag));
	}
}

core::position2di CAttributes::getAttributeAsPosition2d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getPosition() : core::position2di(0, 0);
}

core::position2di CAttributes::getAttributeAsPosition2d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getPosition() : core::position2di(0, 0);
}

void CAttributes::setAttribute(s32 index, core::position2di value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setPosition(value);
}

// ---- rectangle

void CAttributes::addRect(const c8* attributeName, core::recti value, bool userFlag)
{
	append(new (EMH_DEFAULT) CRectAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::recti value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setRect(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CRectAttribute(attributeName, value, userFlag));
	}
}

core::recti CAttributes::getAttributeAsRect(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getRect() : core::recti(0, 0, 0, 0);
}

core::recti CAttributes::getAttributeAsRect(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getRect() : core::recti(0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::recti value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setRect(value);
}

// ---- matrix

void CAttributes::addMatrix(const c8* attributeName, const core::matrix4& value, bool userFlag)
{
	append(new (EMH_DEFAULT) CMatrixAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, const core::matrix4& value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setMatrix(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CMatrixAttribute(attributeName, value, userFlag));
	}
}

core::matrix4 CAttributes::getAttributeAsMatrix(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getMatrix() : core::matrix4();
}

core::matrix4 CAttributes::getAttributeAsMatrix(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getMatrix() : core::matrix4();
}

void CAttributes::setAttribute(s32 index, const core::matrix4& value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setMatrix(value);
}

// ---- quaternion

void CAttributes::addQuaternion(const c8* attributeName, core::quaternion value, bool userFlag)
{
	append(new (EMH_DEFAULT) CQuaternionAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::quaternion value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setQuaternion(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CQuaternionAttribute(attributeName, value, userFlag));
	}
}

core::quaternion CAttributes::getAttributeAsQuaternion(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getQuaternion() : core::quaternion(0, 1, 0, 0);
}

core::quaternion CAttributes::getAttributeAsQuaternion(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getQuaternion() : core::quaternion(0, 1, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::quaternion value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setQuaternion(value);
}

// ---- box

void CAttributes::addBox3d(const c8* attributeName, core::aabbox3df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CBBoxAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::aabbox3df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setBBox(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CBBoxAttribute(attributeName, value, userFlag));
	}
}

core::aabbox3df CAttributes::getAttributeAsBox3d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getBBox() : zeroBox();
}

core::aabbox3df CAttributes::getAttributeAsBox3d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getBBox() : zeroBox();
}

void CAttributes::setAttribute(s32 index, core::aabbox3df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setBBox(value);
}

// ---- plane

void CAttributes::addPlane3d(const c8* attributeName, core::plane3df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CPlaneAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::plane3df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setPlane(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CPlaneAttribute(attributeName, value, userFlag));
	}
}

core::plane3df CAttributes::getAttributeAsPlane3d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getPlane() : core::plane3df(core::vector3df(0, 1, 0), -0.0f);
}

core::plane3df CAttributes::getAttributeAsPlane3d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getPlane() : core::plane3df(core::vector3df(0, 1, 0), -0.0f);
}

void CAttributes::setAttribute(s32 index, core::plane3df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setPlane(value);
}

// ---- triangle

void CAttributes::addTriangle3d(const c8* attributeName, core::triangle3df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CTriangleAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::triangle3df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setTriangle(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CTriangleAttribute(attributeName, value, userFlag));
	}
}

core::triangle3df CAttributes::getAttributeAsTriangle3d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getTriangle() : core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
}

core::triangle3df CAttributes::getAttributeAsTriangle3d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getTriangle() : core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
}

void CAttributes::setAttribute(s32 index, core::triangle3df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setTriangle(value);
}

// ---- 2D line

void CAttributes::addLine2d(const c8* attributeName, core::line2df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CLine2dAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::line2df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setLine2d(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CLine2dAttribute(attributeName, value, userFlag));
	}
}

core::line2df CAttributes::getAttributeAsLine2d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getLine2d() : core::line2df(0, 0, 0, 0);
}

core::line2df CAttributes::getAttributeAsLine2d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getLine2d() : core::line2df(0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::line2df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setLine2d(value);
}

// ---- 3D line

void CAttributes::addLine3d(const c8* attributeName, core::line3df value, bool userFlag)
{
	append(new (EMH_DEFAULT) CLine3dAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, core::line3df value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setLine3d(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CLine3dAttribute(attributeName, value, userFlag));
	}
}

core::line3df CAttributes::getAttributeAsLine3d(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getLine3d() : core::line3df(0, 0, 0, 0, 0, 0);
}

core::line3df CAttributes::getAttributeAsLine3d(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getLine3d() : core::line3df(0, 0, 0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::line3df value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setLine3d(value);
}

// ---- texture

void CAttributes::addTexture(const c8* attributeName, video::ITexture* value, bool userFlag)
{
	append(new (EMH_DEFAULT) CTextureAttribute(attributeName, value, VideoDriver, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, video::ITexture* value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setTexture(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CTextureAttribute(attributeName, value, VideoDriver, userFlag));
	}
}

video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getTexture() : nullptr;
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getTexture() : nullptr;
}

void CAttributes::setAttribute(s32 index, video::ITexture* value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setTexture(value);
}

// ---- user pointer

void CAttributes::addUserPointer(const c8* attributeName, void* value, bool userFlag)
{
	append(new (EMH_DEFAULT) CUserPointerAttribute(attributeName, value, userFlag));
}

void CAttributes::setAttribute(const c8* attributeName, void* value)
{
	if (IAttribute* att = getAttributeP(attributeName))
		att->setUserPointer(value);
	else
	{
		const bool userFlag = false;
		append(new (EMH_DEFAULT) CUserPointerAttribute(attributeName, value, userFlag));
	}
}

void* CAttributes::getAttributeAsUserPointer(const c8* attributeName)
{
	IAttribute* att = getAttributeP(attributeName);
	return att ? att->getUserPointer() : nullptr;
}

void* CAttributes::getAttributeAsUserPointer(s32 index)
{
	IAttribute* att = getAttributeP(index);
	return att ? att->getUserPointer() : nullptr;
}

void CAttributes::setAttribute(s32 index, void* value)
{
	if (IAttribute* att = getAttributeP(index))
		att->setUserPointer(value);
}

} // namespace io
} // namespace ruv
