#ifndef RUV_IO_IRUVXMLREADER_H_INCLUDED
#define RUV_IO_IRUVXMLREADER_H_INCLUDED

#include <cstdio>

namespace ruv
{
namespace io
{

//! Text formats the reader tells apart by the byte-order mark.
enum EXML_TEXT_FORMAT
{
	EXTF_8BIT = 0,
	EXTF_UTF8,
	EXTF_UTF16_BE,
	EXTF_UTF16_LE,
	EXTF_UTF32_BE,
	EXTF_UTF32_LE
};

//! Kinds of node the pull reader stops on.
enum EXML_NODE_TYPE
{
	EXNT_NONE = 0,
	EXNT_ELEMENT,
	EXNT_ELEMENT_END,
	EXNT_TEXT,
	EXNT_COMMENT,
	EXNT_CDATA,
	EXNT_UNKNOWN
};

//! Data source of a reader: the whole input is taken in one read.
class IFileReadCallBack
{
public:
	virtual ~IFileReadCallBack() {}
	//! Reads up to sizeToRead bytes; returns how many were read (0 is a failure).
	virtual int read(void* buffer, int sizeToRead) = 0;
	//! Size of the whole input in bytes, negative when unknown.
	virtual int getSize() const = 0;
};

//! Base of the readers that are not reference counted: the caller deletes them.
class IXMLBase
{
public:
	virtual ~IXMLBase() {}
};

//! Pull reader: read() steps to the next node, the getters describe it.
template <class char_type, class super_class>
class IRuvXMLReader : public super_class
{
public:
	virtual ~IRuvXMLReader() {}

	virtual bool read() = 0;
	virtual EXML_NODE_TYPE getNodeType() const = 0;
	virtual int getAttributeCount() const = 0;
	virtual const char_type* getAttributeName(int idx) const = 0;
	virtual const char_type* getAttributeValue(int idx) const = 0;
	virtual const char_type* getAttributeValue(const char_type* name) const = 0;
	virtual const char_type* getAttributeValueSafe(const char_type* name) const = 0;
	virtual int getAttributeValueAsInt(const char_type* name) const = 0;
	virtual int getAttributeValueAsInt(int idx) const = 0;
	virtual float getAttributeValueAsFloat(const char_type* name) const = 0;
	virtual float getAttributeValueAsFloat(int idx) const = 0;
	virtual const char_type* getNodeName() const = 0;
	virtual const char_type* getNodeData() const = 0;
	virtual bool isEmptyElement() const = 0;
	virtual EXML_TEXT_FORMAT getSourceFormat() const = 0;
	virtual EXML_TEXT_FORMAT getParserFormat() const = 0;
};

typedef IRuvXMLReader<char, IXMLBase> RuvXMLReader;
typedef IRuvXMLReader<char16_t, IXMLBase> RuvXMLReaderUTF16;
typedef IRuvXMLReader<char32_t, IXMLBase> RuvXMLReaderUTF32;

// Standalone readers. The data-source forms leave the source to the caller;
// a null source, a negative size or a file that cannot be opened gives null.
RuvXMLReader* createRuvXMLReader(const char* filename);
RuvXMLReader* createRuvXMLReader(FILE* file);
RuvXMLReader* createRuvXMLReader(IFileReadCallBack* callback);
RuvXMLReaderUTF16* createRuvXMLReaderUTF16(const char* filename);
RuvXMLReaderUTF16* createRuvXMLReaderUTF16(FILE* file);
RuvXMLReaderUTF16* createRuvXMLReaderUTF16(IFileReadCallBack* callback);
RuvXMLReaderUTF32* createRuvXMLReaderUTF32(const char* filename);
RuvXMLReaderUTF32* createRuvXMLReaderUTF32(FILE* file);
RuvXMLReaderUTF32* createRuvXMLReaderUTF32(IFileReadCallBack* callback);

} // namespace io
} // namespace ruv

#endif
