#include "engine/xml/CXMLReaderImpl.h"
#include "engine/xml/CFileReadCallBack.h"

namespace ruv
{
namespace io
{

namespace
{
template <class char_type>
IRuvXMLReader<char_type, IXMLBase>* createStandalone(IFileReadCallBack* callback, EXML_TEXT_FORMAT format)
{
	if (!callback || callback->getSize() < 0)
		return nullptr;
	return new CXMLReaderImpl<char_type, IXMLBase>(callback, format);
}

template <class char_type, class source_type>
IRuvXMLReader<char_type, IXMLBase>* createFromStdio(source_type source, EXML_TEXT_FORMAT format)
{
	CFileReadCallBack cb(source);
	return createStandalone<char_type>(&cb, format);
}
} // namespace

RuvXMLReader* createRuvXMLReader(const char* filename)
{
	return createFromStdio<char>(filename, EXTF_UTF8);
}

RuvXMLReader* createRuvXMLReader(FILE* file)
{
	return createFromStdio<char>(file, EXTF_UTF8);
}

RuvXMLReader* createRuvXMLReader(IFileReadCallBack* callback)
{
	return createStandalone<char>(callback, EXTF_UTF8);
}

RuvXMLReaderUTF16* createRuvXMLReaderUTF16(const char* filename)
{
	return createFromStdio<char16_t>(filename, EXTF_UTF16_LE);
}

RuvXMLReaderUTF16* createRuvXMLReaderUTF16(FILE* file)
{
	return createFromStdio<char16_t>(file, EXTF_UTF16_LE);
}

RuvXMLReaderUTF16* createRuvXMLReaderUTF16(IFileReadCallBack* callback)
{
	return createStandalone<char16_t>(callback, EXTF_UTF16_LE);
}

RuvXMLReaderUTF32* createRuvXMLReaderUTF32(const char* filename)
{
	return createFromStdio<char32_t>(filename, EXTF_UTF32_LE);
}

RuvXMLReaderUTF32* createRuvXMLReaderUTF32(FILE* file)
{
	return createFromStdio<char32_t>(file, EXTF_UTF32_LE);
}

RuvXMLReaderUTF32* createRuvXMLReaderUTF32(IFileReadCallBack* callback)
{
	return createStandalone<char32_t>(callback, EXTF_UTF32_LE);
}

} // namespace io
} // namespace ruv
