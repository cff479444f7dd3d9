#ifndef RUV_IO_CXMLREADERIMPL_H_INCLUDED
#define RUV_IO_CXMLREADERIMPL_H_INCLUDED

#include "engine/xml/IRuvXMLReader.h"
#include "engine/xml/xmlNumbers.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvTypes.h"
#include "engine/core/ruvMemory.h"

#include <climits>
#include <cstring>

namespace ruv
{
namespace io
{

//! Pull parser over one code-unit type. The whole input is taken in at
//! creation and parsed in place: names and values are cut out of the text
//! buffer by writing terminators over characters already consumed, so a node
//! costs no allocation.
template <class char_type, class super_class>
class CXMLReaderImpl : public IRuvXMLReader<char_type, super_class>
{
public:
	CXMLReaderImpl(IFileReadCallBack* callback, EXML_TEXT_FORMAT parserFormat)
		: ParserFormat(parserFormat)
	{
		readFile(callback);
		P = TextBegin;
	}

	virtual ~CXMLReaderImpl()
	{
		RuvFree(TextData);
		RuvFree(Attributes);
		RuvFree(Scratch);
	}

	bool read() override
	{
		if (IsEmptyElement)
		{
			// the end that follows an empty-element tag keeps its name
			IsEmptyElement = false;
			CurrentNodeType = EXNT_ELEMENT_END;
			AttributeCount = 0;
			return true;
		}
		if (P && P < TextEnd)
			return parseCurrentNode();
		return false;
	}

	//! Bytes of a text of `units` input units and its terminator once widened
	//! to this reader's units; 0 when one allocation cannot hold them.
	static size_t widenedTextBytes(size_t units)
	{
		// widening 8-bit input fourfold passes 32 bits long before the input does
		core::CheckedSize bytes(static_cast<s64>(units), UINT_MAX);
		bytes.add(1).mul(static_cast<s64>(sizeof(char_type)));
		return static_cast<size_t>(bytes.value());
	}

	EXML_NODE_TYPE getNodeType() const override { return CurrentNodeType; }
	int getAttributeCount() const override { return AttributeCount; }

	const char_type* getAttributeName(int idx) const override
	{
		if (static_cast<unsigned>(idx) >= static_cast<unsigned>(AttributeCount))
			return nullptr;
		return Attributes[idx].Name;
	}

	const char_type* getAttributeValue(int idx) const override
	{
		if (static_cast<unsigned>(idx) >= static_cast<unsigned>(AttributeCount))
			return nullptr;
		return Attributes[idx].Value;
	}

	const char_type* getAttributeValue(const char_type* name) const override
	{
		const SAttribute* a = findAttribute(name);
		return a ? a->Value : nullptr;
	}

	const char_type* getAttributeValueSafe(const char_type* name) const override
	{
		const SAttribute* a = findAttribute(name);
		return a ? a->Value : emptyText();
	}

	int getAttributeValueAsInt(const char_type* name) const override
	{
		const char_type* v = getAttributeValue(name);
		return v ? xmlnum::readIntFloatGrammar(v) : 0;
	}

	int getAttributeValueAsInt(int idx) const override
	{
		const char_type* v = getAttributeValue(idx);
		return v ? xmlnum::readIntFloatGrammar(v) : 0;
	}

	float getAttributeValueAsFloat(const char_type* name) const override
	{
		const char_type* v = getAttributeValue(name);
		return v ? xmlnum::readFloat(v) : 0.f;
	}

	float getAttributeValueAsFloat(int idx) const override
	{
		const char_type* v = getAttributeValue(idx);
		return v ? xmlnum::readFloat(v) : 0.f;
	}

	const char_type* getNodeName() const override { return NodeName; }
	const char_type* getNodeData() const override { return NodeName; }
	bool isEmptyElement() const override { return IsEmptyElement; }
	EXML_TEXT_FORMAT getSourceFormat() const override { return SourceFormat; }
	EXML_TEXT_FORMAT getParserFormat() const override { return ParserFormat; }

private:
	struct SAttribute
	{
		const char_type* Name;
		const char_type* Value;
	};

	static const char_type* emptyText()
	{
		static const char_type empty[1] = {0};
		return empty;
	}

	static bool isWhiteSpace(char_type c)
	{
		return c == ' ' || c == '\t' || c == '\n' || c == '\r';
	}

	static bool equals(const char_type* a, const char_type* b)
	{
		while (*a && *a == *b)
		{
			++a;
			++b;
		}
		return *a == *b;
	}

