// The engine's XML readers: reference counted, over an engine read file.
#include "engine/xml/CXMLReaderImpl.h"
#include "engine/xml/IXMLReader.h"
#include "engine/io/IReadFile.h"

#include <climits>

namespace ruv
{
namespace io
{

namespace
{
//! Data source over an engine read file; holds a reference while it lives.
class CRuvXMLFileReadCallBack : public IFileReadCallBack
{
public:
	explicit CRuvXMLFileReadCallBack(IReadFile* file) : File(file) { File->grab(); }
	~CRuvXMLFileReadCallBack() override { File->drop(); }

	int read(void* buffer, int sizeToRead) override
	{
		if (sizeToRead <= 0)
			return 0;
		return File->read(buffer, static_cast<u32>(sizeToRead));
	}

	int getSize() const override
	{
		const long size = File->getSize();
		// a size beyond the int range counts as unknown
		return (size < 0 || size > INT_MAX) ? -1 : static_cast<int>(size);
	}

private:
	IReadFile* File;
};

template <class char_type>
IRuvXMLReader<char_type, IReferenceCounted>* createEngineReader(IReadFile* file, EXML_TEXT_FORMAT format)
{
	if (!file)
		return nullptr;
	CRuvXMLFileReadCallBack cb(file);
	return new (EMH_DEFAULT) CXMLReaderImpl<char_type, IReferenceCounted>(&cb, format);
}
} // namespace

IXMLReader* createIXMLReader(IReadFile* file)
{
	return createEngineReader<wchar_t>(file, EXTF_UTF32_LE);
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
	return createEngineReader<c8>(file, EXTF_UTF8);
}

} // namespace io
} // namespace ruv
