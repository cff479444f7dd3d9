#include "engine/xml/CXMLWriter.h"
#include "engine/io/IWriteFile.h"

namespace ruv
{
namespace io
{

namespace
{
struct XMLSpecialCharacters
{
	wchar_t Character;
	const wchar_t* Symbol;
};

const XMLSpecialCharacters XMLWSChar[] = {
	{L'&', L"&amp;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"}, {L'"', L"&quot;"}, {0, nullptr}};

u32 textLength(const wchar_t* t)
{
	u32 n = 0;
	while (t[n])
		++n;
	return n;
}
} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file)
	: File(file), Depth(0), TextJustWritten(false), Error(false)
{
	if (File)
		File->grab();
}

CXMLWriter::~CXMLWriter()
{
	if (File)
		File->drop();
}

void CXMLWriter::put(const wchar_t* text, u32 count)
{
	// the file receives UTF-32, low byte first: the host's own wchar_t layout
	const u32 bytes = count * static_cast<u32>(sizeof(wchar_t));
	const s32 written = File->write(text, bytes);
	// a failed or short write is remembered so that the caller can report it
	if (written < 0 || static_cast<u32>(written) != bytes)
		Error = true;
}

void CXMLWriter::put(const wchar_t* text)
{
	put(text, textLength(text));
}

void CXMLWriter::writeTabs()
{
	for (s32 i = 0; i < Depth; ++i)
		put(L"\t", 1);
}

void CXMLWriter::writeXMLHeader()
{
	if (!File)
		return;
	const wchar_t mark = 0xFEFF;
	put(&mark, 1);
	put(L"<?xml version=\"1.0\"?>");
	writeLineBreak();
	TextJustWritten = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty,
	const wchar_t* attr1Name, const wchar_t* attr1Value,
	const wchar_t* attr2Name, const wchar_t* attr2Value,
	const wchar_t* attr3Name, const wchar_t* attr3Value,
	const wchar_t* attr4Name, const wchar_t* attr4Value,
	const wchar_t* attr5Name, const wchar_t* attr5Value)
{
	if (!File || !name)
		return;
	writeTabs();
	put(L"<", 1);
	put(name);
	writeAttribute(attr1Name, attr1Value);
	writeAttribute(attr2Name, attr2Value);
	writeAttribute(attr3Name, attr3Value);
	writeAttribute(attr4Name, attr4Value);
	writeAttribute(attr5Name, attr5Value);
	if (empty)
		put(L" />");
	else
	{
		put(L">", 1);
		++Depth;
	}
	TextJustWritten = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty,
	core::array<core::stringw>& names, core::array<core::stringw>& values)
{
	if (!File || !name)
		return;
	writeTabs();
	put(L"<", 1);
	put(name);
	for (u32 i = 0; i < names.size() && i < values.size(); ++i)
		writeAttribute(names[i].c_str(), values[i].c_str());
	if (empty)
		put(L" />");
	else
	{
		put(L">", 1);
		++Depth;
	}
	TextJustWritten = false;
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
	if (!File || !name || !value)
		return;
	put(L" ", 1);
	put(name);
	put(L"=\"", 2);
	writeText(value);
	put(L"\"", 1);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
	if (!File || !comment)
		return;
	put(L"<!--", 4);
	writeText(comment);
	put(L"-->", 3);
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
	if (!File || !name)
		return;
	--Depth;
	if (Depth > 0 && !TextJustWritten)
		writeTabs();
	put(L"</", 2);
	put(name);
	put(L">", 1);
	TextJustWritten = false;
}

void CXMLWriter::writeText(const wchar_t* text)
{
	if (!File || !text)
		return;
	core::stringw s;
	const wchar_t* run = text;
	for (const wchar_t* p = text; *p; ++p)
	{
		for (const XMLSpecialCharacters* e = XMLWSChar; e->Character; ++e)
		{
			if (*p == e->Character)
			{
				if (p != run)
					s.append(core::stringw(run, static_cast<u32>(p - run)));
				s.append(e->Symbol);
				run = p + 1;
				break;
			}
		}
	}
	if (s.size() == 0 && run == text)
	{
		// nothing to escape: the text goes out as it is, in one write
		put(text, textLength(text));
	}
	else
	{
		if (*run)
			s.append(run);
		put(s.c_str(), s.size());
	}
	TextJustWritten = true;
}

void CXMLWriter::writeLineBreak()
{
	if (!File)
		return;
	put(L"\n", 1);
}

bool CXMLWriter::hasError() const
{
	return Error;
}

} // namespace io
} // namespace ruv