	const SAttribute* findAttribute(const char_type* name) const
	{
		if (!name)
			return nullptr;
		for (int i = 0; i < AttributeCount; ++i)
			if (equals(Attributes[i].Name, name))
				return &Attributes[i];
		return nullptr;
	}

	// ---- scanning helpers; [from, TextEnd) holds no zero, *TextEnd is zero

	char_type* findChar(char_type* from, char_type c) const
	{
		if (sizeof(char_type) == 1)
		{
			void* f = std::memchr(from, static_cast<int>(static_cast<unsigned char>(c)),
				static_cast<size_t>(TextEnd - from));
			return f ? static_cast<char_type*>(f) : TextEnd;
		}
		while (from < TextEnd && *from != c)
			++from;
		return from;
	}

	// ---- parsing

	bool parseCurrentNode()
	{
		char_type* start = P;
		P = findChar(P, '<');
		if (P == TextEnd)
			return false; // text after the last tag is not reported

		if (P != start)
		{
			// one or two white-space characters between tags are layout, not text
			const bool skip = (P - start <= 2) && isWhiteSpace(start[0]) &&
				(P - start == 1 || isWhiteSpace(start[1]));
			if (!skip)
			{
				setTextNode(start, P);
				return true;
			}
		}

		++P;
		switch (*P)
		{
		case '/':
			parseClosingXMLElement();
			break;
		case '?':
			ignoreDefinition();
			break;
		case '!':
			if (P[1] == '[')
				parseCDATA();
			else
				parseComment();
			break;
		default:
			parseOpeningXMLElement();
			break;
		}
		return true;
	}

	void setTextNode(char_type* begin, char_type* end)
	{
		const size_t n = static_cast<size_t>(end - begin);
		if (!reserveScratch(n + 1))
		{
			NodeName = emptyText();
		}
		else
		{
			std::memcpy(Scratch, begin, n * sizeof(char_type));
			Scratch[n] = 0;
			replaceSpecialCharacters(Scratch, Scratch + n);
			NodeName = Scratch;
		}
		CurrentNodeType = EXNT_TEXT;
	}

	void parseClosingXMLElement()
	{
		CurrentNodeType = EXNT_ELEMENT_END;
		IsEmptyElement = false;
		AttributeCount = 0;
		++P;
		char_type* begin = P;
		P = findChar(P, '>');
		// a cut end tag takes the rest of the text as its name
		NodeName = begin;
		if (P < TextEnd)
		{
			*P = 0;
			++P;
		}
	}

	void ignoreDefinition()
	{
		CurrentNodeType = EXNT_UNKNOWN;
		P = findChar(P, '>');
		if (P < TextEnd)
			++P;
	}

	void parseComment()
	{
		CurrentNodeType = EXNT_COMMENT;
		++P;
		char_type* begin = P;
		int depth = 1;
		while (P < TextEnd)
		{
			if (*P == '>')
			{
				if (--depth == 0)
					break;
			}
			else if (*P == '<')
				++depth;
			++P;
		}
		// the body less its first two and last two characters (the dashes)
		char_type* end = P;
		if (P < TextEnd)
			++P;
		if (end - begin > 4)
		{
			end[-2] = 0;
			NodeName = begin + 2;
		}
		else
			NodeName = emptyText();
	}

	void parseCDATA()
	{
		CurrentNodeType = EXNT_CDATA;
		// over the eight characters of "![CDATA[", whatever they are
		for (int i = 0; i < 8 && P < TextEnd; ++i)
			++P;
		if (P == TextEnd)
			return;
		char_type* begin = P;
		char_type* q = begin;
		for (;;)
		{
			q = findChar(q, '>');
			if (q == TextEnd)
			{
				NodeName = emptyText();
				P = TextEnd;
				return;
			}
			if (q[-1] == ']' && q[-2] == ']')
				break;
			++q;
		}
		char_type* end = q - 2;
		P = q + 1;
		if (end > begin)
		{
			*end = 0;
			NodeName = begin;
		}
		else
			NodeName = emptyText();
	}

