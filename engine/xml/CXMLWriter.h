#ifndef RUV_IO_CXMLWRITER_H_INCLUDED
#define RUV_IO_CXMLWRITER_H_INCLUDED

#include "engine/xml/IXMLWriter.h"

namespace ruv
{
namespace io
{

class IWriteFile;

//! The XML writer over a write file (which may be null: then nothing is written).
class CXMLWriter : public IXMLWriter
{
public:
	explicit CXMLWriter(IWriteFile* file);
	~CXMLWriter() override;

	void writeXMLHeader() override;
	void writeElement(const wchar_t* name, bool empty = false,
		const wchar_t* attr1Name = nullptr, const wchar_t* attr1Value = nullptr,
		const wchar_t* attr2Name = nullptr, const wchar_t* attr2Value = nullptr,
		const wchar_t* attr3Name = nullptr, const wchar_t* attr3Value = nullptr,
		const wchar_t* attr4Name = nullptr, const wchar_t* attr4Value = nullptr,
		const wchar_t* attr5Name = nullptr, const wchar_t* attr5Value = nullptr) override;
	void writeElement(const wchar_t* name, bool empty,
		core::array<core::stringw>& names, core::array<core::stringw>& values) override;
	void writeComment(const wchar_t* comment) override;
	void writeClosingTag(const wchar_t* name) override;
	void writeText(const wchar_t* text) override;
	void writeLineBreak() override;
	bool hasError() const override;

	//! One attribute: a space, the name, '="', the escaped value and '"'.
	void writeAttribute(const wchar_t* name, const wchar_t* value);

private:
	void put(const wchar_t* text, u32 count);
	void put(const wchar_t* text);
	void writeTabs();

	IWriteFile* File;
	s32 Depth;
	bool TextJustWritten;
	bool Error;
};

} // namespace io
} // namespace ruv

#endif