	void parseOpeningXMLElement()
	{
		CurrentNodeType = EXNT_ELEMENT;
		IsEmptyElement = false;
		AttributeCount = 0;

		char_type* nameBegin = P;
		while (P < TextEnd && *P != '>' && !isWhiteSpace(*P))
			++P;
		char_type* nameEnd = P;

		while (P < TextEnd && *P != '>')
		{
			if (isWhiteSpace(*P))
			{
				++P;
				continue;
			}
			if (*P == '/')
			{
				IsEmptyElement = true;
				++P;
				break;
			}

			char_type* attrName = P;
			while (P < TextEnd && !isWhiteSpace(*P) && *P != '=')
				++P;
			if (P == TextEnd)
				return cutStartTag();
			char_type* attrNameEnd = P;
			++P;
			while (P < TextEnd && *P != '"' && *P != '\'')
				++P;
			if (P == TextEnd)
				return cutStartTag();
			const char_type quote = *P++;
			char_type* valueBegin = P;
			P = findChar(P, quote);
			if (P == TextEnd)
				return cutStartTag();
			char_type* valueEnd = P++;

			*attrNameEnd = 0;
			*valueEnd = 0;
			replaceSpecialCharacters(valueBegin, valueEnd);
			if (!addAttribute(attrName, valueBegin))
				return cutStartTag();
		}

		if (P == TextEnd)
			return cutStartTag();

		if (nameEnd > nameBegin && nameEnd[-1] == '/')
		{
			// a name followed directly by "/>"
			IsEmptyElement = true;
			--nameEnd;
		}
		*nameEnd = 0;
		NodeName = nameBegin;
		++P;
	}

	//! The text ended inside a start tag: the tag ends there, the node text
	//! keeps the previous node's, and the next read finds nothing more.
	void cutStartTag()
	{
		IsEmptyElement = false;
		P = TextEnd;
	}

	bool addAttribute(const char_type* name, const char_type* value)
	{
		if (AttributeCount == AttributeCapacity)
		{
			const int newCap = AttributeCapacity ? AttributeCapacity * 2 : 8;
			SAttribute* n = static_cast<SAttribute*>(RuvAlloc(
				static_cast<unsigned>(sizeof(SAttribute) * static_cast<size_t>(newCap)), EMH_DEFAULT));
			if (!n)
				return false;
			if (AttributeCount)
				std::memcpy(n, Attributes, sizeof(SAttribute) * static_cast<size_t>(AttributeCount));
			RuvFree(Attributes);
			Attributes = n;
			AttributeCapacity = newCap;
		}
		Attributes[AttributeCount].Name = name;
		Attributes[AttributeCount].Value = value;
		++AttributeCount;
		return true;
	}

	bool reserveScratch(size_t n)
	{
		if (n <= ScratchCapacity)
			return true;
		size_t cap = ScratchCapacity ? ScratchCapacity : 64;
		while (cap < n)
			cap *= 2;
		if (cap * sizeof(char_type) > 0x7FFFFFF0u)
			return false;
		char_type* s = static_cast<char_type*>(RuvAlloc(static_cast<unsigned>(cap * sizeof(char_type)), EMH_DEFAULT));
		if (!s)
			return false;
		RuvFree(Scratch);
		Scratch = s;
		ScratchCapacity = cap;
		return true;
	}

	//! Replaces the five predefined entities in [begin, end), which is
	//! terminated at end, in place (the text only shrinks). One pass.
	static void replaceSpecialCharacters(char_type* begin, char_type* end)
	{
		static const char* const names[5] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
		static const char repl[5] = {'&', '<', '>', '"', '\''};

		const ptrdiff_t len = end - begin;
		char_type* amp = begin;
		while (amp < end && *amp != '&')
			++amp;
		if (amp == end)
			return;

		char_type* w = begin;
		char_type* last = begin;
		while (amp < end && (amp - begin) < len - 2)
		{
			int found = -1;
			int nameLen = 0;
			for (int i = 0; i < 5 && found < 0; ++i)
			{
				const char* n = names[i];
				const char_type* t = amp + 1;
				int k = 0;
				while (n[k] && t[k] == static_cast<char_type>(n[k]))
					++k;
				if (!n[k])
				{
					found = i;
					nameLen = k;
				}
			}
			char_type* copyEnd = found >= 0 ? amp : amp + 1;
			while (last < copyEnd)
				*w++ = *last++;
			if (found >= 0)
			{
				*w++ = static_cast<char_type>(repl[found]);
				last = amp + 1 + nameLen;
			}
			amp = last;
			while (amp < end && *amp != '&')
				++amp;
		}
		while (last < end)
			*w++ = *last++;
		*w = 0;
	}

	// ---- taking the input in

	template <class unit_type>
	static void swapUnits(unit_type* p, unit_type* end)
	{
		for (; p < end && *p; ++p)
		{
			if (sizeof(unit_type) == 2)
				*p = static_cast<unit_type>(((*p & 0xFFu) << 8) | ((*p >> 8) & 0xFFu));
			else
				*p = static_cast<unit_type>(((*p & 0xFFu) << 24) | ((*p & 0xFF00u) << 8) |
					((*p >> 8) & 0xFF00u) | ((*p >> 24) & 0xFFu));
		}
	}

	template <class src_type>
	static char_type convertUnit(src_type s)
	{
		if (sizeof(src_type) == 1)
		{
			// bytes are widened with their sign
			return static_cast<char_type>(static_cast<s32>(static_cast<signed char>(s)));
		}
		return static_cast<char_type>(s); // zero-extends or keeps the low bits
	}

	template <class src_type>
	void takeUnits(void* block, size_t unitCount, size_t firstUnit)
	{
		src_type* src = static_cast<src_type*>(block);
		if (sizeof(src_type) == sizeof(char_type))
		{
			TextData = block;
			TextBegin = reinterpret_cast<char_type*>(src + firstUnit);
			TextEnd = reinterpret_cast<char_type*>(src + unitCount);
			return;
		}
		const size_t n = unitCount - firstUnit;
		const size_t bytes = widenedTextBytes(n);
		char_type* out = bytes ? static_cast<char_type*>(RuvAlloc(static_cast<unsigned>(bytes), EMH_DEFAULT)) : nullptr;
		if (!out)
		{
			RuvFree(block);
			return;
		}
		for (size_t i = 0; i < n; ++i)
			out[i] = convertUnit(src[firstUnit + i]);
		out[n] = 0;
		RuvFree(block);
		TextData = out;
		TextBegin = out;
		TextEnd = out + n;
	}

	void readFile(IFileReadCallBack* callback)
	{
		const int size = callback->getSize();
		// the zero padding below must fit in an int-sized allocation
		if (size <= 0 || size > INT_MAX - 16)
			return;
		// eight zero bytes after the data: a whole zero unit follows even a cut last unit
		const size_t blockSize = static_cast<size_t>(size) + 8;
		unsigned char* data = static_cast<unsigned char*>(RuvAlloc(static_cast<unsigned>(blockSize), EMH_DEFAULT));
		if (!data)
			return;
		const int got = callback->read(data, size);
		if (got <= 0)
		{
			RuvFree(data);
			return;
		}
		const size_t bytes = static_cast<size_t>(got > size ? size : got);
		std::memset(data + bytes, 0, blockSize - bytes);

		if (data[0] == 0x00 && data[1] == 0x00 && data[2] == 0xFE && data[3] == 0xFF)
			SourceFormat = EXTF_UTF32_BE;
		else if (data[0] == 0xFF && data[1] == 0xFE && data[2] == 0x00 && data[3] == 0x00)
			SourceFormat = EXTF_UTF32_LE;
		else if (data[0] == 0xFE && data[1] == 0xFF)
			SourceFormat = EXTF_UTF16_BE;
		else if (data[0] == 0xFF && data[1] == 0xFE)
			SourceFormat = EXTF_UTF16_LE;
		else
			SourceFormat = EXTF_8BIT;

		switch (SourceFormat)
		{
		case EXTF_UTF32_BE:
		case EXTF_UTF32_LE:
		{
			const size_t units = (bytes + 3) / 4;
			char32_t* u = reinterpret_cast<char32_t*>(data);
			if (SourceFormat == EXTF_UTF32_BE)
				swapUnits(u + 1, u + units);
			takeUnits<char32_t>(data, units, 1);
			break;
		}
		case EXTF_UTF16_BE:
		case EXTF_UTF16_LE:
		{
			const size_t units = (bytes + 1) / 2;
			char16_t* u = reinterpret_cast<char16_t*>(data);
			if (SourceFormat == EXTF_UTF16_BE)
				swapUnits(u + 1, u + units);
			takeUnits<char16_t>(data, units, 1);
			break;
		}
		default:
			takeUnits<unsigned char>(data, bytes, 0);
			break;
		}

		if (TextBegin)
		{
			// the first zero ends the text; scans then run against TextEnd alone
			char_type* z = TextBegin;
			while (z < TextEnd && *z)
				++z;
			TextEnd = z;
		}
	}

	void* TextData = nullptr;
	char_type* P = nullptr;
	char_type* TextBegin = nullptr;
	char_type* TextEnd = nullptr;
	EXML_NODE_TYPE CurrentNodeType = EXNT_NONE;
	EXML_TEXT_FORMAT SourceFormat = EXTF_8BIT;
	EXML_TEXT_FORMAT ParserFormat;
	const char_type* NodeName = emptyText();
	bool IsEmptyElement = false;

	SAttribute* Attributes = nullptr;
	int AttributeCount = 0;
	int AttributeCapacity = 0;

	char_type* Scratch = nullptr;
	size_t ScratchCapacity = 0;
};

} // namespace io
} // namespace ruv

#endif
